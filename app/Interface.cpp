/*
 * CInterface is the main window: it builds the menus and a notebook whose first two pages are the
 * overview and All tasks, then gives each library host its own tab and keeps that tab's picture,
 * tooltip and page state in step with the library's host events. The constructor only builds the
 * window and queues an init event to itself. OnInit then subscribes to the host events, creates
 * the desktop alerts, fills the tab image list, adds the two fixed pages and starts the saved
 * connections. Host tabs are always found by host handle through FindHostPage, which scans the
 * notebook. The notebook, its image list and the alerts object are shared by all handlers, and the
 * destructor tears them down in a fixed order.
 */
#include "app/Interface.h"

#include <wx/aboutdlg.h>
#include <wx/accel.h>
#include <wx/choicdlg.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/AllTasksPage.h"
#include "app/BOINCGUIApp.h"
#include "app/ClientPage.h"
#include "app/ConnectFailure.h"
#include "app/DesktopAlerts.h"
#include "app/HostMenu.h"
#include "app/Preferences.h"
#include "app/StatusPage.h"
#include "app/base/ConfigManager.h"
#include "app/base/Connections.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/LocalPasswordFile.h"
#include "app/base/PlacementKeeper.h"
#include "app/base/SkinManager.h"
#include "app/base/WindowGeometry.h"
#include "dialogs/DlgConnection.h"
#include "dialogs/DlgNotifications.h"
#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "library/events/EventTypes.h"

namespace
{
// Command and window ids of the frame; the event table routes the nine ids from ID_FIRSTTAB as one
// range, so that whole span must stay free of other ids.
constexpr int ID_FRAME = 6000;
constexpr int ID_NOTEBOOK = 6002;
constexpr int ID_FORGETCONNECTION = 6010;
constexpr int ID_HISTORY = 6011;
constexpr int ID_NEXTTAB = 6012;
constexpr int ID_PREVIOUSTAB = 6013;
constexpr int ID_FIRSTTAB = 6040; // to ID_FIRSTTAB + 8, Ctrl+1 to Ctrl+9; the Host menu has 6020 to 6032
// Config group under which the constructor loads the window geometry and the destructor saves it
// again.
constexpr const char* GEOMETRY_GROUP = "Interface";

// Posted by the constructor to the frame itself, so that OnInit runs from the event loop after
// construction has finished.
wxDEFINE_EVENT(wxEVT_INTERFACE_INIT, wxCommandEvent);

// A function: the library's event types get their numbers while the program's statics are made.
std::vector<wxEventType> HostEvents()
{
    // The seven host events OnInit subscribes to; each of them has its own handler in the event
    // table below.
    return {
        wxEVT_PXC_HOST_ADD,
        wxEVT_PXC_HOST_CONNECTING,
        wxEVT_PXC_HOST_CONNECTED,
        wxEVT_PXC_HOST_DISCONNECTED,
        wxEVT_PXC_HOST_CONNECTIONFAILURE,
        wxEVT_PXC_HOST_AUTHENTICATIONFAILURE,
        wxEVT_PXC_HOST_VERSIONFAILURE,
    };
}

// Uses the saved geometry, or else a 300 by 550 window 30 pixels below the top whose left edge is
// 330 pixels from the screen's right, e.g. x = 1590 on a screen 1920 wide, leaving 30 pixels free
// at the right.
wxRect InitialGeometry()
{
    const wxSize screen = GetScreenSize();
    return LoadWindowGeometry(GEOMETRY_GROUP, wxRect(screen.x - 330, 30, 300, 550));
}
} // namespace

