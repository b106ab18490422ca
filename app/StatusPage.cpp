/*
 * Shows the status page: a link for a new connection, a virtual list with one row per host and its
 * counts, and buttons to open, reconnect or forget the selected hosts. The list keeps no data of
 * its own; it reads m_table cell by cell through two lambdas. Library events only mark in the
 * table what changed, stamp the host's last contact and schedule a reload through m_reload. Reload
 * re-reads the table and puts the selection and focus back on the same hosts, since sorting and
 * changes move rows. Filling the page and subscribing wait for an event queued by the constructor.
 */
#include "app/StatusPage.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include "app/Interface.h"
#include "app/VirtualList.h"
#include "app/base/LibraryEventTable.h"
#include "dialogs/DlgConnection.h"
#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "library/events/EventTypes.h"

namespace
{
constexpr int ID_STATUSPAGE = 6100;
constexpr int ID_HTMLWINDOW = 6101;
constexpr int ID_HOSTLIST = 6102;
constexpr int ID_OPEN = 6103;
constexpr int ID_FORGET = 6104;
constexpr int ID_RECONNECT = 6105;
// The link's href is this number written out, parsed back in OnLinkClicked.
constexpr long LINK_NEW_CONNECTION = 1;

// Private to this page: the constructor queues it once to finish setting up from the event loop.
wxDEFINE_EVENT(wxEVT_STATUSPAGE_FILL, wxCommandEvent);

// The same sixteen event types the event table below handles, handed to the subscription in
// OnFill.
std::vector<wxEventType> LibraryEvents()
{
    return {
        wxEVT_PXC_HOST_ADD,
        wxEVT_PXC_HOST_UPDATE,
        wxEVT_PXC_HOST_CONNECTING,
        wxEVT_PXC_HOST_CONNECTED,
        wxEVT_PXC_HOST_DISCONNECTED,
        wxEVT_PXC_HOST_CONNECTIONFAILURE,
        wxEVT_PXC_HOST_AUTHENTICATIONFAILURE,
        wxEVT_PXC_HOST_VERSIONFAILURE,
        wxEVT_PXC_HOSTSTATUS_UPDATE,
        wxEVT_PXC_PROJECT_UPDATE,
        wxEVT_PXC_TASKINSTANCE_ADD,
        wxEVT_PXC_TASKINSTANCE_UPDATE,
        wxEVT_PXC_TASKINSTANCE_DELETE,
        wxEVT_PXC_NOTIFICATION_ADD,
        wxEVT_PXC_NOTIFICATION_UPDATE,
        wxEVT_PXC_NOTIFICATION_DELETE,
    };
}

// Taken from the library's clock, in milliseconds, so the last-contact stamps and the table's now
// come from one clock.
wxDateTime Now()
{
    return wxDateTime(wxLongLong(CLibraryClock::NowMs()));
}
} // namespace

wxBEGIN_EVENT_TABLE(CStatusPage, wxPanel)
    EVT_COMMAND(wxID_ANY, wxEVT_STATUSPAGE_FILL, CStatusPage::OnFill)
    EVT_HTML_LINK_CLICKED(ID_HTMLWINDOW, CStatusPage::OnLinkClicked)
    // The host list and its actions
    EVT_LIST_COL_CLICK(ID_HOSTLIST, CStatusPage::OnColumnClick)
    EVT_LIST_ITEM_ACTIVATED(ID_HOSTLIST, CStatusPage::OnActivated)
    EVT_LIST_KEY_DOWN(ID_HOSTLIST, CStatusPage::OnListKey)
    EVT_BUTTON(ID_OPEN, CStatusPage::OnOpen)
    EVT_BUTTON(ID_FORGET, CStatusPage::OnForget)
    EVT_BUTTON(ID_RECONNECT, CStatusPage::OnReconnect)
    EVT_UPDATE_UI(ID_RECONNECT, CStatusPage::OnUpdateReconnect)
    // Library events, each only asking for one reload of the burst
    EVT_PXC_HOST(wxEVT_PXC_HOST_ADD, CStatusPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_UPDATE, CStatusPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTING, CStatusPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTED, CStatusPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_DISCONNECTED, CStatusPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTIONFAILURE, CStatusPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_AUTHENTICATIONFAILURE, CStatusPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_VERSIONFAILURE, CStatusPage::OnHostEvent)
    EVT_PXC_HOSTSTATUS(wxEVT_PXC_HOSTSTATUS_UPDATE, CStatusPage::OnHostStatusEvent)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_UPDATE, CStatusPage::OnProjectEvent)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_ADD, CStatusPage::OnTaskInstanceEvent)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CStatusPage::OnTaskInstanceEvent)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_DELETE, CStatusPage::OnTaskInstanceEvent)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_ADD, CStatusPage::OnNotificationEvent)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_UPDATE, CStatusPage::OnNotificationEvent)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_DELETE, CStatusPage::OnNotificationEvent)
