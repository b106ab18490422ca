// Writes the seed corpus of fuzz_merge: runs of replies of the populated real core client and of the simulated
// one, and edited copies of them. Run once from the source tree: pxc_write_merge_corpus fuzz/merge-corpus
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/library/support/RawClient.h"
#include "tests/support/RealCoreClient.h"
#include "tools/simclient/NonceHash.h"
#include "tools/simclient/SimulatedHost.h"
#include "tools/simclient/SimulatedReplies.h"

namespace
{
// A reply with its selector (the fuzz target's letter of its kind), as one entry of a corpus file.
using CReply = std::pair<char, std::string>;

// Text between the first `open` and the next `close` after it, or empty when either is missing;
// Between("x<nonce>ab</nonce>", "<nonce>", "</nonce>") gives "ab".
std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const size_t begin = text.find(open);
    const size_t end = begin == std::string::npos ? std::string::npos : text.find(close, begin);
    return end == std::string::npos ? std::string() : text.substr(begin + open.size(), end - begin - open.size());
}

// Each reply is written as its kind letter followed by its bytes, with no separator. The stream is
// checked once after all writes, and a failure throws.
void Write(const std::string& dir, const std::string& name, const std::vector<CReply>& replies)
{
    std::ofstream file(dir + "/" + name, std::ios::binary);
    for (const auto& [kind, reply] : replies)
        file << kind << reply;
    if (!file)
        throw std::runtime_error("cannot write " + dir + "/" + name);
}

// Where the `nth` (from 0) occurrence of `what` begins.
size_t Find(const std::string& text, const std::string& what, size_t nth)
{
    // Each further search starts one character after the last hit. Asking for nth 2 of "<r>" in
    // "<r><r><r>" returns 6.
    size_t at = text.find(what);
    for (; nth > 0 && at != std::string::npos; --nth)
        at = text.find(what, at + 1);
    if (at == std::string::npos)
        throw std::runtime_error("no " + what + " in the reply");
    return at;
}

// The text with the value of the `nth` element `tag` replaced.
std::string EditValue(std::string text, const std::string& tag, size_t nth, const std::string& value)
{
    // The `+ 2` skips the '<' and '>' around the tag. The value runs to the next '<', so
    // "<exit_status>0</" with value "7" becomes "<exit_status>7</". The text arrives as a copy,
    // and the caller's string is left as it was.
    const size_t begin = Find(text, "<" + tag + ">", nth) + tag.size() + 2;
    return text.replace(begin, text.find('<', begin) - begin, value);
}

// The replies of a populated real core client.
class CRealReplies
{
public:
    // The client must be started, connected and authorized in this order: auth1 yields the nonce,
    // and auth2 answers it with NonceHash of the nonce and password. Any failed step throws.
    CRealReplies() : m_client(CRealCoreClient::ELayout::Populated)
    {
        m_client.Start();
        if (!m_rpc.Connect(m_client.Port()))
            throw std::runtime_error("cannot connect");
        const std::string nonce = Between(m_rpc.Exchange(Request("<auth1/>")).bytes, "<nonce>", "</nonce>");
        const std::string auth2 =
            "<auth2>\n    <nonce_hash>" + NonceHash(nonce, m_client.Password()) + "</nonce_hash>\n  </auth2>";
        if (m_rpc.Exchange(Request(auth2)).bytes.find("<authorized/>") == std::string::npos)
            throw std::runtime_error("not authorized");
    }

    // Any letter not listed, such as 'C', asks get_cc_status.
    CReply Get(char kind)
    {
        switch (kind)
        {
        case 'S':
            return {kind, Ask("<get_state/>")};
        case 'R':
            return {kind, Ask("<get_results>\n    <active_only>0</active_only>\n  </get_results>")};
        case 'F':
            return {kind, Ask("<get_file_transfers/>")};
        case 'P':
            return {kind, Ask("<get_project_status/>")};
        case 'M':
            return {kind, Ask("<get_messages>\n    <seqno>0</seqno>\n  </get_messages>")};
        case 'N':
            return {kind, Ask("<get_notices>\n    <seqno>0</seqno>\n  </get_notices>")};
        default:
            return {kind, Ask("<get_cc_status/>")};
        }
    }

private:
    static std::string Request(const std::string& body)
    {
        return "<boinc_gui_rpc_request>\n  " + body + "\n</boinc_gui_rpc_request>\n";
    }

    std::string Ask(const std::string& body)
    {
        const CRawClient::Reply reply = m_rpc.Exchange(Request(body));
        // A whole reply ends with the 0x03 byte; an empty or cut reply throws.
        if (reply.bytes.empty() || reply.bytes.back() != '\x03')
            throw std::runtime_error("no whole reply to " + body);
        return reply.bytes;
    }

