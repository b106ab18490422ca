/*
 * Writes a complete data directory for a client under test, so that the client starts with a known
 * set of tasks and never reaches a real server. Write is the entry point: it creates both project
 * directories, copies the test task program in, then writes the state, account, config, preference
 * and app files, and returns an error message, or an empty string on success. ClientState builds
 * the state file from the Project, Workunit and Result builders, and times every entry relative to
 * one "now". Both project URLs point at closedPort on the loopback address. markupNames swaps in
 * the kMarkup names so that escaping can be tested.
 */
#include "tests/support/CoreClientLayout.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace
{
// The client's result states as it stores them.
enum class EResultState
{
    // Cast with int() into each result's state element.
    Downloading = 1,
    Downloaded = 2,
    ComputeError = 3,
    Uploading = 4,
    Uploaded = 5,
    Aborted = 6,
};

constexpr double kDay = 86400.0;

// The client's name for a project's directory and account file: the URL without its scheme, every
// character other than a letter, digit, '.', '-' or '_' made '_', and no trailing '_'.
std::string Escaped(const std::string& url)
{
    std::string name = url.substr(url.find("://") + 3);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// A name as the client's own files hold it, escaped.
std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return escaped;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    // False if the file could not be opened or the write failed. Write uses this to stop at the
    // first failure.
    return bool(file);
}

std::string Project(const std::string& url, const std::string& name, double now, const std::string& extra)
{
    // The URL is written as it is, while the name is escaped, since only the names can hold
    // markup.
    std::ostringstream xml;
    // No scheduler request for a year: the client would only fail to reach the refusing port.
    xml << "<project>\n"
        << "    <master_url>" << url << "</master_url>\n"
        << "    <project_name>" << XmlEscaped(name) << "</project_name>\n"
        << "    <user_name>Test user</user_name>\n"
        << "    <team_name>Test team</team_name>\n"
        << "    <hostid>7</hostid>\n"
        << "    <resource_share>100</resource_share>\n"
        << "    <min_rpc_time>" << std::fixed << now + 365 * kDay << "</min_rpc_time>\n"
        << "    <dont_request_more_work/>\n"
        << extra << "</project>\n";
    return xml.str();
}

std::string Workunit(const std::string& name, double memoryBound, const char* input)
{
    std::ostringstream xml;
    // command_line carries kTaskSeconds to the test task program. The workunit name is the result
    // name up to its last '_', as WorkunitOf gives it.
    xml << "<workunit>\n"
        << "    <name>" << name << "</name>\n"
        << "    <app_name>" << CCoreClientLayout::kAppName << "</app_name>\n"
        << "    <version_num>" << CCoreClientLayout::kVersionNumber << "</version_num>\n"
        << "    <command_line>" << CCoreClientLayout::kTaskSeconds << "</command_line>\n"
        << "    <rsc_fpops_est>1e12</rsc_fpops_est>\n"
        << "    <rsc_fpops_bound>1e16</rsc_fpops_bound>\n"
        << "    <rsc_memory_bound>" << memoryBound << "</rsc_memory_bound>\n"
        << "    <rsc_disk_bound>1e8</rsc_disk_bound>\n";
    // A file_ref is written only for a non-empty input, which only the downloading task has.
    if (*input)
        xml << "    <file_ref>\n        <file_name>" << input << "</file_name>\n        <open_name>in</open_name>\n"
            << "    </file_ref>\n";
    xml << "</workunit>\n";
    return xml.str();
}

struct SResult
{
    const char* name;
    EResultState state;
    double receivedAgo; // seconds before now; the client starts the earliest received first
    double deadlineIn;  // seconds after now; a task not started by its deadline is aborted
    // Non-zero only for the error and aborted tasks.
    int32_t exitStatus;
    std::string extra;  // further elements of the result
    double memoryBound; // of its workunit
    const char* input;  // its workunit's input file, or empty
};

std::string Result(const SResult& result, double now)
{
    std::ostringstream xml;
    // std::fixed makes epoch seconds print in full with six decimals instead of in exponent form.
    xml << std::fixed << "<result>\n"
        << "    <name>" << result.name << "</name>\n"
        << "    <wu_name>" << CCoreClientLayout::WorkunitOf(result.name) << "</wu_name>\n"
        << "    <final_cpu_time>0</final_cpu_time>\n"
        << "    <final_elapsed_time>0</final_elapsed_time>\n"
        << "    <exit_status>" << result.exitStatus << "</exit_status>\n"
        << "    <state>" << int(result.state) << "</state>\n"
        << "    <platform>" << CCoreClientLayout::kPlatform << "</platform>\n"
        << "    <version_num>" << CCoreClientLayout::kVersionNumber << "</version_num>\n"
        << "    <received_time>" << now - result.receivedAgo << "</received_time>\n"
        << "    <report_deadline>" << now + result.deadlineIn << "</report_deadline>\n"
        << result.extra << "</result>\n";
    return xml.str();
}

std::string ClientState(uint16_t closedPort, const char* suspendedName)
{
    // Read once, so received, deadline, completed and min_rpc_time values all share one reference
    // point.
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The same text as ProjectURL(closedPort); the download and upload URLs sit under the active
    // project.
    const std::string base = "http://127.0.0.1:" + std::to_string(closedPort) + "/alpha/";
    std::ostringstream xml;
    xml << std::fixed << "<client_state>\n";
    xml << Project(CCoreClientLayout::ProjectURL(closedPort), CCoreClientLayout::kProjectName, now,
                   "    <anonymous_platform/>\n");
    xml << "<file>\n"
        << "    <name>" << CCoreClientLayout::kDownloadFile << "</name>\n"
        << "    <nbytes>4096</nbytes>\n"
        << "    <max_nbytes>0</max_nbytes>\n"
        << "    <md5_cksum>00000000000000000000000000000000</md5_cksum>\n"
        << "    <status>0</status>\n"
        << "    <download_url>" << base << "download/" << CCoreClientLayout::kDownloadFile << "</download_url>\n"
        << "</file>\n";
    // nbytes 6 matches the "done.\n" that Write puts in the project directory under this name.
    xml << "<file>\n"
        << "    <name>" << CCoreClientLayout::kUploadFile << "</name>\n"
        << "    <nbytes>6</nbytes>\n"
        << "    <max_nbytes>100000</max_nbytes>\n"
        << "    <md5_cksum>0</md5_cksum>\n"
        << "    <status>1</status>\n"
        << "    <upload_url>" << base << "upload</upload_url>\n"
        << "</file>\n";

    // Attached only to the uploading task, as its output.
    const std::string output = std::string("    <file_ref>\n        <file_name>") + CCoreClientLayout::kUploadFile +
                               "</file_name>\n        <open_name>out</open_name>\n    </file_ref>\n";
    // Shared by the ready-to-report, error and aborted tasks, each marked as completed ten minutes
    // ago.
    const std::string completed =
        "    <ready_to_report/>\n    <completed_time>" + std::to_string(now - 600) + "</completed_time>\n";
    // Only the ready task needs more memory than a computer has.
    constexpr double kMemory = 1e8;
    constexpr double kTooMuchMemory = 1e15;
    // The running task was received 7200 s ago, earlier than the 3600 s of all the others, so it
    // is started first. Deadlines are spaced one day apart, from 2 to 9 days.
    const SResult results[] = {
        {CCoreClientLayout::kRunningTask, EResultState::Downloaded, 7200, 2 * kDay, 0, "", kMemory, ""},
        {CCoreClientLayout::kReadyTask, EResultState::Downloaded, 3600, 3 * kDay, 0, "", kTooMuchMemory, ""},
        {CCoreClientLayout::kSuspendedTask, EResultState::Downloaded, 3600, 4 * kDay, 0, "    <suspended_via_gui/>\n",
         kMemory, ""},
        {CCoreClientLayout::kDownloadingTask, EResultState::Downloading, 3600, 5 * kDay, 0, "", kMemory,
         CCoreClientLayout::kDownloadFile},
        {CCoreClientLayout::kUploadingTask, EResultState::Uploading, 3600, 6 * kDay, 0, output, kMemory, ""},
        {CCoreClientLayout::kReadyToReportTask, EResultState::Uploaded, 3600, 7 * kDay, 0, completed, kMemory, ""},
        {CCoreClientLayout::kErrorTask, EResultState::ComputeError, 3600, 8 * kDay, CCoreClientLayout::kErrorExitStatus,
         completed, kMemory, ""},
        {CCoreClientLayout::kAbortedTask, EResultState::Aborted, 3600, 9 * kDay, CCoreClientLayout::kAbortedExitStatus,
         completed, kMemory, ""},
    };
    // All workunits are written before any result, so each wu_name names a workunit that appears
    // earlier in the file.
    for (const SResult& result : results)
        xml << Workunit(CCoreClientLayout::WorkunitOf(result.name), result.memoryBound, result.input);
    for (const SResult& result : results)
        xml << Result(result, now);

    // The second project is suspended. Its name switches to kMarkupProjectName when markupNames is
    // set, and Project escapes it.
    xml << Project(CCoreClientLayout::SuspendedProjectURL(closedPort), suspendedName, now,
                   "    <suspended_via_gui/>\n");
    xml << "</client_state>\n";
    return xml.str();
}

std::string AppInfo(const char* friendlyName)
{
    std::ostringstream xml;
    // The executable is named pxc-test-task, the same name under which Write copies the task
    // program into the active project's directory.
    xml << "<app_info>\n"
        << "<app>\n    <name>" << CCoreClientLayout::kAppName << "</name>\n"
        << "    <user_friendly_name>" << XmlEscaped(friendlyName) << "</user_friendly_name>\n</app>\n"
        << "<file_info>\n    <name>pxc-test-task</name>\n    <executable/>\n</file_info>\n"
        << "<app_version>\n"
        << "    <app_name>" << CCoreClientLayout::kAppName << "</app_name>\n"
        << "    <version_num>" << CCoreClientLayout::kVersionNumber << "</version_num>\n"
        << "    <avg_ncpus>1</avg_ncpus>\n"
        << "    <flops>1e9</flops>\n"
        << "    <file_ref>\n        <file_name>pxc-test-task</file_name>\n        <main_program/>\n"
        << "    </file_ref>\n"
        << "</app_version>\n"
        << "</app_info>\n";
    return xml.str();
}

std::string Account(const std::string& url, const std::string& name)
{
    // The name is escaped the same way as in the state file, so both files hold the same text.
    return "<account>\n    <master_url>" + url +
           "</master_url>\n    <authenticator>0123456789abcdef</authenticator>\n" + "    <project_name>" +
           XmlEscaped(name) + "</project_name>\n</account>\n";
}

// One processor, so that the one running task is always the same; the connectivity check goes to the
// refusing port instead of the internet.
std::string Config(uint16_t closedPort)
{
    // ncpus of 1 means the client runs only one task at a time.
    return "<cc_config>\n<options>\n    <ncpus>1</ncpus>\n    <network_test_url>http://127.0.0.1:" +
           std::to_string(closedPort) + "/</network_test_url>\n</options>\n</cc_config>\n";
}

// Run whatever the computer does, at once, with all the disk it has.
const char* const kPreferences = "<global_preferences>\n"
                                 "    <run_on_batteries>1</run_on_batteries>\n"
                                 "    <run_if_user_active>1</run_if_user_active>\n"
                                 "    <run_gpu_if_user_active>1</run_gpu_if_user_active>\n"
                                 "    <suspend_cpu_usage>0</suspend_cpu_usage>\n"
                                 "    <idle_time_to_run>0</idle_time_to_run>\n"
                                 "    <max_ncpus_pct>100</max_ncpus_pct>\n"
                                 "    <cpu_usage_limit>100</cpu_usage_limit>\n"
                                 "    <start_hour>0</start_hour>\n"
                                 "    <end_hour>0</end_hour>\n"
                                 "    <net_start_hour>0</net_start_hour>\n"
                                 "    <net_end_hour>0</net_end_hour>\n"
                                 "    <work_buf_min_days>0</work_buf_min_days>\n"
                                 "    <work_buf_additional_days>0</work_buf_additional_days>\n"
                                 "    <disk_max_used_gb>0</disk_max_used_gb>\n"
                                 "    <disk_max_used_pct>100</disk_max_used_pct>\n"
                                 "    <disk_min_free_gb>0</disk_min_free_gb>\n"
                                 "</global_preferences>\n";
} // namespace

