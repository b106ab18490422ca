/*
 * Runs the library against a simulated core client over a real local connection and checks that
 * the model follows it. The tests cover suspend and resume of one task instance, and tasks
 * finishing and arriving on a sped-up clock until the model matches the peer's result list. They
 * also cover transfer retry and abort, and run and network modes read back after being set. The
 * fixture starts the peer, registers the recorder for task instance and message events, then adds
 * the host already connected. Start must run before the other helpers, since m_host stays null
 * until then.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/utils.h>

#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCTaskInstance.h"
#include "library/events/EventManager.h"
#include "tests/library/EventRecorder.h"
#include "tests/library/ModeRoundTrip.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
// A library instance with one host on the simulated core client, whose model lives.
class LiveModelTest : public ::testing::Test
{
protected:
    // speedUp and frozen are handed to the peer before it starts, so the peer's first replies
    // already follow them.
    void Start(double speedUp, bool frozen)
    {
        SimulatedCoreClientOptions options;
        options.password = "live-password";
        options.tasks = 12;
        options.speedUp = speedUp;
        m_peer = std::make_unique<CSimulatedCoreClient>(options);
        m_peer->SetFrozen(frozen);
        m_peer->Start();
        // The recorder is registered before AddHost, so events from the very first sync are
        // captured.
        for (wxEventType type : std::vector<wxEventType>{wxEVT_PXC_TASKINSTANCE_ADD, wxEVT_PXC_TASKINSTANCE_UPDATE,
                                                         wxEVT_PXC_TASKINSTANCE_DELETE, wxEVT_PXC_MESSAGE_ADD})
            CPXCClient::GetEventManager()->Register(&m_events, type);
        wxString password = "live-password";
        // Connects to the peer's first port with the same password given in the peer's options.
        ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", password, m_peer->GetPorts()[0], true, &m_host));
    }

    static CClientState& State() { return *CPXCClient::GetClientState(); }

    // Collects the names of the instances the model lists; a handle whose lookup fails between
    // enumeration and read is skipped rather than failing the test.
    std::set<std::string> ModelNames()
    {
        std::vector<PXCTASKINSTANCE> handles;
        EXPECT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(handles, m_host));
        std::set<std::string> names;
        for (PXCTASKINSTANCE handle : handles)
        {
            CPXCTaskInstance record;
            if (State().GetTaskInstance(handle, &record) == PXCERR_SUCCESS)
                names.insert(record.GetName().ToStdString());
        }
        return names;
    }

    // Each call drains the recorder, so it counts only events since the previous drain, and events
    // of other types taken by this call are dropped.
    size_t Count(wxEventType type)
    {
        const auto& received = m_events.Drain();
        return static_cast<size_t>(
            std::count_if(received.begin(), received.end(), [&](const auto& e) { return e.type == type; }));
    }

    // Declared first, so the client is built before the recorder and the peer and destroyed after
    // them.
    CPXCClient m_client;
    CEventRecorder m_events;
    std::unique_ptr<CSimulatedCoreClient> m_peer;
    PXCHOST m_host = nullptr;
};

TEST_F(LiveModelTest, SuspendingATaskMakesThePeerReportItAndAnUpdateArrive)
{
    // A frozen peer at normal speed keeps its task list still while one instance is toggled.
    Start(1.0, true);
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCTASKINSTANCE> handles;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(handles, m_host));
    PXCTASKINSTANCE target = nullptr;
    // Picks the last instance not already suspended, so the suspend produces a real change.
    for (PXCTASKINSTANCE handle : handles)
    {
        CPXCTaskInstance record;
        ASSERT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(handle, &record));
        if (!record.IsSuspendedViaGUI())
            target = handle;
    }
    ASSERT_NE(nullptr, target);
    // Baseline taken right before the command; because Count drains, the later count holds only
    // the events caused by the suspend.
    const size_t updatesBefore = Count(wxEVT_PXC_TASKINSTANCE_UPDATE);

    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(m_host, target, true)));
    // A control sync of the instances fetches the new flag right away instead of waiting for a
    // pass.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_TASKINSTANCES, CClientExchanges::CONTROL));
    State().EnumerateTaskInstances(handles, m_host);
    EXPECT_EQ(updatesBefore + 1, Count(wxEVT_PXC_TASKINSTANCE_UPDATE)); // only the suspended one changed
    CPXCTaskInstance suspended;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(target, &suspended));
    EXPECT_TRUE(suspended.IsSuspendedViaGUI());

    // Resuming the same instance must clear the flag again after another control sync.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendTaskInstance(m_host, target, false)));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_TASKINSTANCES, CClientExchanges::CONTROL));
    State().EnumerateTaskInstances(handles, m_host);
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(target, &suspended));
    EXPECT_FALSE(suspended.IsSuspendedViaGUI());
}

TEST_F(LiveModelTest, TheModelFollowsTasksThatFinishAndArrive)
{
    // An hour of the peer's life per second: tasks finish, are reported and are replaced.
    Start(3600.0, false);
    // Intervals of 1 for state, instances and messages let the model see every change the sped-up
    // peer makes.
    for (int32_t kind : {PXCSYNC_STATE, PXCSYNC_TASKINSTANCES, PXCSYNC_MESSAGES})
        ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, kind, 1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits up to 20 seconds for at least one delete and more than 12 adds, which is more than the
    // 12 tasks the peer starts with, so at least one new task arrived.
    while (std::chrono::steady_clock::now() < deadline &&
           (Count(wxEVT_PXC_TASKINSTANCE_DELETE) == 0 || Count(wxEVT_PXC_TASKINSTANCE_ADD) <= 12))
        wxMilliSleep(10);
    EXPECT_GT(Count(wxEVT_PXC_TASKINSTANCE_DELETE), 0u);
    EXPECT_GT(Count(wxEVT_PXC_TASKINSTANCE_ADD), 12u);
    EXPECT_GT(Count(wxEVT_PXC_MESSAGE_ADD), 0u);

    // Frozen, the model converges on what the peer reports within a state pass and a collection.
    m_peer->SetFrozen(true);
    // The expected set is taken from the peer's own report once it is frozen, so it no longer
    // moves.
    const std::vector<std::string> reported = m_peer->GetResultNames(0);
    const std::set<std::string> expected(reported.begin(), reported.end());
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < settle && ModelNames() != expected)
    {
        // Draining each round keeps the recorder from growing while the loop waits for the model
        // to converge.
        m_events.Drain();
        wxMilliSleep(10);
    }
    EXPECT_EQ(expected, ModelNames());
}
} // namespace

TEST_F(LiveModelTest, TransfersAreRetriedAndAbortedAndModesReadBackAsSet)
{
    Start(1.0, true);
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCTRANSFER> transfers;
    // A control sync fills the transfer list, and the test needs at least one transfer to act on.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_TRANSFERS, CClientExchanges::CONTROL));
    State().EnumerateTransfers(transfers, m_host);
    ASSERT_FALSE(transfers.empty());
    // Retry and then abort on the same transfer must both be accepted.
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::RetryTransfer(m_host, transfers[0])));
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::AbortTransfer(m_host, transfers[0])));

    // Each of the three modes is set as both the run mode and the network mode, then read back
    // from host status after a control sync.
    for (int32_t mode : {PXCRUNMODE_NEVER, PXCRUNMODE_AUTO, PXCRUNMODE_ALWAYS})
    {
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SetRunMode(m_host, mode)));
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SetNetworkMode(m_host, mode)));
        CPXCHostStatus status;
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL));
        ASSERT_EQ(PXCERR_SUCCESS, State().GetHostStatus(m_host, &status));
        EXPECT_EQ(mode, status.GetTaskMode());
        EXPECT_EQ(mode, status.GetNetworkMode());
    }
}

TEST_F(LiveModelTest, EveryModeRoundTripsAndAResumeBringsBackThePermanentMode)
{
    Start(1.0, true);
    ExpectModesRoundTrip(m_host);
}