// Next and previous tab share OnNextTab, which tells them apart by id; the update-UI range runs
// from ID_RECONNECT to ID_LAST_MODE, so every Host menu item is enabled or disabled through
// OnUpdateHostMenu.
wxBEGIN_EVENT_TABLE(CInterface, wxFrame)
    // Menus and the window itself
    EVT_MENU(wxID_NEW, CInterface::OnNewConnection)
    EVT_MENU(ID_FORGETCONNECTION, CInterface::OnForgetConnection)
    EVT_MENU(ID_HISTORY, CInterface::OnHistory)
    EVT_MENU(ID_NEXTTAB, CInterface::OnNextTab)
    EVT_MENU(ID_PREVIOUSTAB, CInterface::OnNextTab)
    EVT_MENU_RANGE(ID_FIRSTTAB, ID_FIRSTTAB + 8, CInterface::OnSelectTab)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, CInterface::OnPageChanged)
    EVT_MENU(CHostMenu::ID_RECONNECT, CInterface::OnReconnectNow)
    EVT_MENU_RANGE(CHostMenu::ID_FIRST_MODE, CHostMenu::ID_LAST_MODE, CInterface::OnHostMode)
    EVT_UPDATE_UI_RANGE(CHostMenu::ID_RECONNECT, CHostMenu::ID_LAST_MODE, CInterface::OnUpdateHostMenu)
    EVT_CONTEXT_MENU(CInterface::OnContextMenu)
    EVT_MENU(wxID_PREFERENCES, CInterface::OnPreferences)
    EVT_MENU(wxID_EXIT, CInterface::OnExit)
    EVT_MENU(wxID_ABOUT, CInterface::OnAbout)
    EVT_HELP(wxID_ANY, CInterface::OnHelp)
    EVT_CLOSE(CInterface::OnClose)
    EVT_SHOW(CInterface::OnShow)
    EVT_COMMAND(wxID_ANY, wxEVT_INTERFACE_INIT, CInterface::OnInit)
    // Host events from the library
    EVT_PXC_HOST(wxEVT_PXC_HOST_ADD, CInterface::OnHostAdd)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTING, CInterface::OnHostConnecting)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTED, CInterface::OnHostConnected)
    EVT_PXC_HOST(wxEVT_PXC_HOST_DISCONNECTED, CInterface::OnHostDisconnected)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTIONFAILURE, CInterface::OnHostConnectionFailure)
    EVT_PXC_HOST(wxEVT_PXC_HOST_AUTHENTICATIONFAILURE, CInterface::OnHostAuthenticationFailure)
    EVT_PXC_HOST(wxEVT_PXC_HOST_VERSIONFAILURE, CInterface::OnHostVersionFailure)
wxEND_EVENT_TABLE()

CInterface::CInterface()
{
    wxLogTrace("Function Start/End", "CInterface::CInterface - Function Begin");
    // Every tab image index is -1 until OnInit has added the bitmaps to the image list.
    m_tabImages.fill(-1);

    const wxRect geometry = InitialGeometry();
    Create(nullptr, ID_FRAME, _("Paxmere-Kestrin"), geometry.GetPosition(), geometry.GetSize(), wxDEFAULT_FRAME_STYLE,
           "frame");
    // Made after Create, since it takes the frame that now exists and the position it was created
    // at.
    m_placement = std::make_unique<CPlacementKeeper>(*this, geometry.GetPosition());
    SetIcons(wxGetApp().GetSkinManager()->ApplicationIcons);
    CreateMenus();
    // After CreateMenus: the menu bar must already be in place for the client area to leave it
    // out.
    SetClientSize(geometry.GetSize()); // the saved size is the inside, below the menu bar
    // The notebook is made hidden here; OnShow shows it when the frame first appears.
    CreateNotebook();
    Layout();

    // The saved hosts connect once the window is shown and the event loop runs.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_INTERFACE_INIT));
    wxLogTrace("Function Start/End", "CInterface::CInterface - Function End");
}

CInterface::~CInterface()
{
    wxLogTrace("Function Start/End", "CInterface::~CInterface - Function Begin");
    // Saved first, while the frame still has its size and position.
    SaveWindowGeometry(GEOMETRY_GROUP, *this);
    m_preferences.reset();
    // The settings hold a pointer to the policy inside m_alerts, so it is detached before m_alerts
    // is destroyed.
    wxGetApp().GetSettings().AttachAlertPolicy(nullptr);
    m_alerts.reset();

    // The image list was set with SetImageList, so this class owns it: the pages go first, then
    // the list is detached and deleted by hand.
    if (m_notebook)
    {
        m_notebook->DeleteAllPages();
        m_notebook->SetImageList(nullptr);
        delete m_imageList;
        m_imageList = nullptr;
    }
    wxLogTrace("Function Start/End", "CInterface::~CInterface - Function End");
}

