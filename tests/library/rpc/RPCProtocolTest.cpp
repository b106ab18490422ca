/*
 * Exercises CRPCProtocol's request and reply path over a connected fake core client. Covered are
 * the exact request text, profile counts and lengths, the generic check of success, unauthorized
 * and error replies, and replies split into many chunks. So are peers that close early or stay
 * silent, and requests too long for the connection buffer. Execute takes a connection index
 * (BACKGROUND or CONTROL), while the fake records requests by its own accept order, hence the two
 * pairs of constants. ShortTimeoutRPCTest shortens the receive time-out through CLibraryTiming
 * around the lifetime of the RPCTest base.
 */
#include <chrono>

#include "library/client/LibraryTiming.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCConnection.h"
#include "library/rpc/RPCProfile.h"
#include "library/rpc/RPCProtocol.h"
#include "library/rpc/RPCSyncHost.h"
#include "library/xml/Utf16.h"
#include "tests/library/rpc/RPCTestFixture.h"

namespace
{
// Connection indices passed to Execute.
constexpr int BACKGROUND = 0;
constexpr int CONTROL = 1;
// The fake numbers connections in accept order, and the connect opens the control connection first.
constexpr size_t FAKE_CONTROL = 0;
constexpr size_t FAKE_BACKGROUND = 1;

// A plain request whose whole text is given.
class CRPCFixedRequest : public CRPCProtocol
{
public:
    // "fixed" is the tag the fake's SetReply keys on, and "CRPCFixedRequest" is the name its
    // profile is found by.
    explicit CRPCFixedRequest(const wxString& text) : CRPCProtocol(wxS("fixed"), wxS("CRPCFixedRequest")), m_text(text)
    {
    }
    // Returning the given text unchanged lets a test control every byte sent, including the
    // request's length.
    wxString BuildRequest() const override { return m_text; }

private:
    wxString m_text;
};

// Text safe inside an element, with characters of one to four UTF-8 bytes so that chunks split them.
std::string Payload(size_t bytes)
{
    // Appends whole copies of the unit only while the next copy still fits, so the result never
    // exceeds bytes and never cuts a multi-byte character in half.
    static const std::string unit = "ab \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 ";
    std::string text;
    while (text.size() + unit.size() <= bytes)
        text += unit;
    return text;
}

uint64_t Utf16Length(const std::string& utf8)
{
    // Counts UTF-16 code units, the unit in which profiles report reply lengths.
    return StringToUtf16(wxString::FromUTF8(utf8.data(), utf8.size())).size();
}
} // namespace

TEST_F(RPCTest, PlainRequestTextAndProfile)
{
    ConnectOrFail();
    m_fake->SetReply("get_host_info", "<host_info>\n<p_ncpus>4</p_ncpus>\n</host_info>\n");

    CRPCSyncHost rpc;
    ASSERT_EQ(PXCERR_SUCCESS, rpc.Execute(m_host.get(), BACKGROUND));

    const std::string expected = "<boinc_gui_rpc_request>\n  <get_host_info/>\n</boinc_gui_rpc_request>\n";
    const std::vector<std::string> sent = m_fake->Requests(FAKE_BACKGROUND);
    ASSERT_EQ(3u, sent.size()); // auth1, auth2, get_host_info
    EXPECT_EQ(expected, sent.back());
    EXPECT_EQ(3u, m_fake->Requests(FAKE_CONTROL).size()); // the connect's requests only

    CRPCProfile* profile = m_host->FindRPCProfile(wxS("CRPCSyncHost"));
    ASSERT_NE(nullptr, profile);
    // One successful exchange counts once, and for this ASCII request the recorded request length
    // equals its byte size.
    EXPECT_EQ(1u, profile->GetCount());
    uint64_t request, reply;
    profile->GetLastLengths(request, reply);
    EXPECT_EQ(expected.size(), request);
    EXPECT_EQ(CFakeCoreClient::FrameReply("<host_info>\n<p_ncpus>4</p_ncpus>\n</host_info>\n").size(),
              reply); // with its U+0003
    // The reply string keeps a capacity of at least 1280 even though this reply is short.
    EXPECT_GE(rpc.GetReply().capacity(), 1280u);
}

