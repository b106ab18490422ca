/*
 * Tests automatic reconnection for hosts added to be kept connected, on a driven clock. A refused
 * port gives a doubling, jittered back-off capped at 300 passes. A refused password stops the
 * tries until a new password is given, and a host whose client restarts comes back on its first
 * try. Hosts not kept connected, or told to stop, are not tried again, and the back-off range can
 * be changed while running. Tests move time with AdvanceTo and read each host's retry record and
 * connection state through the helpers.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "library/client/Host.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "tests/library/state/SyncFixture.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
// Hosts that the library keeps connected, on the driven clock: a back-off unit is one pass.
class ReconnectTest : public FastSyncTest
{
protected:
    static CPXCConnectionRetry Retry(PXCHOST host)
    {
        CPXCConnectionRetry retry;
        // Fails the test if the library cannot return a retry record for the host.
        EXPECT_EQ(PXCERR_SUCCESS, State().GetConnectionRetry(host, &retry));
        return retry;
    }

    static int32_t StateOf(PXCHOST host)
    {
        CPXCHost record;
        State().GetHost(host, &record);
        return record.GetConnectionState();
    }

    // How long until the scheduled try, on the driven clock.
    static int64_t WaitMs(PXCHOST host) { return Retry(host).nextTry.GetValue().GetValue() - CLibraryClock::NowMs(); }

    // The first try after a drop or a first failure waits 5 passes, each failure doubles it up to 300 passes,
    // and each wait is off by up to a fifth either way.
    static void ExpectBackOff(int step, int64_t waitMs)
    {
        // Base wait in passes is 5 shifted left by the step, capped at 300. Step 0 gives 5, step 3
        // gives 40, and step 6 gives 320, capped to 300. Limiting the shift to 7 keeps it bounded,
        // since 5<<7 is already 640.
        const int64_t base = std::min<int64_t>(int64_t(5) << std::min(step, 7), 300) * PASS_MS;
        // Integer bounds of 80% and 120% of the base: for step 0 the wait must lie between 4 and 6
        // passes' worth of milliseconds.
        EXPECT_LE(base * 8 / 10, waitMs) << "step " << step;
        EXPECT_GE(base * 12 / 10, waitMs) << "step " << step;
    }

    // Moves the clock on and waits until the scheduler has run a pass at the new time, with its jobs.
    static bool AdvanceTo(int64_t ms)
    {
        // The pass count is read before the clock moves, so only a pass run at the new time
        // satisfies the wait; Settle then lets its jobs finish.
        const unsigned before = Manager().GetPassCount();
        CLibraryClock::Advance(ms);
        return WaitUntil([&] { return Manager().GetPassCount() > before; }) && Settle();
    }

    static PXCHOST AddKept(const std::string& password, int port)
    {
        PXCHOST host = nullptr;
        wxString secret = wxString::FromUTF8(password);
        // Adds the host without connecting at once, with the extra trailing true that this fixture
        // uses for hosts it keeps connected.
        EXPECT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", secret, port, false, &host, true));
        return host;
    }
};

// A port of 127.0.0.1 where nothing listens.
uint16_t RefusingPort()
{
    // The fake client is destroyed on return, so the port it held has nothing listening
    // afterwards.
    CFakeCoreClient gone;
    return gone.Port();
}
} // namespace

TEST_F(ReconnectTest, TriesAgainWithADoublingJitteredBackOffUntilTheCapAndAgainFromTheStartOnRequest)
{
    const PXCHOST host = AddKept("anything", RefusingPort());
    // The first failed try must be recorded as a socket error and leave the host in connection
    // failure.
    ASSERT_TRUE(WaitUntil([&] { return Retry(host).failedTries == 1; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(HOST_STATE_CONNECTIONFAILURE, StateOf(host));
    EXPECT_EQ(PXCERR_SOCKET_ERROR, Retry(host).lastFailure);

    bool jittered = false;
    // Nine steps run from step 0 to step 8, so steps 6 to 8 all sit at the cap of 300 passes.
    for (int step = 0; step < 9; ++step)
    {
        const CPXCConnectionRetry retry = Retry(host);
        ASSERT_TRUE(retry.scheduled) << "step " << step;
        const int64_t wait = WaitMs(host);
        ExpectBackOff(step, wait);
        // The wait counts as jittered once any wait is not a whole number of passes.
        jittered |= wait % PASS_MS != 0;
        // Not before its time; then once.
        ASSERT_TRUE(AdvanceTo(wait - PASS_MS));
        // One pass short of the scheduled time, the failure count must not have grown.
        EXPECT_EQ(step + 1, Retry(host).failedTries) << "step " << step;
        ASSERT_TRUE(AdvanceTo(PASS_MS));
        ASSERT_TRUE(WaitUntil([&] { return Retry(host).failedTries == step + 2; })) << "step " << step;
    }
    EXPECT_TRUE(jittered);

    // A manual reconnect restarts the back-off: its immediate try fails, leaving one failed try
    // and a step-0 wait again.
    ASSERT_EQ(PXCERR_SUCCESS, State().ReconnectNow(host));
    ASSERT_TRUE(WaitUntil([&] { return Retry(host).failedTries == 1 && Retry(host).scheduled; }));
    ExpectBackOff(0, WaitMs(host));
}

TEST_F(ReconnectTest, ARefusedPasswordStopsTheTriesUntilANewOneIsGiven)
{
    CFakeCoreClient peer;
    // The fake expects a different password, so the first connect is refused at authentication.
    const PXCHOST host = AddKept("wrong", peer.Port());
    ASSERT_TRUE(WaitUntil([&] { return StateOf(host) == HOST_STATE_AUTHENTICATIONFAILURE; }));
    const CPXCConnectionRetry retry = Retry(host);
    EXPECT_TRUE(retry.passwordRefused);
    EXPECT_FALSE(retry.scheduled);
    EXPECT_EQ(PXCERR_AUTHENTICATION_FAILED, retry.lastFailure);

    const size_t connections = peer.ConnectionCount();
    // Even 400 passes, past the 300-pass cap, bring no new connection, and a manual reconnect is
    // refused without connecting.
    ASSERT_TRUE(AdvanceTo(400 * PASS_MS));
    EXPECT_EQ(PXCERR_AUTHENTICATION_FAILED, State().ReconnectNow(host));
    ASSERT_TRUE(Passes(2));
    EXPECT_EQ(connections, peer.ConnectionCount());

    // Adding the same address and port again returns the same handle with the right password,
    // which clears the refusal.
    EXPECT_EQ(host, AddKept(peer.GetOptions().password, peer.Port()));
    ASSERT_TRUE(WaitUntil([&] { return StateOf(host) == HOST_STATE_CONNECTED; }));
    EXPECT_FALSE(Retry(host).passwordRefused);
}

TEST_F(ReconnectTest, AHostWhoseClientRestartsConnectsAgainOnTheFirstTry)
{
    SimulatedCoreClientOptions options;
    options.password = "restart-password";
    auto peer = std::make_unique<CSimulatedCoreClient>(options);
    peer->Start();
    // The port is kept so that the restarted peer can be told to listen on the same one.
    const int port = peer->GetPorts()[0];
    const PXCHOST host = AddKept(options.password, port);
    ASSERT_TRUE(WaitUntil([&] { return StateOf(host) == HOST_STATE_CONNECTED; }));
    // Host status is polled every pass so that the drop is noticed within a few passes.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(host, PXCSYNC_HOSTSTATUS, 1));

    peer.reset();
    ASSERT_TRUE(PassUntil([&] { return StateOf(host) == HOST_STATE_DISCONNECTED; }, 20));
    ASSERT_TRUE(Retry(host).scheduled);
    const int64_t wait = WaitMs(host);
    // After a drop, the first wait is at step 0 and the failure count stays 0, so a drop is not
    // counted as a failed try.
    ExpectBackOff(0, wait);
    EXPECT_EQ(0, Retry(host).failedTries);

    options.basePort = port;
    peer = std::make_unique<CSimulatedCoreClient>(options);
    peer->Start();
    // Advancing by exactly the wait makes the first try reach the restarted peer, which connects
    // and clears the schedule.
    ASSERT_TRUE(AdvanceTo(wait));
    ASSERT_TRUE(WaitUntil([&] { return StateOf(host) == HOST_STATE_CONNECTED; }));
    EXPECT_FALSE(Retry(host).scheduled);
    EXPECT_EQ(0, Retry(host).failedTries);
}

TEST_F(ReconnectTest, AHostNotKeptConnectedIsNotTriedAgainAndForgettingOneStopsItsTries)
{
    const uint16_t port = RefusingPort();
    PXCHOST once = nullptr;
    wxString password = "anything";
    // Connecting at once on a refusing port returns the socket error directly and schedules
    // nothing.
    ASSERT_EQ(PXCERR_SOCKET_ERROR, State().AddHost("127.0.0.1", password, port, true, &once));
    EXPECT_FALSE(Retry(once).scheduled);
    EXPECT_FALSE(Retry(once).reconnects);

    const PXCHOST kept = AddKept("anything", RefusingPort());
    ASSERT_TRUE(WaitUntil([&] { return Retry(kept).scheduled; }));
    // Stopping cancels the schedule, so 400 passes later both hosts still show their single failed
    // try.
    ASSERT_EQ(PXCERR_SUCCESS, State().StopReconnecting(kept));
    EXPECT_FALSE(Retry(kept).scheduled);
    ASSERT_TRUE(AdvanceTo(400 * PASS_MS));
    EXPECT_EQ(1, Retry(kept).failedTries);
    EXPECT_EQ(1, Retry(once).failedTries);
}

TEST_F(ReconnectTest, TheBackOffTakesTheWaitsSetWhileRunningAndRefusesAnEmptyRange)
{
    uint32_t first = 0, last = 0;
    // A zero first wait and a first wait above the last are both refused, leaving the defaults of
    // 5 and 300 passes in place.
    for (const auto& refused : {std::make_pair(0u, 10u), std::make_pair(20u, 10u)})
        EXPECT_EQ(PXCERR_INVALID_PARAMETER, State().SetReconnectBackOff(refused.first, refused.second))
            << refused.first << "-" << refused.second;
    State().GetReconnectBackOff(first, last);
    EXPECT_EQ(5u, first);
    EXPECT_EQ(300u, last);

    // The new range of 2 to 6 passes applies to a host added afterwards.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetReconnectBackOff(2, 6));
    const PXCHOST host = AddKept("anything", RefusingPort());
    ASSERT_TRUE(WaitUntil([&] { return Retry(host).failedTries == 1; }));
    ASSERT_TRUE(Settle());
    // 2, 4, then the cap of 6 passes, each off by up to a fifth either way.
    for (const int64_t base : {2, 4, 6, 6})
    {
        const int64_t wait = WaitMs(host);
        EXPECT_LE(base * PASS_MS * 8 / 10, wait) << "base " << base;
        EXPECT_GE(base * PASS_MS * 12 / 10, wait) << "base " << base;
        const int32_t tries = Retry(host).failedTries;
        // Advancing by the whole scheduled wait must cause exactly one more failed try before the
        // next wait is checked.
        ASSERT_TRUE(AdvanceTo(wait));
        ASSERT_TRUE(WaitUntil([&] { return Retry(host).failedTries == tries + 1; })) << "base " << base;
    }
}