void CInterface::CreateMenus()
{
    auto* fileMenu = new wxMenu;
    fileMenu->Append(wxID_NEW, _("&New Connection...\tCtrl+N"), _("Connect to a core client"));
    fileMenu->Append(ID_FORGETCONNECTION, _("&Forget Connection..."),
                     _("Remove a saved connection, and the tab of a host that is not connected"));
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_PREFERENCES, _("&Preferences...\tCtrl+,"),
                     _("Notifications, reconnecting, and how much of the past is kept"));
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT, _("E&xit"), _("Exit Paxmere-Kestrin"));
    auto* viewMenu = new wxMenu;
    viewMenu->Append(ID_FIRSTTAB, _("&Overview\tCtrl+1"), _("Every host at a glance"));
    viewMenu->Append(ID_FIRSTTAB + 1, _("All &Tasks\tCtrl+2"), _("Every task of every connected host"));
    viewMenu->Append(ID_NEXTTAB, _("&Next Tab\tCtrl+PgDn"), _("Show the next tab"));
    viewMenu->Append(ID_PREVIOUSTAB, _("&Previous Tab\tCtrl+PgUp"), _("Show the previous tab"));
    viewMenu->AppendSeparator();
    viewMenu->Append(ID_HISTORY, _("&History...\tCtrl+H"),
                     _("Finished tasks and credit of every host, with charts and export"));
    auto* helpMenu = new wxMenu;
    helpMenu->Append(wxID_ABOUT, _("&About Paxmere-Kestrin..."), _("Licensing and copyright information."));

    m_menuBar = new wxMenuBar;
    m_menuBar->Append(fileMenu, _("&File"));
    m_menuBar->Append(viewMenu, _("&View"));
    m_menuBar->Append(CHostMenu::Create(), _("H&ost"));
    m_menuBar->Append(helpMenu, _("&Help"));
    // Deletes whatever menu bar the frame already has before the new one is set.
    delete GetMenuBar();
    SetMenuBar(m_menuBar);

    // The host tabs after the first two, which the menu names.
    std::vector<wxAcceleratorEntry> keys;
    // Seven entries: tab 2 gives Ctrl+3 for ID_FIRSTTAB + 2, which selects the third page, up to
    // Ctrl+9 for the ninth; Ctrl+1 and Ctrl+2 come from the View menu items.
    for (int tab = 2; tab < 9; ++tab)
        keys.emplace_back(wxACCEL_CTRL, '1' + tab, ID_FIRSTTAB + tab);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}

void CInterface::CreateNotebook()
{
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(frameSizer);
    // The frame's sizer holds one panel, which holds the notebook; both stretch to fill the frame.
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER | wxCLIP_CHILDREN, "panel");
    frameSizer->Add(panel, 1, wxEXPAND);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(panelSizer);

    m_notebook =
        new wxNotebook(panel, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxNB_LEFT | wxCLIP_CHILDREN, "notebook");
    // Shown with the frame: under a window manager the frame first gets a size only once it has been
    // framed, and GTK cannot lay out a notebook in no space at all.
    m_notebook->Hide();
    // 16 by 16 pictures with masks; owned by this class and deleted in the destructor.
    m_imageList = new wxImageList(16, 16, true);
    m_notebook->SetImageList(m_imageList);
    panelSizer->Add(m_notebook, 1, wxEXPAND, 0);
}

// A linear scan over every page; the overview and All tasks pages are not CClientPage and are
// skipped. Returns wxNOT_FOUND when no tab shows the host.
int CInterface::FindHostPage(PXCHOST host) const
{
    for (size_t page = 0; page < m_notebook->GetPageCount(); ++page)
    {
        const auto* clientPage = dynamic_cast<const CClientPage*>(m_notebook->GetPage(page));
        if (clientPage && clientPage->GetHost() == host)
            return static_cast<int>(page);
    }
    return wxNOT_FOUND;
}

CClientPage* CInterface::FindClientPage(PXCHOST host) const
{
    const int page = FindHostPage(host);
    // The static_cast holds because FindHostPage only returns pages that passed its dynamic_cast
    // to CClientPage.
    return page == wxNOT_FOUND ? nullptr : static_cast<CClientPage*>(m_notebook->GetPage(page));
}

void CInterface::OnInit(wxCommandEvent&)
{
    wxLogTrace("Function Start/End", "CInterface::OnInit - Function Begin");
    m_subscription.Subscribe(this, HostEvents());
    // Before any host connects: what a host holds when it first fills is not news.
    m_alerts = std::make_unique<CDesktopAlerts>([this](const CAlert& alert) { ShowAlertPlace(alert); });
    wxGetApp().GetSettings().AttachAlertPolicy(&m_alerts->GetPolicy());
    // Window managers place a new window by their own policy; a move once it is shown is obeyed.

    const CSkinManager* skin = wxGetApp().GetSkinManager();
    const wxImage* images[] = {
        &skin->TabHostAdded,
        &skin->TabStatusPage,
        &skin->TabHostConnecting,
        &skin->TabHostConnected,
        &skin->TabHostConnectionFailure,
        &skin->TabHostAuthenticationFailure,
        &skin->TabHostDisconnected,
    };
    // Image i is stored at m_tabImages[i], so the order of this array decides which picture each
    // tab state gets.
    for (size_t i = 0; i < m_tabImages.size(); ++i)
        m_tabImages[i] = m_imageList->Add(wxBitmap(*images[i]));

    // The overview is always page 0 and All tasks page 1; the Ctrl+1 and Ctrl+2 items and
    // ShowAlertPlace rely on these positions.
    m_notebook->AddPage(new CStatusPage(m_notebook), wxEmptyString, true, GetTabImage(TabImage::StatusPage));
    m_notebook->AddPage(new CAllTasksPage(m_notebook), _("All tasks"), false, GetTabImage(TabImage::StatusPage));

    wxArrayString savedHosts;
    // Saved connections exist: they are started. Otherwise the local host is offered only when a
    // BOINC data directory is known; with neither, nothing connects.
    if (wxGetApp().GetConfigManager()->EnumerateGroups("Connections", wxEmptyString, savedHosts))
        ConnectSavedHosts(savedHosts);
    else if (!wxGetApp().GetBOINCDataDirectory().empty())
        AskToConnectLocalHost();
    wxLogTrace("Function Start/End", "CInterface::OnInit - Function End");
}

