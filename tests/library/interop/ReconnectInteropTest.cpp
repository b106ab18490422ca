#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "tests/library/state/SyncFixture.h"
#include "tests/support/RealCoreClient.h"

namespace
{
int32_t StateOf(PXCHOST host)
{
    CPXCHost record;
    CPXCClient::GetClientState()->GetHost(host, &record);
    return record.GetConnectionState();
}

CPXCConnectionRetry Retry(PXCHOST host)
{
    CPXCConnectionRetry retry;
    EXPECT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetConnectionRetry(host, &retry));
    return retry;
}
} // namespace

// The real core client stops and starts again while the library's clock stands still; the library then notices
// the drop and, as its clock moves on, connects again on the first try of its back-off.
TEST_F(FastSyncTest, AHostWhoseRealClientRestartsConnectsAgainByItself)
{
    CRealCoreClient client;
    client.Start();
    PXCHOST host = nullptr;
    wxString password = wxString::FromUTF8(client.Password());
    ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("127.0.0.1", password, client.Port(), false, &host, true));
    ASSERT_TRUE(WaitUntil([&] { return StateOf(host) == HOST_STATE_CONNECTED; }));
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(host, PXCSYNC_HOSTSTATUS, 1));

    client.Restart();
    ASSERT_TRUE(PassUntil([&] { return StateOf(host) == HOST_STATE_DISCONNECTED; }, 20));
    ASSERT_TRUE(Retry(host).scheduled);
    ASSERT_TRUE(PassUntil([&] { return StateOf(host) == HOST_STATE_CONNECTED; }, 10));
    EXPECT_EQ(0, Retry(host).failedTries);
    EXPECT_FALSE(Retry(host).scheduled);
}
