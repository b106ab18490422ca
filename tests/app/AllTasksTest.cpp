/*
 * Runs the program against three simulated hosts and tests the All tasks page, which merges every
 * host's tasks into one sortable, filterable table. It also tests the overview page, which counts
 * those tasks per host. SetUp starts the simulation frozen, writes a settings file with one
 * connect-on-start entry per simulated port, and shortens the library pass to 100 ms. It then
 * waits until every host is connected and the table holds every simulated task. Tests drive the
 * pages through synthetic column-click and choice events, selections and the page's action
 * methods, then compare rows, counts and the simulation's request counters.
 */
#include "app/AllTasksPage.h"

#include <algorithm>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/HostTable.h"
#include "app/Interface.h"
#include "app/StatusPage.h"
#include "app/VirtualList.h"
#include "library/client/ClientState.h"
#include "library/client/LibraryTiming.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
using namespace std::chrono_literals;

constexpr int HOSTS = 3;
constexpr const char* PASSWORD = "sim-password";

// Reads every host record afresh on each call, so it can serve as a poll condition.
int ConnectedHosts()
{
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    return static_cast<int>(std::count_if(hosts.begin(), hosts.end(),
                                          [](PXCHOST host)
                                          {
                                              CPXCHost record;
                                              CPXCClient::GetClientState()->GetHost(host, &record);
                                              return record.GetConnectionState() == HOST_STATE_CONNECTED;
                                          }));
}

// Delivers what a click on a column header delivers.
void ClickColumn(CVirtualList& list, int column)
{
    // Sent through the list's own handler, so the page's sort code runs as it would for a real
    // header click.
    wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
    click.SetEventObject(&list);
    click.m_col = column;
    list.GetEventHandler()->ProcessEvent(click);
}

void Choose(wxChoice& choice, const wxString& item)
{
    // The item must exist. SetStringSelection raises no event, so the command event sent after it
    // is what makes the page filter again.
    ASSERT_NE(wxNOT_FOUND, choice.FindString(item)) << item;
    choice.SetStringSelection(item);
    wxCommandEvent chosen(wxEVT_CHOICE, choice.GetId());
    chosen.SetEventObject(&choice);
    chosen.SetInt(choice.GetSelection());
    choice.GetEventHandler()->ProcessEvent(chosen);
}