void CInterface::ConnectSavedHosts(const wxArrayString& savedHosts)
{
    // Entries that cannot be loaded, or whose connect-on-startup flag is 0, are skipped.
    for (const wxString& host : savedHosts)
    {
        wxString password, port;
        long connectOnStartup = 0;
        if (!LoadConnection(host, password, port, connectOnStartup) || connectOnStartup == 0)
            continue;
        // Another saved name of a connection already on its way: a second attempt would race the first.
        const wxString name = GetSavedConnectionHost(host);
        if (!CPXCClient::GetClientState()->FindHostByConnection(name, ParsePortNumber(port)))
            ConnectHost(name, password, ParsePortNumber(port));
    }
}

void CInterface::AskToConnectLocalHost()
{
    const wxString host = GetLocalShortHostName();
    wxString password;
    wxString question = _("Paxmere-Kestrin has detected BOINC is installed on this host.\nWould you like to connect to "
                          "it automatically on "
                          "startup?");
    // GetLocalPassword is false when it read the file.
    if (CPXCClient::GetClientState()->GetLocalPassword(password))
    {
        const wxString why = ExplainUnreadablePasswordFile(wxGetApp().GetBOINCDataDirectory());
        if (!why.empty())
        {
            wxLogWarning("%s", why);
            question += "\n\n" + why;
        }
    }
    const long localPort = GetLocalPort();
    const bool connect = wxMessageBox(question, _("Paxmere-Kestrin"), wxYES_NO | wxICON_QUESTION, this) == wxYES;
    // Saved either way, so that the question is asked only once.
    if (!SaveConnection(host, password, wxString::Format("%ld", localPort), connect))
    {
        const wxString why = wxString::Format(_("Your answer could not be saved in %s, so the question comes again at "
                                                "the next start. Check that you may write that file and its folder."),
                                              CConfigManager::GetSettingsFilePath());
        wxLogWarning("%s", why);
        wxMessageBox(why, _("Paxmere-Kestrin"), wxOK | wxICON_WARNING, this);
    }
    // Connects even when saving failed; only the next start is affected by that.
    if (connect)
        ConnectHost(host, password, localPort);
}

// False when the library knows no connection name for the handle; every host event handler then
// ignores the event.
bool CInterface::GetHostName(const CPXCHostEvent& event, wxString& name) const
{
    // The connection's own name: the one the client reports may be another, under which neither the saved
    // connection nor the retry would find it.
    name = CPXCClient::GetClientState()->GetConnectionName(event.GetHostHandle());
    return !name.empty();
}

// The port is added only when another host shares this connection name: two clients on "box" at
// ports 31416 and 31417 get "box:31416" and "box:31417", while a lone one is just "box".
wxString CInterface::GetTabLabel(PXCHOST host) const
{
    const CClientState* state = CPXCClient::GetClientState();
    const wxString name = state->GetConnectionName(host);
    const int32_t port = state->GetConnectionPort(host);
    std::vector<PXCHOST> hosts;
    state->EnumerateHosts(hosts);
    for (PXCHOST other : hosts)
    {
        // Asks whether the other host is reached under this name at its own port, which is true
        // exactly when it shares the name.
        if (other != host && state->FindHostByConnection(name, state->GetConnectionPort(other)) == other)
            return wxString::Format("%s:%d", name, port);
    }
    return name;
}

wxString CInterface::FindSavedHost(PXCHOST host) const
{
    const CClientState* state = CPXCClient::GetClientState();
    return FindSavedConnection(state->GetConnectionName(host), state->GetConnectionPort(host));
}

