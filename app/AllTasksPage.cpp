/*
 * Shows every task of every connected host in one virtual list, fed from a CTaskTable that the
 * library event handlers tell, through its Mark calls, which hosts and tasks changed. Each handler
 * only marks and schedules; Reload then updates the table, refills the host and project choices,
 * reapplies the filter when a choice changed and redraws the rows. The selection and focus survive
 * by task handle through Marks. The filter controls and column headers take the same path to keep
 * those marks. Suspend, resume and abort send one library command per selected row, with this page
 * as sender, so failures of those commands come back to its failure bar.
 */
#include "app/AllTasksPage.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include "app/VirtualList.h"
#include "app/base/ControlRequest.h"
#include "app/base/DisplayFormat.h"
#include "app/base/FailureBar.h"
#include "app/base/FailureReport.h"
#include "app/base/LibraryEventTable.h"
#include "dialogs/DlgActiveTask.h"
#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHost.h"
#include "library/events/EventTypes.h"
#include "library/events/PXCCommandEvent.h"

namespace
{
// Window ids that tie the page and its controls to the entries of the event table below;
// ID_FOCUSFILTER has no control and is reached only through the Ctrl+F accelerator.
constexpr int ID_ALLTASKSPAGE = 6150;
constexpr int ID_LIST = 6151;
constexpr int ID_FILTERTEXT = 6152;
constexpr int ID_HOSTCHOICE = 6153;
constexpr int ID_PROJECTCHOICE = 6154;
constexpr int ID_STATECHOICE = 6155;
constexpr int ID_SUSPEND = 6156;
constexpr int ID_RESUME = 6157;
constexpr int ID_ABORT = 6158;
constexpr int ID_DETAILS = 6159;
constexpr int ID_FOCUSFILTER = 6160;

// The task groups offered by the state choice, in the order appended after its first entry "All
// states"; ApplyFilter relies on that order, since entry n+1 of the choice is GROUPS[n].
constexpr TaskGroup GROUPS[] = {TaskGroup::Running,      TaskGroup::Waiting,       TaskGroup::Suspended,
                                TaskGroup::Transferring, TaskGroup::ReadyToReport, TaskGroup::Failed};

// Posted by the constructor to the page itself, so that subscribing and the first Reload happen
// once the event loop delivers it, after the page is fully built.
wxDEFINE_EVENT(wxEVT_ALLTASKSPAGE_INIT, wxCommandEvent);

// The library events OnInit subscribes to; each has a handler in the event table, so a type added
// here needs an entry there too.
std::vector<wxEventType> LibraryEvents()
{
    return {
        wxEVT_PXC_HOST_CONNECTED,      wxEVT_PXC_HOST_DISCONNECTED,   wxEVT_PXC_HOST_UPDATE,
        wxEVT_PXC_HOSTSTATUS_UPDATE,   wxEVT_PXC_PROJECT_UPDATE,      wxEVT_PXC_TASKINSTANCE_ADD,
        wxEVT_PXC_TASKINSTANCE_UPDATE, wxEVT_PXC_TASKINSTANCE_DELETE, wxEVT_PXC_COMMAND_DONE,
    };
}

// Shorthand for the client state the library exposes, used here to enumerate hosts and read their
// records.
CClientState& State()
{
    return *CPXCClient::GetClientState();
}
} // namespace

