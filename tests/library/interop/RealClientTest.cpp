/*
 * Connects the library to one plain real core client shared by the suite and checks password
 * handling, the host record and status, state and message synchronization, run and network modes,
 * and that a refused request brings a later state synchronization. Each test gets its own
 * CPXCClient library and connects its own host through Connect. SetUp registers the recorder for
 * the four connection events, so a test can compare the exact sequence a connection produced. The
 * client is created in SetUpTestSuite and deleted in TearDownTestSuite, which also resets the
 * pointer.
 */
#include <gtest/gtest.h>

#include <thread>

#include <wx/utils.h>

#include <unistd.h>

#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "library/rpc/RPCProfile.h"
#include "library/rpc/RPCTaskInstanceOperation.h"
#include "library/events/EventManager.h"
#include "library/rpc/RPCConnection.h"
#include "tests/library/EventRecorder.h"
#include "tests/library/ModeRoundTrip.h"
#include "tests/support/RealCoreClient.h"

namespace
{
// One real core client for the whole suite: it takes a few seconds to start.
class RealClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_client = new CRealCoreClient();
        s_client->Start();
    }
    static void TearDownTestSuite()
    {
        delete s_client;
        s_client = nullptr;
    }

    // Registering before any test connects lets the recorder see CONNECTING as the first event.
    void SetUp() override
    {
        for (wxEventType type : {wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_CONNECTED,
                                 wxEVT_PXC_HOST_AUTHENTICATIONFAILURE, wxEVT_PXC_HOST_CONNECTIONFAILURE})
            CPXCClient::GetEventManager()->Register(&m_recorder, type);
    }

    // The result is AddHost's own error code, so a refused password comes back as a code a test
    // can compare.
    PXCERRCODE Connect(const std::string& password, PXCHOST* host)
    {
        wxString secret = wxString::FromUTF8(password);
        return CPXCClient::GetClientState()->AddHost("127.0.0.1", secret, s_client->Port(), true, host);
    }

    static CRealCoreClient* s_client;
    CPXCClient m_library;
    CEventRecorder m_recorder;
};

CRealCoreClient* RealClientTest::s_client = nullptr;

TEST_F(RealClientTest, RightPasswordConnectsAndStoresTheVersion)
{
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Connect(s_client->Password(), &host));
    // Exactly these two events, in this order, and nothing else.
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_CONNECTED}), m_recorder.DrainTypes());
    CPXCHost record;
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetHost(host, &record));
    EXPECT_EQ(HOST_STATE_CONNECTED, record.GetConnectionState());
    // A successful connection stores the client's version; the major number is at least 7.
    EXPECT_GE(record.GetClientMajorVersion(), 7u);
}

TEST_F(RealClientTest, WrongPasswordFailsAuthenticationAndClosesBothSockets)
{
    PXCHOST host = nullptr;
    EXPECT_EQ(PXCERR_AUTHENTICATION_FAILED, Connect("not-the-password", &host));
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_AUTHENTICATIONFAILURE}),
              m_recorder.DrainTypes());
    // The host object remains after the refused password, so both connections, 0 and 1, can be
    // checked as closed.
    CHost* object = CClientState::FindHost(host);
    EXPECT_FALSE(object->GetConnection(0).IsOpen());
    EXPECT_FALSE(object->GetConnection(1).IsOpen());
    CPXCHost record;
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetHost(host, &record));
    EXPECT_EQ(HOST_STATE_AUTHENTICATIONFAILURE, record.GetConnectionState());
    EXPECT_EQ(0u, record.GetClientMajorVersion()) << "no version exchange after a refused password";
}

TEST_F(RealClientTest, RefreshedHostRecordsCarryWhatTheClientReports)
{
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Connect(s_client->Password(), &host));

    CPXCHost record;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(host, PXCSYNC_HOST, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetHost(host, &record));
    // Zeroed buffer and one byte kept back, so even a truncated name ends in a null.
    char name[256] = {};
    gethostname(name, sizeof(name) - 1);
    EXPECT_EQ(wxString::FromUTF8(name), record.GetDomainName());
    // Compared with the same machine's figures. Memory may differ by up to 10%: 16 GiB of physical
    // memory allows about 1.6 GiB either way.
    EXPECT_EQ(std::thread::hardware_concurrency(), record.GetProcessorCount());
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
    EXPECT_NEAR(memory, double(record.GetMemorySize()), memory * 0.1);

    CPXCHostStatus status;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(host, PXCSYNC_HOSTSTATUS, CClientExchanges::BACKGROUND));
    CPXCClient::GetClientState()->GetHostStatus(host, &status);
    // Each of the three modes must lie in the range from ALWAYS to RESTORE.
    for (int32_t mode : {status.GetTaskMode(), status.GetGPUMode(), status.GetNetworkMode()})
        EXPECT_TRUE(mode >= PXCRUNMODE_ALWAYS && mode <= PXCRUNMODE_RESTORE) << mode;
}