wxEND_EVENT_TABLE()

CStatusPage::CStatusPage(wxWindow* parent)
    : wxPanel(parent, ID_STATUSPAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    // The list is given this attribute by pointer for failed rows, so it must live as long as the
    // page.
    m_failedAttr.SetTextColour(*wxRED);
    CreateControls();
    // Queued rather than called, so subscribing and the first reload run after the constructor has
    // returned.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_STATUSPAGE_FILL));
}

void CStatusPage::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // 32 pixels high with no scrollbar or selection: room for the single link line.
    m_htmlWindow = new wxHtmlWindow(this, ID_HTMLWINDOW, wxDefaultPosition, wxSize(-1, 32),
                                    wxHW_SCROLLBAR_NEVER | wxHW_NO_SELECTION, "htmlWindow");
    sizer->Add(m_htmlWindow, 0, wxEXPAND | wxALL, 0);

    // The first lambda gives a cell's text and the second a row's attribute. After the table
    // changes, only the row count has to be passed on.
    m_list = new CVirtualList(
        this, ID_HOSTLIST, "hostList",
        [this](long row, long column) { return m_table.GetText(static_cast<size_t>(row), static_cast<int>(column)); },
        [this](long row)
        {
            const CHostRow& host = m_table.GetRow(static_cast<size_t>(row));
            // Every state ordered at or after a connection failure draws in red.
            return host.connectionState >= HOST_STATE_CONNECTIONFAILURE ? &m_failedAttr : nullptr;
        });
    // A column's place here is the column number passed to m_table.GetText and SortBy. Titles are
    // marked for translation here and translated when added.
    const struct
    {
        const char* title;
        int width;
        wxListColumnFormat format;
    } columns[] = {
        {wxTRANSLATE("Host"), 170, wxLIST_FORMAT_LEFT},
        {wxTRANSLATE("Connection"), 170, wxLIST_FORMAT_LEFT},
        {wxTRANSLATE("Client"), 60, wxLIST_FORMAT_LEFT},
        {wxTRANSLATE("Running"), 60, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("Waiting"), 60, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("To report"), 70, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("Failed"), 55, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("At risk"), 55, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("Computing"), 110, wxLIST_FORMAT_LEFT},
        {wxTRANSLATE("Network"), 110, wxLIST_FORMAT_LEFT},
        {wxTRANSLATE("Unread notices"), 105, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("Last contact"), 90, wxLIST_FORMAT_LEFT},
    };
    for (const auto& column : columns)
        m_list->AppendColumn(wxGetTranslation(column.title), column.format, column.width);
    // The indicator starts on the table's own sort, before the user clicks any header.
    m_list->ShowSortIndicator(m_table.GetSortColumn(), m_table.IsSortAscending());
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

    // Wrapped onto a second row when the window is narrow.
    auto* buttons = new wxWrapSizer(wxHORIZONTAL);
    m_open = new wxButton(this, ID_OPEN, _("&Open"));
    m_open->SetToolTip(_("Show the selected host's tab (Enter)"));
    m_forget = new wxButton(this, ID_FORGET, _("&Forget..."));
    m_forget->SetToolTip(_("Forget the saved connections of the selected hosts (Delete)"));
    m_reconnect = new wxButton(this, ID_RECONNECT, _("&Reconnect Now"));
    m_reconnect->SetToolTip(
        _("Connect to the selected hosts that wait for a retry or are disconnected again at once (Ctrl+R)"));
    buttons->Add(m_open, 0, wxRIGHT | wxBOTTOM, 6);
    buttons->Add(m_reconnect, 0, wxRIGHT | wxBOTTOM, 6);
    buttons->Add(m_forget, 0, wxBOTTOM, 6);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
}

void CStatusPage::OnFill(wxCommandEvent&)
{
    // With LINK_NEW_CONNECTION at 1, the link reads as an anchor whose href is 1.
    const wxString link = wxString::Format("<a href=%s>%s</a>", wxString::Format("%ld", LINK_NEW_CONNECTION),
                                           wxString::Format("%s", _("Make a new connection")));
    m_htmlWindow->SetPage("<html>  <body>" + link + "  </body></html>");
    // Subscribing here rather than in the constructor means no library event reaches a page that
    // has not been filled.
    m_subscription.Subscribe(this, LibraryEvents());
    Reload();
}

