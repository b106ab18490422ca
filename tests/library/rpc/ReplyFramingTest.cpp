#include <string>
#include <vector>

#include <wx/log.h>

#include "library/client/ClientState.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCProtocol.h"
#include "tests/library/rpc/RPCTestFixture.h"

namespace
{
constexpr int CONTROL = 1;
constexpr size_t FAKE_CONTROL = 0;

// Keeps the lines that the library logs while it exists.
class CLogCapture : public wxLog
{
public:
    CLogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogCapture() override { wxLog::SetActiveTarget(m_previous); }

    wxString Text()
    {
        wxLog::FlushActive();
        return m_text;
    }

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { m_text += text + wxS("\n"); }

private:
    wxLog* m_previous;
    wxString m_text;
};

std::string Reply(const std::string& body)
{
    return "<boinc_gui_rpc_reply>\n" + body + "</boinc_gui_rpc_reply>\n\x03";
}
} // namespace

// A 0x03 may stand in a reply's text, as in a message body. Only the one after the closing root element ends
// the reply, wherever the pieces of the reply end.
TEST_F(RPCTest, OnlyTheEndMarkAfterTheRootElementEndsAReply)
{
    ConnectOrFail();
    const std::string body = "<error>a\x03 b\x03</error>\n<success/>\n";
    const std::string reply = Reply(body);
    const size_t inner = reply.find('\x03');
    const struct
    {
        const char* name;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a piece ends at the first 0x03", {reply.substr(0, inner + 1), reply.substr(inner + 1)}},
        {"a piece ends at the second 0x03",
         {reply.substr(0, reply.find('\x03', inner + 1) + 1), reply.substr(reply.find('\x03', inner + 1) + 1)}},
        {"the end tag and its end mark apart", {reply.substr(0, reply.size() - 1), "\x03"}},
        {"one piece", {reply}},
    };
    for (const auto& c : cases)
    {
        m_fake->QueueRawReply("probe", c.pieces);
        CRPCProtocol rpc(wxS("probe"), wxS("CRPCProbe"));
        EXPECT_EQ(PXCERR_SUCCESS, rpc.Execute(m_host.get(), CONTROL)) << c.name;
        EXPECT_TRUE(rpc.GetErrorMessage() == wxS("a\x03 b\x03")) << c.name;
        // The next exchange is answered by its own reply, not by the rest of this one.
        m_fake->SetReply("next", "<error>next</error>\n<success/>\n");
        CRPCProtocol next(wxS("next"), wxS("CRPCNext"));
        EXPECT_EQ(PXCERR_SUCCESS, next.Execute(m_host.get(), CONTROL)) << c.name;
        EXPECT_EQ(wxString("next"), next.GetErrorMessage()) << c.name;
    }
    EXPECT_EQ(HOST_STATE_CONNECTED, m_host->GetConnectionState());
    EXPECT_TRUE(TakeEvents().empty());
}

// Bytes that no reply accounts for mean that the replies no longer answer their requests: the connection ends, the
// host disconnects and the log says why. Connected again the normal way, the host's exchanges are in step.
TEST_F(RPCTest, AReplyOutOfStepEndsTheConnection)
{
    const std::string whole = Reply("<success/>\n");
    const struct
    {
        const char* name;
        std::vector<std::string> pieces;
        const char* why;
    } cases[] = {
        {"bytes after the end mark", {whole + whole}, "bytes followed the end of the reply"},
        {"the rest of a reply", {whole.substr(whole.find("<success"))}, "did not begin with its root element"},
    };
    // The connections of each case are those its host last connected with.
    size_t first = m_fake->ConnectionCount();
    PXCHOST handle = nullptr;
    wxString password = wxString::FromUTF8(m_fake->GetOptions().password);
    ASSERT_EQ(PXCERR_SUCCESS,
              CPXCClient::GetClientState()->AddHost("127.0.0.1", password, m_fake->Port(), true, &handle));
    CHost* host = CClientState::FindHost(handle);
    for (const auto& c : cases)
    {
        CLogCapture log;
        m_fake->QueueRawReply("probe", c.pieces);
        CRPCProtocol rpc(wxS("probe"), wxS("CRPCProbe"));
        EXPECT_EQ(PXCERR_SOCKET_ERROR, rpc.Execute(host, CONTROL)) << c.name;
        EXPECT_TRUE(log.Text().Contains(wxS("probe out of step"))) << c.name << ": " << log.Text();
        EXPECT_TRUE(log.Text().Contains(c.why)) << c.name << ": " << log.Text();
        EXPECT_EQ(HOST_STATE_DISCONNECTED, host->GetConnectionState()) << c.name;
        // The program reconnects a host only when the library closed its connection, and it asks for the reason.
        EXPECT_TRUE(CPXCClient::GetClientState()->GetDisconnectReason(handle).Contains(c.why)) << c.name;
        EXPECT_TRUE(m_fake->WaitFor([&] { return m_fake->IsClosed(first + FAKE_CONTROL); })) << c.name;

        first = m_fake->ConnectionCount();
        password = wxString::FromUTF8(m_fake->GetOptions().password); // the library wiped it
        ASSERT_EQ(PXCERR_SUCCESS,
                  CPXCClient::GetClientState()->AddHost("127.0.0.1", password, m_fake->Port(), true, &handle))
            << c.name;
        CRPCProtocol after(wxS("probe"), wxS("CRPCProbe"));
        m_fake->SetReply("probe", "<success/>\n");
        EXPECT_EQ(PXCERR_SUCCESS, after.Execute(host, CONTROL)) << c.name;
        EXPECT_TRUE(CPXCClient::GetClientState()->GetDisconnectReason(handle).empty()) << c.name;
    }
}