    CRealCoreClient m_client;
    CRawClient m_rpc;
};

void WriteReal(const std::string& dir)
{
    CRealReplies client;
    // This first state reply is the baseline that the edited copies below are derived from and
    // placed around.
    const CReply state = client.Get('S');
    Write(dir, "real_state_twice", {state, client.Get('S')});
    Write(dir, "real_every_kind",
          {state, client.Get('R'), client.Get('F'), client.Get('P'), client.Get('M'), client.Get('N'), client.Get('C'),
           client.Get('R'), client.Get('S')});

    const std::string& text = state.second;
    // Edits of a result and a workunit that the first merge left confirmed.
    const auto edited = [&](const std::string& tag, size_t nth, const std::string& value) {
        return CReply{'S', EditValue(text, tag, nth, value)};
    };
    // nth 1 edits the second occurrence. The state, edit, state pattern makes the merge see a
    // change and then its undoing.
    Write(dir, "real_result_changed", {state, edited("exit_status", 1, "7"), state});
    Write(dir, "real_workunit_changed", {state, edited("rsc_fpops_est", 1, "9e9"), state});
    Write(dir, "real_nan", {state, edited("fraction_done", 0, "nan"), edited("fraction_done", 0, "nan"), state});
    const size_t second = Find(text, "<result>", 1);
    // Skips the 9 characters of "</result>" and the one character after them.
    const size_t end = text.find("</result>", second) + 10;
    // Inserting at second + 8 puts a comment that holds an end tag right after the second
    // "<result>".
    Write(dir, "real_end_tag_in_comment",
          {state, {'S', std::string(text).insert(second + 8, "<!-- </result> -->")}, state});

    // The second result is repeated right after itself, and the rest of the reply follows
    // unchanged.
    const std::string duplicated = text.substr(0, end) + text.substr(second, end - second) + text.substr(end);
    Write(dir, "real_duplicated_result", {state, {'S', duplicated}, state});

    // A result cut in half: the reply ends there, or its root element does.
    const size_t half = second + (end - second) / 2;
    Write(dir, "real_cut_result",
          {state,
           {'S', text.substr(0, half) + "\x03"},
           {'S', text.substr(0, half) + "</boinc_gui_rpc_reply>\n\x03"},
           state});
}

// Wraps each simulated writer in the reply root and the 0x03 terminator, using the same kind
// letters as CRealReplies::Get.
std::string SimReply(char kind, const CSimulatedHost& host)
{
    std::string out = "<boinc_gui_rpc_reply>\n";
    switch (kind)
    {
    case 'S':
        WriteStateReply(out, host);
        break;
    case 'R':
        WriteResultsReply(out, host, false);
        break;
    case 'F':
        WriteFileTransfersReply(out, host);
        break;
    case 'P':
        WriteProjectStatusReply(out, host);
        break;
    case 'M':
        WriteMessagesReply(out, host, 0);
        break;
    case 'N':
        WriteNoticesReply(out, host, 0);
        break;
    default:
        WriteCcStatusReply(out, host);
        break;
    }
    return out + "</boinc_gui_rpc_reply>\n\x03";
}

void WriteSimulated(const std::string& dir)
{
    CSimulatedHost host("simhost", 2, 8, 1, 1.7e9);
    std::vector<CReply> advancing;
    // Three state snapshots, with the host advanced by 30 between them.
    for (int second = 0; second < 3; ++second, host.Advance(30))
        advancing.emplace_back('S', SimReply('S', host));
    Write(dir, "sim_state_advancing", advancing);

    std::vector<CReply> every;
    // Iterates the seven letters of the literal; the string does not include the literal's
    // terminating null.
    for (char kind : std::string("SCPFMNR"))
        every.emplace_back(kind, SimReply(kind, host));
    // After this advance, the results, transfers and state are asked again so that the run ends on
    // changed values.
    host.Advance(600);
    for (char kind : std::string("RFS"))
        every.emplace_back(kind, SimReply(kind, host));
    Write(dir, "sim_every_kind", every);

    // Small, so that the fuzzer runs it often.
    CSimulatedHost small("small", 1, 2, 2, 1.7e9);
    std::vector<CReply> few{{'S', SimReply('S', small)}};
    small.Advance(60);
    for (char kind : std::string("RSFC"))
        few.emplace_back(kind, SimReply(kind, small));
    Write(dir, "sim_small", few);
}
} // namespace

// Exits with 2 on wrong usage and 1 on any thrown error. The simulated files are written first, so
// they exist even if the real client fails.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    try
    {
        WriteSimulated(argv[1]);
        WriteReal(argv[1]);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
