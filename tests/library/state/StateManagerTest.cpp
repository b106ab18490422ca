#include <chrono>
#include <thread>

#include <wx/thread.h>
#include <wx/utils.h>

#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/RetiredObjects.h"
#include "library/state/StateManager.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
std::string Results(const std::string& fraction)
{
    return "<results>\n" + fixture::Result("wu_a_0", "wu_a", 105, fraction) + fixture::Result("wu_b_0", "wu_b", 105) +
           "</results>\n";
}

// The program's receive time-out, which a slow reply stays within.
class SlowPeerTest : public FastSyncTest
{
protected:
    CLibraryTiming Timing() const override
    {
        CLibraryTiming timing = FastSyncTest::Timing();
        timing.receiveTimeoutMs = CLibraryTiming().receiveTimeoutMs;
        return timing;
    }
};
} // namespace

TEST(StateManagerTest, RunsOneWorkerMoreThanTheComputerHasProcessors)
{
    CPXCClient client;
    EXPECT_EQ(static_cast<size_t>(wxThread::GetCPUCount() + 1), CPXCClient::GetStateManager()->GetWorkerCount());
}

TEST(StateManagerTest, AHostAddedWithoutConnectIsConnectedInTheBackground)
{
    CFakeCoreClient fake;
    CPXCClient client;
    CEventRecorder events;
    for (wxEventType type : {wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_CONNECTED})
        CPXCClient::GetEventManager()->Register(&events, type);
    wxString password = wxString::FromUTF8(fake.GetOptions().password);
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->AddHost("127.0.0.1", password, fake.Port(), false, &host));
    for (int waited = 0; events.Drain().size() < 2 && waited < 3000; waited += 10)
        wxMilliSleep(10);
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_CONNECTED}), events.DrainTypes());
}

TEST_F(SlowPeerTest, AKindIsQueuedAgainOnlyOnceItsLastExchangeHasFinished)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    m_fake->SetReply("get_results", Results("0.3"));
    m_fake->SetBehaviour("get_results", CFakeCoreClient::Behaviour::Slow);
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(WaitForRequests("get_results", 1));
    // Seven passes while the exchange is held: a job queued every pass would leave a backlog that runs
    // back to back once the peer is quick again.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Pass());
    m_fake->SetBehaviour("get_results", CFakeCoreClient::Behaviour::Normal);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(1u, Requests("get_results"));
    ASSERT_TRUE(Passes(2));
    const size_t exchanges = Requests("get_results");
    EXPECT_GE(exchanges, 2u);
    EXPECT_LE(exchanges, 3u);

    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 0));
    const size_t stopped = Requests("get_results");
    ASSERT_TRUE(Passes(20));
    EXPECT_EQ(stopped, Requests("get_results"));
}

TEST_F(FastSyncTest, AVanishedInstanceIsRecycledAfterItsGraceAndFreedTenPassesLater)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    m_fake->SetReply("get_results", "<results>\n" + fixture::Result("wu_a_0", "wu_a", 105) + "</results>\n");
    const size_t retiredBefore = CRetiredObjects::GetCount();
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    Take();

    // Unseen for a second and a quarter, on the collector's whole seconds, and get_results ran since: twenty
    // passes from a clock that starts on a whole second.
    PXCTASKINSTANCE vanished = nullptr;
    ASSERT_TRUE(PassUntil(
        [&]
        {
            for (const auto& e : m_events.Drain())
                if (e.type == wxEVT_PXC_TASKINSTANCE_DELETE)
                    vanished = static_cast<PXCTASKINSTANCE>(const_cast<void*>(e.object));
            return vanished != nullptr;
        },
        25));
    CPXCTaskInstance record;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(vanished, &record)); // still readable while retired
    EXPECT_EQ("wu_b_0", record.GetName());
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    EXPECT_EQ(1u, instances.size());
    EXPECT_EQ(0u, Count(Take(), wxEVT_PXC_TASK_DELETE)); // kind 8 is off: tasks never expire

    // Freed on the first pass ten passes or more after the recycling, not before.
    ASSERT_TRUE(Passes(9));
    EXPECT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(vanished, &record));
    ASSERT_TRUE(PassUntil([&] { return State().GetTaskInstance(vanished, &record) != PXCERR_SUCCESS; }, 2));
    EXPECT_EQ(PXCERR_TASKINSTANCE_NOT_FOUND, State().GetTaskInstance(vanished, &record));
    EXPECT_LE(CRetiredObjects::GetCount(), retiredBefore);
}

TEST_F(FastSyncTest, APeerThatFallsSilentDisconnectsTheHostOnce)
{
    m_fake->SetBehaviour("get_cc_status", CFakeCoreClient::Behaviour::Silent);
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_HOSTSTATUS, 1));
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    // The silent exchange ends with the real receive time-out.
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(m_fake->WaitFor([&] { return Count(m_events.Drain(), wxEVT_PXC_HOST_DISCONNECTED) > 0; },
                                std::chrono::milliseconds(15000)));
    ASSERT_TRUE(Passes(20)); // the other kind's jobs now fail at once, without a second event
    EXPECT_EQ(1u, Count(Take(), wxEVT_PXC_HOST_DISCONNECTED));
    CPXCHost record;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetHost(m_host, &record));
    EXPECT_EQ(HOST_STATE_DISCONNECTED, record.GetConnectionState());
}

TEST_F(FastSyncTest, AReconnectedHostSyncsItsDueKindsAtOnceAndThenKeepsToThePasses)
{
    m_fake->SetReply("get_cc_status", "<cc_status>\n    <task_mode>2</task_mode>\n</cc_status>\n");
    m_fake->SetBehaviour("get_cc_status", CFakeCoreClient::Behaviour::CloseBeforeTerminator);
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_HOSTSTATUS, 1));
    ASSERT_TRUE(PassUntil([&] { return Count(m_events.Drain(), wxEVT_PXC_HOST_DISCONNECTED) > 0; }, 5));
    ASSERT_TRUE(Settle());
    m_fake->SetBehaviour("get_cc_status", CFakeCoreClient::Behaviour::Normal);
    const size_t before = Requests("get_cc_status");

    // The clock stands still: only the connect itself can queue the exchange.
    wxString password = wxString::FromUTF8(m_fake->GetOptions().password);
    ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", password, m_fake->Port(), true));
    ASSERT_TRUE(WaitForRequests("get_cc_status", before + 1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(before + 1, Requests("get_cc_status"));
    // Then once a pass, as before the drop.
    ASSERT_TRUE(Passes(3));
    EXPECT_EQ(before + 4, Requests("get_cc_status"));
}