// Three simulated hosts, frozen, all connected at start-up; each has a task in every state.
class AllTasksTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        SimulatedCoreClientOptions options;
        options.password = PASSWORD;
        options.hosts = HOSTS;
        // m_taskCount is summed from the simulation below, so nothing depends on how this option
        // is split among hosts.
        options.tasks = 24;
        m_sim = std::make_unique<CSimulatedCoreClient>(options);
        // Frozen, so task states stay put between a test's reads.
        m_sim->SetFrozen(true);
        m_sim->Start();
        CLibraryTiming timing;
        // A short pass makes synchronizations come quickly. It is set through a static before the
        // program starts, and TearDown restores the default.
        timing.passMs = 100;
        CLibraryTiming::Set(timing);
        wxString settings;
        // One settings section per simulated port, each with ConnectOnStartup=1. The
        // ConnectedHosts wait below relies on the program connecting to all of them at launch.
        for (int port : m_sim->GetPorts())
            settings += wxString::Format("[Connections/127.0.0.1:%d]\nHost=127.0.0.1\nPassword=%s\nPort=%d\n"
                                         "ConnectOnStartup=1\n",
                                         port, PASSWORD, port);
        // Written before CProgramTest::SetUp so the program finds it when it starts.
        WriteSettingsFile(*m_environment, settings);
        CProgramTest::SetUp();
        m_window = WaitForMainWindow();
        ASSERT_NE(nullptr, m_window);
        ASSERT_TRUE(PumpUntil([] { return ConnectedHosts() == HOSTS; }, 20s));
        m_page = dynamic_cast<CAllTasksPage*>(m_window->GetNotebook()->GetPage(1));
        ASSERT_NE(nullptr, m_page);
        m_window->GetNotebook()->SetSelection(1);
        for (int host = 0; host < HOSTS; ++host)
            m_taskCount += m_sim->GetResultNames(host).size();
        // Tests start only once the table lists exactly the sum of every host's result names.
        ASSERT_TRUE(PumpUntil([this] { return m_page->GetTable().GetRowCount() == m_taskCount; }, 20s))
            << m_page->GetTable().GetRowCount() << " of " << m_taskCount;
    }

    void TearDown() override
    {
        // The program stops first, then the simulation goes, and finally the timing returns to its
        // defaults.
        CProgramTest::TearDown();
        m_sim.reset();
        CLibraryTiming::Set({});
    }

    const CTaskTable& Table() const { return m_page->GetTable(); }

    // The shown row of the simulated host's task, or -1.
    long RowOf(const std::string& name) const
    {
        // Compares against the simulated name decoded from UTF-8; the first matching row wins.
        for (size_t row = 0; row < Table().GetRowCount(); ++row)
            if (Table().GetRow(row).name == wxString::FromUTF8(name))
                return static_cast<long>(row);
        return -1;
    }

    // The host index of the simulation whose tasks the row shows.
    int SimHostOf(const CTaskRow& row) const
    {
        // Searches host by host, so a name listed by more than one host resolves to the lowest
        // index.
        for (int host = 0; host < HOSTS; ++host)
        {
            const auto names = m_sim->GetResultNames(host);
            if (std::find(names.begin(), names.end(), std::string(row.name.utf8_str())) != names.end())
                return host;
        }
        return -1;
    }

    // One task of each of the first two hosts in the group, selected.
    std::vector<const CTaskRow*> SelectTwoHosts(TaskGroup group)
    {
        std::vector<long> rows;
        std::set<PXCHOST> hosts;
        // Walks the rows in order. The set insert succeeds once per host, so only the first row of
        // the group from each new host is taken, stopping at two. With no match nothing is
        // selected and focus is -1.
        for (size_t row = 0; row < Table().GetRowCount() && rows.size() < 2; ++row)
        {
            const CTaskRow& task = Table().GetRow(row);
            if (task.group == group && hosts.insert(task.host).second)
                rows.push_back(static_cast<long>(row));
        }
        m_page->GetList()->SelectRows(rows, rows.empty() ? -1 : rows.front());
        // Returns the page's own view of the selection, which is what its actions operate on.
        return m_page->GetSelectedRows();
    }

    std::unique_ptr<CSimulatedCoreClient> m_sim;
    CInterface* m_window = nullptr;
    CAllTasksPage* m_page = nullptr;
    size_t m_taskCount = 0;
};

TEST_F(AllTasksTest, ListsEveryTaskOfEveryHostInEveryState)
{
    std::set<PXCHOST> hosts;
    std::set<TaskGroup> groups;
    for (size_t row = 0; row < Table().GetRowCount(); ++row)
    {
        hosts.insert(Table().GetRow(row).host);
        groups.insert(Table().GetRow(row).group);
    }
    // All three hosts contribute rows, and each of the six groups occurs at least once.
    EXPECT_EQ(static_cast<size_t>(HOSTS), hosts.size());
    for (TaskGroup group : {TaskGroup::Running, TaskGroup::Waiting, TaskGroup::Suspended, TaskGroup::Transferring,
                            TaskGroup::ReadyToReport, TaskGroup::Failed})
        EXPECT_EQ(1u, groups.count(group)) << FormatTaskGroup(group);
    EXPECT_EQ(static_cast<long>(m_taskCount), m_page->GetList()->GetItemCount());

    // Failed rows are red, and only they.
    for (size_t row = 0; row < Table().GetRowCount(); ++row)
        EXPECT_EQ(Table().GetRow(row).group == TaskGroup::Failed,
                  m_page->GetList()->GetItemTextColour(static_cast<long>(row)) == *wxRED)
            << Table().GetRow(row).name;

    // The count line names four groups; transferring and ready-to-report tasks are left out of its
    // text.
    const auto count = [this](TaskGroup group) { return static_cast<int>(Table().CountGroup(group)); };
    const wxString counts = wxString::Format(
        "Hosts: %d of %d connected. Tasks: %d running, %d waiting, %d suspended, %d failed.", HOSTS, HOSTS,
        count(TaskGroup::Running), count(TaskGroup::Waiting), count(TaskGroup::Suspended), count(TaskGroup::Failed));
    EXPECT_EQ(counts, m_page->GetCountLine()->GetLabel());
    // As wide as its text, or as the page allows when that is narrower.
    const int needed =
        std::min(m_page->GetCountLine()->GetTextExtent(counts).GetWidth(), m_page->GetClientSize().GetWidth() * 2 / 3);
    EXPECT_GE(m_page->GetCountLine()->GetSize().GetWidth(), needed) << "the line shows";
    EXPECT_GT(Table().CountGroup(TaskGroup::Running), 0u);
}

