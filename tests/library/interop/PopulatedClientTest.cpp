/*
 * Checks, against the one populated real core client that the fixture starts for the suite, that
 * the library's model holds the laid-out projects, applications, versions, workunits, task
 * instances, transfers, messages and notices, and that it follows task suspends, resumes and
 * transfer retries. Each test either synchronizes a kind under CONTROL before reading it, or sets
 * a one-second sync interval and polls with Eventually so the change arrives by background
 * synchronization alone. Records are copied out of CClientState by handle. Objects with no
 * enumerate call here (apps, versions, workunits) are read straight from the host's object lists
 * through Records.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/client/ClientExchanges.h"
#include "library/client/Object.h"
#include "library/client/PXCApp.h"
#include "library/client/PXCAppVersion.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTask.h"
#include "tests/library/interop/PopulatedClientFixture.h"

namespace
{
using Layout = CCoreClientLayout;

// What the model holds, and how it follows the requests that the client can undo: one client for the
// suite, and every test leaves it as it found it.
class PopulatedClientTest : public PopulatedClientFixture
{
protected:
    // Handle and Record are deduced from the getter pointer: passing &CClientState::GetApp gives
    // app records. Each snapshotted object is turned into a handle of that type and fetched into
    // the record at the same index. A failed fetch is only a non-fatal expectation, so that record
    // stays default-constructed and the vector still has exactly one entry per object.
    template <class Record, class Handle>
    std::vector<Record> Records(CObjectList& list, PXCERRCODE (CClientState::*get)(Handle, Record*) const)
    {
        std::vector<CObject*> objects;
        list.Snapshot(objects);
        // Sized up front so that records[i] is filled from objects[i] and the order of the list is
        // kept.
        std::vector<Record> records(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(PXCERR_SUCCESS, (State().*get)(ToHandle<Handle>(objects[i]), &records[i]));
        return records;
    }

    // Dereferences the lookup with no null check, so it relies on SetUp's AddHost having succeeded
    // and set m_host.
    CHost& Host() { return *CClientState::FindHost(m_host); }
};

// Projects are synchronized here; apps, versions and workunits have no synchronization of their
// own and are read as SetUp's state synchronization left them.
TEST_F(PopulatedClientTest, ProjectsAppsVersionsAndWorkunitsAreTheLaidOutOnes)
{
    std::vector<PXCPROJECT> projects;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_PROJECTS, CClientExchanges::CONTROL));
    State().EnumerateProjects(projects, m_host);
    // The layout's two projects: the active one and the suspended one.
    ASSERT_EQ(2u, projects.size());
    // Keyed by name, so the two projects are told apart whatever order the enumeration gives.
    std::map<wxString, CPXCProject> byName;
    for (PXCPROJECT handle : projects)
    {
        CPXCProject project;
        ASSERT_EQ(PXCERR_SUCCESS, State().GetProject(handle, &project));
        byName[project.GetProjectName()] = project;
    }
    // operator[] inserts a default project for a missing name, so a missing project shows up as
    // failed checks below rather than a crash.
    const CPXCProject& alpha = byName[Text(Layout::kProjectName)];
    const CPXCProject& beta = byName[Text(Layout::kSuspendedProjectName)];
    EXPECT_EQ(Text(s_client->ProjectURL().c_str()), alpha.GetMasterURL());
    EXPECT_EQ(Text(s_client->SuspendedProjectURL().c_str()), beta.GetMasterURL());
    // Both projects share the account fields, and both ask for no more work.
    for (const CPXCProject* project : {&alpha, &beta})
    {
        EXPECT_EQ(wxS("Test user"), project->GetUserName()) << project->GetProjectName();
        EXPECT_EQ(wxS("Test team"), project->GetTeamName()) << project->GetProjectName();
        EXPECT_EQ(7u, project->GetHostID()) << project->GetProjectName();
        EXPECT_EQ(100u, project->GetResourceShare()) << project->GetProjectName();
        EXPECT_TRUE(project->IsDontRequestMoreWork()) << project->GetProjectName();
    }
    EXPECT_TRUE(alpha.IsAnonymousPlatform());
    EXPECT_FALSE(alpha.IsSuspendedViaGUI());
    EXPECT_FALSE(beta.IsAnonymousPlatform());
    EXPECT_TRUE(beta.IsSuspendedViaGUI());

    // The single application belongs to the active project: its project URL is that project's
    // master URL.
    const auto apps = Records(Host().GetApps(), &CClientState::GetApp);
    ASSERT_EQ(1u, apps.size());
    EXPECT_EQ(Text(Layout::kAppName), apps[0].GetName());
    EXPECT_EQ(Text(Layout::kAppFriendlyName), apps[0].GetUserFriendlyName());
    EXPECT_EQ(alpha.GetMasterURL(), apps[0].GetProjectURL());

    const auto versions = Records(Host().GetAppVersions(), &CClientState::GetAppVersion);
    ASSERT_EQ(1u, versions.size());
    EXPECT_EQ(Text(Layout::kAppName), versions[0].GetAppName());
    EXPECT_EQ(Layout::kVersionNumber, versions[0].GetVersionNumber());
    EXPECT_TRUE(versions[0].GetPlanClass().empty());
    // The version reaches its application by handle, not only by name.
    EXPECT_EQ(apps[0].GetAppHandle(), versions[0].GetAppHandle());

    const auto tasks = Records(Host().GetTasks(), &CClientState::GetTask);
    std::vector<wxString> names;
    for (const CPXCTask& task : tasks)
    {
        names.push_back(task.GetName());
        EXPECT_EQ(Text(Layout::kAppName), task.GetAppName()) << task.GetName();
        EXPECT_EQ(apps[0].GetAppHandle(), task.GetAppHandle()) << task.GetName();
        // The double 1e12 converts exactly, giving 1000000000000 FLOPs for every workunit.
        EXPECT_EQ(uint64_t(1e12), task.GetFLOPsEstimate()) << task.GetName();
    }
    // Sorted so the comparison does not depend on list order; the names are the eight workunits,
    // one per task instance.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<wxString>{"task_aborted", "task_downloading", "task_error", "task_ready", "task_reported",
                                     "task_running", "task_suspended", "task_uploading"}),
              names);
}

// Table-driven: each case names a laid-out task instance and the state number, flags and exit
// status the client should report for it. The numbers are compared as reported, with no
// translation.
TEST_F(PopulatedClientTest, EveryTaskInstanceIsInItsState)
{
    // state: the client's result state; then the flags and the exit status it reports.
    const struct
    {
        const char* name;
        int32_t state;
        bool active, suspended, readyToReport;
        int32_t exitStatus;
    } cases[] = {
        {Layout::kRunningTask, 2, true, false, false, 0},
        {Layout::kReadyTask, 2, false, false, false, 0},
        {Layout::kSuspendedTask, 2, false, true, false, 0},
        {Layout::kDownloadingTask, 1, false, false, false, 0},
        {Layout::kUploadingTask, 4, false, false, false, 0},
        {Layout::kReadyToReportTask, 5, false, false, true, 0},
        {Layout::kErrorTask, 3, false, false, true, Layout::kErrorExitStatus},
        {Layout::kAbortedTask, 6, false, false, true, Layout::kAbortedExitStatus},
    };
    std::vector<PXCTASKINSTANCE> handles;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_TASKINSTANCES, CClientExchanges::CONTROL));
    State().EnumerateTaskInstances(handles, m_host);
    // EXPECT rather than ASSERT, so a count mismatch still lets each case below be checked; an
    // extra instance the table lacks fails here.
    EXPECT_EQ(std::size(cases), handles.size());
    for (const auto& c : cases)
    {
        CPXCTaskInstance instance;
        // No refresh: this reads the model as the synchronization above left it.
        ASSERT_TRUE(FindTaskInstance(c.name, &instance)) << c.name;
        EXPECT_EQ(c.state, instance.GetState()) << c.name;
        EXPECT_EQ(c.active, instance.HasActiveTask()) << c.name;
        EXPECT_EQ(c.suspended, instance.IsSuspendedViaGUI()) << c.name;
        EXPECT_EQ(c.readyToReport, instance.IsReadyToReport()) << c.name;
        EXPECT_EQ(c.exitStatus, instance.GetExitStatus()) << c.name;
        EXPECT_EQ(Text(s_client->ProjectURL().c_str()), instance.GetProjectURL()) << c.name;
        EXPECT_EQ(Text(Layout::WorkunitOf(c.name).c_str()), instance.GetTaskName()) << c.name;
        EXPECT_EQ(Layout::kVersionNumber, instance.GetVersionNumber()) << c.name;
        // The chain reaches the model's records of the same project, application, version and workunit.
        CPXCTask task;
        // Follows the instance's handles into the model: the workunit must carry the instance's
        // workunit name, and the app version must belong to the same project.
        ASSERT_EQ(PXCERR_SUCCESS, State().GetTask(instance.GetTaskHandle(), &task)) << c.name;
        EXPECT_EQ(instance.GetTaskName(), task.GetName()) << c.name;
        CPXCAppVersion version;
        ASSERT_EQ(PXCERR_SUCCESS, State().GetAppVersion(instance.GetAppVersionHandle(), &version)) << c.name;
        EXPECT_EQ(instance.GetProjectHandle(), version.GetProjectHandle()) << c.name;
    }
}

// RunningTaskRuns refreshes the task instances and checks the running one; FindTaskInstance then
// reads that same refreshed model into running, so the progress check sees the record just
// synchronized.
TEST_F(PopulatedClientTest, TheRunningTaskReportsItsProcessAndProgress)
{
    CPXCTaskInstance running;
    // The stream prints the fraction done as last read, which shows how far the task got if the 30
    // s wait fails.
    ASSERT_TRUE(Eventually(
        [&] {
            return RunningTaskRuns() && FindTaskInstance(Layout::kRunningTask, &running) &&
                   running.GetFractionDone() > 0.0;
        }))
        << "fraction done " << running.GetFractionDone();
    // A running task has a process id, progress strictly between 0 and 1 and some elapsed time.
    EXPECT_GT(running.GetProcessId(), 0u);
    EXPECT_LT(running.GetFractionDone(), 1.0);
    EXPECT_GT(running.GetElapsedTime().GetMilliseconds().GetValue(), 0);
}

// Both transfers point at a port that refuses connections, so each has already failed at least
// once and is scheduled for a later attempt.
TEST_F(PopulatedClientTest, TransfersWaitOnTheRefusingPort)
{
    std::vector<PXCTRANSFER> handles;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_TRANSFERS, CClientExchanges::CONTROL));
    State().EnumerateTransfers(handles, m_host);
    EXPECT_EQ(2u, handles.size());
    const struct
    {
        const char* name;
        bool upload;
        uint64_t size;
    } cases[] = {{Layout::kDownloadFile, false, 4096}, {Layout::kUploadFile, true, 6}};
    for (const auto& c : cases)
    {
        CPXCTransfer transfer;
        ASSERT_TRUE(FindTransfer(c.name, &transfer)) << c.name;
        EXPECT_EQ(c.upload, transfer.IsUpload()) << c.name;
        EXPECT_EQ(c.size, transfer.GetSize()) << c.name;
        EXPECT_GE(transfer.GetRetryCount(), 1u) << c.name;
        // A later next-request time than first-request time shows the transfer is waiting to
        // retry.
        EXPECT_TRUE(transfer.GetNextRequestTime() > transfer.GetFirstRequestTime()) << c.name;
        EXPECT_EQ(Text(s_client->ProjectURL().c_str()), transfer.GetProjectURL()) << c.name;
        CPXCProject project;
        ASSERT_EQ(PXCERR_SUCCESS, State().GetProject(transfer.GetProjectHandle(), &project)) << c.name;
        EXPECT_EQ(Text(Layout::kProjectName), project.GetProjectName()) << c.name;
    }
}

TEST_F(PopulatedClientTest, MessagesAndNoticesAreWhatTheClientSaidOfItsState)
{
    std::vector<PXCMESSAGE> messages;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL, 0));
    State().EnumerateMessages(messages, m_host, 0);
    // All message records are fetched first; any failed fetch ends the test before the searches.
    std::vector<CPXCMessage> records(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        ASSERT_EQ(PXCERR_SUCCESS, State().GetMessage(messages[i], &records[i]));
    // Bodies are stripped on both sides before the prefix match, so surrounding whitespace or
    // newlines in the client's text do not matter. Each message must also name the active project
    // and resolve its project handle.
    for (const std::string& start : {std::string("Starting task ") + Layout::kRunningTask,
                                     std::string("Temporarily failed download of ") + Layout::kDownloadFile,
                                     std::string("Temporarily failed upload of ") + Layout::kUploadFile})
    {
        const auto found =
            std::find_if(records.begin(), records.end(),
                         [&](const CPXCMessage& message)
                         { return message.GetBody().Strip(wxString::both).StartsWith(Text(start.c_str())); });
        ASSERT_NE(records.end(), found) << start;
        const CPXCMessage& message = *found;
        EXPECT_EQ(Text(Layout::kProjectName), message.GetProjectName()) << start;
        CPXCProject project;
        EXPECT_EQ(PXCERR_SUCCESS, State().GetProject(message.GetProjectHandle(), &project)) << start;
    }

    // The ready task needs more memory than the computer has: the client posts a notice of its own.
    std::vector<PXCNOTIFICATION> notices;
    ASSERT_EQ(PXCERR_SUCCESS,
              CClientExchanges::Synchronize(m_host, PXCSYNC_NOTIFICATIONS, CClientExchanges::CONTROL, 0));
    State().EnumerateNotifications(notices, m_host, 0);
    CPXCNotification notice;
    // The lambda writes each fetched notice into notice, so when a match is found notice still
    // holds it and the checks below read it directly.
    const auto memory = std::find_if(notices.begin(), notices.end(),
                                     [&](PXCNOTIFICATION handle)
                                     {
                                         return State().GetNotification(handle, &notice) == PXCERR_SUCCESS &&
                                                notice.GetDescription().Find(wxS("need more memory")) != wxNOT_FOUND;
                                     });
    ASSERT_NE(notices.end(), memory) << notices.size() << " notices";
    EXPECT_EQ(wxS("client"), notice.GetCategory());
    EXPECT_EQ(Text(Layout::kProjectName), notice.GetProjectName());
    EXPECT_GE(notice.GetSequenceNumber(), 1);
    CPXCProject project;
    EXPECT_EQ(PXCERR_SUCCESS, State().GetProject(notice.GetProjectHandle(), &project));
}

// The ready task goes first, then the running one. Each is suspended until the model shows the
// suspend flag and a scheduler state other than 2, then resumed until the flag clears.
TEST_F(PopulatedClientTest, SuspendingAndResumingATaskIsFollowedByTheModel)
{
    // The model follows through the background synchronization alone, as the windows' would.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    for (const char* name : {Layout::kReadyTask, Layout::kRunningTask})
    {
        CPXCTaskInstance instance;
        // No refresh: the handle comes from the model as SetUp's synchronization left it.
        const PXCTASKINSTANCE handle = FindTaskInstance(name, &instance);
        ASSERT_NE(nullptr, handle) << name;
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(m_host, handle, true)))
            << name;
        EXPECT_TRUE(Eventually(
            [&]
            {
                // Re-reads the same handle on each poll; only the one-second background
                // synchronization can change it.
                return State().GetTaskInstance(handle, &instance) == PXCERR_SUCCESS && instance.IsSuspendedViaGUI() &&
                       instance.GetSchedulerState() != 2;
            }))
            << name;

        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(m_host, handle, false)))
            << name;
        EXPECT_TRUE(Eventually(
            [&]
            { return State().GetTaskInstance(handle, &instance) == PXCERR_SUCCESS && !instance.IsSuspendedViaGUI(); }))
            << name;
    }
    // A resumed running task takes a moment to start again; waiting here, with background
    // synchronization only, hands the next test of the suite a running task.
    EXPECT_TRUE(Eventually([&] { return RunningTaskRuns(false); }));
}

TEST_F(PopulatedClientTest, RetryingATransferTriesItAgainAtOnce)
{
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TRANSFERS, 1));
    for (const char* name : {Layout::kDownloadFile, Layout::kUploadFile})
    {
        CPXCTransfer transfer;
        // Refreshes under CONTROL first so the starting retry count is the client's current one.
        const PXCTRANSFER handle = FindTransfer(name, &transfer, true);
        ASSERT_NE(nullptr, handle) << name;
        // Baseline: the retry that follows can only raise the count above this.
        const uint32_t retries = transfer.GetRetryCount();
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::RetryTransfer(m_host, handle))) << name;
        // It fails again on the refusing port, one retry more.
        EXPECT_TRUE(Eventually(
            [&]
            { return State().GetTransfer(handle, &transfer) == PXCERR_SUCCESS && transfer.GetRetryCount() > retries; }))
            << name << " retries " << transfer.GetRetryCount();
    }
}
} // namespace
