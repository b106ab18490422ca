/*
 * Lists the host's notices not marked deleted and lets the user open, mark read or unread, or
 * delete the selected one. Each action looks the selected handle up in the client state and sends
 * a mark to the notification manager. When an update event for the notice arrives, the base panel
 * restyles the row or drops it. A mark that could not be saved is reported through TellIfUnsaved.
 */
#include "dialogs/NotificationsInboxPanel.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>

#include "app/base/GuiServices.h"
#include "app/base/NotificationManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"

namespace
{
constexpr wxWindowID ID_LIST = 10001;
constexpr wxWindowID ID_MARKREAD = 10003;
constexpr wxWindowID ID_MARKUNREAD = 10004;
constexpr wxWindowID ID_DELETE = 10005;

bool IsRead(const CPXCNotification& notice)
{
    long read = 0;
    CGuiServices::Get().GetNotificationManager()->ReadNotificationValue(notice, "Read", read);
    // The flag starts at 0, so a notice counts as read only when the store yields exactly 1.
    return read == 1;
}
} // namespace

wxBEGIN_EVENT_TABLE(CNotificationsInboxPanel, CNotificationsPanel)
    EVT_BUTTON(ID_MARKREAD, CNotificationsInboxPanel::OnMarkRead)
    EVT_BUTTON(ID_MARKUNREAD, CNotificationsInboxPanel::OnMarkUnread)
    EVT_BUTTON(ID_DELETE, CNotificationsInboxPanel::OnDelete)
wxEND_EVENT_TABLE()

CNotificationsInboxPanel::CNotificationsInboxPanel(wxWindow* parent, PXCHOST host) : CNotificationsPanel(parent, host)
{
    CreateList(ID_LIST);
    m_open = AddButton(ID_OPEN, _("Open"));
    m_markRead = AddButton(ID_MARKREAD, _("Mark as Read"));
    m_markUnread = AddButton(ID_MARKUNREAD, _("Mark as Unread"));
    m_delete = AddButton(ID_DELETE, _("Delete"));
    Initialize();
}

bool CNotificationsInboxPanel::Takes(const CPXCNotification& notice) const
{
    return !CGuiServices::Get().GetNotificationManager()->IsNotificationDeleted(notice);
}

void CNotificationsInboxPanel::StyleRow(long row, const CPXCNotification& notice)
{
    // Colour and weight are both set either way, because FillRow restyles the same row when a
    // notice changes, e.g. a read notice drops from bold to normal.
    const bool fromClient = notice.GetCategory() == "scheduler" || notice.GetCategory() == "client";
    m_list->SetItemTextColour(row, fromClient ? *wxRED : *wxBLACK);
    wxFont font = m_list->GetFont();
    font.SetWeight(IsRead(notice) ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD);
    m_list->SetItemFont(row, font);
}

void CNotificationsInboxPanel::ApplyButtonRule()
{
    CPXCNotification notice;
    const PXCNOTIFICATION selected = GetSelectedNotification();
    const bool hasSelection =
        selected && CPXCClient::GetClientState()->GetNotification(selected, &notice) == PXCERR_SUCCESS;
    // With no selection, read is false: Mark as Read shows but is disabled, and Mark as Unread is
    // hidden. A selected unread notice enables Open, Delete and Mark as Read.
    const bool read = hasSelection && IsRead(notice);
    m_open->Enable(hasSelection);
    m_delete->Enable(hasSelection);
    m_markRead->Show(!read);
    m_markRead->Enable(hasSelection && !read);
    m_markUnread->Show(read);
    m_markUnread->Enable(read);
    // Showing one button and hiding the other changes the button column, so the sizer must lay it
    // out again.
    Layout();
}

void CNotificationsInboxPanel::OnMarkRead(wxCommandEvent&)
{
    CPXCNotification notice;
    // No null check here: these buttons are enabled only while a selected notice can be looked up.
    if (CPXCClient::GetClientState()->GetNotification(GetSelectedNotification(), &notice) == PXCERR_SUCCESS)
        TellIfUnsaved(CGuiServices::Get().GetNotificationManager()->MarkNotificationRead(notice, true));
}

void CNotificationsInboxPanel::OnMarkUnread(wxCommandEvent&)
{
    CPXCNotification notice;
    if (CPXCClient::GetClientState()->GetNotification(GetSelectedNotification(), &notice) == PXCERR_SUCCESS)
        TellIfUnsaved(CGuiServices::Get().GetNotificationManager()->MarkNotificationRead(notice, false));
}

void CNotificationsInboxPanel::OnDelete(wxCommandEvent&)
{
    CPXCNotification notice;
    if (CPXCClient::GetClientState()->GetNotification(GetSelectedNotification(), &notice) == PXCERR_SUCCESS)
        TellIfUnsaved(CGuiServices::Get().GetNotificationManager()->MarkNotificationDeleted(notice, true));
}
