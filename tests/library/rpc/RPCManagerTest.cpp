/*
 * Tests the connect sequence against a fake core client. A connect opens two sockets: each sends
 * auth1 and auth2, and connection 0 also sends exchange_versions. After calling the fixture's
 * Connect, each test checks four things: the requests the fake recorded per connection, the host's
 * connection state, the events it fired, and the RPC profiles it kept. Failure cases cover refused
 * replies, a wrong password, an old client, an unresolvable name, port 0 and a port with no
 * listener. A separate test checks the nonce hash on its own.
 */
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCAuthorize.h"
#include "tests/library/rpc/RPCTestFixture.h"

namespace
{
// The request texts are compared byte for byte, indentation and trailing newline included, so any
// change to how the library formats requests shows up here.
const std::string AUTH1 = "<boinc_gui_rpc_request>\n  <auth1/>\n</boinc_gui_rpc_request>\n";
// The version the library announces of itself; the fake answers with its own version, 7.20.5 with
// default options.
const std::string EXCHANGE_VERSIONS = "<boinc_gui_rpc_request>\n  <exchange_versions>\n    <major>6</major>\n"
                                      "    <minor>13</minor>\n    <release>8</release>\n  </exchange_versions>\n"
                                      "</boinc_gui_rpc_request>\n";

// The test fills in the hash itself with NonceHash, using the nonce the fake issued on that
// connection and the fake's password.
std::string Auth2(const std::string& hash)
{
    return "<boinc_gui_rpc_request>\n  <auth2>\n    <nonce_hash>" + hash +
           "</nonce_hash>\n  </auth2>\n</boinc_gui_rpc_request>\n";
}

// A loopback port that nobody listens on.
int32_t ClosedPort()
{
    // Binding to port 0 lets the system pick a free loopback port, which getsockname reads back;
    // the socket is closed without ever listening, so a connect to that port finds no listener.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
} // namespace

TEST_F(RPCTest, ConnectAuthorizesBothConnectionsThenExchangesVersions)
{
    ASSERT_EQ(PXCERR_SUCCESS, Connect());

    // Connection 0 carries the version exchange, while connection 1 only authorizes.
    ASSERT_EQ(2u, m_fake->ConnectionCount());
    const std::string password = m_fake->GetOptions().password;
    EXPECT_EQ((std::vector<std::string>{AUTH1, Auth2(NonceHash(m_fake->Nonce(0), password)), EXCHANGE_VERSIONS}),
              m_fake->Requests(0));
    EXPECT_EQ((std::vector<std::string>{AUTH1, Auth2(NonceHash(m_fake->Nonce(1), password))}), m_fake->Requests(1));

    // Exactly two events, connecting then connected; the version exchange adds none of its own.
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_CONNECTED}), TakeEvents());
    EXPECT_EQ(HOST_STATE_CONNECTED, m_host->GetConnectionState());
    CPXCHost record;
    m_host->CopyTo(record);
    // 7.20.5 is what the default fake reports, stored from its exchange_versions reply.
    EXPECT_EQ(7u, record.GetClientMajorVersion());
    EXPECT_EQ(20u, record.GetClientMinorVersion());
    EXPECT_EQ(5u, record.GetClientRelease());

    wxString name, storedPassword;
    int32_t port;
    m_host->GetConnectionParameters(name, storedPassword, port);
    // The host no longer holds the password after a successful connect, so a later reconnect must
    // set it again, as ReconnectReplacesBothSockets does.
    EXPECT_TRUE(storedPassword.empty());
    // One profile is kept per RPC class name used during the connect.
    EXPECT_NE(nullptr, m_host->FindRPCProfile(wxS("CRPCAuthorize1")));
    EXPECT_NE(nullptr, m_host->FindRPCProfile(wxS("CRPCAuthorize2")));
    EXPECT_NE(nullptr, m_host->FindRPCProfile(wxS("CRPCExchangeVersions")));
}

TEST_F(RPCTest, WrongPasswordFailsAuthenticationAndClosesBothSockets)
{
    // Only the password changes; the fake's port is kept so that the failure comes from
    // authentication and not from the socket.
    m_host->SetConnectionParameters(wxS("127.0.0.1"), wxS("wrong"), m_fake->Port());

    EXPECT_EQ(PXCERR_AUTHENTICATION_FAILED, Connect());

    EXPECT_EQ(HOST_STATE_AUTHENTICATIONFAILURE, m_host->GetConnectionState());
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_AUTHENTICATIONFAILURE}),
              TakeEvents());
    EXPECT_TRUE(WaitClosed(0));
    EXPECT_TRUE(WaitClosed(1));
    // Connection 0 sent auth1 and one more request, then stopped; connection 1 sent nothing before
    // both sockets were closed.
    ASSERT_EQ(2u, m_fake->Requests(0).size());
    EXPECT_EQ(AUTH1, m_fake->Requests(0)[0]);
    EXPECT_TRUE(m_fake->Requests(1).empty());
}

TEST_F(RPCTest, OldCoreClientFailsTheVersionCheckAndKeepsItsVersion)
{
    // Version 5.10.45 is refused as too old, yet the host still records it.
    CFakeCoreClient::Options options{PASSWORD};
    options.major = 5;
    options.minor = 10;
    options.release = 45;
    UseFake(options);

    EXPECT_EQ(PXCERR_CLIENT_TOO_OLD, Connect());

    EXPECT_EQ(HOST_STATE_VERSIONFAILURE, m_host->GetConnectionState());
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_VERSIONFAILURE}), TakeEvents());
    CPXCHost record;
    m_host->CopyTo(record);
    EXPECT_EQ(5u, record.GetClientMajorVersion());
    EXPECT_EQ(10u, record.GetClientMinorVersion());
    EXPECT_EQ(45u, record.GetClientRelease());
    EXPECT_TRUE(WaitClosed(0));
    EXPECT_TRUE(WaitClosed(1));
}

