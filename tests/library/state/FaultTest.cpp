/*
 * Exercises the library under faults from the core client: lost connections, state replies that
 * never help, silent peers, posted commands, and silent hosts among healthy ones. Most tests use
 * the fast-sync fixture, which drives synchronization passes with Pass, Passes and PassUntil while
 * the fake counts the requests it receives. SilentPeerTest raises the receive timeout to a minute,
 * so a silent exchange that held a thread would show up in the elapsed time. The last test builds
 * its own library, simulated multi-host peer and clock in place of a fixture. It restores timing
 * and clock through a scope object that is destroyed after everything else. A local log target
 * records lines so tests can count what was logged.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/LibraryClock.h"
#include "library/client/LibraryTiming.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCTaskInstance.h"
#include "library/rpc/RPCManager.h"
#include "library/state/SyncProfile.h"
#include "tests/library/state/SyncFixture.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
// Keeps the warnings that the library logs, from any thread, while it exists.
class CLogCapture : public wxLog
{
public:
    CLogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogCapture() override { wxLog::SetActiveTarget(m_previous); }

    // Lines containing `text`; worker threads' lines reach the target when the main thread flushes.
    size_t Count(const wxString& text)
    {
        wxLog::FlushActive();
        size_t count = 0;
        for (const wxString& line : m_lines)
            count += line.Contains(text);
        return count;
    }

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { m_lines.push_back(text); }

private:
    wxLog* m_previous;
    std::vector<wxString> m_lines;
};

// A silent peer holds an exchange for a minute here.
class SilentPeerTest : public FastSyncTest
{
protected:
    CLibraryTiming Timing() const override
    {
        // Keeps the fast fixture's other timing values and changes only the receive timeout.
        CLibraryTiming timing = FastSyncTest::Timing();
        timing.receiveTimeoutMs = 60000;
        return timing;
    }
};

// A results reply that names one task of workunit wu_c.
std::string ResultsNaming(const std::string& name)
{
    return "<results>\n" + fixture::Result(name, "wu_c", 105) + "</results>\n";
}
} // namespace

TEST_F(FastSyncTest, AReconnectedHostIsSynchronizedAgainAndNothingIsQueuedMeanwhile)
{
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_HOSTSTATUS, 1));
    // Two status requests show the host is synchronizing normally before the fault is injected.
    ASSERT_TRUE(PassUntil([&] { return Requests("get_cc_status") >= 2; }, 5));
    // Closing before the terminator makes the exchange fail, which disconnects the host; the
    // behaviour is set back to Normal so the reconnection below can succeed.
    m_fake->SetBehaviour("get_cc_status", CFakeCoreClient::Behaviour::CloseBeforeTerminator);
    ASSERT_TRUE(PassUntil([&] { return Count(m_events.Drain(), wxEVT_PXC_HOST_DISCONNECTED) > 0; }, 5));
    m_fake->SetBehaviour("get_cc_status", CFakeCoreClient::Behaviour::Normal);

    const CSyncProfile& profile = *CClientState::FindHost(m_host)->FindSyncProfile(PXCSYNC_HOSTSTATUS);
    // The queue time is snapshotted so that five passes while disconnected can be shown to leave
    // it unchanged.
    const wxDateTime queued = profile.GetLastQueued();
    ASSERT_TRUE(Passes(5));
    EXPECT_EQ(queued, profile.GetLastQueued()) << "queued for a host that is not Connected";

    wxString password = wxString::FromUTF8(m_fake->GetOptions().password);
    ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", password, m_fake->Port(), true));
    const size_t before = Requests("get_cc_status");
    // Three more status requests within ten passes show that synchronization resumed on the new
    // connection.
    EXPECT_TRUE(PassUntil([&] { return Requests("get_cc_status") >= before + 3; }, 10));
}

TEST_F(FastSyncTest, AStateThatDoesNotHelpIsAskedForLessAndLessOftenAndLoggedOnce)
{
    // Every get_results names a task that the truncated state never delivers, and asks for the state again.
    const std::string state = fixture::State();
    // The half-length state is truncated, so it never delivers the task that get_results names.
    m_fake->SetReply("get_state", state.substr(0, state.size() / 2));
    m_fake->SetReply("get_results", ResultsNaming("wu_c_0"));
    CLogCapture log;
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    ASSERT_TRUE(PassUntil([&] { return Requests("get_results") >= 40; }, 60));
    // Forty passes: one state per pass before; with doubling pauses six (after 0, 1, 3, 7, 15, 31).
    EXPECT_GE(Requests("get_state"), 3u);
    EXPECT_LE(Requests("get_state"), 10u);
    // Repeated useless states produce a single log line, not one per attempt.
    EXPECT_EQ(1u, log.Count("get_state"));
}

TEST_F(SilentPeerTest, ClosingTheLibraryWakesAWorkerWaitingOnASilentPeer)
{
    m_fake->SetBehaviour("get_cc_status", CFakeCoreClient::Behaviour::Silent);
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_HOSTSTATUS, 1));
    ASSERT_TRUE(Pass());
    // Waiting for the request puts the worker inside the silent exchange before the library is
    // torn down.
    ASSERT_TRUE(WaitForRequests("get_cc_status", 1));
    const auto start = std::chrono::steady_clock::now();
    // Destroying the library must interrupt that exchange; the bound of 20 seconds is well under
    // the one-minute receive timeout.
    m_client.reset();
    // The silent exchange would hold the worker for a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(SilentPeerTest, APostedCommandAnswersWithItsOutcomeAndLeavesTheCallerFree)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    ASSERT_FALSE(instances.empty());
    const PXCTASKINSTANCE instance = instances.front();
    // Asks for this host's command-done events, which the recorder keeps as answers.
    Events().Register(&m_events, wxEVT_PXC_COMMAND_DONE, m_host);
    CLogCapture log;

    // Commands of one host take its control connection in turn, in the order they were posted.
    m_fake->SetReply("set_run_mode", "<success/>\n");
    m_fake->SetReply("resume_result", "<error>no such result</error>\n");
    EXPECT_EQ(PXCERR_SUCCESS,
              State().PostCommand(CPXCCommand::SetRunMode(m_host, PXCRUNMODE_NEVER), "suspend computing"));
    EXPECT_EQ(PXCERR_SUCCESS,
              State().PostCommand(CPXCCommand::SuspendTaskInstance(m_host, instance, false), "resume task wu_a_0"));
    // Both posted commands answer in the order they were posted, so index 0 is the run mode and
    // index 1 is the resume.
    ASSERT_TRUE(m_fake->WaitFor([&] { return m_events.DrainAnswers().size() == 2; }));
    const CPXCCommandEvent& done = m_events.DrainAnswers()[0];
    EXPECT_EQ(CPXCCommand::SET_RUN_MODE, done.GetCommandKind());
    EXPECT_EQ(m_host, done.GetHostHandle());
    EXPECT_EQ("suspend computing", done.GetWhat());
    EXPECT_EQ(PXCERR_SUCCESS, done.GetResult());
    EXPECT_TRUE(done.GetReason().empty());
    // The refusal carries the command kind, the instance it was about, PXCERR_FAILURE and the text
    // of the reply's error element as its reason.
    const CPXCCommandEvent& refused = m_events.DrainAnswers()[1];
    EXPECT_EQ(CPXCCommand::RESUME_TASKINSTANCE, refused.GetCommandKind());
    EXPECT_EQ(m_host, refused.GetHostHandle());
    EXPECT_EQ(instance, refused.GetSubject());
    EXPECT_EQ("resume task wu_a_0", refused.GetWhat());
    EXPECT_EQ(PXCERR_FAILURE, refused.GetResult());
    EXPECT_EQ("no such result", refused.GetReason());
    // The log line is written from the worker, so the test waits for it and then checks that the
    // refusal and its reason are each logged exactly once.
    EXPECT_TRUE(m_fake->WaitFor([&] { return log.Count("resume task wu_a_0") > 0; }));
    EXPECT_EQ(1u, log.Count("refused"));
    EXPECT_EQ(1u, log.Count("no such result"));

    // The peer never answers: a caller that waited would be held for a minute.
    m_fake->SetBehaviour("suspend_result", CFakeCoreClient::Behaviour::Silent);
    const auto start = std::chrono::steady_clock::now();
    // PostCommand returns success at once even though suspend_result is never answered; the
    // elapsed time shows the caller was not held for the timeout.
    EXPECT_EQ(PXCERR_SUCCESS,
              State().PostCommand(CPXCCommand::SuspendTaskInstance(m_host, instance, true), "suspend task wu_a_0"));
    EXPECT_TRUE(WaitForRequests("suspend_result", 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(FastSyncTest, APostedCommandForAHostThatIsNotConnectedFailsAtOnce)
{
    m_fake->SetBehaviour("get_cc_status", CFakeCoreClient::Behaviour::CloseBeforeTerminator);
    // The broken status exchange fails with SOCKET_ERROR and leaves the host disconnected, so the
    // post below is refused without queueing anything.
    ASSERT_EQ(PXCERR_SOCKET_ERROR,
              CClientExchanges::Synchronize(m_host, PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL));
    EXPECT_EQ(PXCERR_NOT_CONNECTED,
              State().PostCommand(CPXCCommand::SetRunMode(m_host, PXCRUNMODE_NEVER), "set the run mode"));
    // A null host is reported as not found rather than not connected.
    EXPECT_EQ(PXCERR_HOST_NOT_FOUND,
              State().PostCommand(CPXCCommand::SetRunMode(nullptr, PXCRUNMODE_NEVER), "set the run mode"));
}
TEST(StateIsolationTest, SilentHostsNeitherStallTheOthersNorPileUpRequests)
{
    constexpr int SILENT = 3, HOSTS = 9;
    // Sets a fast pass and a one-second receive timeout, and starts driving the clock from now;
    // its destructor releases the clock and resets timing. Being declared first, it is destroyed
    // after the client and the peer.
    struct CTimingScope
    {
        CTimingScope()
        {
            CLibraryTiming timing;
            timing.passMs = FastSyncTest::PASS_MS;
            timing.receiveTimeoutMs = 1000; // the silent hosts hold their exchanges this long, in real time
            CLibraryTiming::Set(timing);
            CLibraryClock::Drive(CLibraryClock::NowMs());
        }
        ~CTimingScope()
        {
            CLibraryClock::Release();
            CLibraryTiming::Set({});
        }
    } timing;
    SimulatedCoreClientOptions options;
    options.hosts = HOSTS;
    options.password = "isolation-password";
    options.tasks = 4;
    CSimulatedCoreClient peer(options);
    peer.Start();
    CPXCClient client;
    CClientState& state = *CPXCClient::GetClientState();
    std::vector<CHost*> hosts;
    for (int i = 0; i < HOSTS; ++i)
    {
        auto* host = new CHost();
        hosts.push_back(host);
        host->SetConnectionParameters("127.0.0.1", "isolation-password", peer.GetPorts()[size_t(i)]);
        ASSERT_EQ(PXCERR_SUCCESS, state.RegisterHost(host));
        ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetRPCManager()->Connect(host));
        // Both kinds at interval 1 make each pass ask every host for a status and a results
        // request, which is two requests per host per pass.
        for (int32_t kind : {PXCSYNC_HOSTSTATUS, PXCSYNC_TASKINSTANCES})
            ASSERT_EQ(PXCERR_SUCCESS, state.SetSyncInterval(ToHandle<PXCHOST>(host), kind, 1));
    }
    auto requests = [&](int i)
    { return peer.GetRequestCount(i, "get_cc_status") + peer.GetRequestCount(i, "get_results"); };
    // Five passes warm all hosts up before any of them falls silent.
    ASSERT_TRUE(FastSyncTest::Passes(5));

    std::vector<int> before(HOSTS);
    for (int i = 0; i < HOSTS; ++i)
    {
        // The first SILENT hosts stop answering, and every host's request count is recorded as its
        // baseline.
        if (i < SILENT)
            peer.SetSilent(i, true);
        before[size_t(i)] = requests(i);
    }
    // Thirty passes while the silent hosts hold their exchanges, each waiting for the healthy hosts' two.
    for (int pass = 1; pass <= 30; ++pass)
    {
        ASSERT_TRUE(FastSyncTest::Pass());
        // Each pass waits until every healthy host has answered two requests per pass so far; pass
        // 3, for example, needs baseline + 6. On a timeout the loop stops and the expectations
        // below report the shortfall.
        const bool healthyAnswered = FastSyncTest::WaitUntil(
            [&]
            {
                for (int i = SILENT; i < HOSTS; ++i)
                    if (requests(i) < before[size_t(i)] + 2 * pass)
                        return false;
                return true;
            });
        if (!healthyAnswered)
            break;
    }
    // At least ten extra requests per healthy host shows the silent hosts did not stall them,
    // while leaving slack below the sixty that thirty full passes would give.
    for (int i = SILENT; i < HOSTS; ++i)
        EXPECT_GE(requests(i), before[size_t(i)] + 10) << "healthy host " << i;
    // Once their exchanges have timed out, the silent hosts' later jobs fail at once.
    for (int i = 0; i < SILENT; ++i)
        ASSERT_TRUE(
            FastSyncTest::WaitUntil([&] { return hosts[size_t(i)]->GetConnectionState() != HOST_STATE_CONNECTED; }));
    ASSERT_TRUE(FastSyncTest::Passes(10));
    // Ten more passes add at most the one request that was left hanging, so no jobs piled up for
    // the silent hosts.
    for (int i = 0; i < SILENT; ++i)
        EXPECT_LE(requests(i), before[size_t(i)] + 1) << "silent host " << i;
}