std::string CCoreClientLayout::WorkunitOf(const std::string& taskInstance)
{
    // Drops everything from the last '_' on, so "job_0" gives "job". A name without '_' is
    // returned whole, because rfind returns npos and substr then takes everything.
    return taskInstance.substr(0, taskInstance.rfind('_'));
}

std::string CCoreClientLayout::ProjectURL(uint16_t closedPort)
{
    // The projects differ only in their path, so both point at the same refusing port.
    return "http://127.0.0.1:" + std::to_string(closedPort) + "/alpha/";
}

std::string CCoreClientLayout::SuspendedProjectURL(uint16_t closedPort)
{
    return "http://127.0.0.1:" + std::to_string(closedPort) + "/beta/";
}

const char* CCoreClientLayout::TaskProgram()
{
    return PXC_TEST_TASK_PROGRAM;
}

std::string CCoreClientLayout::Write(const std::string& dataDir, uint16_t closedPort, bool markupNames)
{
    // One switch picks the suspended project name here and the app's friendly name below.
    const char* const suspendedName = markupNames ? kMarkupProjectName : kSuspendedProjectName;
    namespace fs = std::filesystem;
    const fs::path root(dataDir);
    const std::string alpha = ProjectURL(closedPort);
    const std::string beta = SuspendedProjectURL(closedPort);
    // The directory name must match what Escaped gives for the URL in client_state.xml and in the
    // account file name.
    const fs::path alphaDir = root / "projects" / Escaped(alpha);
    std::error_code error;
    fs::create_directories(alphaDir, error);
    fs::create_directories(root / "projects" / Escaped(beta), error);
    if (error)
        return "cannot create the project directories: " + error.message();
    // overwrite_existing lets Write run again on a directory it has already filled.
    fs::copy_file(TaskProgram(), alphaDir / "pxc-test-task", fs::copy_options::overwrite_existing, error);
    if (error)
        return std::string("cannot copy the test task ") + TaskProgram() + ": " + error.message();

    const struct
    {
        fs::path path;
        std::string text;
    } files[] = {
        {root / "client_state.xml", ClientState(closedPort, suspendedName)},
        {root / ("account_" + Escaped(alpha) + ".xml"), Account(alpha, kProjectName)},
        {root / ("account_" + Escaped(beta) + ".xml"), Account(beta, suspendedName)},
        {root / "cc_config.xml", Config(closedPort)},
        {root / "global_prefs_override.xml", kPreferences},
        {alphaDir / "app_info.xml", AppInfo(markupNames ? kMarkupAppFriendlyName : kAppFriendlyName)},
        {alphaDir / kUploadFile, "done.\n"},
    };
    // Files are written in table order. The first one that fails is named in the returned message,
    // and the rest are not written.
    for (const auto& file : files)
        if (!WriteFile(file.path, file.text))
            return "cannot write " + file.path.string();
    return {};
}
