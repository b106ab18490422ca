/*
 * Tests the fake core client, a server that the library's tests reach over real sockets, by
 * driving it with a raw client. Each test builds a CFakeCoreClient, connects CRawClients to its
 * port and compares the bytes that come back with FrameReply, which wraps a body in the reply
 * element and ends it with 0x03. The tests also check what the fake records for each connection:
 * its requests, whether it is closed and how many connections were accepted. SetReply scripts a
 * body for each request tag and SetBehaviour sets how it is sent. WaitFor polls a condition,
 * because the fake serves connections apart from the test's own thread.
 */
#include "tests/support/FakeCoreClient.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include <gtest/gtest.h>

#include "tests/library/support/RawClient.h"

namespace
{
using Behaviour = CFakeCoreClient::Behaviour;

// Wraps an inner fragment in the request element but adds no 0x03, so tests that call Send append
// the terminator themselves.
std::string Request(const std::string& inner)
{
    return "<boinc_gui_rpc_request>\n" + inner + "</boinc_gui_rpc_request>\n";
}

// Puts the given hash into auth2 exactly as passed, so a test can send a wrong, foreign or
// uppercased hash.
std::string Auth2(const std::string& hash)
{
    return Request("  <auth2>\n    <nonce_hash>" + hash + "</nonce_hash>\n  </auth2>\n");
}

// Converts through unsigned char, because std::toupper is undefined for negative char values other
// than EOF.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Most tests never script get_state, so kState serves as a request whose reply is the unknown-tag
// error.
const std::string kHostInfo = Request("  <get_host_info/>\n");
const std::string kState = Request("  <get_state/>\n");
} // namespace

// Fixed digests pin the output format: 32 lowercase hex digits and no separators.
TEST(FakeCoreClientTest, NonceHashIsLowercaseHexMd5)
{
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", NonceHash("", ""));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", NonceHash("a", "bc"));
}

// Nonce(i) is readable before connection i exists, so each case can build its hash up front; the
// third case reuses connection 0's nonce on connection 2.
TEST(FakeCoreClientTest, AuthorizesOnlyTheHashOfItsNonceAndPassword)
{
    CFakeCoreClient fake;
    const std::string password = fake.GetOptions().password;
    // Case i runs on connection i.
    const struct
    {
        const char* name;
        bool sendAuth1;
        std::string hash;
        const char* expected;
    } cases[] = {
        {"right password", true, NonceHash(fake.Nonce(0), password), "<authorized/>\n"},
        {"wrong password", true, NonceHash(fake.Nonce(1), "wrong"), "<unauthorized/>\n"},
        {"nonce of another connection", true, NonceHash(fake.Nonce(0), password), "<unauthorized/>\n"},
        {"no auth1 first", false, NonceHash(fake.Nonce(3), password), "<unauthorized/>\n"},
        {"uppercase hash", true, Upper(NonceHash(fake.Nonce(4), password)), "<unauthorized/>\n"},
    };
    // Every client stays open until the test ends, so connection indexes keep matching case
    // indexes.
    CRawClient clients[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        ASSERT_TRUE(clients[i].Connect(fake.Port())) << c.name;
        // Waits until the fake has accepted this connection before going on, so that connection i
        // in accept order really is clients[i] and Nonce(i) belongs to it.
        ASSERT_TRUE(fake.WaitFor([&] { return fake.ConnectionCount() == i + 1; })) << c.name;
        // The "no auth1 first" case skips this step and expects to be refused even though its hash
        // uses its own nonce and the right password.
        if (c.sendAuth1)
        {
            EXPECT_EQ(CFakeCoreClient::FrameReply("<nonce>" + fake.Nonce(i) + "</nonce>\n"),
                      clients[i].Exchange(Request("  <auth1/>\n")).bytes)
                << c.name;
        }
        // Each case ends with one auth2 exchange, and only the first case's hash matches both its
        // connection's nonce and the password.
        EXPECT_EQ(CFakeCoreClient::FrameReply(c.expected), clients[i].Exchange(Auth2(c.hash)).bytes) << c.name;
    }
    // The "nonce of another connection" case depends on nonces differing between connections.
    EXPECT_NE(fake.Nonce(0), fake.Nonce(1));
}

