/*
 * Tests the client state's host registry through a CPXCClient instance, whose first construction
 * creates the shared state, event manager and RPC manager and whose last destruction removes them.
 * The fixture registers a recorder for host-add events and adds hosts with a fixed password, then
 * looks them up by handle or by connection. Other tests cover local-name detection, sync profiles,
 * and reading the local password file from a data folder named by an environment variable. A
 * recorder sees events only once it drains its queue, so every count is taken after Drain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <wx/filename.h>
#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/LocalInstallation.h"
#include "library/client/PXCClient.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/state/SyncProfile.h"
#include "tests/library/EventRecorder.h"

namespace
{
TEST(PXCClientTest, FirstInstanceCreatesAndLastDestroysTheSingletons)
{
    // No CPXCClient exists yet in this test, so the static accessors return null.
    EXPECT_EQ(nullptr, CPXCClient::GetClientState());
    {
        CPXCClient first;
        CClientState* state = CPXCClient::GetClientState();
        ASSERT_NE(nullptr, state);
        ASSERT_NE(nullptr, CPXCClient::GetEventManager());
        ASSERT_NE(nullptr, CPXCClient::GetRPCManager());
        {
            CPXCClient second;
            // A nested instance shares the existing singletons, and destroying it leaves them in
            // place.
            EXPECT_EQ(state, CPXCClient::GetClientState());
        }
        EXPECT_EQ(state, CPXCClient::GetClientState());
    }
    EXPECT_EQ(nullptr, CPXCClient::GetClientState());
    EXPECT_EQ(nullptr, CPXCClient::GetEventManager());
    EXPECT_EQ(nullptr, CPXCClient::GetRPCManager());
}

class ClientStateTest : public ::testing::Test
{
protected:
    // Members are constructed before SetUp runs, so m_client has already created the event manager
    // that this registration uses.
    void SetUp() override { Events().Register(&m_recorder, wxEVT_PXC_HOST_ADD); }

    CClientState& State() { return *CPXCClient::GetClientState(); }
    CEventManager& Events() { return *CPXCClient::GetEventManager(); }

    PXCERRCODE Add(const wxString& name, int32_t port, PXCHOST* host = nullptr)
    {
        wxString password = "secret";
        // The fourth argument false adds the host without connecting on this thread.
        return State().AddHost(name, password, port, false, host);
    }

    CPXCClient m_client;
    CEventRecorder m_recorder;
};

// A host is its connection: a name (in any letter case, or any name of this computer) and a port.
TEST_F(ClientStateTest, AddHostMatchesTheConnection)
{
    PXCHOST first = nullptr, again = nullptr, otherCase = nullptr, otherPort = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Add("Alpha", 31416, &first));
    ASSERT_EQ(PXCERR_SUCCESS, Add("Alpha", 31416, &again));
    ASSERT_EQ(PXCERR_SUCCESS, Add("alpha", 31416, &otherCase));
    ASSERT_EQ(PXCERR_SUCCESS, Add("Alpha", 1043, &otherPort));
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, otherCase);
    EXPECT_NE(first, otherPort);
    // Four adds make only two hosts, so only two host-add events arrive.
    EXPECT_EQ(2u, m_recorder.Drain().size());

    // Once the client reports another domain name, the connection still finds its host.
    CPXCHost renamed;
    CClientState::FindHost(first)->CopyTo(renamed);
    renamed.SetDomainName("alpha.example.org");
    // A refresh that changes the reported domain name must not break lookup by the name the
    // connection was made with.
    CClientState::FindHost(first)->RefreshHostInfo(renamed);
    PXCHOST third = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Add("Alpha", 31416, &third));
    EXPECT_EQ(first, third);

    // Every name of this computer is one connection per port.
    State().DetectLocalHostNames();
    PXCHOST local = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Add("localhost", 31416, &local));
    for (const char* name : {"127.0.0.1", "LOCALHOST", "localhost.localdomain"})
    {
        PXCHOST same = nullptr;
        ASSERT_EQ(PXCERR_SUCCESS, Add(name, 31416, &same));
        EXPECT_EQ(local, same) << name;
    }
    EXPECT_EQ(local, State().FindHostByConnection(wxGetHostName(), 31416));
    // The same name on another port is another connection, and none was added on 31417.
    EXPECT_EQ(nullptr, State().FindHostByConnection("127.0.0.1", 31417));

    std::vector<PXCHOST> hosts;
    State().EnumerateHosts(hosts);
    // Enumeration follows the order of addition and holds one handle per distinct connection; the
    // localhost variants add nothing.
    EXPECT_EQ((std::vector<PXCHOST>{first, otherPort, local}), hosts);
}

// A password nobody has tried yet never replaces that of a connection that works.
TEST_F(ClientStateTest, AddHostLeavesAConnectedHostAlone)
{
    // Port 0, connected on this thread: the connect fails at once, and no background connect is left to come.
    PXCHOST host = nullptr;
    wxString secret = "secret";
    // With port 0 and a connect on this thread, AddHost returns an error yet still hands back the
    // new host.
    EXPECT_NE(PXCERR_SUCCESS, State().AddHost("beta", secret, 0, true, &host));
    ASSERT_NE(nullptr, host);
    ASSERT_EQ(HOST_STATE_CONNECTIONFAILURE, CClientState::FindHost(host)->GetConnectionState());
    // Forcing the connected state lets the test check that a later add with another password
    // leaves this host untouched.
    CClientState::FindHost(host)->SetConnectionState(HOST_STATE_CONNECTED, wxEVT_PXC_HOST_CONNECTED);
    // Every connect attempt wipes the password it used; the working connection's is put back.
    CClientState::FindHost(host)->SetConnectionParameters("beta", "secret", 0);
    CEventRecorder requests;
    Events().Register(&requests, wxEVT_PXC_HOST_CONNECTREQUEST);

    wxString wrong = "wrong";
    PXCHOST again = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("BETA", wrong, 0, false, &again));
    EXPECT_EQ(host, again);
    // No connect request is sent for a host that is already connected.
    EXPECT_TRUE(requests.Drain().empty());
    wxString name, password;
    int32_t port = 0;
    CClientState::FindHost(host)->GetConnectionParameters(name, password, port);
    EXPECT_EQ("beta", name);
    EXPECT_EQ("secret", password);
    EXPECT_EQ(HOST_STATE_CONNECTED, CClientState::FindHost(host)->GetConnectionState());
}

// Only a client that calls itself by a name of this computer, reached by one, is this computer.
TEST_F(ClientStateTest, ThisComputerIsWhatTheClientReports)
{
    State().DetectLocalHostNames();
    const struct
    {
        const char* connection;
        wxString reported;
        bool expected;
    } cases[] = {
        {"localhost", wxGetHostName(), true},
        {"127.0.0.1", "localhost", true},
        {"localhost", "remote.example.org", false}, // a tunnel to another computer
        {"remote.example.org", "localhost", false},
    };
    int32_t port = 2000;
    for (const auto& c : cases)
    {
        PXCHOST host = nullptr;
        // Each case takes a new port, so each connection is a new host instead of matching the
        // previous case's.
        ASSERT_EQ(PXCERR_SUCCESS, Add(c.connection, ++port, &host));
        CPXCHost reported;
        CClientState::FindHost(host)->CopyTo(reported);
        reported.SetDomainName(c.reported);
        CClientState::FindHost(host)->RefreshHostInfo(reported);
        EXPECT_EQ(c.expected, State().IsThisComputer(host)) << c.connection << " / " << c.reported;
    }
}

TEST_F(ClientStateTest, AddHostChecksItsArgumentsAndDefersTheConnect)
{
    const struct
    {
        const char* name;
        int32_t port;
        PXCERRCODE expected;
    } cases[] = {
        {"", 31416, PXCERR_INVALID_PARAMETER},
        {"h", -1, PXCERR_INVALID_PARAMETER},
        {"h", 65536, PXCERR_INVALID_PARAMETER},
        {"h", 65535, PXCERR_SUCCESS},
        {"h", 0, PXCERR_SUCCESS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Add(c.name, c.port)) << c.name << ":" << c.port;

    // Port 0: the background connect fails before any name look-up.
    CEventRecorder connecting;
    Events().Register(&connecting, wxEVT_PXC_HOST_CONNECTING);
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Add("deferred", 0, &host));
    CPXCHost record;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetHost(host, &record));
    EXPECT_EQ("deferred", record.GetDomainName());
    // The state manager takes the connect request and connects in the background.
    auto connected = [&]
    {
        const auto& received = connecting.Drain();
        return std::any_of(received.begin(), received.end(), [&](const auto& e) { return e.host == host; });
    };
    // Waits up to about ten seconds, in 10 ms steps, for this host's connecting event.
    for (int waited = 0; !connected() && waited < 10000; waited += 10)
        wxMilliSleep(10);
    EXPECT_TRUE(connected());
    // The other hosts may still be connecting: nothing may reach the recorder once it is gone.
    Events().Unregister(&connecting, wxEVT_PXC_HOST_CONNECTING);
}

TEST_F(ClientStateTest, IsLocalHostKnowsTheFixedNamesAndThisComputer)
{
    State().DetectLocalHostNames();
    const wxString shortName = wxGetHostName();
    const wxString fullName = wxGetFullHostName();
    const struct
    {
        wxString name;
        bool local;
    } cases[] = {
        {"localhost", true},  {"LocalHost.Local", true}, {"localhost.localdomain", true},
        {"127.0.0.1", true},  {shortName.Upper(), true}, {fullName.Upper(), true},
        {"127.0.0.2", false}, {"example.org", false},    {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.local, State().IsLocalHost(c.name)) << c.name;
}

TEST_F(ClientStateTest, SetSyncIntervalCreatesTheProfileOnce)
{
    PXCHOST host = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, Add("sync", 31416, &host));
    EXPECT_EQ(PXCERR_HOST_NOT_FOUND, State().SetSyncInterval(nullptr, PXCSYNC_TASKINSTANCES, 1));
    EXPECT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(host, PXCSYNC_TASKINSTANCES, 1));
    // A second call for the same kind updates the one profile, and interval 0 is stored as given
    // rather than removing it.
    EXPECT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(host, PXCSYNC_TASKINSTANCES, 0));
    CHost* object = CClientState::FindHost(host);
    EXPECT_EQ(1u, object->GetSyncProfiles().GetCount());
    EXPECT_EQ(0u, object->FindSyncProfile(PXCSYNC_TASKINSTANCES)->GetInterval());
}

class LocalPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CreateTempFileName makes a file with a unique name; the file is removed and a folder is
        // made under that name.
        m_dir = wxFileName::CreateTempFileName("pxc-data");
        wxRemoveFile(m_dir);
        ASSERT_TRUE(wxMkdir(m_dir));
        // The client state looks for the password file in the folder this variable names.
        wxSetEnv(PXC_DATA_DIR_VARIABLE, m_dir);
    }
    void TearDown() override
    {
        wxRemoveFile(m_dir + "/gui_rpc_auth.cfg");
        wxRmdir(m_dir);
        wxUnsetEnv(PXC_DATA_DIR_VARIABLE);
    }
    void Write(const std::string& content)
    {
        std::ofstream(std::string((m_dir + "/gui_rpc_auth.cfg").utf8_str()), std::ios::binary) << content;
    }

    CPXCClient m_client;
    wxString m_dir;
};

TEST_F(LocalPasswordTest, ReadsTheFileWithoutLineEnds)
{
    wxString password = "unchanged";
    // With no file the call returns true and leaves the password as it was.
    EXPECT_TRUE(CPXCClient::GetClientState()->GetLocalPassword(password));
    EXPECT_EQ("unchanged", password);

    const struct
    {
        std::string content;
        wxString expected;
    } cases[] = {{"s3cr\xc3\xa9t\r\n", wxString::FromUTF8("s3cr\xc3\xa9t")}, {"", ""}, {"a\nb\r", "ab"}};
    for (const auto& c : cases)
    {
        Write(c.content);
        // Whenever the file exists, even when it is empty, the call returns false and sets the
        // password to the file's content.
        EXPECT_FALSE(CPXCClient::GetClientState()->GetLocalPassword(password)) << c.content;
        EXPECT_EQ(c.expected, password) << c.content;
    }
}
} // namespace