PXCHOST CInterface::GetCurrentHost() const
{
    // Null when the page in front is the overview or All tasks.
    const auto* page = dynamic_cast<const CClientPage*>(m_notebook->GetCurrentPage());
    return page ? page->GetHost() : nullptr;
}

// The hosts the Host menu acts on: the overview's selection, which may be empty, or the host of
// the tab in front; All tasks gives none.
std::vector<PXCHOST> CInterface::GetMenuHosts() const
{
    if (const auto* overview = dynamic_cast<const CStatusPage*>(m_notebook->GetCurrentPage()))
        return overview->GetSelectedHosts();
    const PXCHOST host = GetCurrentHost();
    return host ? std::vector<PXCHOST>{host} : std::vector<PXCHOST>{};
}

// Returns false only when the host has no name, which makes the caller stop; a host without a tab
// still returns true, and only the picture is skipped.
bool CInterface::ShowHostState(const CPXCHostEvent& event, TabImage image, wxString& name)
{
    if (!GetHostName(event, name))
        return false;
    // By handle, not label: the host's name changes once the core client has reported it.
    const int page = FindHostPage(event.GetHostHandle());
    if (page != wxNOT_FOUND)
        m_notebook->SetPageImage(page, GetTabImage(image));
    return true;
}

void CInterface::OpenConnectionDialog(const wxString& hostName, const wxString& note)
{
    CDlgConnection dialog(this, wxEmptyString, wxSize(400, 300));
    dialog.SetHostName(hostName);
    dialog.SetNote(note);
    dialog.TransferDataToWindow();
    // Nothing happens when the dialog is cancelled.
    if (dialog.ShowModal() != wxID_OK)
        return;
    // A connection that already works opens nothing new: its tab comes to the front.
    const int page = FindHostPage(dialog.GetConnectedHost());
    if (page != wxNOT_FOUND)
        m_notebook->SetSelection(page);
}

// Reads the library's last connect result, turns it into text, logs it with the raw codes, sets it
// as the tab's tooltip and refreshes the page's connection line; the text is returned for the
// caller's dialog.
wxString CInterface::ReportConnectFailure(PXCHOST host, const wxString& name)
{
    PXCERRCODE result = PXCERR_SUCCESS;
    int systemError = 0;
    CPXCClient::GetClientState()->GetLastConnectResult(host, &result, &systemError);
    const wxString port = wxString::Format("%d", CPXCClient::GetClientState()->GetConnectionPort(host));
    const wxString why = DescribeConnectFailure(name, port, result, systemError);
    wxLogMessage("Could not connect to %s (result %d, system error %d): %s", name, result, systemError, why);
    SetHostPageStatus(host, why);
    UpdateConnectionLine(host);
    return why;
}

void CInterface::UpdateConnectionLine(PXCHOST host)
{
    if (CClientPage* page = FindClientPage(host))
        page->UpdateConnectionLine();
}

// The status lives in the tab page's tooltip; OnHostConnecting passes an empty text when a new
// attempt starts.
void CInterface::SetHostPageStatus(PXCHOST host, const wxString& status)
{
    const int page = FindHostPage(host);
    if (page != wxNOT_FOUND)
        m_notebook->GetPage(page)->SetToolTip(status);
}

void CInterface::OnNewConnection(wxCommandEvent&)
{
    OpenConnectionDialog(wxEmptyString, wxEmptyString);
}

void CInterface::OnForgetConnection(wxCommandEvent&)
{
    const wxArrayString saved = GetSavedConnections();
    if (saved.empty())
    {
        wxMessageBox(_("There is no saved connection to forget."), _("Paxmere-Kestrin"), wxOK | wxICON_INFORMATION,
                     this);
        return;
    }
    wxSingleChoiceDialog choice(this, _("Which connection should Paxmere-Kestrin forget? Its saved password goes too."),
                                _("Paxmere-Kestrin - Forget Connection"), saved);
    // Preselects the saved entry of the host in front, matched without regard to case, so the
    // usual choice is a single click.
    const auto* selected = dynamic_cast<const CClientPage*>(m_notebook->GetCurrentPage());
    if (selected)
    {
        const int index = saved.Index(FindSavedHost(selected->GetHost()), false);
        if (index != wxNOT_FOUND)
            choice.SetSelection(index);
    }
    // A list shorter than its scroll bars makes GTK complain on every opening.
    for (wxWindow* child : choice.GetChildren())
        if (auto* list = dynamic_cast<wxListBox*>(child))
            list->SetMinSize(wxSize(-1, FromDIP(120)));
    choice.Fit();
    // GetSelection is below 0 when nothing was chosen.
    if (choice.ShowModal() != wxID_OK || choice.GetSelection() < 0)
        return;
    ForgetSavedConnection(saved[choice.GetSelection()]);
}