TEST_F(RPCTest, RefusedRepliesOfTheConnectSequence)
{
    // Each row overrides one reply of the sequence. In auth1, an unauthorized reply or an empty
    // nonce fails authentication. In auth2, authorized 0 fails and authorized 1 connects. An error
    // answer to exchange_versions counts as a client that is too old, while a server_version
    // holding only a major number is accepted.
    const struct
    {
        const char* tag;
        const char* body;
        PXCERRCODE expected;
        int32_t state;
    } cases[] = {
        {"auth1", "<unauthorized/>\n", PXCERR_AUTHENTICATION_FAILED, HOST_STATE_AUTHENTICATIONFAILURE},
        {"auth1", "<nonce></nonce>\n", PXCERR_AUTHENTICATION_FAILED, HOST_STATE_AUTHENTICATIONFAILURE},
        {"auth2", "<authorized>0</authorized>\n", PXCERR_AUTHENTICATION_FAILED, HOST_STATE_AUTHENTICATIONFAILURE},
        {"auth2", "<authorized>1</authorized>\n", PXCERR_SUCCESS, HOST_STATE_CONNECTED},
        {"exchange_versions", "<error>unknown tag</error>\n", PXCERR_CLIENT_TOO_OLD, HOST_STATE_VERSIONFAILURE},
        {"exchange_versions", "<server_version><major>6</major></server_version>\n", PXCERR_SUCCESS,
         HOST_STATE_CONNECTED},
    };
    for (const auto& c : cases)
    {
        // A fresh fake for each row, so only that row's reply differs from the defaults.
        UseFake(CFakeCoreClient::Options{PASSWORD});
        m_fake->SetReply(c.tag, c.body);
        EXPECT_EQ(c.expected, Connect()) << c.tag << ": " << c.body;
        EXPECT_EQ(c.state, m_host->GetConnectionState()) << c.tag << ": " << c.body;
    }
}

TEST_F(RPCTest, ConnectFailuresBeforeAnyRequest)
{
    // All three cases fail before any request is sent: the reserved .invalid domain never
    // resolves, port 0 is rejected, and the closed port refuses the TCP connect. Each ends in
    // connection failure with the same two events, and the fake never sees a connection.
    const struct
    {
        wxString name;
        int32_t port;
        PXCERRCODE expected;
    } cases[] = {
        {wxS("no-such-host.invalid"), 31416, PXCERR_HOSTNAME_UNRESOLVED},
        {wxS("127.0.0.1"), 0, PXCERR_INVALID_PORT},
        {wxS("127.0.0.1"), ClosedPort(), PXCERR_SOCKET_ERROR},
    };
    for (const auto& c : cases)
    {
        SetTarget(c.name, c.port);
        EXPECT_EQ(c.expected, Connect()) << c.name << ":" << c.port;
        EXPECT_EQ(HOST_STATE_CONNECTIONFAILURE, m_host->GetConnectionState()) << c.name << ":" << c.port;
        EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_CONNECTIONFAILURE}), TakeEvents())
            << c.name << ":" << c.port;
    }
    EXPECT_EQ(0u, m_fake->ConnectionCount());
}

TEST_F(RPCTest, LocalNamesConnectToLoopback)
{
    // Run before the loop so that localhost in any letter case, and the machine's own host name,
    // are recognised as local names.
    CPXCClient::GetClientState()->DetectLocalHostNames();
    for (const wxString& name : {wxString(wxS("localhost")), wxString(wxS("LocalHost")), wxGetHostName()})
    {
        UseFake(CFakeCoreClient::Options{PASSWORD});
        SetTarget(name, m_fake->Port());
        EXPECT_EQ(PXCERR_SUCCESS, Connect()) << name;
        wxString kept, password;
        int32_t port;
        m_host->GetConnectionParameters(kept, password, port);
        // The host keeps the name exactly as given rather than replacing it with the loopback
        // address.
        EXPECT_EQ(name, kept);
    }
}

// Each connect opens two sockets, so two connects give four connections, and the first pair must
// be closed by the second connect.
TEST_F(RPCTest, ReconnectReplacesBothSockets)
{
    ConnectOrFail();
    SetTarget(wxS("127.0.0.1"), m_fake->Port()); // the connect does not keep the password
    ConnectOrFail();
    EXPECT_EQ(4u, m_fake->ConnectionCount());
    EXPECT_TRUE(WaitClosed(0));
    EXPECT_TRUE(WaitClosed(1));
    EXPECT_EQ(HOST_STATE_CONNECTED, m_host->GetConnectionState());
}

TEST(RPCAuthorizeTest, NonceHashIsMd5OfUtf8NonceAndPassword)
{
    const struct
    {
        const char* nonce;
        const char* password;
        const char* expected;
    } cases[] = {
        {"", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "", "900150983cd24fb0d6963f7d28e17f72"},
        {"1700000000.123450", "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC", "6be6855f804170277257b1016d066a83"},
        {"n", "\xE6\xBC\xA2\xF0\x9F\x98\x80", "33769487d529627cf702dc749cfd3bf8"}, // beyond U+FFFF too
    };
    // FromUTF8 turns the byte literals into the intended characters before hashing, and the
    // digests are compared as lowercase hex text.
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.expected),
                  CRPCAuthorize::NonceHash(wxString::FromUTF8(c.nonce), wxString::FromUTF8(c.password)))
            << c.nonce << " / " << c.password;
}