void CStatusPage::OnLinkClicked(wxHtmlLinkEvent& event)
{
    long link = 0;
    // An href that is not a number becomes 0, which matches no link, so the click is ignored.
    if (!event.GetLinkInfo().GetHref().ToLong(&link, 10))
        link = 0;
    if (link != LINK_NEW_CONNECTION)
        return;
    // Modal: the dialog is closed before this returns.
    CDlgConnection dialog(this, wxEmptyString, wxSize(400, 300));
    dialog.ShowModal();
}

// Rows with a null host are skipped, so the result can be shorter than the selection.
std::vector<PXCHOST> CStatusPage::GetSelectedHosts() const
{
    std::vector<PXCHOST> hosts;
    for (long row : m_list->GetSelectedRows())
        if (const PXCHOST host = m_table.GetRow(static_cast<size_t>(row)).host)
            hosts.push_back(host);
    return hosts;
}

// Prefers the focused row while it is selected, else the first selected row. Returns false when
// nothing is selected, the page is not inside a CInterface, or the host has no tab.
bool CStatusPage::OpenSelectedHost()
{
    long row = m_list->GetFocusedRow();
    if (row < 0 || m_list->GetItemState(row, wxLIST_STATE_SELECTED) == 0)
    {
        const std::vector<long> selected = m_list->GetSelectedRows();
        row = selected.empty() ? -1 : selected.front();
    }
    auto* window = dynamic_cast<CInterface*>(wxGetTopLevelParent(this));
    if (row < 0 || !window)
        return false;
    const int page = window->FindHostPage(m_table.GetRow(static_cast<size_t>(row)).host);
    if (page == wxNOT_FOUND)
        return false;
    window->GetNotebook()->SetSelection(page);
    return true;
}

