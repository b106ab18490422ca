#include "dialogs/DlgNotifications.h"

#include <wx/bookctrl.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/base/FailureReport.h"
#include "app/base/PlacementKeeper.h"
#include "app/base/WindowGeometry.h"
#include "dialogs/NotificationsGarbagePanel.h"
#include "dialogs/NotificationsInboxPanel.h"

namespace
{
constexpr wxWindowID ID_DLGNOTIFICATIONS = 10000;
const wxString GEOMETRY_GROUP = "Notifications";
} // namespace

CDlgNotifications::CDlgNotifications(PXCHOST host) : m_host(host)
{
    const wxRect geometry = LoadWindowGeometry(GEOMETRY_GROUP, wxRect(GetScreenSize().x - 830, 30, 800, 600));
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    Create(nullptr, ID_DLGNOTIFICATIONS, _("Paxmere-Kestrin - Notifications"), geometry.GetPosition(),
           geometry.GetSize(), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog");
    CreateButtons(wxOK);
    // A mark that could not be saved, told where the user marked.
    Bind(wxEVT_FAILURE_SHOW,
         [this](wxCommandEvent& event) { wxMessageBox(event.GetString(), GetTitle(), wxOK | wxICON_WARNING, this); });
    m_inbox = new CNotificationsInboxPanel(GetBookCtrl(), m_host);
    GetBookCtrl()->AddPage(m_inbox, _("Inbox"));
    m_deletedItems = new CNotificationsGarbagePanel(GetBookCtrl(), m_host);
    GetBookCtrl()->AddPage(m_deletedItems, _("Deleted Items"));
    // Fitting gives the smallest size; the user's own place and size then win over it.
    LayoutDialog(0);
    SetClientSize(geometry.GetSize());
    // The book sizes its pages only once shown: until then they are tiny, and GTK would allocate their lists
    // less than the lists' scroll bars need.
    for (wxWindow* page : {static_cast<wxWindow*>(m_inbox), static_cast<wxWindow*>(m_deletedItems)})
    {
        page->SetSize(page->GetBestSize());
        page->Layout();
    }
    Move(geometry.GetPosition());
    m_placement = std::make_unique<CPlacementKeeper>(*this, geometry.GetPosition());
}

CDlgNotifications::~CDlgNotifications()
{
    SaveWindowGeometry(GEOMETRY_GROUP, *this);
}
