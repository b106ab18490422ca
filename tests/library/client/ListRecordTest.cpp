/*
 * Tests the readers that turn file transfer, message and notice records from RPC list replies into
 * records, and the comparison those records use for change detection. Each record kind has a
 * family struct that names its record type, its list and record tags, and its reader. The Read and
 * ReadInto templates wrap a fixture in a reply with Reply, place a CReply on the first record, run
 * the reader and report the element the reader stopped before. Fixtures are changed one leaf, flag
 * or CDATA value at a time to show which elements IsDifferent sees. Further tests cover derived
 * flags, priority filtering, rereading into a used record, and handles that are copied but not
 * compared.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "library/client/ListReaders.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCTransfer.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "tests/library/client/RecordTestSupport.h"

namespace
{
// Records of get_file_transfers, get_messages and get_notices replies, in the shape the core client sends them.
const std::string FILE_TRANSFER = R"(<file_transfer>
    <project_url>https://einsteinathome.org/</project_url>
    <project_name>Einstein@Home</project_name>
    <name>h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1_0_0</name>
    <nbytes>8388608.000000</nbytes>
    <max_nbytes>0.000000</max_nbytes>
    <status>0</status>
    <sticky/>
    <persistent_file_xfer>
        <num_retries>2</num_retries>
        <first_request_time>1702345678.750000</first_request_time>
        <next_request_time>1702346278.250000</next_request_time>
        <time_so_far>12.900000</time_so_far>
        <last_bytes_xferred>4194304.000000</last_bytes_xferred>
        <is_upload>1</is_upload>
    </persistent_file_xfer>
    <file_xfer>
        <bytes_xferred>4194304.000000</bytes_xferred>
        <file_offset>2097152.000000</file_offset>
        <xfer_speed>524288.500000</xfer_speed>
        <url>https://einstein-dl.aei.uni-hannover.de/EinsteinAtHome/upload</url>
    </file_xfer>
    <project_backoff>3600.500000</project_backoff>
</file_transfer>
)";

// The body is CDATA whose text holds angle brackets and starts and ends with a newline, and the
// reader must keep all of it.
const std::string MSG = R"(<msg>
 <project>Einstein@Home</project>
 <pri>2</pri>
 <seqno>4711</seqno>
 <body><![CDATA[
Started upload of h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1_0_0 <1 MB>
]]></body>
 <time>1702345678</time>
</msg>
)";

// description and link are CDATA holding markup and an ampersand, and both times carry fractions
// of a second that the expected values drop.
const std::string NOTICE = R"(<notice>
   <title>Einstein@Home: O3 all-sky search finished</title>
   <description><![CDATA[The <b>O3AS</b> search has completed; thank you!]]></description>
   <create_time>1702345000.500000</create_time>
   <arrival_time>1702345678.900000</arrival_time>
   <is_private>0</is_private>
   <project_name>Einstein@Home</project_name>
   <category>news</category>
   <link><![CDATA[https://einsteinathome.org/news/o3as?x=1&y=2]]></link>
   <seqno>17</seqno>
   <guid>https://einsteinathome.org/news/1234</guid>
   <feed_url>https://einsteinathome.org/rss_main.php</feed_url>
</notice>
)";

// Wraps the records in the list element and the reply root; with no records the list holds only
// the trailer.
std::string Reply(const std::string& list, const std::string& records)
{
    // A sibling after the record shows where the reader stopped.
    return "<boinc_gui_rpc_reply>\n<" + list + ">\n" + records + "<trailer>x</trailer>\n</" + list + ">\n" +
           "</boinc_gui_rpc_reply>\n";
}

// Binds a record type to its list tag, record tag and reader, so the templates below treat every
// kind alike; the message and notice families have the same shape.
struct CTransferFamily
{
    using Record = CPXCTransfer;
    static constexpr const char* list = "file_transfers";
    static constexpr const char* tag = "file_transfer";
    static void Read(CPXCXMLDocumentEx& document, Record& record) { ReadTransfer(document, record); }
};

struct CMessageFamily
{
    using Record = CPXCMessage;
    static constexpr const char* list = "msgs";
    static constexpr const char* tag = "msg";
    static void Read(CPXCXMLDocumentEx& document, Record& record) { ReadMessage(document, record); }
};

struct CNotificationFamily
{
    using Record = CPXCNotification;
    static constexpr const char* list = "notices";
    static constexpr const char* tag = "notice";
    static void Read(CPXCXMLDocumentEx& document, Record& record) { ReadNotification(document, record); }
};

// Reads the first record of a reply made of `records` into `record`; returns the element after the reader's stop.
template <class Family> std::string ReadInto(const std::string& records, typename Family::Record& record)
{
    CReply reply(Reply(Family::list, records), Family::tag);
    Family::Read(reply.Document(), record);
    record = typename Family::Record(record); // a copy owns its texts; the reply ends here
    // NextName is the next record's tag when two records are given, and trailer when one is.
    return reply.NextName();
}

// Reads into a default-constructed record, so each call tests a fresh record; `next`, when given,
// receives the name of the element after the stop.
template <class Family> typename Family::Record Read(const std::string& records, std::string* next = nullptr)
{
    typename Family::Record record;
    const std::string after = ReadInto<Family>(records, record);
    if (next)
        *next = after;
    return record;
}

// Each leaf of a fixture changed in its value only, each self-closing flag removed, and each CDATA value
// changed in its first character.
std::vector<CMutation> Mutations(const std::string& xml)
{
    // Leaf changes come first, then removed flags, then CDATA changes; each is a whole copy of the
    // fixture with one edit.
    std::vector<CMutation> mutations = LeafMutations(xml);
    const std::vector<CMutation> flags = FlagMutations(xml);
    mutations.insert(mutations.end(), flags.begin(), flags.end());
    // CDATA values are not leaves of the pattern above: change their first character.
    const std::regex cdata(R"(<(\w+)><!\[CDATA\[)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cdata); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        // `at` is the offset just past the CDATA opener, so for the message the tilde lands before
        // the body's leading newline and the body then starts with ~.
        const size_t at = static_cast<size_t>(m.position(0) + m.length(0));
        // The value stays empty for these mutations; only the tag and the edited document are
        // used.
        mutations.push_back({m[1].str(), "", xml.substr(0, at) + "~" + xml.substr(at)});
    }
    return mutations;
}

// Every element the record keeps takes part in change detection, and no other element does.
template <class Family>
void ExpectEveryReadFieldCompared(const std::string& fixture, const std::set<std::string>& ignored)
{
    const auto base = Read<Family>(fixture);
    // The fixture read twice must compare equal, or no mismatch below would mean anything.
    EXPECT_TRUE(base.IsEqual(Read<Family>(fixture))) << Family::tag;
    for (const CMutation& m : Mutations(fixture))
        EXPECT_EQ(ignored.count(m.tag) == 0, Read<Family>(m.xml).IsDifferent(base)) << Family::tag << " " << m.tag;
}

TEST(ListRecordTest, ReadsEveryTransferField)
{
    std::string next;
    // Two copies of the record show whether the reader stops at its own end tag or runs into the
    // next record.
    const CPXCTransfer t = Read<CTransferFamily>(FILE_TRANSFER + FILE_TRANSFER, &next);
    EXPECT_EQ("file_transfer", next) << "the reader must stop at the end tag of its own file_transfer";

    EXPECT_EQ("https://einsteinathome.org/", t.GetProjectURL());
    EXPECT_EQ(Hash("https://einsteinathome.org/"), t.GetProjectURLHash());
    EXPECT_EQ("h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1_0_0", t.GetName());
    EXPECT_EQ(Hash("h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1_0_0"), t.GetNameHash());
    // Times are compared in milliseconds and byte counts as integers, and the expected values drop
    // fractions: time_so_far 12.9 gives 12000, project_backoff 3600.5 gives 3600000, and
    // xfer_speed 524288.5 casts to 524288.
    const struct
    {
        const char* tag;
        int64_t value, expected;
    } numbers[] = {
        {"time_so_far", Ms(t.GetTimeSoFar()), 12000},
        {"project_backoff", Ms(t.GetProjectBackoff()), 3600000},
        {"first_request_time", Ms(t.GetFirstRequestTime()), 1702345678000},
        {"next_request_time", Ms(t.GetNextRequestTime()), 1702346278000},
        {"num_retries", t.GetRetryCount(), 2},
        {"nbytes", static_cast<int64_t>(t.GetSize()), 8388608},
        {"last_bytes_xferred", static_cast<int64_t>(t.GetLastBytesTransferred()), 4194304},
        {"file_offset", static_cast<int64_t>(t.GetFileOffset()), 2097152},
        {"xfer_speed", static_cast<int64_t>(t.GetTransferSpeed()), 524288},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(n.expected, n.value) << n.tag;
    EXPECT_TRUE(t.IsSticky());
    EXPECT_TRUE(t.IsUpload());
    // Active follows from the transfer speed; the flag cases below show that speeds of 1 and above
    // count and speeds below 1 do not.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPersistent()) << "persistent_file_xfer with children is not the flag";
}

TEST(ListRecordTest, TransferFlags)
{
    // Cuts out the whole persistent_file_xfer element with its children; 23 is the length of its
    // end tag, so the slice runs from the start tag to just past the end tag.
    const std::string container = FILE_TRANSFER.substr(FILE_TRANSFER.find("<persistent_file_xfer>"),
                                                       FILE_TRANSFER.find("</persistent_file_xfer>") + 23 -
                                                           FILE_TRANSFER.find("<persistent_file_xfer>"));
    // Each case replaces the first occurrence of `from` with `to`, and an empty `from` leaves the
    // fixture as sent.
    const struct
    {
        const char* name;
        std::string from, to;
        bool active, persistent;
    } cases[] = {
        {"as sent", "", "", true, false},
        {"speed 0", "524288.500000", "0.000000", false, false},
        {"speed below one byte", "524288.500000", "0.750000", false, false},
        {"speed 1", "524288.500000", "1", true, false},
        {"no xfer_speed", "<xfer_speed>524288.500000</xfer_speed>", "", false, false},
        {"persistent flag", container, "<persistent_file_xfer>1</persistent_file_xfer>", true, true},
        {"self-closing persistent flag", container, "<persistent_file_xfer/>", true, true},
        {"persistent flag 0", container, "<persistent_file_xfer>0</persistent_file_xfer>", true, false},
    };
    for (const auto& c : cases)
    {
        std::string xml = FILE_TRANSFER;
        if (!c.from.empty())
            xml.replace(xml.find(c.from), c.from.size(), c.to);
        std::string next;
        const CPXCTransfer t = Read<CTransferFamily>(xml, &next);
        EXPECT_EQ(c.active, t.IsActive()) << c.name;
        EXPECT_EQ(c.persistent, t.IsPersistent()) << c.name;
        // project_backoff follows both edited elements, so its value shows the reader went on past
        // them.
        EXPECT_EQ(3600000, Ms(t.GetProjectBackoff())) << c.name << ": read to the end";
        // Only one record is given, so the reader must stop right before the trailer.
        EXPECT_EQ("trailer", next) << c.name;
    }
}

TEST(ListRecordTest, ReadsMessageAndNotice)
{
    std::string next;
    const CPXCMessage m = Read<CMessageFamily>(MSG, &next);
    EXPECT_EQ("trailer", next);
    EXPECT_EQ(4711, m.GetSequenceNumber());
    EXPECT_EQ(2, m.GetPriority());
    EXPECT_EQ(1702345678000, Ms(m.GetTime()));
    EXPECT_EQ("Einstein@Home", m.GetProjectName());
    EXPECT_EQ(Hash("Einstein@Home"), m.GetProjectNameHash());
    const char* body = "\nStarted upload of h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1_0_0 <1 MB>\n";
    EXPECT_EQ(wxString::FromUTF8(body), m.GetBody()) << "the CDATA content whole";
    // The hash is taken over the same UTF-8 text as the body, newlines included.
    EXPECT_EQ(Hash(body), m.GetBodyHash());

    const CPXCNotification n = Read<CNotificationFamily>(NOTICE, &next);
    EXPECT_EQ("trailer", next);
    EXPECT_EQ(17, n.GetSequenceNumber());
    EXPECT_EQ(1702345000000, Ms(n.GetCreateTime()));
    EXPECT_EQ(1702345678000, Ms(n.GetArrivalTime()));
    EXPECT_FALSE(n.IsPrivate());
    // `text` binds to what each getter returns and is used only while n lives.
    const struct
    {
        const char* tag;
        const wxString& text;
        uint32_t hash;
        const char* expected;
    } texts[] = {
        {"title", n.GetTitle(), n.GetTitleHash(), "Einstein@Home: O3 all-sky search finished"},
        {"description", n.GetDescription(), n.GetDescriptionHash(), "The <b>O3AS</b> search has completed; thank you!"},
        {"project_name", n.GetProjectName(), n.GetProjectNameHash(), "Einstein@Home"},
        {"category", n.GetCategory(), n.GetCategoryHash(), "news"},
        {"link", n.GetLink(), n.GetLinkHash(), "https://einsteinathome.org/news/o3as?x=1&y=2"},
        {"guid", n.GetGUID(), n.GetGUIDHash(), "https://einsteinathome.org/news/1234"},
        {"feed_url", n.GetFeedURL(), n.GetFeedURLHash(), "https://einsteinathome.org/rss_main.php"},
    };
    for (const auto& t : texts)
    {
        EXPECT_EQ(wxString::FromUTF8(t.expected), t.text) << t.tag;
        EXPECT_EQ(Hash(t.expected), t.hash) << t.tag;
    }
    // A minimal notice shows that is_private 1 reads as true; the fixture only holds 0.
    EXPECT_TRUE(Read<CNotificationFamily>("<notice><is_private>1</is_private></notice>\n").IsPrivate());
}

TEST(ListRecordTest, MessagePriorityAllowList)
{
    // Walks -1 through 5. Only 1, 2 and 3 are kept, and every other value reads as 0; for example,
    // 4 gives 0.
    for (int32_t pri = -1; pri <= 5; ++pri)
    {
        const std::string xml = "<msg>\n <pri>" + std::to_string(pri) + "</pri>\n</msg>\n";
        EXPECT_EQ(pri >= 1 && pri <= 3 ? pri : 0, Read<CMessageFamily>(xml).GetPriority()) << pri;
    }
}

TEST(ListRecordTest, EveryReadFieldIsCompared)
{
    // Changing any of these five transfer elements must not make a transfer differ, while every
    // element of messages and notices counts.
    ExpectEveryReadFieldCompared<CTransferFamily>(FILE_TRANSFER,
                                                  {"project_name", "max_nbytes", "status", "bytes_xferred", "url"});
    ExpectEveryReadFieldCompared<CMessageFamily>(MSG, {});
    ExpectEveryReadFieldCompared<CNotificationFamily>(NOTICE, {});
}

// A record read into one that held an earlier element starts from scratch: nothing of the earlier one remains,
// and the sequence number without a seqno element is -1, which tells the notices refresh to reset.
TEST(ListRecordTest, RereadStartsFromAClearedRecord)
{
    CPXCTransfer transfer = Read<CTransferFamily>(FILE_TRANSFER);
    // The host handle gets a recognisable value so the reread can be shown to keep it.
    transfer.SetHostHandle(reinterpret_cast<PXCHOST>(&transfer));
    EXPECT_EQ("trailer",
              ReadInto<CTransferFamily>("<file_transfer>\n<sticky>0</sticky>\n</file_transfer>\n", transfer));
    EXPECT_TRUE(transfer.IsEqual(CPXCTransfer()));
    // With no xfer_speed, the reread record is inactive.
    EXPECT_FALSE(transfer.IsActive());
    EXPECT_EQ(reinterpret_cast<PXCHOST>(&transfer), transfer.GetHostHandle()) << "clearing keeps the handles";

    CPXCMessage message = Read<CMessageFamily>(MSG);
    ReadInto<CMessageFamily>("<msg>\n <pri>1</pri>\n</msg>\n", message);
    // Without seqno the number is -1 and without a body the hash is 0, while the given priority 1
    // is kept.
    EXPECT_EQ(-1, message.GetSequenceNumber());
    EXPECT_EQ(0u, message.GetBodyHash());
    EXPECT_EQ(1, message.GetPriority());

    CPXCNotification notice = Read<CNotificationFamily>(NOTICE);
    ReadInto<CNotificationFamily>("<notice>\n<title>t</title>\n</notice>\n", notice);
    EXPECT_EQ(-1, notice.GetSequenceNumber());
    EXPECT_EQ(0u, notice.GetProjectNameHash());
    // A missing arrival_time reads as 0 ms.
    EXPECT_EQ(0, Ms(notice.GetArrivalTime()));
    // Default records also start at -1, so a cleared read matches a newly constructed one.
    EXPECT_EQ(-1, CPXCNotification().GetSequenceNumber());
    EXPECT_EQ(-1, CPXCMessage().GetSequenceNumber());
}

TEST(ListRecordTest, HandlesAreCopiedButNeverCompared)
{
    const CPXCTransfer transfer = Read<CTransferFamily>(FILE_TRANSFER);
    CPXCTransfer linkedTransfer = transfer;
    // The handles get arbitrary distinct values and are never dereferenced here.
    linkedTransfer.SetHostHandle(reinterpret_cast<PXCHOST>(0x10));
    linkedTransfer.SetProjectHandle(reinterpret_cast<PXCPROJECT>(0x20));
    linkedTransfer.SetTransferHandle(reinterpret_cast<PXCTRANSFER>(0x30));
    // The copy differs from transfer only in its handles, yet compares equal.
    EXPECT_TRUE(linkedTransfer.IsEqual(transfer));
    CPXCTransfer copied;
    // Copy assignment, unlike comparison, carries the handles across.
    copied = linkedTransfer;
    EXPECT_EQ(reinterpret_cast<PXCPROJECT>(0x20), copied.GetProjectHandle());

    const CPXCMessage message = Read<CMessageFamily>(MSG);
    CPXCMessage linkedMessage = message;
    linkedMessage.SetMessageHandle(reinterpret_cast<PXCMESSAGE>(0x40));
    linkedMessage.SetProjectHandle(reinterpret_cast<PXCPROJECT>(0x20));
    EXPECT_TRUE(linkedMessage.IsEqual(message));

    const CPXCNotification notice = Read<CNotificationFamily>(NOTICE);
    CPXCNotification linkedNotice = notice;
    linkedNotice.SetNotificationHandle(reinterpret_cast<PXCNOTIFICATION>(0x50));
    linkedNotice.SetHostHandle(reinterpret_cast<PXCHOST>(0x10));
    EXPECT_TRUE(linkedNotice.IsEqual(notice));
    // IsDifferent agrees with IsEqual for records that differ only in handles.
    EXPECT_FALSE(linkedNotice.IsDifferent(notice));
}
} // namespace
