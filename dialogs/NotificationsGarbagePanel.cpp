/*
 * Lists the host's notices that the store marks deleted and lets the user open or undelete the
 * selected one. The base panel fills, sorts and updates the list; this page gives the filter, the
 * button states and Undelete, after which an update event that finds the notice no longer deleted
 * drops its row.
 */
#include "dialogs/NotificationsGarbagePanel.h"

#include <wx/button.h>
#include <wx/intl.h>

#include "app/base/GuiServices.h"
#include "app/base/NotificationManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"

namespace
{
constexpr wxWindowID ID_LIST = 10006;
constexpr wxWindowID ID_UNDELETE = 10007;
} // namespace

wxBEGIN_EVENT_TABLE(CNotificationsGarbagePanel, CNotificationsPanel)
    EVT_BUTTON(ID_UNDELETE, CNotificationsGarbagePanel::OnUndelete)
wxEND_EVENT_TABLE()

CNotificationsGarbagePanel::CNotificationsGarbagePanel(wxWindow* parent, PXCHOST host)
    : CNotificationsPanel(parent, host)
{
    // CreateList comes first, since AddButton fills the button sizer it makes; Initialize comes
    // last, since it sizes these buttons and enables them.
    CreateList(ID_LIST);
    m_open = AddButton(ID_OPEN, _("Open"));
    m_undelete = AddButton(ID_UNDELETE, _("Undelete"));
    Initialize();
}

bool CNotificationsGarbagePanel::Takes(const CPXCNotification& notice) const
{
    return CGuiServices::Get().GetNotificationManager()->IsNotificationDeleted(notice);
}

void CNotificationsGarbagePanel::ApplyButtonRule()
{
    const bool hasSelection = GetSelectedNotification() != nullptr;
    m_open->Enable(hasSelection);
    m_undelete->Enable(hasSelection);
    Layout();
}

void CNotificationsGarbagePanel::OnUndelete(wxCommandEvent&)
{
    CPXCNotification notice;
    if (CPXCClient::GetClientState()->GetNotification(GetSelectedNotification(), &notice) == PXCERR_SUCCESS)
        TellIfUnsaved(CGuiServices::Get().GetNotificationManager()->MarkNotificationDeleted(notice, false));
}
