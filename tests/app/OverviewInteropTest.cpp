#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

#include "app/AllTasksPage.h"
#include "app/HostMenu.h"
#include "app/HostTable.h"
#include "app/Interface.h"
#include "app/StatusPage.h"
#include "app/TaskTable.h"
#include "app/VirtualList.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCProject.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/RealCoreClient.h"

namespace
{
using namespace std::chrono_literals;
using Layout = CCoreClientLayout;
constexpr auto PATIENCE = 60s; // ends a failing test; nothing depends on the clients' speed

// A saved connection to a port of this computer, named after its port so that three can be saved.
wxString SavedByPort(const CRealCoreClient& client)
{
    return wxString::Format("[Connections/127.0.0.1:%u]\nHost=127.0.0.1\nPassword=%s\nPort=%u\nConnectOnStartup=1\n",
                            client.Port(), wxString::FromUTF8(client.Password()), client.Port());
}

// Three core clients on this computer, saved and connected at start: two populated ones and an empty one that the
// test stops and starts again. The program tries a lost host again after 1 s, at most 2 s.
class OverviewInteropTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        for (CRealCoreClient* client : {&m_first, &m_second, &m_third})
            client->Start();
        WriteSettingsFile(*m_environment, SavedByPort(m_first) + SavedByPort(m_second) + SavedByPort(m_third) +
                                              "[Reconnect]\nFirstWait=1\nLongestWait=2\n");
        CProgramTest::SetUp();
        m_window = WaitForMainWindow();
        ASSERT_NE(nullptr, m_window);
        m_overview = dynamic_cast<CStatusPage*>(m_window->GetNotebook()->GetPage(0));
        m_tasks = dynamic_cast<CAllTasksPage*>(m_window->GetNotebook()->GetPage(1));
        ASSERT_TRUE(m_overview && m_tasks);
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                for (const CRealCoreClient* client : {&m_first, &m_second, &m_third})
                {
                    const PXCHOST host =
                        CPXCClient::GetClientState()->FindHostByConnection("127.0.0.1", client->Port());
                    if (!host || ConnectionState(host) != HOST_STATE_CONNECTED)
                        return false;
                    m_hosts[client] = host;
                }
                return true;
            },
            PATIENCE));
    }

    static int32_t ConnectionState(PXCHOST host)
    {
        CPXCHost record;
        CPXCClient::GetClientState()->GetHost(host, &record);
        return record.GetConnectionState();
    }

    // The overview's row of the client's host, read again from the library; null while it has none.
    const CHostRow* Row(const CRealCoreClient& client)
    {
        m_overview->RefreshIfStale();
        const long row = m_overview->GetTable().FindRow(m_hosts[&client], wxEmptyString);
        return row >= 0 ? &m_overview->GetTable().GetRow(static_cast<size_t>(row)) : nullptr;
    }

    // The All tasks rows of one host, by group, read again from the library.
    std::map<TaskGroup, int> GroupsOf(PXCHOST host)
    {
        m_tasks->RefreshIfStale();
        std::map<TaskGroup, int> groups;
        for (size_t row = 0; row < m_tasks->GetTable().GetRowCount(); ++row)
            if (m_tasks->GetTable().GetRow(row).host == host)
                ++groups[m_tasks->GetTable().GetRow(row).group];
        return groups;
    }

    bool AllTasksListsTask(PXCHOST host, const char* name)
    {
        m_tasks->RefreshIfStale();
        for (size_t row = 0; row < m_tasks->GetTable().GetRowCount(); ++row)
            if (m_tasks->GetTable().GetRow(row).host == host && m_tasks->GetTable().GetRow(row).name == name)
                return true;
        return false;
    }

    void SelectOnOverview(const std::vector<PXCHOST>& hosts)
    {
        std::vector<long> rows;
        for (PXCHOST host : hosts)
            rows.push_back(m_overview->GetTable().FindRow(host, wxEmptyString));
        m_overview->GetList()->SelectRows(rows, rows.front());
    }

    CRealCoreClient m_first{CRealCoreClient::ELayout::Populated, "first-password"};
    CRealCoreClient m_second{CRealCoreClient::ELayout::Populated, "second-password"};
    CRealCoreClient m_third{CRealCoreClient::ELayout::Empty, "third-password"};
    std::map<const CRealCoreClient*, PXCHOST> m_hosts;
    CInterface* m_window = nullptr;
    CStatusPage* m_overview = nullptr;
    CAllTasksPage* m_tasks = nullptr;
    // A failure's question would wait for an answer: it is declined, and the checks tell what went wrong.
    CModalDialogHook m_declineOthers{[](wxDialog& dialog) {
        return dynamic_cast<wxMessageDialogBase*>(&dialog) ? static_cast<int>(wxID_NO) : static_cast<int>(wxID_CANCEL);
    }};
};

