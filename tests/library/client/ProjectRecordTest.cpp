/*
 * Tests the readers and comparisons of project, project list item and daily statistic records, and
 * the CProject and CProjectStatistic objects built from them. The fixtures copy
 * get_project_status, get_all_projects_list and get_statistics replies. Each is read through the
 * Read template, which places a CReply on a tag, runs one reader and reports the element the
 * reader stopped before. Leaf mutations, removed flags and reshaped containers show which elements
 * change detection sees and that readers stop at their own end tag. ProjectObjectTest then builds
 * live projects on a host added through the shared client state and records their project and
 * statistic events.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/LiveObjects.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCProjectListItem.h"
#include "library/client/PXCProjectStatistic.h"
#include "library/client/Project.h"
#include "library/client/ProjectReaders.h"
#include "library/client/ProjectStatistic.h"
#include "library/events/EventManager.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "tests/library/EventRecorder.h"
#include "tests/library/client/RecordTestSupport.h"

namespace
{
// Three links used to build gui_urls in different orders and counts, each with name, description
// and url texts.
const std::string LINK_ACCOUNT = R"(        <gui_url>
            <name>Your account</name>
            <description>View your account information and credit totals</description>
            <url>https://einsteinathome.org/account</url>
        </gui_url>
)";
const std::string LINK_TEAM = R"(        <gui_url>
            <name>Team</name>
            <description>Info about Paxmere Crunchers</description>
            <url>https://einsteinathome.org/teams/7890</url>
        </gui_url>
)";
const std::string LINK_FORUM = R"(        <gui_url>
            <name>Message boards</name>
            <description>Correspond with other users</description>
            <url>https://einsteinathome.org/forum</url>
        </gui_url>
)";

// A project of get_project_status as the core client writes it; its flags are all set. A second project
// follows, as in a real reply, so that a reader running past its end tag shows.
std::string ProjectStatus(const std::string& guiUrls = "    <gui_urls>\n" + LINK_ACCOUNT + LINK_TEAM + LINK_FORUM +
                                                       "    </gui_urls>\n")
{
    // By default gui_urls holds the three links in order, and callers pass another container or
    // another shape of one. The second resource's backoff elements follow the CPU ones and are
    // removed whole in one test.
    return R"(<boinc_gui_rpc_reply>
<projects>
<project>
    <master_url>https://einsteinathome.org/</master_url>
    <project_name>Einstein@Home</project_name>
    <symstore></symstore>
    <user_name>kestrel volunteer</user_name>
    <team_name>Paxmere Crunchers</team_name>
    <host_venue></host_venue>
    <email_hash>5e0a8c1b2d3f4a5b6c7d8e9f0a1b2c3d</email_hash>
    <cross_project_id>9f8e7d6c5b4a39281706f5e4d3c2b1a0</cross_project_id>
    <external_cpid>0a1b2c3d4e5f60718293a4b5c6d7e8f9</external_cpid>
    <cpid_time>1601234567.000000</cpid_time>
    <user_total_credit>1234567.890000</user_total_credit>
    <user_expavg_credit>2345.678900</user_expavg_credit>
    <user_create_time>1500000000.000000</user_create_time>
    <rpc_seqno>42</rpc_seqno>
    <userid>123456</userid>
    <teamid>7890</teamid>
    <hostid>98765</hostid>
    <host_total_credit>345678.120000</host_total_credit>
    <host_expavg_credit>456.780000</host_expavg_credit>
    <host_create_time>1600000000.000000</host_create_time>
    <nrpc_failures>3</nrpc_failures>
    <master_fetch_failures>2</master_fetch_failures>
    <min_rpc_time>1718064123.500000</min_rpc_time>
    <next_rpc_time>1718150400.000000</next_rpc_time>
    <rec>456.000000</rec>
    <rec_time>1718060000.000000</rec_time>
    <resource_share>100.000000</resource_share>
    <desired_disk_usage>0.000000</desired_disk_usage>
    <duration_correction_factor>1.250000</duration_correction_factor>
    <sched_rpc_pending>5</sched_rpc_pending>
    <send_time_stats_log>0</send_time_stats_log>
    <send_job_log>0</send_job_log>
    <njobs_success>321</njobs_success>
    <njobs_error>4</njobs_error>
    <elapsed_time>123456.000000</elapsed_time>
    <last_rpc_time>1718060000.000000</last_rpc_time>
    <master_url_fetch_pending/>
    <trickle_up_pending/>
    <anonymous_platform/>
    <non_cpu_intensive/>
    <attached_via_acct_mgr/>
    <scheduler_rpc_in_progress/>
    <dont_request_more_work/>
    <suspended_via_gui/>
    <rsc_backoff_time>
        <name>CPU</name>
        <value>0.000000</value>
    </rsc_backoff_time>
    <rsc_backoff_interval>
        <name>CPU</name>
        <value>0.000000</value>
    </rsc_backoff_interval>
    <rsc_backoff_time>
        <name>NVIDIA</name>
        <value>1718070000.000000</value>
    </rsc_backoff_time>
    <rsc_backoff_interval>
        <name>NVIDIA</name>
        <value>600.000000</value>
    </rsc_backoff_interval>
)" + guiUrls +
           R"(    <sched_priority>-0.123456</sched_priority>
    <project_files_downloaded_time>0.000000</project_files_downloaded_time>
    <venue></venue>
    <project_dir>/var/lib/boinc-client/projects/einsteinathome.org</project_dir>
</project>
<project>
    <master_url>https://www.worldcommunitygrid.org/</master_url>
    <project_name>World Community Grid</project_name>
</project>
</projects>
</boinc_gui_rpc_reply>
)";
}

// Both a list entry and an account manager of get_all_projects_list; the entry is the first project.
std::string AllProjectsList(const std::string& platforms = "        <platforms>\n"
                                                           "            <name>windows_x86_64</name>\n"
                                                           "            <name>x86_64-pc-linux-gnu</name>\n"
                                                           "            <name>x86_64-apple-darwin</name>\n"
                                                           "        </platforms>\n")
{
    // The default platforms hold three names in order, and callers replace them to test container
    // shapes and order. account_manager follows the project and is where a reader that stops
    // correctly leaves the reply.
    return R"(<boinc_gui_rpc_reply>
<projects>
    <project>
        <name>Amicable Numbers</name>
        <id>83</id>
        <url>https://sech.me/boinc/Amicable/</url>
        <web_url>https://sech.me/boinc/Amicable/</web_url>
        <general_area>Mathematics, computing, and games</general_area>
        <specific_area>Mathematics</specific_area>
        <description><![CDATA[Find all amicable pairs up to 10^20.]]></description>
        <home>Private</home>
)" + platforms +
           R"(        <image>https://boinc.berkeley.edu/images/amicable_logo.jpg</image>
        <summary>Find large amicable pairs</summary>
        <keywords>11 23</keywords>
    </project>
    <account_manager>
        <name>Science United</name>
        <url>https://scienceunited.org/</url>
    </account_manager>
</projects>
</boinc_gui_rpc_reply>
)";
}

// Two days of one project; the reader must stop at the end of the first day, which leaves the
// second as the next element.
const std::string STATISTICS = R"(<boinc_gui_rpc_reply>
<statistics>
<project_statistics>
    <master_url>https://einsteinathome.org/</master_url>
    <daily_statistics>
        <day>1718064000.000000</day>
        <user_total_credit>1234567.890000</user_total_credit>
        <user_expavg_credit>2345.678900</user_expavg_credit>
        <host_total_credit>345678.120000</host_total_credit>
        <host_expavg_credit>456.780000</host_expavg_credit>
    </daily_statistics>
    <daily_statistics>
        <day>1718150400.000000</day>
        <user_total_credit>1236000.000000</user_total_credit>
        <user_expavg_credit>2350.000000</user_expavg_credit>
        <host_total_credit>346000.000000</host_total_credit>
        <host_expavg_credit>460.000000</host_expavg_credit>
    </daily_statistics>
</project_statistics>
</statistics>
</boinc_gui_rpc_reply>
)";

// Shared by the three readers below; `next` receives the name and value of the element after the
// reader's stop.
template <class Record, class Reader>
Record Read(const std::string& xml, const char* tag, Reader reader, std::string* next = nullptr)
{
    CReply reply(xml, tag);
    Record record;
    reader(reply.Document(), record);
    if (next)
        *next = reply.NextNameAndValue();
    return Record(record); // a copy owns its texts; the read record points into the reply, which ends here
}

CPXCProject ReadOneProject(const std::string& xml, std::string* next = nullptr)
{
    return Read<CPXCProject>(xml, "project", ReadProject, next);
}

CPXCProjectListItem ReadItem(const std::string& xml, std::string* next = nullptr)
{
    return Read<CPXCProjectListItem>(xml, "project", ReadProjectListItem, next);
}

CPXCProjectStatistic ReadStatistic(const std::string& xml, std::string* next = nullptr)
{
    return Read<CPXCProjectStatistic>(xml, "daily_statistics", ReadProjectStatistic, next);
}

// Replaces only the first occurrence. The EXPECT_NE fails the test when the pattern is missing,
// instead of quietly testing the unedited fixture.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// `text` refers to a record's text and must not outlive that record.
struct CTextCase
{
    const char* name;
    const wxString& text;
    uint32_t hash;
    const char* expected;
};

void ExpectTexts(std::initializer_list<CTextCase> cases)
{
    for (const auto& t : cases)
    {
        EXPECT_EQ(wxString::FromUTF8(t.expected), t.text) << t.name;
        // Each hash must equal Hash of the expected UTF-8 text.
        EXPECT_EQ(Hash(t.expected), t.hash) << t.name;
    }
}

int64_t Millis(const wxDateTime& time)
{
    // wxDateTime keeps milliseconds since the epoch, returned here as a plain integer; for
    // example, 1601234567 seconds gives 1601234567000.
    return time.GetValue().GetValue();
}

TEST(ProjectRecordTest, ReadsEveryField)
{
    std::string next;
    // The second project in the fixture is the element the reader must stop before.
    const CPXCProject project = ReadOneProject(ProjectStatus(), &next);
    EXPECT_EQ("project", next) << "the reader must stop at the end tag of its project";

    ExpectTexts({
        {"master_url", project.GetMasterURL(), project.GetMasterURLHash(), "https://einsteinathome.org/"},
        {"project_name", project.GetProjectName(), project.GetProjectNameHash(), "Einstein@Home"},
        {"user_name", project.GetUserName(), project.GetUserNameHash(), "kestrel volunteer"},
        {"team_name", project.GetTeamName(), project.GetTeamNameHash(), "Paxmere Crunchers"},
        {"cross_project_id", project.GetCrossProjectID(), project.GetCrossProjectIDHash(),
         "9f8e7d6c5b4a39281706f5e4d3c2b1a0"},
    });

    // All values are compared as doubles and times go through Millis; min_rpc_time 1718064123.5 is
    // expected as 1718064123000, so fractions of a second are not kept.
    const struct
    {
        const char* name;
        double value;
        double expected;
    } numbers[] = {
        {"hostid", static_cast<double>(project.GetHostID()), 98765},
        {"resource_share", static_cast<double>(project.GetResourceShare()), 100},
        {"duration_correction_factor", project.GetDurationCorrectionFactor(), 1.25},
        {"user_total_credit", project.GetUserTotalCredit(), 1234567.89},
        {"user_expavg_credit", project.GetUserAverageCredit(), 2345.6789},
        {"host_total_credit", project.GetHostTotalCredit(), 345678.12},
        {"host_expavg_credit", project.GetHostAverageCredit(), 456.78},
        {"master_fetch_failures", static_cast<double>(project.GetMasterFetchFailures()), 2},
        {"nrpc_failures", static_cast<double>(project.GetRPCFailures()), 3},
        {"sched_rpc_pending", static_cast<double>(project.GetSchedulerRPCPending()), 5},
        {"cpid_time", static_cast<double>(Millis(project.GetCPIDTime())), 1601234567000.0},
        {"min_rpc_time", static_cast<double>(Millis(project.GetMinimumRPCTime())), 1718064123000.0},
        {"next_rpc_time", static_cast<double>(Millis(project.GetNextRPCTime())), 1718150400000.0},
        {"last_rpc_time", static_cast<double>(Millis(project.GetLastRPCTime())), 1718060000000.0},
    };
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(n.expected, n.value) << n.name;

    const struct
    {
        const char* name;
        bool value;
    } flags[] = {
        {"master_url_fetch_pending", project.IsMasterURLFetchPending()},
        {"trickle_up_pending", project.IsTrickleUpPending()},
        {"anonymous_platform", project.IsAnonymousPlatform()},
        {"non_cpu_intensive", project.IsNonCPUIntensive()},
        {"attached_via_acct_mgr", project.IsAttachedViaAccountManager()},
        {"scheduler_rpc_in_progress", project.IsSchedulerRPCInProgress()},
        {"dont_request_more_work", project.IsDontRequestMoreWork()},
        {"suspended_via_gui", project.IsSuspendedViaGUI()},
    };
    // Every flag is self-closing in the fixture, so each must read as true.
    for (const auto& f : flags)
        EXPECT_TRUE(f.value) << f.name;

    const std::vector<CPXCProjectLink>& links = project.GetLinks();
    // Links keep the order of their gui_url elements.
    ASSERT_EQ(3u, links.size());
    ExpectTexts({
        {"first name", links[0].GetName(), links[0].GetNameHash(), "Your account"},
        {"first description", links[0].GetDescription(), links[0].GetDescriptionHash(),
         "View your account information and credit totals"},
        {"first url", links[0].GetURL(), links[0].GetURLHash(), "https://einsteinathome.org/account"},
        {"second name", links[1].GetName(), links[1].GetNameHash(), "Team"},
        {"third url", links[2].GetURL(), links[2].GetURLHash(), "https://einsteinathome.org/forum"},
    });
}

TEST(ProjectRecordTest, ReaderStartsFromAClearedRecord)
{
    // A project with only master_url, read into a record that holds the full fixture.
    const std::string bare = "<project>\n    <master_url>https://milkyway.cs.rpi.edu/milkyway/</master_url>\n"
                             "</project>\n";
    CPXCProject project = ReadOneProject(ProjectStatus());
    project.SetHostHandle(reinterpret_cast<PXCHOST>(&project));
    CReply reply(bare, "project");
    ReadProject(reply.Document(), project);

    // The reread must equal a default record with only the master URL set.
    CPXCProject expected;
    CPXCHashedString url;
    url.Set(wxString("https://milkyway.cs.rpi.edu/milkyway/"));
    expected.SetMasterURL(url);
    EXPECT_TRUE(project.IsEqual(expected));
    EXPECT_TRUE(project.GetLinks().empty());
    EXPECT_TRUE(project.GetProjectName().empty());
    EXPECT_EQ(reinterpret_cast<PXCHOST>(&project), project.GetHostHandle()) << "handles are not fields";
}

TEST(ProjectRecordTest, EveryReadFieldIsCompared)
{
    // clang-format off
    const std::set<std::string> unread = {
        "email_hash", "external_cpid", "user_create_time", "rpc_seqno", "userid", "teamid", "host_create_time",
        "rec", "rec_time", "desired_disk_usage", "send_time_stats_log", "send_job_log", "njobs_success",
        "njobs_error", "elapsed_time", "value", "sched_priority", "project_files_downloaded_time", "project_dir"};
    // clang-format on
    const CPXCProject base = ReadOneProject(ProjectStatus());
    // The fixture read twice gives equal records, which is the baseline for every mutation.
    EXPECT_TRUE(base.IsEqual(ReadOneProject(ProjectStatus())));
    size_t read = 0;
    // Mutations are limited to leaves between the first project's start and end tags, so the
    // second project is never edited.
    for (const CMutation& m : LeafMutations(ProjectStatus(), "<project>", "</project>"))
    {
        // rsc_backoff_time and rsc_backoff_interval name a resource; gui_url names a link.
        const bool compared =
            unread.count(m.tag) == 0 && !(m.tag == "name" && (m.value == "CPU" || m.value == "NVIDIA"));
        // A mutation must make the project differ exactly when its element is compared.
        EXPECT_EQ(compared, ReadOneProject(m.xml).IsDifferent(base)) << m.tag << "=" << m.value;
        // The bool adds as 0 or 1, so `read` counts the compared mutations.
        read += compared;
    }
    // The nine link texts are three links, each with a name, a description and a url.
    EXPECT_EQ(28u, read) << "19 leaf fields and 9 link texts";

    for (const char* flag :
         {"master_url_fetch_pending", "trickle_up_pending", "anonymous_platform", "non_cpu_intensive",
          "attached_via_acct_mgr", "scheduler_rpc_in_progress", "dont_request_more_work", "suspended_via_gui"})
    {
        // Removing a flag's self-closing element makes it false, which must make the project
        // differ.
        const CPXCProject cleared = ReadOneProject(Replace(ProjectStatus(), std::string("<") + flag + "/>", ""));
        EXPECT_TRUE(cleared.IsDifferent(base)) << flag;
    }
}

TEST(ProjectRecordTest, LinksCompareInOrderAndBackoffsNotAtAll)
{
    const CPXCProject base = ReadOneProject(ProjectStatus());
    const struct
    {
        const char* name;
        std::string links;
        bool different;
    } cases[] = {
        {"same links", LINK_ACCOUNT + LINK_TEAM + LINK_FORUM, false},
        {"first two swapped", LINK_TEAM + LINK_ACCOUNT + LINK_FORUM, true},
        {"last one missing", LINK_ACCOUNT + LINK_TEAM, true},
        {"one more", LINK_ACCOUNT + LINK_TEAM + LINK_FORUM + LINK_FORUM, true},
    };
    for (const auto& c : cases)
    {
        // Each case rebuilds gui_urls from its links; the expected results show that both order
        // and count matter.
        const CPXCProject project = ReadOneProject(ProjectStatus("    <gui_urls>\n" + c.links + "    </gui_urls>\n"));
        EXPECT_EQ(c.different, project.IsDifferent(base)) << c.name;
    }

    // A GPU that went away takes its backoff elements with it.
    const std::string noNvidia = Replace(Replace(ProjectStatus(),
                                                 "    <rsc_backoff_time>\n        <name>NVIDIA</name>\n"
                                                 "        <value>1718070000.000000</value>\n    </rsc_backoff_time>\n",
                                                 ""),
                                         "    <rsc_backoff_interval>\n        <name>NVIDIA</name>\n"
                                         "        <value>600.000000</value>\n    </rsc_backoff_interval>\n",
                                         "");
    // With both of the second resource's backoff elements gone, the project still equals the base,
    // so backoffs play no part in comparison.
    EXPECT_TRUE(ReadOneProject(noNvidia).IsEqual(base));
}

// Containers without children, and older clients' backoffs with text, are reported once without an end tag;
// the reader must neither lose the project's later fields nor run into the next project.
TEST(ProjectRecordTest, ContainerShapes)
{
    const struct
    {
        const char* name;
        std::string fragment;
        size_t links;
    } cases[] = {
        {"empty gui_urls over two lines", "<gui_urls>\n</gui_urls>\n", 0},
        {"empty gui_urls on one line", "<gui_urls></gui_urls>\n", 0},
        {"self-closing gui_urls", "<gui_urls/>\n", 0},
        {"one link", "<gui_urls>\n" + LINK_ACCOUNT + "</gui_urls>\n", 1},
        {"backoffs with text",
         "<rsc_backoff_time>0.000000</rsc_backoff_time>\n"
         "<rsc_backoff_interval>0.000000</rsc_backoff_interval>\n",
         0},
        {"self-closing backoff", "<rsc_backoff_time/>\n", 0},
        {"empty backoff", "<rsc_backoff_time>\n</rsc_backoff_time>\n", 0},
    };
    for (const auto& c : cases)
    {
        // Each fragment sits between master_url and the later hostid and suspended_via_gui, and a
        // second project follows; reading those later fields shows no container swallowed them.
        const std::string xml = "<project>\n<master_url>https://einsteinathome.org/</master_url>\n" + c.fragment +
                                "<hostid>98765</hostid>\n<suspended_via_gui/>\n</project>\n"
                                "<project>\n<master_url>https://www.worldcommunitygrid.org/</master_url>\n"
                                "</project>\n";
        std::string next;
        const CPXCProject project = ReadOneProject(xml, &next);
        EXPECT_EQ(98765u, project.GetHostID()) << c.name;
        EXPECT_TRUE(project.IsSuspendedViaGUI()) << c.name;
        EXPECT_EQ(c.links, project.GetLinks().size()) << c.name;
        EXPECT_EQ("project", next) << c.name;
    }
}

TEST(ProjectRecordTest, SchedulerReasonAllowListAndWholeResourceShare)
{
    const struct
    {
        const char* value;
        int32_t expected;
    } reasons[] = {{"0", 0}, {"1", 1}, {"7", 7}, {"8", 0}, {"-1", 0}, {"", 0}};
    // Values 0 through 7 are kept, while 8, -1 and an empty value read as 0.
    for (const auto& r : reasons)
    {
        const std::string xml =
            Replace(ProjectStatus(), "<sched_rpc_pending>5<", std::string("<sched_rpc_pending>") + r.value + "<");
        EXPECT_EQ(r.expected, ReadOneProject(xml).GetSchedulerRPCPending()) << r.value;
    }

    const struct
    {
        const char* value;
        uint32_t expected;
    } shares[] = {{"100.000000", 100}, {"33.990000", 33}, {"250", 250}, {"0.500000", 0}};
    // resource_share is kept as a whole number with the fraction dropped: 33.99 gives 33, 0.5
    // gives 0, and 250 reads as is.
    for (const auto& s : shares)
    {
        const std::string xml =
            Replace(ProjectStatus(), "<resource_share>100.000000<", std::string("<resource_share>") + s.value + "<");
        EXPECT_EQ(s.expected, ReadOneProject(xml).GetResourceShare()) << s.value;
    }
}

TEST(ProjectListItemRecordTest, ReadsEveryField)
{
    std::string next;
    const CPXCProjectListItem item = ReadItem(AllProjectsList(), &next);
    // account_manager follows the entry and is where the reader must stop.
    EXPECT_EQ("account_manager", next) << "the reader must stop at the end tag of its project";
    ExpectTexts({
        {"url", item.GetURL(), item.GetURLHash(), "https://sech.me/boinc/Amicable/"},
        {"name", item.GetName(), item.GetNameHash(), "Amicable Numbers"},
        {"description", item.GetDescription(), item.GetDescriptionHash(), "Find all amicable pairs up to 10^20."},
        {"general_area", item.GetGeneralArea(), item.GetGeneralAreaHash(), "Mathematics, computing, and games"},
        {"specific_area", item.GetSpecificArea(), item.GetSpecificAreaHash(), "Mathematics"},
        {"home", item.GetHome(), item.GetHomeHash(), "Private"},
        {"image", item.GetImage(), item.GetImageHash(), "https://boinc.berkeley.edu/images/amicable_logo.jpg"},
    });
    const std::vector<wxString> platforms = {"windows_x86_64", "x86_64-pc-linux-gnu", "x86_64-apple-darwin"};
    // Platforms keep their order.
    EXPECT_EQ(platforms, item.GetPlatforms());
}

TEST(ProjectListItemRecordTest, ContainerShapesOnAClearedRecord)
{
    const struct
    {
        const char* name;
        std::string platforms;
    } cases[] = {
        {"empty platforms over two lines", "<platforms>\n</platforms>\n"},
        {"empty platforms on one line", "<platforms></platforms>\n"},
        {"self-closing platforms", "<platforms/>\n"},
        {"no platforms", ""},
    };
    for (const auto& c : cases)
    {
        // The item first holds the three default platforms, which the reread must clear.
        CPXCProjectListItem item = ReadItem(AllProjectsList());
        CReply reply(AllProjectsList(c.platforms), "project");
        ReadProjectListItem(reply.Document(), item);
        EXPECT_TRUE(item.GetPlatforms().empty()) << c.name;
        // image comes after platforms, so reading it shows the reader went on past every container
        // shape.
        EXPECT_EQ("https://boinc.berkeley.edu/images/amicable_logo.jpg", item.GetImage()) << c.name;
        EXPECT_EQ("account_manager", reply.NextNameAndValue()) << c.name;
    }
}

TEST(ProjectListItemRecordTest, EveryReadFieldIsCompared)
{
    const std::set<std::string> unread = {"id", "web_url", "summary", "keywords"};
    const CPXCProjectListItem base = ReadItem(AllProjectsList());
    EXPECT_TRUE(base.IsEqual(ReadItem(AllProjectsList())));
    for (const CMutation& m : LeafMutations(AllProjectsList(), "<project>", "</project>"))
        EXPECT_EQ(unread.count(m.tag) == 0, ReadItem(m.xml).IsDifferent(base)) << m.tag << "=" << m.value;

    const std::string swapped = AllProjectsList("<platforms>\n<name>x86_64-pc-linux-gnu</name>\n"
                                                "<name>windows_x86_64</name>\n<name>x86_64-apple-darwin</name>\n"
                                                "</platforms>\n");
    // The same three platforms in another order must still make the item differ.
    EXPECT_TRUE(ReadItem(swapped).IsDifferent(base)) << "platform order";
    // The description is CDATA, so it is edited here by hand rather than through leaf mutations.
    const std::string described = Replace(AllProjectsList(), "10^20.", "10^21.");
    EXPECT_TRUE(ReadItem(described).IsDifferent(base)) << "description";
}

TEST(ProjectStatisticRecordTest, ReadsEachDayAndComparesEveryField)
{
    std::string next;
    CPXCProjectStatistic day = ReadStatistic(STATISTICS, &next);
    EXPECT_EQ("daily_statistics", next) << "the reader must stop at the end tag of its day";
    EXPECT_EQ(1718064000u, day.GetDay());
    EXPECT_DOUBLE_EQ(1234567.89, day.GetUserTotalCredit());
    EXPECT_DOUBLE_EQ(2345.6789, day.GetUserAverageCredit());
    EXPECT_DOUBLE_EQ(345678.12, day.GetHostTotalCredit());
    EXPECT_DOUBLE_EQ(456.78, day.GetHostAverageCredit());

    size_t mutations = 0;
    // Each of the first day's five leaves must make the record differ, and none is ignored.
    for (const CMutation& m : LeafMutations(STATISTICS, "<daily_statistics>", "</daily_statistics>"))
    {
        EXPECT_TRUE(ReadStatistic(m.xml).IsDifferent(day)) << m.tag;
        ++mutations;
    }
    EXPECT_EQ(5u, mutations);

    // The next day read into the same record leaves nothing of the first.
    CReply reply(Replace(STATISTICS, "<day>1718064000.000000</day>", ""), "daily_statistics");
    // day still holds the first day's values, and reading the element without day into it must
    // leave day at 0.
    ReadProjectStatistic(reply.Document(), day);
    EXPECT_EQ(0u, day.GetDay());
}

class ProjectObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxString password = "pw";
        ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->AddHost("kestrel", password, 31416, false, &m_host));
        for (wxEventType type : std::initializer_list<wxEventType>{
                 wxEVT_PXC_PROJECT_ADD, wxEVT_PXC_PROJECT_UPDATE, wxEVT_PXC_PROJECT_DELETE,
                 wxEVT_PXC_PROJECTSTATISTIC_ADD, wxEVT_PXC_PROJECTSTATISTIC_UPDATE, wxEVT_PXC_PROJECTSTATISTIC_DELETE})
            CPXCClient::GetEventManager()->Register(&m_recorder, type);
    }

    // The project of the fixture, its scheduler times moved relative to now.
    CPXCProject Record(int64_t minimumFromNow, int64_t nextFromNow)
    {
        // std::time gives whole seconds, and multiplying by 1000 gives the milliseconds wxDateTime
        // is built from; an offset of -60 puts the time one minute before now.
        CPXCProject record = ReadOneProject(ProjectStatus());
        record.SetHostHandle(m_host);
        const wxLongLong now = wxLongLong(static_cast<wxLongLong_t>(std::time(nullptr))) * 1000;
        record.SetMinimumRPCTime(wxDateTime(now + minimumFromNow * 1000));
        record.SetNextRPCTime(wxDateTime(now + nextFromNow * 1000));
        return record;
    }

    CPXCClient m_client;
    PXCHOST m_host = nullptr;
    CEventRecorder m_recorder;
};

TEST_F(ProjectObjectTest, WaitingProjectAnnouncesEveryRefresh)
{
    // A project waits when either scheduler time lies strictly after now, so both times at this
    // very second do not count.
    const struct
    {
        const char* name;
        int64_t minimumFromNow, nextFromNow;
        bool waiting;
    } cases[] = {
        {"both past", -3600, -60, false},
        {"minimum RPC time ahead", 3600, -60, true},
        {"next RPC time ahead", -3600, 120, true},
        {"this very second", 0, 0, false},
    };
    for (const auto& c : cases)
    {
        const CPXCProject record = Record(c.minimumFromNow, c.nextFromNow);
        CProject project(record);
        // The events from construction are counted and skipped, however many there are.
        const size_t created = m_recorder.Drain().size();

        // A refresh that names no host still announces the project under its own.
        CPXCProject refresh = record;
        refresh.SetHostHandle(nullptr);
        // Two refreshes with an equal record: a waiting project returns false and announces an
        // update each time, others return true and stay silent, and the stamp advances either way.
        for (int i = 0; i < 2; ++i)
        {
            const wxDateTime before = project.GetLastUpdated();
            wxMilliSleep(2);
            EXPECT_EQ(!c.waiting, project.UpdateIfChanged(refresh)) << c.name;
            EXPECT_GT(project.GetLastUpdated(), before) << c.name;
        }
        const auto& received = m_recorder.Drain();
        ASSERT_EQ(created + (c.waiting ? 2 : 0), received.size()) << c.name;
        for (size_t i = created; i < received.size(); ++i)
        {
            EXPECT_EQ(wxEVT_PXC_PROJECT_UPDATE, received[i].type) << c.name;
            // The events carry the project's own host even though the refresh named none.
            EXPECT_EQ(m_host, received[i].host) << c.name;
            EXPECT_EQ(static_cast<const void*>(ToHandle<PXCPROJECT>(&project)), received[i].object) << c.name;
        }
        CPXCProject copy;
        project.CopyTo(copy);
        EXPECT_EQ(m_host, copy.GetHostHandle()) << c.name << ": an equal record is not copied in";
    }
}

TEST_F(ProjectObjectTest, ChangedProjectIsCopiedAndAnnouncedOnce)
{
    CProject project(Record(-3600, -60));
    const size_t created = m_recorder.Drain().size();
    CPXCProject changed = Record(-3600, -60);
    // Clearing the flag makes the record differ from the stored project.
    changed.SetSuspendedViaGUI(false);
    // The first update takes the change in and returns false, and the repeat finds it equal and
    // returns true, so only one event is sent.
    EXPECT_FALSE(project.UpdateIfChanged(changed));
    EXPECT_TRUE(project.UpdateIfChanged(changed));
    EXPECT_EQ(created + 1, m_recorder.Drain().size());
    CPXCProject copy;
    project.CopyTo(copy);
    EXPECT_FALSE(copy.IsSuspendedViaGUI());
}

TEST_F(ProjectObjectTest, StatisticsLiveAndDieWithTheirProject)
{
    // Created with new because the test deletes it itself, to show its statistics go with it.
    auto* project = new CProject(Record(-3600, -60));
    EXPECT_EQ(0u, project->GetStatistics().GetCount());

    const CPXCProjectStatistic first = ReadStatistic(STATISTICS);
    CPXCProjectStatistic second = first;
    // The second day is 86400 seconds after the first.
    second.SetDay(first.GetDay() + 86400);
    std::vector<const void*> handles;
    for (const CPXCProjectStatistic& record : {first, second})
    {
        CPXCProjectStatistic owned = record;
        owned.SetHostHandle(m_host);
        // Each statistic names the project as its parent before it is appended to the project's
        // list.
        owned.SetProjectHandle(ToHandle<PXCPROJECT>(project));
        auto* statistic = new CProjectStatistic(owned);
        project->GetStatistics().Append(statistic);
        handles.push_back(ToHandle<PXCPROJECTSTATISTIC>(statistic));
    }

    EXPECT_EQ(2u, project->GetStatistics().GetCount());
    for (const void* handle : handles)
    {
        // Each pin lives for one pass of the loop, and on a live handle it yields the statistic.
        CLiveObjects::CPin pin(handle);
        EXPECT_NE(nullptr, pin.As<CProjectStatistic>());
    }

    const size_t before = m_recorder.Drain().size();
    // Deleting the project takes its statistics with it, so their handles no longer resolve.
    delete project;
    for (const void* handle : handles)
    {
        CLiveObjects::CPin pin(handle);
        EXPECT_EQ(nullptr, pin.As<CProjectStatistic>());
    }
    EXPECT_EQ(before, m_recorder.Drain().size()) << "a destroyed project's statistics go without events";
}
} // namespace