// The request always offers 6.13.8, so the reply can only reflect the fake's options: 7.20.5 with
// default options, or the overridden 5.10.0.
TEST(FakeCoreClientTest, ExchangeVersionsReportsTheChosenVersion)
{
    CFakeCoreClient::Options old;
    old.major = 5;
    old.minor = 10;
    old.release = 0;
    const struct
    {
        CFakeCoreClient::Options options;
        const char* expected;
    } cases[] = {
        {{}, "<major>7</major>\n<minor>20</minor>\n<release>5</release>\n"},
        {old, "<major>5</major>\n<minor>10</minor>\n<release>0</release>\n"},
    };
    for (const auto& c : cases)
    {
        // A fresh fake for each case, because the options are fixed at construction.
        CFakeCoreClient fake(c.options);
        CRawClient client;
        ASSERT_TRUE(client.Connect(fake.Port()));
        const std::string request = Request("  <exchange_versions>\n    <major>6</major>\n    <minor>13</minor>\n"
                                            "    <release>8</release>\n  </exchange_versions>\n");
        EXPECT_EQ(CFakeCoreClient::FrameReply(std::string("<server_version>\n") + c.expected + "</server_version>\n"),
                  client.Exchange(request).bytes)
            << c.expected;
    }
}

// A scripted tag gets its body and an unscripted one gets the unknown-tag error; scripting auth1
// replaces the nonce that auth1 would otherwise return.
TEST(FakeCoreClientTest, AnswersScriptedTagsAndRefusesOthers)
{
    CFakeCoreClient fake;
    const std::string hostInfo = "<host_info>\n<domain_name>alpha</domain_name>\n</host_info>\n";
    fake.SetReply("get_host_info", hostInfo);
    fake.SetReply("auth1", "<unauthorized/>\n");
    CRawClient client;
    ASSERT_TRUE(client.Connect(fake.Port()));

    EXPECT_EQ(CFakeCoreClient::FrameReply(hostInfo), client.Exchange(kHostInfo).bytes);
    EXPECT_EQ(CFakeCoreClient::FrameReply("<error>unknown tag</error>\n"), client.Exchange(kState).bytes);
    EXPECT_EQ(CFakeCoreClient::FrameReply("<unauthorized/>\n"), client.Exchange(Request("  <auth1/>\n")).bytes);
    // Pins the framing itself: the reply element opens on its own line, the body follows
    // unchanged, the closing element ends in a newline, and one 0x03 follows.
    EXPECT_EQ("<boinc_gui_rpc_reply>\n<host_info>\n<domain_name>alpha</domain_name>\n</host_info>\n"
              "</boinc_gui_rpc_reply>\n\x03",
              CFakeCoreClient::FrameReply(hostInfo));
}