TEST_F(RealClientTest, AStateSynchronizationFillsTheHostAndTheMessagesFollow)
{
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Connect(s_client->Password(), &host));
    CClientState& state = *CPXCClient::GetClientState();
    // A state synchronization alone fills the host's processor count and platform names.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(host, PXCSYNC_STATE));
    CPXCHost record;
    ASSERT_EQ(PXCERR_SUCCESS, state.GetHost(host, &record));
    EXPECT_EQ(std::thread::hardware_concurrency(), record.GetProcessorCount());
    EXPECT_FALSE(record.GetPlatformName().empty());
    EXPECT_FALSE(record.GetAlternatePlatforms().empty());

    std::vector<PXCMESSAGE> messages;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(host, PXCSYNC_MESSAGES, CClientExchanges::BACKGROUND, 0));
    state.EnumerateMessages(messages, host, 0);
    ASSERT_FALSE(messages.empty()); // what the client logged since it started
    CPXCMessage last;
    ASSERT_EQ(PXCERR_SUCCESS, state.GetMessage(messages.back(), &last));
    // The host keeps the sequence number of the newest message it received, which matches the last
    // enumerated message.
    EXPECT_EQ(last.GetSequenceNumber(), CClientState::FindHost(host)->GetLastMessageSeqno());
    EXPECT_FALSE(last.GetBody().empty());
}

// For the run mode and the network mode, sets each of NEVER, AUTO and ALWAYS with duration 0,
// synchronizes host status under CONTROL and expects the same mode back. The updates recorder is
// registered for this host only, so update events from other hosts do not count.
TEST_F(RealClientTest, TheRunAndNetworkModesReadBackAsSet)
{
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Connect(s_client->Password(), &host));
    CClientState& state = *CPXCClient::GetClientState();
    CEventRecorder updates;
    CPXCClient::GetEventManager()->Register(&updates, wxEVT_PXC_HOSTSTATUS_UPDATE, host);
    const struct
    {
        const char* kind;
        // Each row pairs a command builder with the status getter that reads back what it sets.
        CPXCCommand (*set)(PXCHOST, int32_t, int32_t);
        int32_t (CPXCHostStatus::*get)() const;
    } kinds[] = {{"run", &CPXCCommand::SetRunMode, &CPXCHostStatus::GetTaskMode},
                 {"network", &CPXCCommand::SetNetworkMode, &CPXCHostStatus::GetNetworkMode}};
    for (const auto& k : kinds)
        for (int32_t mode : {PXCRUNMODE_NEVER, PXCRUNMODE_AUTO, PXCRUNMODE_ALWAYS})
        {
            ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(k.set(host, mode, 0))) << k.kind << " " << mode;
            const size_t before = updates.Drain().size();
            CPXCHostStatus status;
            ASSERT_EQ(PXCERR_SUCCESS,
                      CClientExchanges::Synchronize(host, PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL));
            ASSERT_EQ(PXCERR_SUCCESS, state.GetHostStatus(host, &status));
            EXPECT_EQ(mode, (status.*k.get)()) << k.kind << " " << mode;
            EXPECT_EQ(before + 1, updates.Drain().size()) << k.kind << " " << mode;
        }
}

TEST_F(RealClientTest, EveryModeRoundTripsAndAResumeBringsBackThePermanentMode)
{
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Connect(s_client->Password(), &host));
    ExpectModesRoundTrip(host);
}

// After one state synchronization, the state interval is raised to 3600 s so the timer triggers no
// new one during the test. A suspend of a result the client does not have is then refused, and the
// CRPCSyncState count must rise by exactly one.
TEST_F(RealClientTest, ARefusedRequestBringsGetStateOnTheNextPass)
{
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Connect(s_client->Password(), &host));
    CClientState& state = *CPXCClient::GetClientState();
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(host, PXCSYNC_STATE));
    ASSERT_EQ(PXCERR_SUCCESS, state.SetSyncInterval(host, PXCSYNC_STATE, 3600));
    CHost* object = CClientState::FindHost(host);
    const CRPCProfile* profile = object->FindRPCProfile("CRPCSyncState");
    ASSERT_NE(nullptr, profile);
    const uint64_t before = profile->GetCount();

    // A project and a result that the client does not have.
    CPXCHashedString url, name;
    url.Set(wxS("http://nowhere.example.org/"));
    name.Set(wxS("no_such_result_0"));
    CPXCProject project;
    project.SetMasterURL(url);
    CPXCTaskInstance instance;
    instance.SetName(name);
    CRPCTaskInstanceSuspend suspend;
    // The client refuses and the operation keeps the error text it gave.
    EXPECT_EQ(PXCERR_FAILURE, suspend.ExecuteWith(object, 1, project, instance));
    EXPECT_FALSE(suspend.GetErrorMessage().empty());
    // At most 60 sleeps of 50 ms, stopping as soon as the count moves.
    for (int waited = 0; profile->GetCount() == before && waited < 3000; waited += 50)
        wxMilliSleep(50);
    EXPECT_EQ(before + 1, profile->GetCount());
}
} // namespace