TEST_F(RPCTest, GenericReplyCheck)
{
    ConnectOrFail();
    // A success tag gives success, unauthorized gives its own code, and an error element gives
    // failure with its text. An empty or unknown reply fails with no message. With several tags,
    // success plus errors still succeeds and keeps the last error's text, while unauthorized
    // outranks success.
    const struct
    {
        const char* body;
        PXCERRCODE expected;
        const char* errorMessage;
    } cases[] = {
        {"<success/>\n", PXCERR_SUCCESS, ""},
        {"<unauthorized/>\n", PXCERR_UNAUTHORIZED, ""},
        {"<error>no such project</error>\n", PXCERR_FAILURE, "no such project"},
        {"", PXCERR_FAILURE, ""},
        {"<other>1</other>\n", PXCERR_FAILURE, ""},
        {"<error>first</error>\n<success/>\n<error>last</error>\n", PXCERR_SUCCESS, "last"},
        {"<success/>\n<unauthorized/>\n", PXCERR_UNAUTHORIZED, ""},
    };
    for (const auto& c : cases)
    {
        m_fake->SetReply("probe", c.body);
        CRPCProtocol rpc(wxS("probe"), wxS("CRPCProbe"));
        EXPECT_EQ(c.expected, rpc.Execute(m_host.get(), CONTROL)) << c.body;
        EXPECT_EQ(wxString(c.errorMessage), rpc.GetErrorMessage()) << c.body;
        // Only a reply without success asks for a full synchronization.
        EXPECT_EQ(c.expected == PXCERR_FAILURE, m_host->TakeStateSyncRequest()) << c.body;
    }
    // None of these replies changes the connection or fires an event.
    EXPECT_EQ(HOST_STATE_CONNECTED, m_host->GetConnectionState());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(RPCTest, RepliesInManyChunksAreJoined)
{
    ConnectOrFail();
    const struct
    {
        const char* name;
        CFakeCoreClient::Behaviour behaviour;
        size_t payloadBytes;
    } cases[] = {
        {"one-byte pieces", CFakeCoreClient::Behaviour::OneBytePieces, 300},
        {"several hundred KiB", CFakeCoreClient::Behaviour::Normal, 400 * 1024},
    };
    for (const auto& c : cases)
    {
        // The error text comes before the success tag, so the whole payload must be reassembled to
        // come back as the error message. With one-byte pieces, every multi-byte character arrives
        // split across reads.
        const std::string payload = Payload(c.payloadBytes);
        const std::string body = "<error>" + payload + "</error>\n<success/>\n";
        m_fake->SetReply("probe", body);
        m_fake->SetBehaviour("probe", c.behaviour);

        CRPCProtocol rpc(wxS("probe"), wxS("CRPCProbe"));
        EXPECT_EQ(PXCERR_SUCCESS, rpc.Execute(m_host.get(), CONTROL)) << c.name;
        EXPECT_TRUE(rpc.GetErrorMessage() == wxString::FromUTF8(payload.data(), payload.size())) << c.name;
        uint64_t request, reply;
        m_host->FindRPCProfile(wxS("CRPCProbe"))->GetLastLengths(request, reply);
        // The reply length is in UTF-16 code units of the framed reply, not bytes.
        EXPECT_EQ(Utf16Length(CFakeCoreClient::FrameReply(body)), reply) << c.name;
    }
}

TEST_F(RPCTest, RpcOnHostNotConnectedSendsNothing)
{
    CRPCSyncHost rpc;
    // Refused before any socket work: no connection, no profile and no event.
    EXPECT_EQ(PXCERR_NOT_CONNECTED, rpc.Execute(m_host.get(), CONTROL));
    EXPECT_EQ(0u, m_fake->ConnectionCount());
    EXPECT_EQ(nullptr, m_host->FindRPCProfile(wxS("CRPCSyncHost")));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(RPCTest, PeerClosingBeforeTheTerminatorDisconnectsTheHostOnce)
{
    ConnectOrFail();
    m_fake->SetReply("probe", "<success/>\n");
    m_fake->SetBehaviour("probe", CFakeCoreClient::Behaviour::CloseBeforeTerminator);

    CRPCProtocol first(wxS("probe"), wxS("CRPCProbe"));
    // An early close gives a socket error and disconnects the host, but does not ask for a state
    // sync.
    EXPECT_EQ(PXCERR_SOCKET_ERROR, first.Execute(m_host.get(), BACKGROUND));
    EXPECT_EQ(HOST_STATE_DISCONNECTED, m_host->GetConnectionState());
    EXPECT_FALSE(m_host->TakeStateSyncRequest());

    // The host is no longer Connected: a second RPC stays off the network and fires nothing more.
    CRPCProtocol second(wxS("probe"), wxS("CRPCProbe"));
    EXPECT_EQ(PXCERR_NOT_CONNECTED, second.Execute(m_host.get(), CONTROL));
    EXPECT_EQ(std::vector<wxEventType>{wxEVT_PXC_HOST_DISCONNECTED}, TakeEvents());
    EXPECT_EQ(0u, m_host->FindRPCProfile(wxS("CRPCProbe"))->GetCount()); // a failed exchange is not counted
}

namespace
{
constexpr int SHORT_TIMEOUT_MS = 500;

// Listed first among ShortTimeoutRPCTest's bases, so it is constructed before RPCTest and
// destroyed after it; Set({}) puts the default timing back.
struct CShortReceiveTimeout
{
    CShortReceiveTimeout()
    {
        CLibraryTiming timing;
        timing.receiveTimeoutMs = SHORT_TIMEOUT_MS;
        CLibraryTiming::Set(timing);
    }
    ~CShortReceiveTimeout() { CLibraryTiming::Set({}); }
};

// The receive time-out is shortened before the fixture's library exists and restored after it is gone.
class ShortTimeoutRPCTest : private CShortReceiveTimeout, public RPCTest
{
};
} // namespace

TEST_F(ShortTimeoutRPCTest, SilentPeerTimesOutAfterTheReceiveTimeOut)
{
    // A default-constructed CLibraryTiming still holds 10000 ms while the short value is set, so
    // Set changes what the library reads, not the defaults.
    EXPECT_EQ(10000, CLibraryTiming().receiveTimeoutMs) << "the program waits ten seconds";
    ConnectOrFail();
    m_fake->SetBehaviour("probe", CFakeCoreClient::Behaviour::Silent);

    CRPCProtocol rpc(wxS("probe"), wxS("CRPCProbe"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PXCERR_SOCKET_ERROR, rpc.Execute(m_host.get(), CONTROL));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Allows 100 ms of slack below the 500 ms time-out.
    EXPECT_GE(elapsed, std::chrono::milliseconds(SHORT_TIMEOUT_MS - 100));
    EXPECT_LT(elapsed, std::chrono::seconds(15));
    EXPECT_EQ(HOST_STATE_DISCONNECTED, m_host->GetConnectionState());
}

TEST_F(RPCTest, RequestsBeyondTheBufferAreRefused)
{
    ConnectOrFail();
    m_fake->SetReply("fixed", "<success/>\n");
    // The fake finds the tag only at the front of a request.
    const wxString tag = wxS("<fixed/>");
    // The largest accepted request is BUFFER_SIZE - 1 UTF-8 bytes: 32767 passes and 32768 is
    // refused. The third case reaches 32768 bytes with fewer characters, since (32768 - 8) / 2 =
    // 16380 two-byte characters plus the 8-byte tag make exactly 32768.
    const size_t limit = CRPCConnection::BUFFER_SIZE - 1;
    const struct
    {
        const char* name;
        wxString text;
        PXCERRCODE expected;
    } cases[] = {
        {"32767 bytes", tag + wxString('x', limit - tag.length()), PXCERR_SUCCESS},
        {"32768 bytes", tag + wxString('x', limit + 1 - tag.length()), PXCERR_INVALID_PARAMETER},
        {"32768 bytes in fewer characters", tag + wxString(wxUniChar(0xE9), (limit + 1 - tag.length()) / 2),
         PXCERR_INVALID_PARAMETER},
    };
    // Starts from what the fake already recorded on the control connection, because a refused
    // request must add nothing.
    size_t sent = m_fake->Requests(FAKE_CONTROL).size();
    for (const auto& c : cases)
    {
        CRPCFixedRequest rpc(c.text);
        EXPECT_EQ(c.expected, rpc.Execute(m_host.get(), CONTROL)) << c.name;
        if (c.expected == PXCERR_SUCCESS)
            ++sent;
        EXPECT_EQ(sent, m_fake->Requests(FAKE_CONTROL).size()) << c.name;
    }
    // Refusing an oversized request leaves the host connected.
    EXPECT_EQ(HOST_STATE_CONNECTED, m_host->GetConnectionState());
}