void CInterface::ForgetSavedConnection(const wxString& savedName)
{
    // Host and port are read before ForgetConnection removes the entry, since they are needed
    // afterwards to find the library's host; the result of LoadConnection is not checked.
    const wxString host = GetSavedConnectionHost(savedName);
    wxString password, port;
    long flag = 0;
    LoadConnection(savedName, password, port, flag);
    if (!ForgetConnection(savedName))
    {
        const wxString why = wxString::Format(_("The saved connection to %s could not be removed from %s. Check that "
                                                "you may write that file and its folder, then try again."),
                                              savedName, CConfigManager::GetSettingsFilePath());
        wxLogWarning("%s", why);
        wxMessageBox(why, _("Paxmere-Kestrin - Forget Connection"), wxOK | wxICON_WARNING, this);
        return;
    }
    wxLogMessage("Forgot the saved connection to %s.", savedName);

    // The library keeps a connected host until the program ends; the tab of any other goes now.
    CClientState* state = CPXCClient::GetClientState();
    // The library host with the forgotten name and port stops retrying and is dropped from the
    // alert policy; its tab goes only when its record can be read and it is not connected.
    const PXCHOST forgotten = state->FindHostByConnection(host, ParsePortNumber(port));
    state->StopReconnecting(forgotten);
    if (m_alerts)
        m_alerts->GetPolicy().HostLeft(forgotten);
    const int page = FindHostPage(forgotten);
    CPXCHost record;
    if (page != wxNOT_FOUND && state->GetHost(forgotten, &record) == PXCERR_SUCCESS &&
        record.GetConnectionState() != HOST_STATE_CONNECTED)
        m_notebook->DeletePage(page);
}

void CInterface::OnHistory(wxCommandEvent&)
{
    wxGetApp().ShowHistory(this);
}

void CInterface::OnNextTab(wxCommandEvent& event)
{
    const int count = static_cast<int>(m_notebook->GetPageCount());
    if (count == 0)
        return;
    // Previous steps forward by count - 1, which wraps without going negative: with four pages and
    // page 0 in front, (0 + 3) % 4 gives page 3, and next from page 3 gives (3 + 1) % 4 = 0.
    const int step = event.GetId() == ID_NEXTTAB ? 1 : count - 1;
    m_notebook->SetSelection((m_notebook->GetSelection() + step) % count);
}

void CInterface::OnSelectTab(wxCommandEvent& event)
{
    // The id minus ID_FIRSTTAB is the page index 0 to 8; a key beyond the last page, such as
    // Ctrl+5 with three pages, does nothing.
    const size_t page = static_cast<size_t>(event.GetId() - ID_FIRSTTAB);
    if (page < m_notebook->GetPageCount())
        m_notebook->SetSelection(page);
}

void CInterface::OnPageChanged(wxBookCtrlEvent& event)
{
    wxWindow* page = m_notebook->GetCurrentPage();
    // The overview and All tasks refresh only when they come to the front; host pages need nothing
    // here.
    if (auto* overview = dynamic_cast<CStatusPage*>(page))
        overview->RefreshIfStale();
    else if (auto* tasks = dynamic_cast<CAllTasksPage*>(page))
        tasks->RefreshIfStale();
    // Skipped so that the notebook's own handling of the change still runs.
    event.Skip();
}

void CInterface::OnReconnectNow(wxCommandEvent&)
{
    // On the overview the selected hosts are meant.
    if (auto* overview = dynamic_cast<CStatusPage*>(m_notebook->GetCurrentPage()))
    {
        overview->ReconnectSelectedHosts();
        return;
    }
    // Nothing to do when the page in front has no host.
    const PXCHOST host = GetCurrentHost();
    if (!host)
        return;
    const wxString name = CPXCClient::GetClientState()->GetConnectionName(host);
    // A refused password needs another one: the dialog asks for it.
    if (CPXCClient::GetClientState()->ReconnectNow(host) == PXCERR_AUTHENTICATION_FAILED)
    {
        OpenConnectionDialog(name, ReportConnectFailure(host, name));
        return;
    }
    wxLogMessage("Connecting to %s again at the user's request.", name);
}

void CInterface::OnHostMode(wxCommandEvent& event)
{
    // The chosen mode goes to every host the menu acts on, so on the overview it applies to the
    // whole selection.
    CHostMenu::SetMode(event.GetId(), GetMenuHosts());
}

