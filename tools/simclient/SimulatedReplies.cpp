/*
 * Turns a CSimulatedHost into the XML bodies of the core client's GUI RPC replies: state, results,
 * transfers, messages, notices, statistics, host info, status and the project list. Each public
 * Write*Reply function appends to the caller's string and never clears it, so one buffer can
 * collect a whole reply. The helpers in the anonymous namespace handle all formatting: space
 * indentation, escaped element text, CDATA bodies, flags that appear only when set, and doubles
 * printed fixed with six decimals. The host is read only through its const getters. It is not
 * thread-safe, so callers hold the owner's lock while these functions run. Results and transfers
 * name their project and app by index, so those indices must be valid in the current vectors.
 */
#include "tools/simclient/SimulatedReplies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "tools/simclient/SimulatedHost.h"

namespace
{
// The one platform named for results, app versions, app file names and the state reply's platform
// elements.
constexpr std::string_view kPlatform = "x86_64-pc-linux-gnu";

// Escapes only the three characters that could break element structure; quotes pass through
// because the text never lands inside an attribute. Text without any of them is appended in one
// piece. Example: "a<b&c" becomes "a&lt;b&amp;c".
void AppendEscaped(std::string& out, std::string_view text)
{
    if (text.find_first_of("<>&") == std::string_view::npos)
    {
        out += text;
        return;
    }
    for (char c : text)
    {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
}

// Writes the opening tag of an element that has children and ends the line, so the children start
// on lines of their own.
void Open(std::string& out, int indent, std::string_view tag)
{
    out.append(size_t(indent), ' ');
    out += '<';
    out += tag;
    out += ">\n";
}

// Pairs with Open and uses the same indent, so parent and child tags line up.
void Close(std::string& out, int indent, std::string_view tag)
{
    out.append(size_t(indent), ' ');
    out += "</";
    out += tag;
    out += ">\n";
}

// Writes the opening tag of an element whose value follows on the same line; End finishes that
// line.
void Begin(std::string& out, int indent, std::string_view tag)
{
    out.append(size_t(indent), ' ');
    out += '<';
    out += tag;
    out += '>';
}

// Writes no indent because the opening tag from Begin already started the line.
void End(std::string& out, std::string_view tag)
{
    out += "</";
    out += tag;
    out += ">\n";
}

void Element(std::string& out, int indent, std::string_view tag, std::string_view text)
{
    Begin(out, indent, tag);
    AppendEscaped(out, text);
    End(out, tag);
}

// Whole numbers, including ints, unsigned ids and enum values cast to int, all come through here.
// The 24-byte buffer holds any 64-bit value with its sign.
void Element(std::string& out, int indent, std::string_view tag, long long value)
{
    Begin(out, indent, tag);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
    End(out, tag);
}

// Doubles as the core client prints them: fixed, six decimals.
void Real(std::string& out, int indent, std::string_view tag, double value)
{
    // Example: 3.5 prints as 3.500000 and 0 prints as 0.000000.
    Begin(out, indent, tag);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
    End(out, tag);
}

// A false flag writes nothing at all, so only the element's presence carries the value true.
void Flag(std::string& out, int indent, std::string_view tag, bool set)
{
    if (!set)
        return;
    out.append(size_t(indent), ' ');
    out += '<';
    out += tag;
    out += "/>\n";
}

// The text goes in raw and unescaped. onOwnLines puts the text between newlines inside the CDATA
// section, as message bodies use; without it the CDATA stays on one line, as notice and catalogue
// descriptions use.
void Cdata(std::string& out, int indent, std::string_view tag, std::string_view text, bool onOwnLines)
{
    Begin(out, indent, tag);
    out += onOwnLines ? "<![CDATA[\n" : "<![CDATA[";
    out += text;
    out += onOwnLines ? "\n]]>" : "]]>";
    End(out, tag);
}

// Every size and speed comes from the simulated Computer. The CPU feature list, the OS name and
// version are fixed, and no coprocessors are reported: zero usable ones and an empty coprocs
// element.
void WriteHostInfo(std::string& out, const CSimulatedHost& host)
{
    const CSimulatedHost::Computer& computer = host.GetComputer();
    Open(out, 0, "host_info");
    Element(out, 4, "timezone", computer.timezone);
    Element(out, 4, "domain_name", computer.domainName);
    Element(out, 4, "ip_addr", computer.ipAddress);
    Element(out, 4, "host_cpid", computer.cpid);
    Element(out, 4, "p_ncpus", computer.cpus);
    Element(out, 4, "p_vendor", computer.vendor);
    Element(out, 4, "p_model", computer.model);
    Element(out, 4, "p_features",
            "fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov pat pse36 clflush "
            "mmx fxsr sse sse2 ht syscall nx lm constant_tsc pni ssse3 fma cx16 sse4_1 "
            "sse4_2 popcnt aes xsave avx f16c avx2");
    Real(out, 4, "p_fpops", computer.fpops);
    Real(out, 4, "p_iops", computer.iops);
    Real(out, 4, "p_membw", computer.membw);
    Real(out, 4, "p_calculated", computer.benchmarked);
    Element(out, 4, "p_vm_extensions_disabled", 0);
    Real(out, 4, "m_nbytes", computer.memory);
    Real(out, 4, "m_cache", computer.cache);
    Real(out, 4, "m_swap", computer.swap);
    Real(out, 4, "d_total", computer.diskTotal);
    Real(out, 4, "d_free", computer.diskFree);
    Element(out, 4, "os_name", "Linux Debian");
    Element(out, 4, "os_version", "Debian GNU/Linux 12 (bookworm) [6.1.0-28-amd64|libc 2.36]");
    Element(out, 4, "n_usable_coprocs", 0);
    Element(out, 4, "wsl_available", 0);
    Open(out, 4, "coprocs");
    Close(out, 4, "coprocs");
    Close(out, 0, "host_info");
}

// Several fields are constants rather than simulated values: next_rpc_time 0,
// duration_correction_factor 1 with dont_use_dcf set, and zero CPU backoff. cpid_time is also
// written as the user and host creation times.
void WriteProject(std::string& out, const CSimulatedHost::Project& project)
{
    Open(out, 0, "project");
    Element(out, 4, "master_url", project.url);
    Element(out, 4, "project_name", project.name);
    Element(out, 4, "symstore", "");
    Element(out, 4, "user_name", project.userName);
    Element(out, 4, "team_name", project.teamName);
    Element(out, 4, "host_venue", "");
    Element(out, 4, "cross_project_id", project.crossProjectId);
    Real(out, 4, "cpid_time", project.cpidTime);
    Real(out, 4, "user_total_credit", project.userTotal);
    Real(out, 4, "user_expavg_credit", project.userAverage);
    Real(out, 4, "user_create_time", project.cpidTime);
    Element(out, 4, "userid", project.userId);
    Element(out, 4, "hostid", project.hostId);
    Real(out, 4, "host_total_credit", project.hostTotal);
    Real(out, 4, "host_expavg_credit", project.hostAverage);
    Real(out, 4, "host_create_time", project.cpidTime);
    Element(out, 4, "nrpc_failures", project.rpcFailures);
    Element(out, 4, "master_fetch_failures", 0);
    Real(out, 4, "min_rpc_time", project.minRpcTime);
    Real(out, 4, "next_rpc_time", 0);
    Real(out, 4, "resource_share", project.resourceShare);
    Real(out, 4, "desired_disk_usage", 0);
    Real(out, 4, "duration_correction_factor", 1);
    Element(out, 4, "sched_rpc_pending", project.schedRpcPending);
    Element(out, 4, "send_time_stats_log", 0);
    Element(out, 4, "send_job_log", 0);
    Real(out, 4, "last_rpc_time", project.lastRpcTime);
    Flag(out, 4, "dont_use_dcf", true);
    Flag(out, 4, "suspended_via_gui", project.suspendedViaGui);
    Flag(out, 4, "dont_request_more_work", project.dontRequestMoreWork);
    Flag(out, 4, "master_url_fetch_pending", project.masterFetchPending);
    for (std::string_view tag : {"rsc_backoff_time", "rsc_backoff_interval"})
    {
        Open(out, 4, tag);
        Element(out, 8, "name", "CPU");
        Real(out, 8, "value", 0);
        Close(out, 4, tag);
    }
    Open(out, 4, "gui_urls");
    // The links are built by plain concatenation, so the project URL is expected to end in a
    // slash; the results link adds the project's host id as a query value.
    const struct
    {
        const char* name;
        const char* description;
        std::string url;
    } links[] = {
        {"Message boards", "Correspond with other users on the project message boards",
         project.url + "forum_index.php"},
        {"Your account", "View your account information and credit totals", project.url + "home.php"},
        {"Your results", "View your results", project.url + "results.php?hostid=" + std::to_string(project.hostId)},
    };
    for (const auto& link : links)
    {
        Open(out, 8, "gui_url");
        Element(out, 12, "name", link.name);
        Element(out, 12, "description", link.description);
        Element(out, 12, "url", link.url);
        Close(out, 8, "gui_url");
    }
    Close(out, 4, "gui_urls");
    Real(out, 4, "sched_priority", 0);
    Element(out, 4, "project_dir",
            "/var/lib/boinc-client/projects/" +
                project.url.substr(project.url.find("//") + 2, project.url.size() - project.url.find("//") - 3));
    Close(out, 0, "project");
}

// Looks up the project and app by the result's stored indices, so both must still be valid after
// any removals.
void WriteResult(std::string& out, const CSimulatedHost& host, const CSimulatedHost::Result& result)
{
    const CSimulatedHost::Project& project = host.GetProjects()[size_t(result.project)];
    const CSimulatedHost::App& app = project.apps[size_t(result.app)];
    Open(out, 0, "result");
    Element(out, 4, "name", result.name);
    Element(out, 4, "wu_name", result.wuName);
    Element(out, 4, "platform", kPlatform);
    Element(out, 4, "version_num", app.versionNum);
    if (!app.planClass.empty())
        Element(out, 4, "plan_class", app.planClass);
    Element(out, 4, "project_url", project.url);
    Real(out, 4, "final_cpu_time", result.finalCpu);
    Real(out, 4, "final_elapsed_time", result.finalElapsed);
    Element(out, 4, "exit_status", result.exitStatus);
    Element(out, 4, "state", int(result.state));
    Real(out, 4, "report_deadline", result.reportDeadline);
    Real(out, 4, "received_time", result.receivedTime);
    // Only results still downloading or already downloaded have work left; every later state
    // reports zero remaining.
    const bool finished = result.state != SimResultState::Downloading && result.state != SimResultState::Downloaded;
    // Remaining time is the estimated runtime minus elapsed time, clamped at zero. Example:
    // runtime 3600 and elapsed 1000 give 2600.000000; elapsed past the estimate gives 0.
    Real(out, 4, "estimated_cpu_time_remaining", finished ? 0 : std::max(0.0, result.runtime - result.elapsed));
    Flag(out, 4, "ready_to_report", result.readyToReport);
    Flag(out, 4, "got_server_ack", result.gotServerAck);
    Flag(out, 4, "suspended_via_gui", result.suspendedViaGui);
    // A result that has not completed leaves the element out instead of sending zero.
    if (result.completedTime > 0)
        Real(out, 4, "completed_time", result.completedTime);
    // The active task block exists only between the task's start and its end. A preempted task
    // keeps its slot, CPU and elapsed time but reports pid 0 and no memory use.
    if (result.hasActiveTask)
    {
        Open(out, 4, "active_task");
        // EXECUTING and scheduled, or SUSPENDED and preempted.
        Element(out, 8, "active_task_state", result.executing ? 1 : 9);
        Element(out, 8, "app_version_num", app.versionNum);
        Element(out, 8, "slot", result.slot);
        Element(out, 8, "pid", result.executing ? result.pid : 0);
        Element(out, 8, "scheduler_state", result.executing ? 2 : 1);
        Real(out, 8, "checkpoint_cpu_time", result.checkpointCpu);
        Real(out, 8, "fraction_done", result.fractionDone);
        Real(out, 8, "current_cpu_time", result.cpu);
        Real(out, 8, "elapsed_time", result.elapsed);
        // Swap is derived as 1.2 times the working set, rounded down. Example: a 100000000-byte
        // working set reports 120000000.
        Real(out, 8, "swap_size", result.executing ? std::floor(result.workingSet * 1.2) : 0);
        Real(out, 8, "working_set_size", result.executing ? result.workingSet : 0);
        Real(out, 8, "working_set_size_smoothed", result.executing ? result.workingSet : 0);
        Real(out, 8, "page_fault_rate", 0);
        Real(out, 8, "bytes_sent", 0);
        Real(out, 8, "bytes_received", 0);
        // The rate is one whole task per runtime. Example: a 3600-second runtime gives 0.000278.
        Real(out, 8, "progress_rate", 1.0 / result.runtime);
        Close(out, 4, "active_task");
    }
    Close(out, 0, "result");
}

// avg_ncpus tests the "mt" plan class before the GPU flag, so an mt app reports 4 CPUs even if it
// also uses a GPU. Any other GPU app reports 0.1 and the rest report 1. GPU apps claim twenty
// times the host's flops.
void WriteAppVersion(std::string& out, const CSimulatedHost::App& app, double fpops)
{
    Open(out, 0, "app_version");
    Element(out, 4, "app_name", app.name);
    Element(out, 4, "version_num", app.versionNum);
    Element(out, 4, "platform", kPlatform);
    Real(out, 4, "avg_ncpus", app.planClass == "mt" ? 4 : app.gpu ? 0.1 : 1);
    Real(out, 4, "flops", app.gpu ? fpops * 20 : fpops);
    if (!app.planClass.empty())
        Element(out, 4, "plan_class", app.planClass);
    Element(out, 4, "api_version", "7.17.0");
    Open(out, 4, "file_ref");
    // The main program's file name joins the app name, version and platform. Example: app "x" at
    // version 712 gives "x_712_x86_64-pc-linux-gnu".
    Element(out, 8, "file_name", app.name + "_" + std::to_string(app.versionNum) + "_" + std::string(kPlatform));
    Flag(out, 8, "main_program", true);
    Close(out, 4, "file_ref");
    if (app.gpu)
    {
        Open(out, 4, "coproc");
        Element(out, 8, "type", "NVIDIA");
        Real(out, 8, "count", 1);
        Close(out, 4, "coproc");
    }
    Close(out, 0, "app_version");
}

// Every result gets a workunit of its own, named by the result's wuName, with a single input file
// opened as "in".
void WriteWorkunit(std::string& out, const CSimulatedHost& host, const CSimulatedHost::Result& result)
{
    const CSimulatedHost::App& app = host.GetProjects()[size_t(result.project)].apps[size_t(result.app)];
    // The estimate is the runtime in seconds times the host's flops, rounded down. Example: 3600 s
    // at 4e9 flops gives 14400000000000, and the bound is 20 times that.
    const double fpops = std::floor(result.runtime * host.GetComputer().fpops);
    Open(out, 0, "workunit");
    Element(out, 4, "name", result.wuName);
    Element(out, 4, "app_name", app.name);
    Element(out, 4, "version_num", app.versionNum);
    Real(out, 4, "rsc_fpops_est", fpops);
    Real(out, 4, "rsc_fpops_bound", fpops * 20);
    // Fixed bounds of 1 GiB of memory and 512 MiB of disk for every workunit.
    Real(out, 4, "rsc_memory_bound", 1048576.0 * 1024);
    Real(out, 4, "rsc_disk_bound", 1048576.0 * 512);
    Open(out, 4, "file_ref");
    Element(out, 8, "file_name", result.wuName);
    Element(out, 8, "open_name", "in");
    Close(out, 4, "file_ref");
    Close(out, 0, "workunit");
}
} // namespace

// Reuses the same host_info block that the state reply embeds.
void WriteHostInfoReply(std::string& out, const CSimulatedHost& host)
{
    WriteHostInfo(out, host);
}

void WriteCcStatusReply(std::string& out, const CSimulatedHost& host)
{
    const CSimulatedHost::Modes& task = host.GetTaskModes();
    const CSimulatedHost::Modes& gpu = host.GetGPUModes();
    const CSimulatedHost::Modes& network = host.GetNetworkModes();
    Open(out, 0, "cc_status");
    // ONLINE while files move, else WANT_DISCONNECT as an idle client reports.
    Element(out, 3, "network_status", host.IsTransferring() ? 0 : 2);
    Element(out, 3, "ams_password_error", 0);
    Element(out, 3, "task_suspend_reason", host.GetTaskSuspendReason());
    // Modes go out as their enum values, which follow the core client's numbering: 1 Always, 2
    // Auto, 3 Never, 4 Restore.
    Element(out, 3, "task_mode", int(task.mode));
    Element(out, 3, "task_mode_perm", int(task.permanent));
    Real(out, 3, "task_mode_delay", task.delay);
    Element(out, 3, "gpu_suspend_reason", host.GetTaskSuspendReason());
    Element(out, 3, "gpu_mode", int(gpu.mode));
    Element(out, 3, "gpu_mode_perm", int(gpu.permanent));
    Real(out, 3, "gpu_mode_delay", gpu.delay);
    Element(out, 3, "network_suspend_reason", host.GetNetworkSuspendReason());
    Element(out, 3, "network_mode", int(network.mode));
    Element(out, 3, "network_mode_perm", int(network.permanent));
    Real(out, 3, "network_mode_delay", network.delay);
    Element(out, 3, "disallow_attach", 0);
    Element(out, 3, "simple_gui_only", 0);
    Element(out, 3, "max_event_log_lines", 2000);
    Close(out, 0, "cc_status");
}

// Sends only messages numbered above afterSeqno; 0 sends the whole log.
void WriteMessagesReply(std::string& out, const CSimulatedHost& host, long afterSeqno)
{
    const auto& messages = host.GetMessages();
    // upper_bound needs the deque sorted by ascending seqno and finds the first message past
    // afterSeqno. Example: messages 5 to 9 with afterSeqno 7 send 8 and 9.
    const auto first = std::upper_bound(messages.begin(), messages.end(), afterSeqno,
                                        [](long seqno, const CSimulatedHost::Message& m) { return seqno < m.seqno; });
    Open(out, 0, "msgs");
    for (auto message = first; message != messages.end(); ++message)
    {
        Open(out, 0, "msg");
        // Messages without a project still carry the element, left empty.
        Element(out, 1, "project", message->project);
        Element(out, 1, "pri", message->priority);
        Element(out, 1, "seqno", message->seqno);
        Cdata(out, 1, "body", message->body, true);
        // The cast drops the fraction, so times go out as whole seconds.
        Element(out, 1, "time", (long long)message->time);
        Close(out, 0, "msg");
    }
    Close(out, 0, "msgs");
}

// A linear filter rather than a binary search, so this works whatever order the notices are in;
// afterSeqno 0 sends them all.
void WriteNoticesReply(std::string& out, const CSimulatedHost& host, long afterSeqno)
{
    Open(out, 0, "notices");
    for (const CSimulatedHost::Notice& notice : host.GetNotices())
    {
        if (notice.seqno <= afterSeqno)
            continue;
        Open(out, 0, "notice");
        Element(out, 3, "title", notice.title);
        Cdata(out, 3, "description", notice.description, false);
        Real(out, 3, "create_time", notice.createTime);
        Real(out, 3, "arrival_time", notice.arrivalTime);
        // Only scheduler notices are marked private.
        Element(out, 3, "is_private", notice.category == "scheduler" ? 1 : 0);
        Element(out, 3, "project_name", notice.projectName);
        Element(out, 3, "category", notice.category);
        Element(out, 3, "link", notice.link);
        Element(out, 3, "seqno", notice.seqno);
        Close(out, 0, "notice");
    }
    Close(out, 0, "notices");
}

// Reads only the static catalogue, not the host, so attached projects still appear here. Every
// entry lists the same three platforms.
void WriteAllProjectsListReply(std::string& out)
{
    Open(out, 0, "projects");
    for (const SimCatalogProject& entry : SimProjectCatalog())
    {
        Open(out, 0, "project");
        Element(out, 4, "name", entry.name);
        Element(out, 4, "url", entry.url);
        Element(out, 4, "general_area", entry.generalArea);
        Element(out, 4, "specific_area", entry.specificArea);
        Cdata(out, 4, "description", entry.description, false);
        Element(out, 4, "home", entry.home);
        Open(out, 4, "platforms");
        for (std::string_view platform : {"x86_64-pc-linux-gnu", "windows_x86_64", "x86_64-apple-darwin"})
            Element(out, 8, "name", platform);
        Close(out, 4, "platforms");
        // The logo path is appended straight to the catalogue URL.
        Element(out, 4, "image", std::string(entry.url) + "logo.png");
        Close(out, 0, "project");
    }
    Close(out, 0, "projects");
}

// Only the project blocks, without the apps, workunits and results that the state reply adds.
void WriteProjectStatusReply(std::string& out, const CSimulatedHost& host)
{
    Open(out, 0, "projects");
    for (const CSimulatedHost::Project& project : host.GetProjects())
        WriteProject(out, project);
    Close(out, 0, "projects");
}

// Each attached project gets a block, even one with no daily entries yet; entries keep the stored
// order, oldest first.
void WriteStatisticsReply(std::string& out, const CSimulatedHost& host)
{
    Open(out, 0, "statistics");
    for (const CSimulatedHost::Project& project : host.GetProjects())
    {
        Open(out, 0, "project_statistics");
        Element(out, 4, "master_url", project.url);
        for (const CSimulatedHost::DailyStatistic& statistic : project.statistics)
        {
            Open(out, 4, "daily_statistics");
            Real(out, 8, "day", statistic.day);
            Real(out, 8, "user_total_credit", statistic.userTotal);
            Real(out, 8, "user_expavg_credit", statistic.userAverage);
            Real(out, 8, "host_total_credit", statistic.hostTotal);
            Real(out, 8, "host_expavg_credit", statistic.hostAverage);
            Close(out, 4, "daily_statistics");
        }
        Close(out, 0, "project_statistics");
    }
    Close(out, 0, "statistics");
}

// Reports core client version 7.20.5 and two platforms, the main one first.
void WriteStateReply(std::string& out, const CSimulatedHost& host)
{
    Open(out, 0, "client_state");
    WriteHostInfo(out, host);
    Element(out, 0, "platform_name", kPlatform);
    Element(out, 0, "core_client_major_version", 7);
    Element(out, 0, "core_client_minor_version", 20);
    Element(out, 0, "core_client_release", 5);
    Element(out, 0, "executing_as_daemon", 1);
    Element(out, 0, "platform", kPlatform);
    Element(out, 0, "platform", "i686-pc-linux-gnu");
    const auto& projects = host.GetProjects();
    // For each project in turn: the project block, then its apps, app versions, workunits and
    // results. The full result list is scanned twice per project to pick out that project's
    // results by index, so every workunit comes before every result of the same project.
    for (size_t index = 0; index < projects.size(); ++index)
    {
        const CSimulatedHost::Project& project = projects[index];
        WriteProject(out, project);
        for (const CSimulatedHost::App& app : project.apps)
        {
            Open(out, 0, "app");
            Element(out, 4, "name", app.name);
            Element(out, 4, "user_friendly_name", app.friendlyName);
            Element(out, 4, "non_cpu_intensive", 0);
            Close(out, 0, "app");
        }
        for (const CSimulatedHost::App& app : project.apps)
            WriteAppVersion(out, app, host.GetComputer().fpops);
        for (const CSimulatedHost::Result& result : host.GetResults())
            if (size_t(result.project) == index)
                WriteWorkunit(out, host, result);
        for (const CSimulatedHost::Result& result : host.GetResults())
            if (size_t(result.project) == index)
                WriteResult(out, host, result);
    }
    Close(out, 0, "client_state");
}

// With activeOnly set, only results whose task has started and not yet ended are sent.
void WriteResultsReply(std::string& out, const CSimulatedHost& host, bool activeOnly)
{
    Open(out, 0, "results");
    for (const CSimulatedHost::Result& result : host.GetResults())
        if (!activeOnly || result.hasActiveTask)
            WriteResult(out, host, result);
    Close(out, 0, "results");
}

void WriteFileTransfersReply(std::string& out, const CSimulatedHost& host)
{
    // With the network mode set to Never, no transfer shows a live attempt.
    const bool network = host.GetNetworkModes().mode != SimRunMode::Never;
    Open(out, 0, "file_transfers");
    for (const CSimulatedHost::Transfer& transfer : host.GetTransfers())
    {
        const CSimulatedHost::Project& project = host.GetProjects()[size_t(transfer.project)];
        Open(out, 0, "file_transfer");
        Element(out, 4, "project_url", project.url);
        Element(out, 4, "project_name", project.name);
        Element(out, 4, "name", transfer.name);
        Real(out, 4, "nbytes", transfer.bytes);
        Real(out, 4, "max_nbytes", 0);
        Element(out, 4, "status", 0);
        // The persistent part is always written, carrying retries and backoff times even while
        // nothing moves.
        Open(out, 4, "persistent_file_xfer");
        Element(out, 8, "num_retries", transfer.retries);
        Real(out, 8, "first_request_time", transfer.firstRequestTime);
        Real(out, 8, "next_request_time", transfer.nextRequestTime);
        Real(out, 8, "time_so_far", transfer.timeSoFar);
        Real(out, 8, "last_bytes_xferred", std::floor(transfer.done));
        Element(out, 8, "is_upload", transfer.upload ? 1 : 0);
        Close(out, 4, "persistent_file_xfer");
        // The live transfer part appears only when the network is allowed and the transfer is not
        // waiting for its next attempt.
        if (network && !transfer.IsBackingOff())
        {
            Open(out, 4, "file_xfer");
            Real(out, 8, "bytes_xferred", std::floor(transfer.done));
            Real(out, 8, "file_offset", 0);
            Real(out, 8, "xfer_speed", transfer.speed);
            // Uploads go to the project's upload handler. Downloads fetch the file by name from
            // the project's download directory, so the project URL must end in a slash.
            Element(out, 8, "url",
                    project.url + (transfer.upload ? "cgi-bin/file_upload_handler" : "download/") +
                        (transfer.upload ? "" : transfer.name));
            Close(out, 4, "file_xfer");
        }
        Close(out, 0, "file_transfer");
    }
    Close(out, 0, "file_transfers");
}