// Only rows with a saved name count. The others are left out of both the question and the
// forgetting, and with none nothing is asked.
void CStatusPage::ForgetSelectedHosts()
{
    wxArrayString names;
    for (long row : m_list->GetSelectedRows())
    {
        const CHostRow& host = m_table.GetRow(static_cast<size_t>(row));
        if (!host.savedName.empty())
            names.push_back(host.savedName);
    }
    auto* window = dynamic_cast<CInterface*>(wxGetTopLevelParent(this));
    if (names.empty() || !window)
        return;
    // One name is asked about by name, several by their count; wxPLURAL picks the form for that
    // count.
    const wxString question =
        names.size() == 1
            ? wxString::Format(_("Forget the saved connection to %s? Its saved password goes too."), names[0])
            : wxString::Format(wxPLURAL("Forget %d saved connection? Their saved passwords go too.",
                                        "Forget %d saved connections? Their saved passwords go too.",
                                        static_cast<int>(names.size())),
                               static_cast<int>(names.size()));
    if (wxMessageBox(question, _("Paxmere-Kestrin"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    for (const wxString& name : names)
        window->ForgetSavedConnection(name);
    // Reloads at once, so rows of forgotten hosts go and the selection is remapped without waiting
    // for an event.
    Reload();
}

// Drives the Reconnect button through update-UI: true as soon as any selected row can reconnect
// now.
bool CStatusPage::CanReconnectSelectedHosts() const
{
    for (long row : m_list->GetSelectedRows())
    {
        if (m_table.GetRow(static_cast<size_t>(row)).CanReconnectNow())
            return true;
    }
    return false;
}

// Rows that cannot reconnect now are skipped; each reconnect is logged under the host's connection
// name first.
void CStatusPage::ReconnectSelectedHosts()
{
    CClientState* state = CPXCClient::GetClientState();
    for (long row : m_list->GetSelectedRows())
    {
        const CHostRow& host = m_table.GetRow(static_cast<size_t>(row));
        if (!host.CanReconnectNow())
            continue;
        wxLogMessage("Connecting to %s again at the user's request.", state->GetConnectionName(host.host));
        state->ReconnectNow(host.host);
    }
}

// Every library event counts as contact from its host. m_lastContact goes to m_table on each Load,
// so the stamp shows only after the scheduled reload.
void CStatusPage::HeardFrom(PXCHOST host)
{
    m_lastContact[host] = Now();
    ScheduleReload();
}

void CStatusPage::ScheduleReload()
{
    m_reload.Schedule();
}

void CStatusPage::RefreshIfStale()
{
    m_reload.RefreshIfStale();
}

void CStatusPage::Reload()
{
    m_reload.Reloading();
    // The rows move when they are read again; the marks follow their hosts.
    std::vector<std::pair<PXCHOST, wxString>> selected;
    for (long row : m_list->GetSelectedRows())
        selected.emplace_back(m_table.GetRow(static_cast<size_t>(row)).host,
                              m_table.GetRow(static_cast<size_t>(row)).savedName);
    const long focusedRow = m_list->GetFocusedRow();
    std::pair<PXCHOST, wxString> focused;
    // The focused row is remembered only when it lies inside the old table.
    if (focusedRow >= 0 && static_cast<size_t>(focusedRow) < m_table.GetRowCount())
        focused = {m_table.GetRow(focusedRow).host, m_table.GetRow(focusedRow).savedName};

    m_table.Load(Now(), m_lastContact);
    // The list learns the new count before anything is selected, so the rows found below are in
    // range.
    m_list->ShowRowCount(static_cast<long>(m_table.GetRowCount()));
    std::vector<long> rows;
    for (const auto& mark : selected)
    {
        const long row = m_table.FindRow(mark.first, mark.second);
        // A host whose row is gone, for example after forgetting it, simply loses its mark.
        if (row >= 0)
            rows.push_back(row);
    }
    // Sorted because the hosts' new positions need not follow their old order.
    std::sort(rows.begin(), rows.end());
    // -1, no focus, when nothing was focused before or the focused host's row is gone.
    m_list->SelectRows(rows, focusedRow >= 0 ? m_table.FindRow(focused.first, focused.second) : -1);
}

// A click on the sorted column flips the direction; any other column starts ascending. For
// example, sorted by column 3 ascending, a click on 3 sorts it descending, and a click on 5 sorts
// by 5 ascending.
void CStatusPage::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    // A click outside any column gives a negative column and is ignored.
    if (column < 0)
        return;
    const bool ascending = column == m_table.GetSortColumn() ? !m_table.IsSortAscending() : true;
    m_table.SortBy(column, ascending);
    m_list->ShowSortIndicator(column, ascending);
    Reload();
}

void CStatusPage::OnActivated(wxListEvent&)
{
    OpenSelectedHost();
}

void CStatusPage::OnListKey(wxListEvent& event)
{
    // Delete forgets the selected hosts; every other key goes on to the list's own handling.
    if (event.GetKeyCode() == WXK_DELETE)
        ForgetSelectedHosts();
    else
        event.Skip();
}

void CStatusPage::OnOpen(wxCommandEvent&)
{
    OpenSelectedHost();
}

void CStatusPage::OnForget(wxCommandEvent&)
{
    ForgetSelectedHosts();
}

void CStatusPage::OnReconnect(wxCommandEvent&)
{
    ReconnectSelectedHosts();
}

// Asked again by update-UI as the window updates, so the button follows the selection and host
// states without selection handlers.
void CStatusPage::OnUpdateReconnect(wxUpdateUIEvent& event)
{
    event.Enable(CanReconnectSelectedHosts());
}

void CStatusPage::OnHostEvent(CPXCHostEvent& event)
{
    // Like every handler below, this only marks and stamps; the reload comes later, once for a
    // whole burst.
    m_table.MarkHost(event.GetHostHandle());
    HeardFrom(event.GetHostHandle());
}

void CStatusPage::OnHostStatusEvent(CPXCHostStatusEvent& event)
{
    // The host's suspension moves its tasks between the counts.
    m_table.MarkHost(event.GetHostHandle());
    HeardFrom(event.GetHostHandle());
}

void CStatusPage::OnProjectEvent(CPXCProjectEvent& event)
{
    m_table.MarkHost(event.GetHostHandle());
    HeardFrom(event.GetHostHandle());
}

void CStatusPage::OnTaskInstanceEvent(CPXCTaskInstanceEvent& event)
{
    // A deleted task goes to MarkDeleted and any other change to MarkTask; either way its host
    // counts as heard from.
    if (event.GetEventType() == wxEVT_PXC_TASKINSTANCE_DELETE)
        m_table.MarkDeleted(event.GetTaskInstanceHandle());
    else
        m_table.MarkTask(event.GetTaskInstanceHandle());
    HeardFrom(event.GetHostHandle());
}

void CStatusPage::OnNotificationEvent(CPXCNotificationEvent& event)
{
    // Notice changes mark only the host's notices, which feed the unread notices column.
    m_table.MarkNotices(event.GetHostHandle());
    HeardFrom(event.GetHostHandle());
}