void CInterface::OnUpdateHostMenu(wxUpdateUIEvent& event)
{
    auto* overview = dynamic_cast<CStatusPage*>(m_notebook->GetCurrentPage());
    // On the overview the Reconnect item follows the overview's own check of its selection; every
    // other item, and every other page, go through CHostMenu::Update.
    if (overview && event.GetId() == CHostMenu::ID_RECONNECT)
    {
        event.Enable(overview->CanReconnectSelectedHosts());
        return;
    }
    CHostMenu::Update(event, GetMenuHosts());
}

void CInterface::OnContextMenu(wxContextMenuEvent& event)
{
    // A host's tab brings up its host's menu; a click elsewhere on the page, the menu of the page in front.
    if (event.GetEventObject() == m_notebook)
    {
        // A right-click on a tab first brings that tab to the front, so GetMenuHosts then means
        // its host.
        const int page = m_notebook->HitTest(m_notebook->ScreenToClient(event.GetPosition()));
        if (page != wxNOT_FOUND)
            m_notebook->SetSelection(static_cast<size_t>(page));
    }
    // No menu when there is no host to act on, e.g. on All tasks or an overview with nothing
    // selected.
    if (GetMenuHosts().empty())
        return;
    // The menu is deleted once PopupMenu returns.
    std::unique_ptr<wxMenu> menu(CHostMenu::Create());
    PopupMenu(menu.get());
}

void CInterface::ShowAlertPlace(const CAlert& alert)
{
    // Restores, shows and raises the frame before choosing the page the alert points to.
    Iconize(false);
    Show();
    Raise();
    if (alert.hosts.size() > 1)
    {
        // The overview, or All tasks for failures: both list every host.
        m_notebook->SetSelection(alert.kind == EAlertKind::FailedTasks ? 1 : 0);
        return;
    }
    // An alert without hosts looks up a null host; when no tab is found the frame is just shown.
    const PXCHOST host = alert.hosts.empty() ? nullptr : alert.hosts.front();
    const int page = FindHostPage(host);
    if (page == wxNOT_FOUND)
        return;
    m_notebook->SetSelection(static_cast<size_t>(page));
    // After the click's own handling: the inbox is modal.
    if (alert.kind == EAlertKind::NewNotices)
        CallAfter(
            [host]
            {
                CDlgNotifications dialog(host);
                dialog.ShowModal();
            });
}

void CInterface::OnPreferences(wxCommandEvent&)
{
    // Made on first use and kept, so later calls show the same preferences window again.
    if (!m_preferences)
        m_preferences = std::make_unique<CPreferences>(wxGetApp().GetSettings());
    m_preferences->Show(this);
}

void CInterface::OnExit(wxCommandEvent&)
{
    // Forces the close; OnClose then destroys the frame without a veto.
    Close(true);
}

void CInterface::OnAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    info.SetIcon(wxGetApp().GetSkinManager()->ApplicationIcons.GetIcon(128));
    info.SetName("Paxmere-Kestrin");
    info.SetVersion(PROGRAM_VERSION);
    info.SetDescription(_("Watches and steers BOINC core clients, one dashboard per host."));
    info.SetCopyright(_("(C) 2026 HALCYON"));
    info.SetLicence(_("Paxmere-Kestrin is a prototype for trying out usability ideas. It comes with no "
                      "warranty of any kind; use it at your own risk."));
    info.AddDeveloper(_("The Paxmere-Kestrin library team"));
    info.AddDeveloper(_("The Paxmere-Kestrin interface team"));
    info.AddArtist(_("HALCYON icon workshop"));
    info.AddArtist(_("The Paxmere-Kestrin interface team"));
    wxAboutBox(info, this);
}

// Help requests are taken here and do nothing, so they are not passed further up.
void CInterface::OnHelp(wxHelpEvent&) {}

void CInterface::OnShow(wxShowEvent& event)
{
    // Only the first showing does anything: the notebook hidden in CreateNotebook is shown and its
    // panel laid out again, now that the frame has a size.
    if (event.IsShown() && !m_notebook->IsShown())
    {
        m_notebook->Show();
        m_notebook->GetParent()->Layout();
    }
    // Skipped so that the default handling of the show event still runs.
    event.Skip();
}

void CInterface::OnClose(wxCloseEvent&)
{
    // Destroys the frame whatever the close event allows; the destructor saves the geometry.
    Destroy();
}

void CInterface::OnHostAdd(CPXCHostEvent& event)
{
    wxString name;
    // Ignores hosts without a name and hosts that already have a tab, so repeated add events make
    // no second tab.
    if (!GetHostName(event, name) || FindHostPage(event.GetHostHandle()) != wxNOT_FOUND)
        return;
    // The new tab comes to the front and starts with the added picture.
    m_notebook->AddPage(new CClientPage(m_notebook, event.GetHostHandle()), GetTabLabel(event.GetHostHandle()), true,
                        GetTabImage(TabImage::HostAdded));
}