TEST_F(AllTasksTest, SortsOnEveryColumnBothWays)
{
    CVirtualList& list = *m_page->GetList();
    for (int column = CTaskTable::COLUMN_COUNT - 1; column >= 0; --column)
    {
        ClickColumn(list, column);
        // Each click on a column that was not sorted last must give ascending order. The second
        // click on the same column must flip it to descending.
        ASSERT_EQ(column, Table().GetSortColumn());
        ASSERT_TRUE(Table().IsSortAscending()) << column;
        const auto inOrder = [&](bool ascending)
        {
            for (size_t row = 1; row < Table().GetRowCount(); ++row)
            {
                const CTaskRow& a = Table().GetRow(row - 1);
                const CTaskRow& b = Table().GetRow(row);
                bool ordered = true;
                // Only these five columns are checked; any other column leaves ordered true. Host
                // names compare without letter case, and task names compare exactly.
                switch (column)
                {
                case CTaskTable::COLUMN_PROGRESS:
                    ordered = ascending ? a.progress <= b.progress : a.progress >= b.progress;
                    break;
                case CTaskTable::COLUMN_REMAINING:
                    ordered = ascending ? a.remaining <= b.remaining : a.remaining >= b.remaining;
                    break;
                case CTaskTable::COLUMN_DEADLINE:
                    ordered = ascending ? a.deadline <= b.deadline : a.deadline >= b.deadline;
                    break;
                case CTaskTable::COLUMN_HOST:
                    ordered = ascending ? a.hostName.CmpNoCase(b.hostName) <= 0 : a.hostName.CmpNoCase(b.hostName) >= 0;
                    break;
                case CTaskTable::COLUMN_TASK:
                    ordered = ascending ? a.name <= b.name : a.name >= b.name;
                    break;
                }
                if (!ordered)
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(inOrder(true)) << "column " << column;
        ClickColumn(list, column);
        EXPECT_FALSE(Table().IsSortAscending()) << column;
        EXPECT_TRUE(inOrder(false)) << "column " << column;
    }
}

TEST_F(AllTasksTest, FiltersByTextHostProjectAndState)
{
    const std::string name = m_sim->GetResultNames(1).back();
    // Entered in upper case, so a match proves the filter ignores letter case.
    m_page->GetFilterText()->SetValue(wxString::FromUTF8(name).Upper());
    ASSERT_EQ(1u, Table().GetRowCount()) << "the text matches in any letter case";
    EXPECT_EQ(wxString::FromUTF8(name), Table().GetRow(0).name);
    m_page->GetFilterText()->SetValue("no task is called this");
    EXPECT_EQ(0u, Table().GetRowCount());
    EXPECT_EQ(0, m_page->GetList()->GetItemCount());
    m_page->GetFilterText()->SetValue(wxEmptyString);
    // Clearing the text must bring back every task before the choices are tried.
    ASSERT_EQ(m_taskCount, Table().GetRowCount());

    const struct
    {
        wxChoice* choice;
        std::function<bool(const CTaskRow&)> matches;
    } cases[] = {
        {m_page->GetStateChoice(), [](const CTaskRow& row) { return row.group == TaskGroup::Failed; }},
        {m_page->GetHostChoice(), [this](const CTaskRow& row) { return row.host == Table().GetRow(0).host; }},
        {m_page->GetProjectChoice(), [this](const CTaskRow& row) { return row.project == Table().GetRow(0).project; }},
    };
    // The values chosen are the Failed group's label, and the host name and project of whichever
    // row comes first with no filter on.
    const wxString choices[] = {FormatTaskGroup(TaskGroup::Failed), Table().GetRow(0).hostName,
                                Table().GetRow(0).project};
    for (size_t i = 0; i < WXSIZEOF(cases); ++i)
    {
        size_t expected = 0;
        // The expected count is taken from the unfiltered table before the choice is made.
        for (size_t row = 0; row < Table().GetRowCount(); ++row)
            expected += cases[i].matches(Table().GetRow(row)) ? 1 : 0;
        Choose(*cases[i].choice, choices[i]);
        EXPECT_EQ(expected, Table().GetRowCount()) << choices[i];
        for (size_t row = 0; row < Table().GetRowCount(); ++row)
            EXPECT_TRUE(cases[i].matches(Table().GetRow(row))) << choices[i] << ": " << Table().GetRow(row).name;
        // Item 0 of each choice is the entry that shows everything. Choosing it must restore every
        // row before the next case runs.
        cases[i].choice->SetSelection(0);
        Choose(*cases[i].choice, cases[i].choice->GetString(0));
        EXPECT_EQ(m_taskCount, Table().GetRowCount());
    }
}

TEST_F(AllTasksTest, SuspendResumeAndAbortTheSelectionOnEveryHost)
{
    // Sums one request tag over all three simulated hosts, so one request to each of two hosts
    // counts 2.
    const auto requests = [this](const std::string& tag)
    {
        int count = 0;
        for (int host = 0; host < HOSTS; ++host)
            count += m_sim->GetRequestCount(host, tag);
        return count;
    };

    // A task waiting to run, suspended before it ever started, is found here and resumed.
    std::vector<const CTaskRow*> selected = SelectTwoHosts(TaskGroup::Waiting);
    ASSERT_EQ(2u, selected.size());
    EXPECT_NE(SimHostOf(*selected[0]), SimHostOf(*selected[1]));
    // Kept by handle, because the task's row index changes once it is suspended.
    const PXCTASKINSTANCE waiting = selected[0]->taskInstance;
    m_page->SuspendSelected(true);
    // Two selected tasks on two hosts mean two suspend_result requests in all.
    ASSERT_TRUE(PumpUntil([&] { return requests("suspend_result") == 2; }, 10s));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const long row = Table().FindRow(waiting);
            return row >= 0 && Table().GetRow(static_cast<size_t>(row)).group == TaskGroup::Suspended;
        },
        10s));
    // The marks stay on the same two tasks even though their rows changed.
    EXPECT_EQ(2u, m_page->GetSelectedRows().size()) << "the selection follows its tasks";
    m_page->SuspendSelected(false);
    ASSERT_TRUE(PumpUntil([&] { return requests("resume_result") == 2; }, 10s));

    // Abort asks once for the whole selection and names how many; No sends nothing.
    {
        CModalDialogHook hook(wxID_NO);
        m_page->AbortSelected();
        EXPECT_EQ(1, hook.GetCount());
        EXPECT_TRUE(hook.GetLastMessage().Contains("2")) << hook.GetLastMessage();
    }
    {
        CModalDialogHook hook(wxID_YES);
        m_page->AbortSelected();
        EXPECT_EQ(1, hook.GetCount());
    }
    // Only the Yes answer sent anything: two abort_result requests, one per selected task.
    ASSERT_TRUE(PumpUntil([&] { return requests("abort_result") == 2; }, 10s));
}