// The tag is the first element inside the request element, or the first element at all when there
// is no wrapper. An XML declaration is skipped, attributes and a missing close are tolerated, and
// an empty wrapper or empty text yields an empty tag.
TEST(FakeCoreClientTest, RequestTagIsTheFirstElementInsideTheRequest)
{
    const struct
    {
        std::string request;
        const char* tag;
    } cases[] = {
        {kHostInfo, "get_host_info"},
        {Request("  <get_messages>\n    <seqno>4</seqno>\n  </get_messages>\n"), "get_messages"},
        {"<?xml version=\"1.0\"?>\n" + Request("<auth1/>"), "auth1"},
        {"<get_cc_status/>", "get_cc_status"},
        {Request("  <result_op action=\"x\">"), "result_op"},
        {Request(""), ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tag, CFakeCoreClient::RequestTag(c.request)) << c.request;
}

TEST(FakeCoreClientTest, RecordsExactRequestBytesPerConnectionInAcceptOrder)
{
    CFakeCoreClient fake;
    fake.SetReply("get_host_info", "<host_info/>\n");
    CRawClient first;
    CRawClient second;
    ASSERT_TRUE(first.Connect(fake.Port()));
    // Waiting between the two connects fixes the accept order, so first is connection 0 and second
    // is connection 1.
    ASSERT_TRUE(fake.WaitFor([&] { return fake.ConnectionCount() == 1; }));
    ASSERT_TRUE(second.Connect(fake.Port()));
    ASSERT_TRUE(fake.WaitFor([&] { return fake.ConnectionCount() == 2; }));

    // A request split over several sends, then two requests in one send: replies come in request order.
    ASSERT_TRUE(second.Send(kState.substr(0, 7)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // lets the first piece arrive on its own
    ASSERT_TRUE(second.Send(kState.substr(7) + '\x03'));
    EXPECT_EQ(CFakeCoreClient::FrameReply("<error>unknown tag</error>\n"), second.Receive().bytes);
    ASSERT_TRUE(first.Send(kHostInfo + '\x03' + kState + '\x03'));
    std::string both;
    // Reads until both terminators have arrived, and stops on an empty read so that a closed or
    // silent connection fails the comparison instead of hanging.
    while (std::count(both.begin(), both.end(), '\x03') < 2)
    {
        const std::string more = first.Receive().bytes;
        if (more.empty())
            break;
        both += more;
    }
    EXPECT_EQ(CFakeCoreClient::FrameReply("<host_info/>\n") +
                  CFakeCoreClient::FrameReply("<error>unknown tag</error>\n"),
              both);

    // Requests are recorded without their 0x03, one entry per request. The two requests from one
    // send are split apart, and the split send is joined into one entry.
    EXPECT_EQ((std::vector<std::string>{kHostInfo, kState}), fake.Requests(0));
    EXPECT_EQ((std::vector<std::string>{kState}), fake.Requests(1));
    // An index past the accepted connections yields an empty list.
    EXPECT_TRUE(fake.Requests(2).empty());

    EXPECT_FALSE(fake.IsClosed(0));
    first.Close();
    // Closing the client is seen only asynchronously, hence the wait; the other connection must
    // stay open.
    EXPECT_TRUE(fake.WaitFor([&] { return fake.IsClosed(0); }));
    EXPECT_FALSE(fake.IsClosed(1));
}

TEST(FakeCoreClientTest, SendsOneBytePiecesForTheChosenTag)
{
    CFakeCoreClient fake;
    const std::string body = "<cc_status>\n<task_mode>2</task_mode>\n</cc_status>\n";
    fake.SetReply("get_cc_status", body);
    fake.SetReply("get_host_info", "<host_info/>\n");
    // Only get_cc_status is slowed down; get_host_info keeps the normal sending.
    fake.SetBehaviour("get_cc_status", Behaviour::OneBytePieces);
    CRawClient client;
    ASSERT_TRUE(client.Connect(fake.Port()));

    const CRawClient::Reply pieces = client.Exchange(Request("  <get_cc_status/>\n"));
    EXPECT_EQ(CFakeCoreClient::FrameReply(body), pieces.bytes);
    // Each byte is a send() of its own with a pause after it; allow the reader to merge a few.
    EXPECT_GE(pieces.chunks, 10) << pieces.bytes.size() << " bytes";

    const CRawClient::Reply whole = client.Exchange(kHostInfo);
    EXPECT_EQ(CFakeCoreClient::FrameReply("<host_info/>\n"), whole.bytes);
    // With normal sending, a reply this small arrives in a single read.
    EXPECT_EQ(1, whole.chunks);
}

TEST(FakeCoreClientTest, ClosesBeforeTheTerminator)
{
    CFakeCoreClient fake;
    fake.SetReply("get_state", "<client_state/>\n");
    fake.SetBehaviour("get_state", Behaviour::CloseBeforeTerminator);
    CRawClient client;
    ASSERT_TRUE(client.Connect(fake.Port()));

    const CRawClient::Reply reply = client.Exchange(kState);
    const std::string framed = CFakeCoreClient::FrameReply("<client_state/>\n");
    // Everything but the final 0x03 arrives, then end of file, so a reader waiting for the
    // terminator sees a truncated reply.
    EXPECT_EQ(framed.substr(0, framed.size() - 1), reply.bytes);
    EXPECT_TRUE(reply.eof);
    // The request is recorded even though its reply was cut off.
    EXPECT_EQ((std::vector<std::string>{kState}), fake.Requests(0));

    CRawClient next;
    ASSERT_TRUE(next.Connect(fake.Port()));
    // The behaviour is changed after the new connection is accepted but before its request, and
    // the reply comes back whole.
    fake.SetBehaviour("get_state", Behaviour::Normal);
    EXPECT_EQ(framed, next.Exchange(kState).bytes);
}

TEST(FakeCoreClientTest, StaysSilentForTheChosenTagAndServesLaterRequests)
{
    CFakeCoreClient fake;
    fake.SetReply("get_host_info", "<host_info/>\n");
    fake.SetBehaviour("get_state", Behaviour::Silent);
    CRawClient client;
    ASSERT_TRUE(client.Connect(fake.Port()));

    ASSERT_TRUE(client.Send(kState + '\x03'));
    // A 300 ms wait that times out with no bytes shows that nothing was sent for get_state.
    const CRawClient::Reply silence = client.Receive(std::chrono::milliseconds(300));
    EXPECT_TRUE(silence.timedOut);
    EXPECT_EQ("", silence.bytes);
    EXPECT_EQ((std::vector<std::string>{kState}), fake.Requests(0));

    // The same connection still answers after the ignored request.
    EXPECT_EQ(CFakeCoreClient::FrameReply("<host_info/>\n"), client.Exchange(kHostInfo).bytes);
}

TEST(FakeCoreClientTest, SendsBigRepliesWhole)
{
    CFakeCoreClient fake;
    std::string body;
    // Appends messages until the body reaches 600 KiB, cycling the filler letter through a to z.
    for (int i = 0; body.size() < 600 * 1024; ++i)
        body += "<msg>\n<seqno>" + std::to_string(i) + "</seqno>\n<body>" + std::string(100, 'a' + i % 26) +
                "</body>\n</msg>\n";
    fake.SetReply("get_messages", body);
    CRawClient client;
    ASSERT_TRUE(client.Connect(fake.Port()));

    const CRawClient::Reply reply =
        client.Exchange(Request("  <get_messages>\n    <seqno>0</seqno>\n  </get_messages>\n"));
    ASSERT_EQ(CFakeCoreClient::FrameReply(body).size(), reply.bytes.size());
    // Compared with == rather than EXPECT_EQ so that a failure does not print two replies of over
    // 600 KiB.
    EXPECT_TRUE(reply.bytes == CFakeCoreClient::FrameReply(body));
    // Expects at least one read per 32768 bytes, for example at least 18 reads for a reply of
    // 614400 bytes.
    EXPECT_GE(static_cast<size_t>(reply.chunks), reply.bytes.size() / 32768);
}

TEST(FakeCoreClientTest, WaitForGivesUpAfterItsTimeout)
{
    CFakeCoreClient fake;
    const auto start = std::chrono::steady_clock::now();
    // The condition is never true, so WaitFor must return false and only after its 50 ms timeout.
    EXPECT_FALSE(fake.WaitFor([] { return false; }, std::chrono::milliseconds(50)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(FakeCoreClientTest, DestructorEndsEveryConnection)
{
    CRawClient reader;
    CRawClient stuck;
    // The port is kept so the test can try to connect again after the fake is gone.
    uint16_t port = 0;
    {
        CFakeCoreClient fake;
        port = fake.Port();
        fake.SetBehaviour("get_state", Behaviour::Silent);
        // More than the socket buffers hold, and never read: the fake's sender blocks in send().
        fake.SetReply("get_messages", std::string(32 * 1024 * 1024, 'x'));
        ASSERT_TRUE(reader.Connect(port));
        ASSERT_TRUE(stuck.Connect(port));
        ASSERT_TRUE(reader.Send(kState + '\x03'));
        ASSERT_TRUE(stuck.Send(Request("  <get_messages/>\n") + '\x03'));
        // Both requests have been recorded before destruction starts, so one connection is in its
        // silent state and the other is sending the 32 MiB reply.
        ASSERT_TRUE(fake.WaitFor([&] { return fake.Requests(0).size() == 1 && fake.Requests(1).size() == 1; }));
    }
    // The silent connection's reader sees end of file once the destructor has run.
    EXPECT_TRUE(reader.Receive(std::chrono::milliseconds(2000)).eof);
    CRawClient late;
    // Connecting to the old port fails because the listening socket went away with the fake.
    EXPECT_FALSE(late.Connect(port));
}