// Each host's row counts what All tasks lists of it, both list the populated clients' tasks under their own host,
// and the client that restarts comes back by itself while the others stay connected.
TEST_F(OverviewInteropTest, RowsAndTasksOfEveryHostAndARestartedHostBackByItself)
{
    m_window->GetNotebook()->SetSelection(1);
    for (const CRealCoreClient* client : {&m_first, &m_second})
    {
        const PXCHOST host = m_hosts[client];
        for (const char* name : {Layout::kRunningTask, Layout::kReadyTask, Layout::kReadyToReportTask,
                                 Layout::kErrorTask, Layout::kAbortedTask, Layout::kDownloadingTask})
            EXPECT_TRUE(PumpUntil([&] { return AllTasksListsTask(host, name); }, PATIENCE)) << name;
        // The running task runs once the client has started it.
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                const CHostRow* row = Row(*client);
                return row && row->running == 1 && row->running == GroupsOf(host)[TaskGroup::Running];
            },
            PATIENCE));
        const CHostRow* row = Row(*client);
        std::map<TaskGroup, int> groups = GroupsOf(host);
        EXPECT_EQ(groups[TaskGroup::Waiting], row->waiting);
        EXPECT_EQ(1, row->readyToReport);
        EXPECT_EQ(groups[TaskGroup::ReadyToReport], row->readyToReport);
        EXPECT_EQ(2, row->failed) << "the task that failed and the one aborted";
        EXPECT_EQ(groups[TaskGroup::Failed], row->failed);
        EXPECT_FALSE(row->version.empty());
    }
    const CHostRow* empty = Row(m_third);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->running + empty->waiting + empty->readyToReport + empty->failed);
    EXPECT_TRUE(GroupsOf(m_hosts[&m_third]).empty());

    m_window->GetNotebook()->SetSelection(0);
    m_third.Restart();
    const PXCHOST third = m_hosts[&m_third];
    EXPECT_TRUE(PumpUntil([&] { return ConnectionState(third) != HOST_STATE_CONNECTED; }, PATIENCE))
        << "the library saw the client go";
    ASSERT_TRUE(PumpUntil([&] { return ConnectionState(third) == HOST_STATE_CONNECTED; }, PATIENCE))
        << "back without the user";
    CPXCConnectionRetry retry;
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetConnectionRetry(third, &retry));
    EXPECT_FALSE(retry.scheduled);
    EXPECT_TRUE(PumpUntil([&] { return Row(m_third) && Row(m_third)->connectionState == HOST_STATE_CONNECTED; }));
    for (const CRealCoreClient* client : {&m_first, &m_second})
        EXPECT_EQ(HOST_STATE_CONNECTED, ConnectionState(m_hosts[client]));
}

// Modes chosen on the overview for the two populated hosts reach both clients, the temporary ones included; a
// project reset on one host empties its tasks of that project in All tasks and leaves the other host's.
TEST_F(OverviewInteropTest, ModesOfTheSelectedHostsAndAResetFollowedPerHost)
{
    m_window->GetNotebook()->SetSelection(0);
    const PXCHOST first = m_hosts[&m_first], second = m_hosts[&m_second];
    ASSERT_TRUE(PumpUntil([&] { return Row(m_first) && Row(m_second); }, PATIENCE));
    SelectOnOverview({first, second});
    enum
    {
        ALWAYS,
        AUTO,
        NEVER,
        SNOOZE
    };
    const struct
    {
        const char* activity;
        int32_t (CPXCHostStatus::*mode)() const;
        int32_t (CPXCHostStatus::*permanent)() const;
    } activities[] = {
        {"computing", &CPXCHostStatus::GetTaskMode, &CPXCHostStatus::GetTaskModePermanent},
        {"network", &CPXCHostStatus::GetNetworkMode, &CPXCHostStatus::GetNetworkModePermanent},
    };
    const struct
    {
        int choice;
        int32_t mode, permanent;
    } choices[] = {{NEVER, PXCRUNMODE_NEVER, PXCRUNMODE_NEVER},
                   {AUTO, PXCRUNMODE_AUTO, PXCRUNMODE_AUTO},
                   {SNOOZE, PXCRUNMODE_NEVER, PXCRUNMODE_AUTO},
                   {ALWAYS, PXCRUNMODE_ALWAYS, PXCRUNMODE_ALWAYS}};
    const int menuOffsets[] = {0, 8}; // computing, then network after GPU
    for (size_t a = 0; a < 2; ++a)
        for (const auto& c : choices)
        {
            SCOPED_TRACE(testing::Message() << activities[a].activity << " choice " << c.choice);
            wxCommandEvent choose(wxEVT_MENU, CHostMenu::ID_FIRST_MODE + menuOffsets[a] + c.choice);
            m_window->HandleWindowEvent(choose);
            for (PXCHOST host : {first, second})
                EXPECT_TRUE(PumpUntil(
                    [&]
                    {
                        CPXCHostStatus status;
                        CPXCClient::GetClientState()->GetHostStatus(host, &status);
                        return (status.*activities[a].mode)() == c.mode &&
                               (status.*activities[a].permanent)() == c.permanent;
                    },
                    PATIENCE));
        }

    m_window->GetNotebook()->SetSelection(1);
    ASSERT_TRUE(PumpUntil([&] { return AllTasksListsTask(first, Layout::kReadyTask); }, PATIENCE));
    ASSERT_TRUE(PumpUntil([&] { return AllTasksListsTask(second, Layout::kReadyTask); }, PATIENCE));
    PXCPROJECT alpha = nullptr;
    std::vector<PXCPROJECT> projects;
    CPXCClient::GetClientState()->EnumerateProjects(projects, second);
    for (PXCPROJECT project : projects)
    {
        CPXCProject record;
        if (CPXCClient::GetClientState()->GetProject(project, &record) == PXCERR_SUCCESS &&
            record.GetProjectName() == Layout::kProjectName)
            alpha = project;
    }
    ASSERT_NE(nullptr, alpha);
    CPXCClient::GetClientState()->PostCommand(CPXCCommand::ResetProject(second, alpha), "reset Alpha");
    EXPECT_TRUE(PumpUntil([&] { return !AllTasksListsTask(second, Layout::kReadyTask); }, PATIENCE));
    EXPECT_TRUE(AllTasksListsTask(first, Layout::kReadyTask));
}
} // namespace