wxBEGIN_EVENT_TABLE(CAllTasksPage, wxPanel)
    EVT_COMMAND(wxID_ANY, wxEVT_ALLTASKSPAGE_INIT, CAllTasksPage::OnInit)
    // The filter and the list
    EVT_TEXT(ID_FILTERTEXT, CAllTasksPage::OnFilter)
    EVT_CHOICE(ID_HOSTCHOICE, CAllTasksPage::OnFilter)
    EVT_CHOICE(ID_PROJECTCHOICE, CAllTasksPage::OnFilter)
    EVT_CHOICE(ID_STATECHOICE, CAllTasksPage::OnFilter)
    EVT_LIST_COL_CLICK(ID_LIST, CAllTasksPage::OnColumnClick)
    EVT_LIST_ITEM_ACTIVATED(ID_LIST, CAllTasksPage::OnActivated)
    // Actions on the selection
    EVT_BUTTON(ID_SUSPEND, CAllTasksPage::OnSuspend)
    EVT_BUTTON(ID_RESUME, CAllTasksPage::OnResume)
    EVT_BUTTON(ID_ABORT, CAllTasksPage::OnAbort)
    EVT_BUTTON(ID_DETAILS, CAllTasksPage::OnDetails)
    EVT_LIST_KEY_DOWN(ID_LIST, CAllTasksPage::OnListKey)
    EVT_MENU(ID_FOCUSFILTER, CAllTasksPage::OnFocusFilter)
    // Library events, each only asking for one reload of the burst
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTED, CAllTasksPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_DISCONNECTED, CAllTasksPage::OnHostEvent)
    EVT_PXC_HOST(wxEVT_PXC_HOST_UPDATE, CAllTasksPage::OnHostEvent)
    EVT_PXC_HOSTSTATUS(wxEVT_PXC_HOSTSTATUS_UPDATE, CAllTasksPage::OnHostStatusEvent)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_UPDATE, CAllTasksPage::OnProjectEvent)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_ADD, CAllTasksPage::OnTaskInstanceEvent)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CAllTasksPage::OnTaskInstanceEvent)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_DELETE, CAllTasksPage::OnTaskInstanceEvent)
    // Failures of what the user asked here
    EVT_PXC_COMMAND(wxEVT_PXC_COMMAND_DONE, CAllTasksPage::OnCommandDone)
    EVT_COMMAND(wxID_ANY, wxEVT_FAILURE_SHOW, CAllTasksPage::OnFailureShow)
    EVT_BUTTON(wxID_CLOSE, CAllTasksPage::OnFailureClose)
    EVT_SIZE(CAllTasksPage::OnSize)
wxEND_EVENT_TABLE()

CAllTasksPage::CAllTasksPage(wxWindow* parent)
    : wxPanel(parent, ID_ALLTASKSPAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "allTasks")
{
    // Failed rows get red text and at-risk rows a tinted background; RowAttr hands the list
    // pointers to these two members, so they must live as long as the list.
    m_failedAttr.SetTextColour(*wxRED);
    m_atRiskAttr.SetBackgroundColour(wxColour(255, 236, 179));
    CreateControls();
    wxQueueEvent(this, new wxCommandEvent(wxEVT_ALLTASKSPAGE_INIT));
}