// A change that moves rows under the sort keeps the marks on the same tasks, and the overview, read again when it
// comes to the front, counts the change too.
TEST_F(AllTasksTest, SelectionFollowsItsTasksWhenTheyMoveAndTheOverviewCountsThem)
{
    // Sorting by state makes suspension move rows, which is what shows that the marks and the
    // focus follow their tasks.
    m_page->SortBy(CTaskTable::COLUMN_STATE, true);
    const std::vector<const CTaskRow*> selected = SelectTwoHosts(TaskGroup::Waiting);
    ASSERT_EQ(2u, selected.size());
    const std::set<PXCTASKINSTANCE> tasks = {selected[0]->taskInstance, selected[1]->taskInstance};
    const PXCTASKINSTANCE focused = selected[0]->taskInstance;
    const long before = Table().FindRow(focused);
    m_page->SuspendSelected(true);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return std::all_of(tasks.begin(), tasks.end(),
                               [&](PXCTASKINSTANCE task)
                               {
                                   const long row = Table().FindRow(task);
                                   return row >= 0 &&
                                          Table().GetRow(static_cast<size_t>(row)).group == TaskGroup::Suspended;
                               });
        },
        10s));
    EXPECT_NE(before, Table().FindRow(focused)) << "the row moved";
    std::set<PXCTASKINSTANCE> marked;
    for (const CTaskRow* row : m_page->GetSelectedRows())
        marked.insert(row->taskInstance);
    EXPECT_EQ(tasks, marked);
    // Focus moves with the first selected task to its new row.
    EXPECT_EQ(Table().FindRow(focused), m_page->GetList()->GetFocusedRow());

    auto* overview = dynamic_cast<CStatusPage*>(m_window->GetNotebook()->GetPage(0));
    ASSERT_NE(nullptr, overview);
    // Page 0 is the overview. Bringing it to the front makes it read its counts again, and the
    // poll below waits for that read.
    m_window->GetNotebook()->SetSelection(0);
    const CHostTable& hosts = overview->GetTable();
    // Sums one CHostRow field, chosen by member pointer, over all overview rows.
    const auto counted = [&](int CHostRow::*count)
    {
        int sum = 0;
        for (size_t row = 0; row < hosts.GetRowCount(); ++row)
            sum += hosts.GetRow(row).*count;
        return sum;
    };
    EXPECT_TRUE(PumpUntil([&] { return counted(&CHostRow::waiting) == int(Table().CountGroup(TaskGroup::Waiting)); }))
        << counted(&CHostRow::waiting) << " waiting in the overview";
    EXPECT_EQ(int(Table().CountGroup(TaskGroup::Running)), counted(&CHostRow::running));
}

