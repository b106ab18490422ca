#include <vector>

#include <gtest/gtest.h>

#include "library/client/ClientExchanges.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"
#include "tests/library/interop/PopulatedClientFixture.h"

namespace
{
using Layout = CCoreClientLayout;

// The exit status the client gives a task it aborted while it ran, and a task whose input it could not
// download.
constexpr int32_t kExitAbortedViaGUI = 203;
constexpr int32_t kDownloadFailed = -186;

// The requests the client cannot undo, and the modes, on a client of their own. Each test changes
// what the others do not look at: the modes leave the client in its first mode (auto) and only ask
// that no task run under "never"; the aborts take the running task and the two transfers.
class PopulatedClientControlTest : public PopulatedClientFixture
{
protected:
    bool AnyTaskRuns()
    {
        std::vector<PXCTASKINSTANCE> handles;
        State().EnumerateTaskInstances(handles, m_host);
        for (PXCTASKINSTANCE handle : handles)
        {
            CPXCTaskInstance instance;
            if (State().GetTaskInstance(handle, &instance) == PXCERR_SUCCESS && instance.GetActiveTaskState() == 1 &&
                instance.GetSchedulerState() == 2)
                return true;
        }
        return false;
    }
};

TEST_F(PopulatedClientControlTest, RunAndNetworkModesAreExactlyTheOnesSetAndTheModelFollows)
{
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    const struct
    {
        const char* name;
        CPXCCommand (*set)(PXCHOST, int32_t, int32_t);
        int32_t (CPXCHostStatus::*mode)() const;
        int32_t (CPXCHostStatus::*suspendReason)() const;
    } kinds[] = {
        {"run", &CPXCCommand::SetRunMode, &CPXCHostStatus::GetTaskMode, &CPXCHostStatus::GetTaskSuspendReason},
        {"network", &CPXCCommand::SetNetworkMode, &CPXCHostStatus::GetNetworkMode,
         &CPXCHostStatus::GetNetworkSuspendReason},
    };
    // Auto last: the client's mode when it starts, and every preference allows running.
    for (const auto& kind : kinds)
        for (int32_t mode : {PXCRUNMODE_NEVER, PXCRUNMODE_ALWAYS, PXCRUNMODE_AUTO})
        {
            ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(kind.set(m_host, mode, 0))) << kind.name << " " << mode;
            CPXCHostStatus status;
            ASSERT_EQ(PXCERR_SUCCESS,
                      CClientExchanges::Synchronize(m_host, PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL));
            State().GetHostStatus(m_host, &status);
            EXPECT_EQ(mode, (status.*kind.mode)()) << kind.name;
            // The client works out its suspension on its next pass.
            EXPECT_TRUE(Eventually(
                [&]
                {
                    return CClientExchanges::Synchronize(m_host, PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL) ==
                               PXCERR_SUCCESS &&
                           State().GetHostStatus(m_host, &status) == PXCERR_SUCCESS &&
                           ((status.*kind.suspendReason)() != 0) == (mode == PXCRUNMODE_NEVER);
                }))
                << kind.name << " " << mode << " suspend reason " << (status.*kind.suspendReason)();
            if (kind.set == &CPXCCommand::SetRunMode && mode == PXCRUNMODE_NEVER)
            {
                EXPECT_TRUE(Eventually([&] { return !AnyTaskRuns(); }));
            }
        }
}

TEST_F(PopulatedClientControlTest, AbortingTheRunningTaskEndsItAsAborted)
{
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    CPXCTaskInstance instance;
    const PXCTASKINSTANCE handle = FindTaskInstance(Layout::kRunningTask, &instance);
    ASSERT_NE(nullptr, handle);
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AbortTaskInstance(m_host, handle)));
    EXPECT_TRUE(Eventually(
        [&]
        {
            return State().GetTaskInstance(handle, &instance) == PXCERR_SUCCESS && instance.GetState() == 6 &&
                   !instance.HasActiveTask();
        }))
        << "state " << instance.GetState();
    EXPECT_EQ(kExitAbortedViaGUI, instance.GetExitStatus());
    EXPECT_TRUE(instance.IsReadyToReport());
}

// An aborted download fails its task; an aborted upload is given up, and its task is done all the same.
TEST_F(PopulatedClientControlTest, AnAbortedTransferLeavesTheModelAndItsTaskIsReadyToReport)
{
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TRANSFERS, 1));
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    const struct
    {
        const char* file;
        const char* task;
        int32_t state, exitStatus;
    } cases[] = {{Layout::kDownloadFile, Layout::kDownloadingTask, 1, kDownloadFailed},
                 {Layout::kUploadFile, Layout::kUploadingTask, 5, 0}};
    for (const auto& c : cases)
    {
        CPXCTransfer transfer;
        const PXCTRANSFER handle = FindTransfer(c.file, &transfer, true);
        ASSERT_NE(nullptr, handle) << c.file;
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AbortTransfer(m_host, handle))) << c.file;
        EXPECT_TRUE(Eventually([&] { return !FindTransfer(c.file, &transfer); })) << c.file;
        CPXCTaskInstance instance;
        EXPECT_TRUE(Eventually([&] { return FindTaskInstance(c.task, &instance) && instance.IsReadyToReport(); }))
            << c.task;
        EXPECT_EQ(c.state, instance.GetState()) << c.task;
        EXPECT_EQ(c.exitStatus, instance.GetExitStatus()) << c.task;
    }
}
} // namespace