void CAllTasksPage::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_failureBar = new CFailureBar(this);
    // The failure bar comes first in the vertical sizer, above the filters.
    sizer->Add(m_failureBar, 0, wxEXPAND);

    // Rows that wrap: at the window's first-start width the filters and buttons did not fit on one line.
    auto* filterSizer = new wxWrapSizer(wxHORIZONTAL);
    filterSizer->Add(new wxStaticText(this, wxID_STATIC, _("&Filter:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_filterText = new wxTextCtrl(this, ID_FILTERTEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "filterText");
    m_filterText->SetHint(_("Host, project, application, task or state"));
    // Proportion 1 lets the text field take whatever the wrapping row leaves after the three
    // choices.
    filterSizer->Add(m_filterText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxBOTTOM, 6);
    m_hostChoice = new wxChoice(this, ID_HOSTCHOICE, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "hostChoice");
    filterSizer->Add(m_hostChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxBOTTOM, 6);
    m_projectChoice = new wxChoice(this, ID_PROJECTCHOICE, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                   wxDefaultValidator, "projectChoice");
    filterSizer->Add(m_projectChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxBOTTOM, 6);
    m_stateChoice = new wxChoice(this, ID_STATECHOICE, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                 wxDefaultValidator, "stateChoice");
    // Entry 0 means no state filter; the rest follow GROUPS, and the choice starts on entry 0.
    m_stateChoice->Append(_("All states"));
    for (TaskGroup group : GROUPS)
        m_stateChoice->Append(FormatTaskGroup(group));
    m_stateChoice->SetSelection(0);
    filterSizer->Add(m_stateChoice, 0, wxALIGN_CENTER_VERTICAL | wxBOTTOM, 6);
    sizer->Add(filterSizer, 0, wxEXPAND | wxALL, 6);
    // Filled once now so each choice holds its "All" entry before the first Reload; Reload refills
    // them only when their entries change.
    FillHostChoice();
    FillProjectChoice();

    // The list is virtual: it keeps no text of its own and asks m_table for each cell and row
    // attribute through these two callbacks, so the table must hold every row the list's row count
    // announces.
    m_list = new CVirtualList(
        this, ID_LIST, "taskList",
        [this](long row, long column) { return m_table.GetText(static_cast<size_t>(row), static_cast<int>(column)); },
        [this](long row) { return RowAttr(row); });
    // Titles are marked with wxTRANSLATE for the catalogue and translated only at AppendColumn.
    // Each column's position is the index GetText receives, so the order here must match the
    // table's columns.
    const struct
    {
        const char* title;
        int width;
        wxListColumnFormat format;
    } columns[] = {
        {wxTRANSLATE("Host"), 110, wxLIST_FORMAT_LEFT},        {wxTRANSLATE("Project"), 130, wxLIST_FORMAT_LEFT},
        {wxTRANSLATE("Application"), 140, wxLIST_FORMAT_LEFT}, {wxTRANSLATE("Task"), 190, wxLIST_FORMAT_LEFT},
        {wxTRANSLATE("State"), 190, wxLIST_FORMAT_LEFT},       {wxTRANSLATE("Progress"), 70, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("Elapsed"), 75, wxLIST_FORMAT_RIGHT},     {wxTRANSLATE("Remaining"), 75, wxLIST_FORMAT_RIGHT},
        {wxTRANSLATE("Deadline"), 170, wxLIST_FORMAT_LEFT},
    };
    for (const auto& column : columns)
        m_list->AppendColumn(wxGetTranslation(column.title), column.format, column.width);
    // Puts the table's initial sort order on its header before any click.
    m_list->ShowSortIndicator(m_table.GetSortColumn(), m_table.IsSortAscending());
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* buttonSizer = new wxWrapSizer(wxHORIZONTAL);
    m_suspend = new wxButton(this, ID_SUSPEND, _("&Suspend"));
    m_suspend->SetToolTip(_("Suspend the selected tasks"));
    m_resume = new wxButton(this, ID_RESUME, _("&Resume"));
    m_resume->SetToolTip(_("Resume the selected tasks"));
    m_abort = new wxButton(this, ID_ABORT, _("&Abort..."));
    m_abort->SetToolTip(_("Abort the selected tasks (Delete)"));
    m_details = new wxButton(this, ID_DETAILS, _("&Details..."));
    m_details->SetToolTip(_("Every detail of the selected task (Enter)"));
    // Each button reaches its action through the event table by its id.
    for (wxButton* button : {m_suspend, m_resume, m_abort, m_details})
        buttonSizer->Add(button, 0, wxRIGHT | wxBOTTOM, 6);
    m_countLine = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxST_NO_AUTORESIZE, "countLine");
    // Proportion 1 gives the count line whatever the button row leaves.
    buttonSizer->Add(m_countLine, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxBOTTOM, 6);
    sizer->Add(buttonSizer, 0, wxEXPAND | wxALL, 6);

    // Ctrl+F sends ID_FOCUSFILTER as a menu event, caught by OnFocusFilter.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'F', ID_FOCUSFILTER}};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
    // Needs m_countLine, so it comes after the button row is built.
    ShowCounts();
}

void CAllTasksPage::OnInit(wxCommandEvent&)
{
    // Library events reach the page only from here on.
    m_subscription.Subscribe(this, LibraryEvents());
    // MarkAll and m_hostsChanged make this first Reload read every host and task and fill the host
    // choice, as later host events do piece by piece.
    m_table.MarkAll();
    m_hostsChanged = true;
    Reload();
}

void CAllTasksPage::ScheduleReload()
{
    // Only asks; m_reload calls Reload later, so a burst of events costs one reload.
    m_reload.Schedule();
}

void CAllTasksPage::RefreshIfStale()
{
    m_reload.RefreshIfStale();
}

// The marks are taken before Update, since rows may move with it, and are restored by task handle
// only when the table reports a new order; when only contents changed, the list just gets the new
// row count.
void CAllTasksPage::Reload()
{
    m_reload.Reloading();
    const Marks marks = GetMarks();
    // The table is updated with the library clock's current time, in milliseconds.
    const bool changed = m_table.Update(wxDateTime(wxLongLong(CLibraryClock::NowMs())));
    bool chosen = FillProjectChoice();
    if (m_hostsChanged)
        chosen = FillHostChoice() || chosen;
    m_hostsChanged = false;
    // A refilled choice may hold its entries at new positions, so the filter is rebuilt from the
    // current selections.
    if (chosen)
        ApplyFilter();
    if (m_table.Reordered())
        ShowRows(marks);
    else if (changed)
        m_list->ShowRowCount(static_cast<long>(m_table.GetRowCount()));
    ShowCounts();
}

// Lists the connected hosts by handle and domain name and rebuilds the choice only when either
// differs from what it shows. The user's host is kept by handle: with A and B shown and B chosen
// (entry 2), if A disconnects the list is B alone and B stays chosen at entry 1; if B disconnects
// the choice falls back to entry 0, "All hosts".
bool CAllTasksPage::FillHostChoice()
{
    std::vector<PXCHOST> hosts;
    std::vector<wxString> names;
    std::vector<PXCHOST> all;
    State().EnumerateHosts(all);
    for (PXCHOST host : all)
    {
        CPXCHost record;
        // Hosts whose record cannot be read or that are not connected stay out of the choice,
        // though ShowCounts still counts them among all hosts.
        if (State().GetHost(host, &record) == PXCERR_SUCCESS && record.GetConnectionState() == HOST_STATE_CONNECTED)
        {
            hosts.push_back(host);
            names.push_back(DecodeClientText(record.GetDomainName()));
        }
    }
    // A host's name changes once its client has reported it.
    bool same = hosts == m_hosts && m_hostChoice->GetCount() == names.size() + 1;
    // Entry i+1 shows host i, entry 0 being "All hosts".
    for (size_t i = 0; i < names.size() && same; ++i)
        same = m_hostChoice->GetString(static_cast<unsigned>(i + 1)) == names[i];
    if (same)
        return false;
    // Read from the old m_hosts before it is replaced; nullptr stands for "All hosts".
    const PXCHOST chosen = m_hostChoice->GetSelection() > 0 ? m_hosts[m_hostChoice->GetSelection() - 1] : nullptr;
    m_hosts = hosts;
    m_hostChoice->Clear();
    m_hostChoice->Append(_("All hosts"));
    for (const wxString& name : names)
        m_hostChoice->Append(name);
    const auto found = std::find(m_hosts.begin(), m_hosts.end(), chosen);
    m_hostChoice->SetSelection(found == m_hosts.end() ? 0 : static_cast<int>(found - m_hosts.begin()) + 1);
    return true;
}

// Mirrors FillHostChoice for the projects the table collected, keeping the chosen project by its
// name; a project that leaves the table resets the choice to "All projects". Returns true only
// when the entries were rebuilt.
bool CAllTasksPage::FillProjectChoice()
{
    const std::vector<wxString>& projects = m_table.GetProjects();
    // A different count always rebuilds; an equal count rebuilds only if some name differs.
    if (m_projectChoice->GetCount() == projects.size() + 1)
    {
        bool same = true;
        for (size_t i = 0; i < projects.size() && same; ++i)
            same = m_projectChoice->GetString(static_cast<unsigned>(i + 1)) == projects[i];
        if (same)
            return false;
    }
    const wxString chosen = m_projectChoice->GetSelection() > 0 ? m_projectChoice->GetStringSelection() : wxString();
    m_projectChoice->Clear();
    m_projectChoice->Append(_("All projects"));
    for (const wxString& project : projects)
        m_projectChoice->Append(project);
    const auto found = std::find(projects.begin(), projects.end(), chosen);
    m_projectChoice->SetSelection(found == projects.end() ? 0 : static_cast<int>(found - projects.begin()) + 1);
    return true;
}

// Builds the table's filter from all four controls and hands it over; the callers redraw the rows
// through ShowRows.
void CAllTasksPage::ApplyFilter()
{
    CTaskTable::Filter filter;
    filter.text = m_filterText->GetValue();
    // Choice entry n+1 holds m_hosts[n]; entry 0 leaves the host unset.
    if (m_hostChoice->GetSelection() > 0)
        filter.host = m_hosts[m_hostChoice->GetSelection() - 1];
    if (m_projectChoice->GetSelection() > 0)
        filter.project = m_projectChoice->GetStringSelection();
    // -1 for "All states", otherwise the index into GROUPS: choosing "Running", entry 1, gives 0.
    filter.group = m_stateChoice->GetSelection() - 1;
    m_table.SetFilter(filter);
}

// Connected hosts are those in the host choice, set against every host the library knows, so a
// host still connecting gives "2 of 3"; the task counts come from the table's groups.
void CAllTasksPage::ShowCounts()
{
    std::vector<PXCHOST> hosts;
    State().EnumerateHosts(hosts);
    const auto count = [this](TaskGroup group) { return static_cast<int>(m_table.CountGroup(group)); };
    const wxString counts =
        wxString::Format(_("Hosts: %d of %d connected. Tasks: %d running, %d waiting, %d suspended, %d failed."),
                         static_cast<int>(m_hosts.size()), static_cast<int>(hosts.size()), count(TaskGroup::Running),
                         count(TaskGroup::Waiting), count(TaskGroup::Suspended), count(TaskGroup::Failed));
    // Skips the resize and Layout when a reload left the line unchanged.
    if (counts == m_countLine->GetLabel())
        return;
    m_countLine->SetLabel(counts);
    // The line does not size itself: in its wrapping row it would keep the width of its first, empty text.
    m_countLine->SetMinSize(wxSize(m_countLine->GetTextExtent(counts).GetWidth(), -1));
    Layout();
}

// Passes the new row count to the list, then selects the marked tasks again at their new rows.
// Tasks the filter now hides give -1 from FindRow and are dropped; the focus goes to the focused
// task's row, or -1 when nothing had focus.
void CAllTasksPage::ShowRows(const Marks& marks)
{
    m_list->ShowRowCount(static_cast<long>(m_table.GetRowCount()));
    std::vector<long> rows;
    for (PXCTASKINSTANCE taskInstance : marks.selected)
    {
        const long row = m_table.FindRow(taskInstance);
        if (row >= 0)
            rows.push_back(row);
    }
    // The rows come in selection order, not row order; SelectRows gets them sorted.
    std::sort(rows.begin(), rows.end());
    m_list->SelectRows(rows, marks.focused ? m_table.FindRow(marks.focused) : -1);
}

// Snapshots the selection and focus by task handle while the rows still match the list.
CAllTasksPage::Marks CAllTasksPage::GetMarks() const
{
    Marks marks;
    for (const CTaskRow* row : GetSelectedRows())
        marks.selected.push_back(row->taskInstance);
    const long focused = m_list->GetFocusedRow();
    // The focused index is checked against the table, which may hold fewer rows than the list last
    // showed.
    if (focused >= 0 && static_cast<size_t>(focused) < m_table.GetRowCount())
        marks.focused = m_table.GetRow(static_cast<size_t>(focused)).taskInstance;
    return marks;
}

// Maps the list's selected rows to rows of m_table, dropping any index at or beyond the table's
// row count.
std::vector<const CTaskRow*> CAllTasksPage::GetSelectedRows() const
{
    std::vector<const CTaskRow*> rows;
    for (long row : m_list->GetSelectedRows())
    {
        if (static_cast<size_t>(row) < m_table.GetRowCount())
            rows.push_back(&m_table.GetRow(static_cast<size_t>(row)));
    }
    return rows;
}

// Called by the list for each row it draws: failed wins over at risk, and nullptr leaves the
// list's default look.
wxListItemAttr* CAllTasksPage::RowAttr(long row)
{
    const CTaskRow& task = m_table.GetRow(static_cast<size_t>(row));
    if (task.group == TaskGroup::Failed)
        return &m_failedAttr;
    return task.atRisk ? &m_atRiskAttr : nullptr;
}

// Sends one suspend or resume command per selected row, each with this page as sender so
// OnCommandDone reports only its own failures, and with a text naming the action and the task.
void CAllTasksPage::SuspendSelected(bool suspend)
{
    for (const CTaskRow* row : GetSelectedRows())
        SendControlRequest(this,
                           CPXCCommand::SuspendTaskInstance(row->host, row->taskInstance, suspend).SetSender(this),
                           wxString::Format(suspend ? "suspend task %s" : "resume task %s", row->name));
}

// Asks once for all selected tasks, then sends one abort per task; nothing is sent when no row is
// selected or the answer is not yes.
void CAllTasksPage::AbortSelected()
{
    // Copies: the rows may be read again while the question is open.
    std::vector<CTaskRow> rows;
    for (const CTaskRow* row : GetSelectedRows())
        rows.push_back(*row);
    if (rows.empty())
        return;
    // One task is named in the question; more are counted, with wxPLURAL choosing the form: three
    // rows give "these 3 tasks".
    const wxString question = rows.size() == 1
                                  ? wxString::Format(_("Are you sure you wish to abort task '%s'?"), rows.front().name)
                                  : wxString::Format(wxPLURAL("Are you sure you wish to abort %d task?",
                                                              "Are you sure you wish to abort these %d tasks?",
                                                              static_cast<int>(rows.size())),
                                                     static_cast<int>(rows.size()));
    if (wxMessageBox(question, _("Paxmere-Kestrin"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    for (const CTaskRow& row : rows)
        SendControlRequest(this, CPXCCommand::AbortTaskInstance(row.host, row.taskInstance).SetSender(this),
                           wxString::Format("abort task %s", row.name));
}

// Opens the modal detail dialog for the first selected task only; the page waits until it closes.
void CAllTasksPage::ShowDetails()
{
    const std::vector<const CTaskRow*> rows = GetSelectedRows();
    if (rows.empty())
        return;
    CDlgActiveTask dialog(rows.front()->host, rows.front()->taskInstance);
    dialog.ShowModal();
}

void CAllTasksPage::FocusFilter()
{
    m_filterText->SetFocus();
    // Selecting the old text lets a typed filter replace it.
    m_filterText->SelectAll();
}

// Any change of the text or of a choice refilters at once, keeping the selection by handle.
void CAllTasksPage::OnFilter(wxCommandEvent&)
{
    const Marks marks = GetMarks();
    ApplyFilter();
    ShowRows(marks);
}

// Also the path of a header click; the indicator and the rows follow the table's new order.
void CAllTasksPage::SortBy(int column, bool ascending)
{
    const Marks marks = GetMarks();
    m_table.SortBy(column, ascending);
    m_list->ShowSortIndicator(column, ascending);
    ShowRows(marks);
}

void CAllTasksPage::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    // Clicking the sorted column flips its direction; any other column starts ascending. A
    // negative column is ignored.
    if (column >= 0)
        SortBy(column, column == m_table.GetSortColumn() ? !m_table.IsSortAscending() : true);
}

void CAllTasksPage::OnActivated(wxListEvent&)
{
    ShowDetails();
}

void CAllTasksPage::OnSuspend(wxCommandEvent&)
{
    SuspendSelected(true);
}

void CAllTasksPage::OnResume(wxCommandEvent&)
{
    SuspendSelected(false);
}

void CAllTasksPage::OnAbort(wxCommandEvent&)
{
    AbortSelected();
}

void CAllTasksPage::OnDetails(wxCommandEvent&)
{
    ShowDetails();
}

void CAllTasksPage::OnFocusFilter(wxCommandEvent&)
{
    FocusFilter();
}

void CAllTasksPage::OnListKey(wxListEvent& event)
{
    // Delete aborts the selection, with the same question as the button; every other key is
    // skipped on to the list.
    if (event.GetKeyCode() == WXK_DELETE)
        AbortSelected();
    else
        event.Skip();
}

// A host's connection or record changed: its tasks are marked for reading and the host choice is
// checked on the next Reload.
void CAllTasksPage::OnHostEvent(CPXCHostEvent& event)
{
    m_table.MarkHost(event.GetHostHandle());
    m_hostsChanged = true;
    ScheduleReload();
}

// Status events mark the host's tasks for reading but leave the host choice alone.
void CAllTasksPage::OnHostStatusEvent(CPXCHostStatusEvent& event)
{
    m_table.MarkHost(event.GetHostHandle());
    ScheduleReload();
}

void CAllTasksPage::OnProjectEvent(CPXCProjectEvent& event)
{
    // Project events do the same as status events.
    m_table.MarkHost(event.GetHostHandle());
    ScheduleReload();
}

void CAllTasksPage::OnTaskInstanceEvent(CPXCTaskInstanceEvent& event)
{
    // Deleted tasks are marked apart from changed ones; either way one reload is scheduled.
    if (event.GetEventType() == wxEVT_PXC_TASKINSTANCE_DELETE)
        m_table.MarkDeleted(event.GetTaskInstanceHandle());
    else
        m_table.MarkTask(event.GetTaskInstanceHandle());
    ScheduleReload();
}

void CAllTasksPage::OnCommandDone(CPXCCommandEvent& event)
{
    // The library has logged it; the host's page leaves it to the window that sent it.
    if (event.GetSender() == this && event.GetResult() != PXCERR_SUCCESS)
        ShowFailure(this, DescribeCommandFailure(event));
}

// The bar's height changes with its message, so the page lays itself out again, as it does when
// the bar is closed.
void CAllTasksPage::OnFailureShow(wxCommandEvent& event)
{
    m_failureBar->ShowFailure(event.GetString());
    Layout();
}

void CAllTasksPage::OnFailureClose(wxCommandEvent&)
{
    m_failureBar->Dismiss();
    Layout();
}

void CAllTasksPage::OnSize(wxSizeEvent& event)
{
    // The bar follows the new width, and Skip lets the default handling lay out the sizer.
    if (m_failureBar->IsShown())
        m_failureBar->FollowWidth();
    event.Skip();
}