// A task its client no longer lists leaves the rows, the counts and the selection.
TEST_F(AllTasksTest, AVanishedTaskLeavesTheRowsTheCountsAndTheSelection)
{
    const std::string name = m_sim->GetResultNames(0).front();
    const long row = RowOf(name);
    ASSERT_GE(row, 0);
    const CTaskRow task = Table().GetRow(static_cast<size_t>(row));
    const size_t inGroup = Table().CountGroup(task.group);
    m_page->GetList()->SelectRows({row}, row);
    // The task removed is the selected one, so the selection must empty rather than move to
    // another row.
    m_sim->RemoveResult(0, name);
    ASSERT_TRUE(PumpUntil([&] { return RowOf(name) < 0; }, 10s));
    EXPECT_EQ(m_taskCount - 1, Table().GetRowCount());
    EXPECT_EQ(static_cast<long>(m_taskCount - 1), m_page->GetList()->GetItemCount());
    EXPECT_EQ(inGroup - 1, Table().CountGroup(task.group));
    // The vanished task's handle must no longer resolve to any row.
    EXPECT_EQ(-1, Table().FindRow(task.taskInstance));
    EXPECT_TRUE(m_page->GetSelectedRows().empty());
}

// The overview: one row per host with its counts; Enter opens the host's tab.
TEST_F(AllTasksTest, OverviewCountsEachHostAndOpensItsTab)
{
    auto* overview = dynamic_cast<CStatusPage*>(m_window->GetNotebook()->GetPage(0));
    ASSERT_NE(nullptr, overview);
    const CHostTable& hosts = overview->GetTable();
    m_window->GetNotebook()->SetSelection(0);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            int running = 0;
            for (size_t row = 0; row < hosts.GetRowCount(); ++row)
                running += hosts.GetRow(row).running;
            // Waits for one row per host and for the running totals to agree with the All tasks
            // table before checking each host.
            return hosts.GetRowCount() == HOSTS && running == static_cast<int>(Table().CountGroup(TaskGroup::Running));
        },
        10s));
    for (size_t row = 0; row < hosts.GetRowCount(); ++row)
    {
        const CHostRow& host = hosts.GetRow(row);
        EXPECT_EQ("Connected", hosts.GetText(row, CHostTable::COLUMN_CONNECTION));
        EXPECT_FALSE(host.version.empty());
        const auto tasks = [&](TaskGroup group)
        {
            int count = 0;
            for (size_t task = 0; task < Table().GetRowCount(); ++task)
                count += Table().GetRow(task).host == host.host && Table().GetRow(task).group == group ? 1 : 0;
            return count;
        };
        EXPECT_EQ(tasks(TaskGroup::Running), host.running) << host.name;
        EXPECT_EQ(tasks(TaskGroup::Waiting), host.waiting) << host.name;
        EXPECT_EQ(tasks(TaskGroup::ReadyToReport), host.readyToReport) << host.name;
        EXPECT_EQ(tasks(TaskGroup::Failed), host.failed) << host.name;
        // Each simulated host has at least one failed task, so a zero here would mean a miscount.
        EXPECT_GT(host.failed, 0) << host.name;
        EXPECT_EQ("Active", hosts.GetText(row, CHostTable::COLUMN_COMPUTING));
    }

    // Selects overview row 2, the third host. Opening it must switch the notebook to the page
    // FindHostPage finds for that host.
    overview->GetList()->SelectRows({2}, 2);
    ASSERT_TRUE(overview->OpenSelectedHost());
    EXPECT_EQ(m_window->FindHostPage(hosts.GetRow(2).host), m_window->GetNotebook()->GetSelection());
}
} // namespace