void CInterface::OnHostConnecting(CPXCHostEvent& event)
{
    wxString name;
    // A host added again after its tab was closed gets its tab back.
    if (GetHostName(event, name) && FindHostPage(event.GetHostHandle()) == wxNOT_FOUND)
        OnHostAdd(event);
    ShowHostState(event, TabImage::Connecting, name);
    // A new attempt clears the failure text left by the last one and refreshes the page's
    // connection line.
    SetHostPageStatus(event.GetHostHandle(), wxEmptyString);
    UpdateConnectionLine(event.GetHostHandle());
}

void CInterface::OnHostConnected(CPXCHostEvent& event)
{
    wxString name;
    if (!ShowHostState(event, TabImage::Connected, name))
        return;
    wxLogMessage("Connected to %s.", name);
    // The page's own connected state is set after the tab picture and the log line.
    if (CClientPage* page = FindClientPage(event.GetHostHandle()))
        page->ShowConnected();
}

void CInterface::OnHostDisconnected(CPXCHostEvent& event)
{
    wxString name;
    if (!ShowHostState(event, TabImage::Disconnected, name))
        return;
    if (CClientPage* page = FindClientPage(event.GetHostHandle()))
        page->ShowDisconnected(wxDateTime(wxLongLong(CLibraryClock::NowMs())));
    const wxString reason = CPXCClient::GetClientState()->GetDisconnectReason(event.GetHostHandle());
    // An empty reason means the client closed the connection or stopped answering; any other
    // reason means its replies were out of step.
    if (reason.empty())
    {
        wxLogMessage("Disconnected from %s.", name);
        SetHostPageStatus(event.GetHostHandle(), _("The core client closed the connection or stopped answering."));
        return;
    }
    wxLogMessage("Disconnected from %s: its replies were out of step (%s).", name, reason);
    SetHostPageStatus(event.GetHostHandle(),
                      _("The core client's replies were out of step; Paxmere-Kestrin connects again."));
}

void CInterface::OnHostConnectionFailure(CPXCHostEvent& event)
{
    // A host lost and not yet back keeps the picture of a lost one.
    const CClientPage* page = FindClientPage(event.GetHostHandle());
    // A page that was once connected marks the host as lost rather than as one that never
    // connected.
    const bool lost = page && page->WasConnected();
    wxString name;
    if (!ShowHostState(event, lost ? TabImage::Disconnected : TabImage::ConnectionFailure, name))
        return;
    const wxString why = ReportConnectFailure(event.GetHostHandle(), name);
    // Asked once: the library keeps trying a saved host by itself, and its page counts down to the next try.
    CPXCConnectionRetry retry;
    CPXCClient::GetClientState()->GetConnectionRetry(event.GetHostHandle(), &retry);
    // Only the first failure of a host never connected asks; e.g. failedTries 1 asks, 2 or more
    // stay silent.
    if (lost || retry.failedTries > 1)
        return;
    const int answer =
        wxMessageBox(wxString::Format(_("Paxmere-Kestrin was unable to connect to %s.\n%s\n\nWould you like "
                                        "to try and connect again?"),
                                      name, why),
                     _("Paxmere-Kestrin"), wxYES_NO | wxICON_QUESTION, this);
    if (answer == wxYES)
        OpenConnectionDialog(name, why);
}

void CInterface::OnHostAuthenticationFailure(CPXCHostEvent& event)
{
    wxString name;
    if (!ShowHostState(event, TabImage::AuthenticationFailure, name))
        return;
    // A refused password always opens the dialog, with the failure text as its note.
    OpenConnectionDialog(name, ReportConnectFailure(event.GetHostHandle(), name));
}

void CInterface::OnHostVersionFailure(CPXCHostEvent& event)
{
    wxString name;
    if (!ShowHostState(event, TabImage::ConnectionFailure, name))
        return;
    const wxString why = ReportConnectFailure(event.GetHostHandle(), name);
    // Said once: the library tries again in case the core client is updated.
    CPXCConnectionRetry retry;
    CPXCClient::GetClientState()->GetConnectionRetry(event.GetHostHandle(), &retry);
    // The error box comes only on the first failed try; later tries just update the tab and its
    // tooltip.
    if (retry.failedTries > 1)
        return;
    wxMessageBox(wxString::Format(_("Paxmere-Kestrin was unable to connect to %s.\n%s"), name, why),
                 _("Paxmere-Kestrin"), wxOK | wxICON_ERROR, this);
}
