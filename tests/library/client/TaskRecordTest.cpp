/*
 * Tests of the readers that turn app, app_version, workunit and result records of a client reply
 * into CPXCApp, CPXCAppVersion, CPXCTask and CPXCTaskInstance. Each fixture is wrapped by Reply,
 * walked to its start tag by CReply, handed to the reader picked through TagOf and the ReadRecord
 * overloads, and copied out by Read before the reply's text is gone. The tests check field values,
 * where a reader stops, that changing any read leaf or flag makes IsDifferent true, the
 * allow-lists of the state fields, clearing on a reread, and that handles are copied but ignored
 * in comparisons. TaskInstanceObjectTest adds a host and records task-instance update events to
 * check how CTaskInstance reports its updates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCApp.h"
#include "library/client/PXCAppVersion.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTask.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/TaskInstance.h"
#include "library/client/TaskReaders.h"
#include "library/events/EventManager.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "tests/library/EventRecorder.h"
#include "tests/library/client/RecordTestSupport.h"

namespace
{
// Records of a get_state reply, in the shape the core client sends them.
const std::string APP = R"(<app>
    <name>einstein_O3AS</name>
    <user_friendly_name>Gravitational Wave All-sky search on O3</user_friendly_name>
    <non_cpu_intensive>0</non_cpu_intensive>
</app>
)";

// Two file_ref blocks and a coproc block hold children that the reader skips; main_program,
// copy_file and dont_throttle are self-closing, so FlagMutations removes them, and each appears in
// the ignored set of EveryReadFieldIsCompared.
const std::string APP_VERSION = R"(<app_version>
    <app_name>einstein_O3AS</app_name>
    <version_num>106</version_num>
    <platform>x86_64-pc-linux-gnu</platform>
    <avg_ncpus>0.900000</avg_ncpus>
    <flops>48302341270.123456</flops>
    <plan_class>GW-opencl-nvidia</plan_class>
    <api_version>7.17.0</api_version>
    <file_ref>
        <file_name>einstein_O3AS_1.06_x86_64-pc-linux-gnu__GW-opencl-nvidia</file_name>
        <main_program/>
    </file_ref>
    <file_ref>
        <file_name>einstein_O3AS_1.06_x86_64-pc-linux-gnu__GW-opencl-nvidia.so</file_name>
        <open_name>libOpenCL.so</open_name>
        <copy_file/>
    </file_ref>
    <coproc>
        <type>NVIDIA</type>
        <count>1.000000</count>
    </coproc>
    <gpu_ram>1048576000.000000</gpu_ram>
    <dont_throttle/>
</app_version>
)";

// rsc_memory_bound carries a fraction (.5) so the tests can show that only the integer part
// 1500000000 is kept; version_num is present but ignored in change detection.
const std::string WORKUNIT = R"(<workunit>
    <name>h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1</name>
    <app_name>einstein_O3AS</app_name>
    <version_num>106</version_num>
    <rsc_fpops_est>144000000000000.000000</rsc_fpops_est>
    <rsc_fpops_bound>2880000000000000.000000</rsc_fpops_bound>
    <rsc_memory_bound>1500000000.500000</rsc_memory_bound>
    <rsc_disk_bound>20000000.000000</rsc_disk_bound>
    <file_ref>
        <file_name>h1_1234.50_O3aM1.dat</file_name>
        <open_name>input.dat</open_name>
    </file_ref>
</workunit>
)";

// Every field the record keeps is present; the flags are sent self-closing.
const std::string RESULT = R"(<result>
    <name>h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1_0</name>
    <wu_name>h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1</wu_name>
    <platform>x86_64-pc-linux-gnu</platform>
    <version_num>106</version_num>
    <plan_class>GW-opencl-nvidia</plan_class>
    <project_url>https://einsteinathome.org/</project_url>
    <final_cpu_time>17.750000</final_cpu_time>
    <final_elapsed_time>1530.999000</final_elapsed_time>
    <exit_status>-197</exit_status>
    <state>2</state>
    <report_deadline>1702945678.000000</report_deadline>
    <received_time>1702345678.123456</received_time>
    <completed_time>1702349999.900000</completed_time>
    <estimated_cpu_time_remaining>2533.412871</estimated_cpu_time_remaining>
    <ready_to_report/>
    <got_server_ack/>
    <suspended_via_gui/>
    <coproc_missing/>
    <active_task>
        <active_task_state>9</active_task_state>
        <app_version_num>106</app_version_num>
        <slot>3</slot>
        <pid>48213</pid>
        <scheduler_state>1</scheduler_state>
        <checkpoint_cpu_time>611.250000</checkpoint_cpu_time>
        <fraction_done>0.456789</fraction_done>
        <current_cpu_time>640.750000</current_cpu_time>
        <elapsed_time>1402.986000</elapsed_time>
        <swap_size>1287651328.000000</swap_size>
        <working_set_size>742391808.000000</working_set_size>
        <working_set_size_smoothed>738197504.000000</working_set_size_smoothed>
        <page_fault_rate>12.500000</page_fault_rate>
        <bytes_sent>0.000000</bytes_sent>
        <bytes_received>0.000000</bytes_received>
        <progress_rate>0.000326</progress_rate>
        <supports_graphics/>
        <scheduler_wait/>
        <too_large/>
        <needs_shmem/>
        <edf_scheduled/>
        <graphics_exec_path>/var/lib/boinc-client/projects/einstein.phys.uwm.edu/einstein_O3AS_graphics</graphics_exec_path>
        <slot_path>/var/lib/boinc-client/slots/3</slot_path>
        <web_graphics_url>http://localhost:31417/</web_graphics_url>
        <remote_desktop_addr>localhost:5901</remote_desktop_addr>
    </active_task>
    <resources>1 CPU + 1 NVIDIA GPU</resources>
</result>
)";

// A waiting result as get_results sends it: no active_task, no flags.
const std::string WAITING_RESULT = R"(<result>
    <name>h1_1234.55_O3aM1__O3ASHF1_1234.55Hz_2_1</name>
    <wu_name>h1_1234.55_O3aM1__O3ASHF1_1234.55Hz_2</wu_name>
    <platform>x86_64-pc-linux-gnu</platform>
    <version_num>106</version_num>
    <plan_class>GW-opencl-nvidia</plan_class>
    <project_url>https://einsteinathome.org/</project_url>
    <final_cpu_time>0.000000</final_cpu_time>
    <final_elapsed_time>0.000000</final_elapsed_time>
    <exit_status>0</exit_status>
    <state>2</state>
    <report_deadline>1702945680.000000</report_deadline>
    <received_time>1702345680.000000</received_time>
    <estimated_cpu_time_remaining>4200.000000</estimated_cpu_time_remaining>
    <resources>1 CPU + 1 NVIDIA GPU</resources>
</result>
)";

// With a single fixture, NextName after the read gives "trailer"; with a second record appended it
// gives that record's tag, which is how the tests see that a reader stopped at its own end tag.
std::string Reply(const std::string& record)
{
    // A sibling after the record shows where the reader stopped.
    return "<boinc_gui_rpc_reply>\n<client_state>\n" + record + "<trailer>x</trailer>\n</client_state>\n" +
           "</boinc_gui_rpc_reply>\n";
}

// Declared only: any record type without a specialization below fails at link time rather than
// reading the wrong tag.
template <class Record> const char* TagOf();
// The tags follow the reply, not the class names: a task is a "workunit" and a task instance a
// "result".
template <> const char* TagOf<CPXCApp>()
{
    return "app";
}
template <> const char* TagOf<CPXCAppVersion>()
{
    return "app_version";
}
template <> const char* TagOf<CPXCTask>()
{
    return "workunit";
}
template <> const char* TagOf<CPXCTaskInstance>()
{
    return "result";
}

// One overload per record type, so the Read template reaches the matching reader by overload
// resolution.
void ReadRecord(CPXCXMLDocumentEx& document, CPXCApp& record)
{
    ReadApp(document, record);
}
void ReadRecord(CPXCXMLDocumentEx& document, CPXCAppVersion& record)
{
    ReadAppVersion(document, record);
}
void ReadRecord(CPXCXMLDocumentEx& document, CPXCTask& record)
{
    ReadTask(document, record);
}
void ReadRecord(CPXCXMLDocumentEx& document, CPXCTaskInstance& record)
{
    ReadTaskInstance(document, record);
}

// Reads the record's element of a reply made of `records`; `next` gets the element after the reader's stop.
template <class Record> Record Read(const std::string& records, std::string* next = nullptr)
{
    // The constructor leaves the document just past the record's start tag; if the tag is missing
    // it adds a test failure and the reader runs on an exhausted document.
    CReply reply(Reply(records), TagOf<Record>());
    Record record;
    // The reader starts from a default-constructed record, so any field the fixture lacks keeps
    // its initial value.
    ReadRecord(reply.Document(), record);
    if (next)
        *next = reply.NextName();
    return Record(record); // a copy owns its texts; the read record points into the reply, which ends here
}

// Each leaf of a fixture changed in its value only, and each self-closing flag removed.
std::vector<CMutation> Mutations(const std::string& xml)
{
    // Leaf mutations come first. For example, version_num 106 becomes 206 (leading '1'), state 2
    // becomes 12, and project_url gains a leading '1'; containers such as active_task or file_ref
    // have element children and so are not leaves themselves.
    std::vector<CMutation> mutations = LeafMutations(xml);
    // A removed flag is recorded with the value "1", the value its presence stood for.
    const std::vector<CMutation> flags = FlagMutations(xml);
    mutations.insert(mutations.end(), flags.begin(), flags.end());
    return mutations;
}

// Every element the record keeps takes part in change detection, and no other element does.
template <class Record>
void ExpectEveryReadFieldCompared(const std::string& fixture, const std::set<std::string>& ignored)
{
    const Record base = Read<Record>(fixture);
    // Reading the same fixture twice must give equal records, so a difference seen later comes
    // from the mutation alone.
    EXPECT_TRUE(base.IsEqual(Read<Record>(fixture))) << TagOf<Record>();
    // The ignored set is keyed by tag name, so every occurrence of a tag in the fixture must
    // agree: a name both read in the record and repeated inside a skipped child could not be
    // listed.
    for (const CMutation& m : Mutations(fixture))
        EXPECT_EQ(ignored.count(m.tag) == 0, Read<Record>(m.xml).IsDifferent(base)) << TagOf<Record>() << " " << m.tag;
}

// Each record is read with the next fixture appended, so the `next` checks show the reader stopped
// right after its own end tag.
TEST(TaskRecordTest, ReadsAppAppVersionAndWorkunit)
{
    std::string next;
    // APP is followed by APP_VERSION, so "app_version" as the next name means the reader consumed
    // exactly through </app>.
    const CPXCApp app = Read<CPXCApp>(APP + APP_VERSION, &next);
    EXPECT_EQ("app_version", next);
    EXPECT_EQ("einstein_O3AS", app.GetName());
    EXPECT_EQ(Hash("einstein_O3AS"), app.GetNameHash());
    EXPECT_EQ("Gravitational Wave All-sky search on O3", app.GetUserFriendlyName());
    EXPECT_EQ(Hash("Gravitational Wave All-sky search on O3"), app.GetUserFriendlyNameHash());
    EXPECT_FALSE(app.IsNonCPUIntensive());
    EXPECT_EQ(0u, app.GetProjectURLHash()) << "the project URL comes from the enclosing project, not the element";
    // The fixture sends non_cpu_intensive as 0, so this inline app with 1 covers the true case.
    EXPECT_TRUE(
        Read<CPXCApp>("<app><name>wcg</name><non_cpu_intensive>1</non_cpu_intensive></app>\n").IsNonCPUIntensive());

    const CPXCAppVersion version = Read<CPXCAppVersion>(APP_VERSION + WORKUNIT, &next);
    EXPECT_EQ("workunit", next) << "the reader must stop at the end tag app_version";
    EXPECT_EQ("einstein_O3AS", version.GetAppName());
    EXPECT_EQ(Hash("einstein_O3AS"), version.GetAppNameHash());
    EXPECT_EQ("GW-opencl-nvidia", version.GetPlanClass());
    EXPECT_EQ(Hash("GW-opencl-nvidia"), version.GetPlanClassHash());
    // The version is read as an integer from the text 106.
    EXPECT_EQ(106u, version.GetVersionNumber());

    const CPXCTask task = Read<CPXCTask>(WORKUNIT + RESULT, &next);
    EXPECT_EQ("result", next) << "the reader must stop at the end tag workunit";
    EXPECT_EQ("h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1", task.GetName());
    EXPECT_EQ(Hash("h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1"), task.GetNameHash());
    EXPECT_EQ(Hash("einstein_O3AS"), task.GetAppNameHash());
    // 144000000000000.000000 is read as a whole number; the trailing zeros of the fraction do not
    // change it.
    EXPECT_EQ(144000000000000u, task.GetFLOPsEstimate());
    EXPECT_EQ(2880000000000000u, task.GetFLOPsBound());
    EXPECT_EQ(1500000000u, task.GetMemoryBound()) << "fractional figures keep their integer part";
    EXPECT_EQ(20000000u, task.GetDiskBound());
}

TEST(TaskRecordTest, ReadsEveryResultField)
{
    std::string next;
    // WAITING_RESULT follows, so the reader must not run on into the second result and overwrite
    // fields with its values.
    const CPXCTaskInstance r = Read<CPXCTaskInstance>(RESULT + WAITING_RESULT, &next);
    EXPECT_EQ("result", next) << "the reader must stop at the end tag of its own result";

    // Each text is checked twice: as the string, and as its hash computed by Hash from the same
    // UTF-8 text.
    const struct
    {
        const char* tag;
        const wxString& text;
        uint32_t hash;
        const char* expected;
    } texts[] = {
        {"project_url", r.GetProjectURL(), r.GetProjectURLHash(), "https://einsteinathome.org/"},
        {"wu_name", r.GetTaskName(), r.GetTaskNameHash(), "h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1"},
        {"name", r.GetName(), r.GetNameHash(), "h1_1234.50_O3aM1__O3ASHF1_1234.50Hz_1_0"},
        {"plan_class", r.GetPlanClass(), r.GetPlanClassHash(), "GW-opencl-nvidia"},
        {"graphics_exec_path", r.GetGraphicsExecPath(), r.GetGraphicsExecPathHash(),
         "/var/lib/boinc-client/projects/einstein.phys.uwm.edu/einstein_O3AS_graphics"},
        {"web_graphics_url", r.GetWebGraphicsURL(), r.GetWebGraphicsURLHash(), "http://localhost:31417/"},
        {"remote_desktop_addr", r.GetRemoteDesktopAddress(), r.GetRemoteDesktopAddressHash(), "localhost:5901"},
        {"slot_path", r.GetSlotPath(), r.GetSlotPathHash(), "/var/lib/boinc-client/slots/3"},
        {"resources", r.GetResources(), r.GetResourcesHash(), "1 CPU + 1 NVIDIA GPU"},
    };
    for (const auto& t : texts)
    {
        EXPECT_EQ(wxString::FromUTF8(t.expected), t.text) << t.tag;
        EXPECT_EQ(Hash(t.expected), t.hash) << t.tag;
    }

    // Dates in ms since the epoch and spans in ms, both whole seconds.
    const struct
    {
        // Fractions of a second are dropped before the conversion to ms: final_cpu_time 17.750000
        // gives 17000, final_elapsed_time 1530.999000 gives 1530000, received_time
        // 1702345678.123456 gives 1702345678000.
        const char* tag;
        int64_t value, expected;
    } numbers[] = {
        {"version_num", r.GetVersionNumber(), 106},
        {"state", r.GetState(), 2},
        {"exit_status", r.GetExitStatus(), -197},
        {"report_deadline", Ms(r.GetReportDeadline()), 1702945678000},
        {"received_time", Ms(r.GetReceivedTime()), 1702345678000},
        {"completed_time", Ms(r.GetCompletedTime()), 1702349999000},
        {"final_cpu_time", Ms(r.GetFinalCPUTime()), 17000},
        {"final_elapsed_time", Ms(r.GetFinalElapsedTime()), 1530000},
        {"scheduler_state", r.GetSchedulerState(), 1},
        {"active_task_state", r.GetActiveTaskState(), 9},
        {"slot", r.GetSlot(), 3},
        {"pid", r.GetProcessId(), 48213},
        {"checkpoint_cpu_time", Ms(r.GetCheckpointCPUTime()), 611000},
        {"current_cpu_time", Ms(r.GetCurrentCPUTime()), 640000},
        {"elapsed_time", Ms(r.GetElapsedTime()), 1402000},
        {"swap_size", static_cast<int64_t>(r.GetSwapSize()), 1287651328},
        {"working_set_size", static_cast<int64_t>(r.GetWorkingSetSize()), 742391808},
        {"working_set_size_smoothed", static_cast<int64_t>(r.GetSmoothedWorkingSetSize()), 738197504},
        {"page_fault_rate", static_cast<int64_t>(r.GetPageFaultRate()), 12},
        {"estimated_cpu_time_remaining", Ms(r.GetEstimatedCPUTimeRemaining()), 2533000},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(n.expected, n.value) << n.tag;
    // EXPECT_DOUBLE_EQ allows a few ulps, so this checks that the fraction is kept as a double and
    // not rounded like the times above.
    EXPECT_DOUBLE_EQ(0.456789, r.GetFractionDone());

    // RESULT sets every flag, so only the true side is checked here; HasActiveTask is labelled by
    // active_task_state because ActiveTaskFlag shows the flag follows that element, not
    // active_task alone.
    const struct
    {
        const char* tag;
        bool value;
    } flags[] = {
        {"ready_to_report", r.IsReadyToReport()},         {"got_server_ack", r.IsServerAcknowledged()},
        {"suspended_via_gui", r.IsSuspendedViaGUI()},     {"coproc_missing", r.IsCoprocessorMissing()},
        {"active_task_state present", r.HasActiveTask()}, {"supports_graphics", r.SupportsGraphics()},
        {"scheduler_wait", r.IsSchedulerWait()},          {"too_large", r.IsTooLarge()},
        {"needs_shmem", r.NeedsSharedMemory()},           {"edf_scheduled", r.IsEDFScheduled()},
    };
    for (const auto& f : flags)
        EXPECT_TRUE(f.value) << f.tag;
}

TEST(TaskRecordTest, EveryReadFieldIsCompared)
{
    // Children of file_ref and coproc are skipped, so they cannot make a difference either.
    ExpectEveryReadFieldCompared<CPXCApp>(APP, {});
    // Besides the skipped children of file_ref and coproc, the app version's own platform,
    // avg_ncpus, flops, api_version, gpu_ram and dont_throttle are not part of the comparison.
    ExpectEveryReadFieldCompared<CPXCAppVersion>(APP_VERSION, {"platform", "avg_ncpus", "flops", "api_version",
                                                               "file_name", "main_program", "open_name", "copy_file",
                                                               "type", "count", "gpu_ram", "dont_throttle"});
    // A workunit's version_num is present in the fixture but not compared; file_name and open_name
    // live inside file_ref.
    ExpectEveryReadFieldCompared<CPXCTask>(WORKUNIT, {"version_num", "file_name", "open_name"});
    // app_version_num, bytes_sent, bytes_received and progress_rate sit inside active_task;
    // platform is the result's own.
    ExpectEveryReadFieldCompared<CPXCTaskInstance>(
        RESULT, {"platform", "app_version_num", "bytes_sent", "bytes_received", "progress_rate"});
}

// The three state fields accept only listed values; every other value is read as 0.
TEST(TaskRecordTest, AllowLists)
{
    using Getter = int32_t (CPXCTaskInstance::*)() const;
    const struct
    {
        const char* tag;
        Getter get;
        std::vector<int32_t> allowed;
    } lists[] = {
        {"state", &CPXCTaskInstance::GetState, {1, 2, 3, 4, 5, 6}},
        {"scheduler_state", &CPXCTaskInstance::GetSchedulerState, {1, 2}},
        {"active_task_state", &CPXCTaskInstance::GetActiveTaskState, {1, 5, 8, 9}},
    };
    // Values -1 through 12 cover each list's members and the numbers around them, 14 values per
    // field.
    for (const auto& l : lists)
        for (int32_t value = -1; value <= 12; ++value)
        {
            // The tag is placed directly under result, with no active_task around it, and
            // active_task_state is still expected to be read.
            const std::string xml =
                std::string("<result>\n    <") + l.tag + ">" + std::to_string(value) + "</" + l.tag + ">\n</result>\n";
            const bool allowed = std::find(l.allowed.begin(), l.allowed.end(), value) != l.allowed.end();
            // For example, state 3 stays 3 but state 7 reads as 0; active_task_state 2 reads as 0,
            // as does scheduler_state 0.
            EXPECT_EQ(allowed ? value : 0, (Read<CPXCTaskInstance>(xml).*l.get)()) << l.tag << " " << value;
        }
}

TEST(TaskRecordTest, ActiveTaskFlag)
{
    const struct
    {
        const char* name;
        std::string activeTask;
        bool hasActiveTask;
        int32_t state;
    } cases[] = {
        {"no active_task", "", false, 0},
        {"executing", "<active_task>\n<active_task_state>1</active_task_state>\n</active_task>\n", true, 1},
        {"state outside the list", "<active_task>\n<active_task_state>2</active_task_state>\n</active_task>\n", true,
         0},
        {"uninitialized", "<active_task>\n<active_task_state>0</active_task_state>\n</active_task>\n", true, 0},
        {"active_task without a state", "<active_task>\n<slot>3</slot>\n</active_task>\n", false, 0},
    };
    for (const auto& c : cases)
    {
        std::string xml = WAITING_RESULT;
        // The block goes right before resources, so reading resources afterwards proves the reader
        // continued past active_task.
        xml.insert(xml.find("    <resources>"), c.activeTask);
        const CPXCTaskInstance r = Read<CPXCTaskInstance>(xml);
        EXPECT_EQ(c.hasActiveTask, r.HasActiveTask()) << c.name;
        EXPECT_EQ(c.state, r.GetActiveTaskState()) << c.name;
        EXPECT_EQ(Hash("1 CPU + 1 NVIDIA GPU"), r.GetResourcesHash()) << c.name << ": read past active_task";
    }
}

// Children of file_ref and coproc share tag names with the record; none of them may reach it.
TEST(TaskRecordTest, SkippedChildrenDoNotLeak)
{
    // The file_ref repeats name and app_name and holds the only rsc_disk_bound, so a leak would
    // show as input.dat, app_b or a disk bound of 99.
    const CPXCTask task = Read<CPXCTask>("<workunit>\n<name>wu_1</name>\n<app_name>app_a</app_name>\n"
                                         "<file_ref>\n<name>input.dat</name>\n<app_name>app_b</app_name>\n"
                                         "<rsc_disk_bound>99</rsc_disk_bound>\n</file_ref>\n</workunit>\n");
    EXPECT_EQ("wu_1", task.GetName());
    EXPECT_EQ("app_a", task.GetAppName());
    EXPECT_EQ(0u, task.GetDiskBound());

    // version_num 8 and 9 and plan_class cuda sit inside the skipped children; plan_class sse2
    // comes after them and must still be read.
    const CPXCAppVersion version =
        Read<CPXCAppVersion>("<app_version>\n<app_name>app_a</app_name>\n<version_num>7</version_num>\n"
                             "<file_ref>\n<app_name>app_b</app_name>\n<version_num>8</version_num>\n</file_ref>\n"
                             "<coproc>\n<plan_class>cuda</plan_class>\n<version_num>9</version_num>\n</coproc>\n"
                             "<plan_class>sse2</plan_class>\n</app_version>\n");
    EXPECT_EQ("app_a", version.GetAppName());
    EXPECT_EQ(7u, version.GetVersionNumber());
    EXPECT_EQ("sse2", version.GetPlanClass()) << "fields after the skipped children are read";
}

// An empty container is reported without its end tag: skipping it may lose the fields after it inside the
// record, but never the elements after the record.
TEST(TaskRecordTest, ContainerShapesEndAtTheRecord)
{
    const struct
    {
        const char* name;
        std::string children;
    } cases[] = {
        {"empty file_ref", "<file_ref>\n</file_ref>\n"},
        {"empty coproc", "<coproc>\n    </coproc>\n"},
        {"self-closing file_ref", "<file_ref/>\n"},
        {"file_ref with text", "<file_ref>x</file_ref>\n"},
        {"file_ref then empty coproc", "<file_ref><file_name>a</file_name></file_ref>\n<coproc>\n</coproc>\n"},
    };
    for (const auto& c : cases)
    {
        std::string next;
        // WORKUNIT follows the record, so a container skip that swallowed the record's end tag
        // would make the next name something other than "workunit".
        const CPXCAppVersion version = Read<CPXCAppVersion>(
            "<app_version>\n<app_name>app_a</app_name>\n" + c.children + "</app_version>\n" + WORKUNIT, &next);
        EXPECT_EQ("workunit", next) << c.name;
        // app_name precedes every container shape, so it must be read whatever the skip does.
        EXPECT_EQ("app_a", version.GetAppName()) << c.name;

        const CPXCTask task = Read<CPXCTask>(
            "<workunit>\n<name>wu_1</name>\n" + std::string(c.children) + "</workunit>\n" + RESULT, &next);
        EXPECT_EQ("result", next) << c.name;
        EXPECT_EQ("wu_1", task.GetName()) << c.name;
    }
}

TEST(TaskRecordTest, RereadStartsFromAClearedRecord)
{
    // The record starts with every field of RESULT set, active_task included.
    CPXCTaskInstance r = Read<CPXCTaskInstance>(RESULT);
    // The record's own address serves as a recognizable non-null host handle.
    r.SetHostHandle(reinterpret_cast<PXCHOST>(&r));
    CReply reply(Reply("<result>\n<name>other</name>\n</result>\n"), "result");
    // Reading into a filled record must first reset it; otherwise RESULT's fields would survive
    // beside the new name.
    ReadTaskInstance(reply.Document(), r);
    // The expected record is default-constructed with only the name set, to mirror the reply.
    CPXCTaskInstance expected;
    CPXCHashedString name;
    name.Set(wxString("other"));
    expected.SetName(name);
    EXPECT_TRUE(r.IsEqual(expected)) << "every field but the name back to its initial value";
    EXPECT_FALSE(r.HasActiveTask());
    // The deadline reads as 0 ms, the initial date, not RESULT's 1702945678000.
    EXPECT_EQ(0, Ms(r.GetReportDeadline()));
    EXPECT_EQ(reinterpret_cast<PXCHOST>(&r), r.GetHostHandle()) << "clearing keeps the handles";

    // An empty element must leave the other three record types equal to a default-constructed one.
    CPXCTask task = Read<CPXCTask>(WORKUNIT);
    CReply empty(Reply("<workunit>\n</workunit>\n"), "workunit");
    ReadTask(empty.Document(), task);
    EXPECT_TRUE(task.IsEqual(CPXCTask()));
    CPXCAppVersion version = Read<CPXCAppVersion>(APP_VERSION);
    CReply emptyVersion(Reply("<app_version>\n</app_version>\n"), "app_version");
    ReadAppVersion(emptyVersion.Document(), version);
    EXPECT_TRUE(version.IsEqual(CPXCAppVersion()));
    CPXCApp app = Read<CPXCApp>(APP);
    CReply emptyApp(Reply("<app>\n</app>\n"), "app");
    ReadApp(emptyApp.Document(), app);
    EXPECT_TRUE(app.IsEqual(CPXCApp()));
}

TEST(TaskRecordTest, HandlesAreCopiedButNeverCompared)
{
    const CPXCTaskInstance base = Read<CPXCTaskInstance>(RESULT);
    // The copy shares every field of base; the six handles then get distinct arbitrary values.
    CPXCTaskInstance linked = base;
    linked.SetHostHandle(reinterpret_cast<PXCHOST>(0x10));
    linked.SetProjectHandle(reinterpret_cast<PXCPROJECT>(0x20));
    linked.SetAppHandle(reinterpret_cast<PXCAPP>(0x30));
    linked.SetAppVersionHandle(reinterpret_cast<PXCAPPVERSION>(0x40));
    linked.SetTaskHandle(reinterpret_cast<PXCTASK>(0x50));
    linked.SetTaskInstanceHandle(reinterpret_cast<PXCTASKINSTANCE>(0x60));
    // Equality and difference both ignore the handles, in each direction.
    EXPECT_TRUE(linked.IsEqual(base));
    EXPECT_FALSE(base.IsDifferent(linked));

    CPXCTaskInstance assigned;
    // Assign copies the handles along with the fields, unlike the comparisons.
    assigned.Assign(linked);
    EXPECT_TRUE(assigned.IsEqual(base));
    EXPECT_EQ(linked.GetHostHandle(), assigned.GetHostHandle());
    EXPECT_EQ(linked.GetAppVersionHandle(), assigned.GetAppVersionHandle());
    EXPECT_EQ(linked.GetTaskInstanceHandle(), assigned.GetTaskInstanceHandle());

    CPXCApp app = Read<CPXCApp>(APP);
    CPXCApp linkedApp = app;
    linkedApp.SetAppHandle(reinterpret_cast<PXCAPP>(0x30));
    EXPECT_TRUE(linkedApp.IsEqual(app));
    CPXCAppVersion version = Read<CPXCAppVersion>(APP_VERSION);
    CPXCAppVersion linkedVersion = version;
    linkedVersion.SetProjectHandle(reinterpret_cast<PXCPROJECT>(0x20));
    EXPECT_TRUE(linkedVersion.IsEqual(version));
    CPXCTask task = Read<CPXCTask>(WORKUNIT);
    CPXCTask linkedTask = task;
    linkedTask.SetTaskHandle(reinterpret_cast<PXCTASK>(0x50));
    EXPECT_TRUE(linkedTask.IsEqual(task));

    // Apps of two projects with the same name differ by their project URL.
    CPXCHashedString url;
    // The reader leaves an app's project URL unset (hash 0), but the comparison includes it, so
    // setting it makes the apps differ.
    url.Set(wxString("https://www.worldcommunitygrid.org/"));
    linkedApp.SetProjectURL(url);
    EXPECT_TRUE(linkedApp.IsDifferent(app));
}

// Adds a host before each test and records every task-instance update event, so the tests can
// count events caused by their own calls.
class TaskInstanceObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxString password = "pw";
        ASSERT_EQ(PXCERR_SUCCESS,
                  CPXCClient::GetClientState()->AddHost("instance-host", password, 31416, false, &m_host));
        CPXCClient::GetEventManager()->Register(&m_recorder, wxEVT_PXC_TASKINSTANCE_UPDATE);
    }

    // The instance is appended to the host's task-instance list so that lookups by handle, such as
    // GetTaskInstance, find it.
    CTaskInstance* Add(CPXCTaskInstance record)
    {
        record.SetHostHandle(m_host);
        auto* instance = new CTaskInstance(record);
        CClientState::FindHost(m_host)->GetTaskInstances().Append(instance);
        return instance;
    }

    // A result as get_results would send it, its fraction done replaced.
    CPXCTaskInstance WithFraction(const char* fraction, const CTaskInstance& existing)
    {
        std::string xml = RESULT;
        const std::string from = "0.456789";
        // The fixture holds "0.456789" once, as fraction_done, so only that value changes.
        xml.replace(xml.find(from), from.size(), fraction);
        CPXCTaskInstance record = Read<CPXCTaskInstance>(xml);
        // Assigning to the CPXCTaskInstanceEventData base overwrites only that part of the record
        // with the existing instance's, leaving the fields read from the XML.
        static_cast<CPXCTaskInstanceEventData&>(record) = existing;
        return record;
    }

    // Members are constructed before SetUp, so the client exists while SetUp calls the static
    // accessors.
    CPXCClient m_client;
    PXCHOST m_host = nullptr;
    CEventRecorder m_recorder;
};

TEST_F(TaskInstanceObjectTest, FractionDoneIsComparedExactly)
{
    CTaskInstance* instance = Add(Read<CPXCTaskInstance>(RESULT));
    EXPECT_TRUE(instance->IsEqual(WithFraction("0.456789", *instance)));
    // UpdateIfChanged returns false when it applied a change and true when the record was already
    // equal, as the following calls show.
    EXPECT_FALSE(instance->UpdateIfChanged(WithFraction("0.500000", *instance)));
    // The count includes the events of Add and of the first change to 0.5.
    const size_t before = m_recorder.Drain().size();

    EXPECT_TRUE(instance->UpdateIfChanged(WithFraction("0.500000", *instance)));
    // Sending 0.5 again raises no event.
    EXPECT_EQ(before, m_recorder.Drain().size()) << "0.5 twice";
    // 0.50001 differs from 0.5 by only 1e-5 and still counts as a change, raising exactly one
    // event.
    EXPECT_FALSE(instance->UpdateIfChanged(WithFraction("0.500010", *instance)));
    const auto& received = m_recorder.Drain();
    ASSERT_EQ(before + 1, received.size()) << "0.5 then 0.50001";
    // The event names the instance by its handle.
    EXPECT_EQ(static_cast<const void*>(ToHandle<PXCTASKINSTANCE>(instance)), received.back().object);
}

// The internal object's update is its Assign, reached through the record's virtual.
TEST_F(TaskInstanceObjectTest, AssignIsTheUpdate)
{
    CTaskInstance* instance = Add(Read<CPXCTaskInstance>(WAITING_RESULT));
    const size_t count = m_recorder.Drain().size();
    const wxDateTime before = instance->GetLastUpdated();
    // The sleep makes the update's timestamp measurably later than the one taken at Add.
    wxMilliSleep(2);

    CPXCTaskInstance fresh = Read<CPXCTaskInstance>(RESULT);
    fresh.SetHostHandle(m_host);
    fresh.SetTaskHandle(reinterpret_cast<PXCTASK>(0x50));
    // Assign is called through a reference to the base record type.
    CPXCTaskInstance& record = *instance;
    // Assign returns the object it was called on.
    EXPECT_EQ(&record, &record.Assign(fresh));

    const auto& received = m_recorder.Drain();
    // Exactly one update event follows the Assign.
    ASSERT_EQ(count + 1, received.size());
    EXPECT_EQ(wxEVT_PXC_TASKINSTANCE_UPDATE, received.back().type);
    EXPECT_EQ(m_host, received.back().host);
    EXPECT_EQ(static_cast<const void*>(ToHandle<PXCTASKINSTANCE>(instance)), received.back().object);
    EXPECT_TRUE(instance->GetLastUpdated().IsLaterThan(before));

    CPXCTaskInstance copy;
    ASSERT_EQ(PXCERR_SUCCESS,
              CPXCClient::GetClientState()->GetTaskInstance(ToHandle<PXCTASKINSTANCE>(instance), &copy));
    EXPECT_TRUE(copy.IsEqual(fresh));
    EXPECT_EQ(ToHandle<PXCTASKINSTANCE>(instance), copy.GetTaskInstanceHandle()) << "own handle set by the update";
    // The task handle passed in fresh is kept by the update.
    EXPECT_EQ(reinterpret_cast<PXCTASK>(0x50), copy.GetTaskHandle());
}
} // namespace
