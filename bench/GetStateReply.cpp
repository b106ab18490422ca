/*
 * Builds a get_state reply as one string by appending formatted XML lines to a Writer. Every
 * varying number is drawn from one Sequence that MakeGetStateReply creates afresh, so the output
 * depends only on the order of the draws. MakeGetStateReply writes the host, network and time
 * sections once. Then, for each entry of s_projects, it writes the project block, its app and two
 * app versions, and the workunits and results whose index falls to that project. Workunit and
 * result names share WorkunitSuffix, and each task's version number and plan class come from its
 * index, so each result points at a workunit and app version written in the same reply. Adding,
 * removing or reordering any draw from the Sequence shifts every later value in the reply.
 */
#include "bench/GetStateReply.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace
{
// Collects the reply text: each Line call formats one line printf-style and appends it with a
// newline, so callers pass lines without their own line ending.
class Writer
{
public:
    // The format attribute counts the hidden this pointer as argument 1, so the format string is
    // argument 2 and the values start at 3; this lets the compiler check each format against its
    // values.
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buffer[512];
        va_list args;
        va_start(args, format);
        const int length = vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        m_text.append(buffer, static_cast<size_t>(length));
        m_text += '\n';
    }
    // Returns the accumulated text by reference; MakeGetStateReply appends its final byte through
    // it and then moves the string out.
    std::string& Text() { return m_text; }

private:
    std::string m_text;
};

// A fixed linear congruential sequence, so the reply does not depend on the standard library's distributions.
class Sequence
{
public:
    // Advances the 64-bit state by one multiply-and-add step, which wraps modulo 2^64 as unsigned
    // arithmetic does, keeps the top 31 bits (the shift by 33) and reduces them modulo bound, so
    // bound must be above zero. For bound 1u << 31 the modulo changes nothing, and the result
    // covers 0 to 0x7fffffff, at most eight hex digits under %08x.
    uint32_t Next(uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(m_state >> 33) % bound;
    }
    // Yields 0 to 0.999999 in steps of one millionth, which the active task prints with %.6f as
    // its fraction done.
    double Fraction() { return Next(1000000) / 1000000.0; }

private:
    // A fixed starting state, so every Sequence, and with it every reply, begins with the same
    // draws.
    uint64_t m_state = 0x5EED;
};

// One entry of the fixed project table. The url also begins the gui_url, and the project directory
// is built from the url without its first 8 characters.
struct Project
{
    const char* url;
    const char* name;
    const char* user;
    const char* app;
    const char* friendlyApp;
};

const Project s_projects[] = {
    {"https://einsteinathome.org/", "Einstein@Home", "Zo\xC3\xAB Kestrin", "einstein_O3MD1",
     "Gravitational Wave search"},
    {"https://www.worldcommunitygrid.org/", "World Community Grid", "paxmere", "mcm1", "Mapping Cancer Markers"},
    {"https://boinc.bakerlab.org/rosetta/", "Rosetta@home", "\xE5\xB0\x8F\xE6\x9E\x97", "rosetta", "Rosetta"},
    {"https://milkyway.cs.rpi.edu/milkyway/", "Milkyway@Home", "paxmere", "milkyway_nbody", "MilkyWay@home N-Body"},
    {"https://lhcathome.cern.ch/lhcathome/", "LHC@home", "J\xC3\xBCrgen", "sixtrack", "SixTrack"},
    {"https://asteroidsathome.net/boinc/", "Asteroids@home", "paxmere", "period_search", "Period Search"},
};
// Number of entries in s_projects, taken from the array's size; tasks are dealt round robin over
// this count.
constexpr int PROJECT_COUNT = sizeof s_projects / sizeof s_projects[0];

// Writes the fixed host_info, net_stats and time_stats sections; it draws nothing from the
// Sequence, so it leaves later values unchanged.
void WriteHostAndStats(Writer& w)
{
    w.Line("<host_info>");
    w.Line("    <timezone>3600</timezone>");
    w.Line("    <domain_name>kestrin-lab</domain_name>");
    w.Line("    <ip_addr>192.168.1.20</ip_addr>");
    w.Line("    <host_cpid>6c1d2bd6e1c8a3f04e7a9b21c0d5f377</host_cpid>");
    w.Line("    <p_ncpus>16</p_ncpus>");
    w.Line("    <p_vendor>AuthenticAMD</p_vendor>");
    w.Line("    <p_model>AMD Ryzen 9 5950X 16-Core Processor [Family 25 Model 33 Stepping 0]</p_model>");
    w.Line("    <p_features>fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov sse sse2 avx2</p_features>");
    w.Line("    <p_fpops>6431208553.215426</p_fpops>");
    w.Line("    <p_iops>27512369043.105816</p_iops>");
    w.Line("    <p_membw>1000000000.000000</p_membw>");
    w.Line("    <p_calculated>1702345678.123456</p_calculated>");
    w.Line("    <p_vm_extensions_disabled>0</p_vm_extensions_disabled>");
    w.Line("    <m_nbytes>67337388032.000000</m_nbytes>");
    w.Line("    <m_cache>524288.000000</m_cache>");
    w.Line("    <m_swap>8589934592.000000</m_swap>");
    w.Line("    <d_total>1967317618688.000000</d_total>");
    w.Line("    <d_free>1210542235648.000000</d_free>");
    w.Line("    <os_name>Linux Debian</os_name>");
    w.Line("    <os_version>Debian GNU/Linux 12 (bookworm) [6.1.0-13-amd64|libc 2.36]</os_version>");
    w.Line("    <n_usable_coprocs>1</n_usable_coprocs>");
    w.Line("    <coprocs>");
    w.Line("        <coproc_cuda>");
    w.Line("            <count>1</count>");
    w.Line("            <name>NVIDIA GeForce RTX 3070</name>");
    w.Line("            <available_ram>8361738240.000000</available_ram>");
    w.Line("            <have_cuda>1</have_cuda>");
    w.Line("            <have_opencl>1</have_opencl>");
    w.Line("            <peak_flops>20312064000000.000000</peak_flops>");
    w.Line("            <cudaVersion>12020</cudaVersion>");
    w.Line("            <drvVersion>53543</drvVersion>");
    w.Line("        </coproc_cuda>");
    w.Line("    </coprocs>");
    w.Line("</host_info>");
    w.Line("<net_stats>");
    w.Line("    <bwup>21345.250000</bwup>");
    w.Line("    <avg_up>1534.118700</avg_up>");
    w.Line("    <avg_time_up>1702345000.000000</avg_time_up>");
    w.Line("    <bwdown>1843222.000000</bwdown>");
    w.Line("    <avg_down>93411.732100</avg_down>");
    w.Line("    <avg_time_down>1702345100.000000</avg_time_down>");
    w.Line("</net_stats>");
    w.Line("<time_stats>");
    w.Line("    <on_frac>0.998712</on_frac>");
    w.Line("    <connected_frac>-1.000000</connected_frac>");
    w.Line("    <cpu_and_network_available_frac>0.999130</cpu_and_network_available_frac>");
    w.Line("    <active_frac>0.997812</active_frac>");
    w.Line("    <gpu_active_frac>0.997812</gpu_active_frac>");
    w.Line("    <client_start_time>1702300000.000000</client_start_time>");
    w.Line("    <previous_uptime>312345.123400</previous_uptime>");
    w.Line("</time_stats>");
}

// Writes one project block; every draw in it is unconditional, so each project advances the
// sequence by the same number of steps.
void WriteProject(Writer& w, const Project& p, Sequence& s)
{
    w.Line("<project>");
    w.Line("    <master_url>%s</master_url>", p.url);
    w.Line("    <project_name>%s</project_name>", p.name);
    w.Line("    <symstore></symstore>");
    w.Line("    <user_name>%s</user_name>", p.user);
    w.Line("    <team_name>Paxmere &amp; Friends</team_name>");
    w.Line("    <host_venue></host_venue>");
    // Each id is four 31-bit draws printed as %08x, so it is 32 hex digits long, e.g. a draw of
    // 0x1a2b prints as 00001a2b.
    w.Line("    <email_hash>%08x%08x%08x%08x</email_hash>", s.Next(1u << 31), s.Next(1u << 31), s.Next(1u << 31),
           s.Next(1u << 31));
    w.Line("    <cross_project_id>%08x%08x%08x%08x</cross_project_id>", s.Next(1u << 31), s.Next(1u << 31),
           s.Next(1u << 31), s.Next(1u << 31));
    w.Line("    <external_cpid>%08x%08x%08x%08x</external_cpid>", s.Next(1u << 31), s.Next(1u << 31), s.Next(1u << 31),
           s.Next(1u << 31));
    w.Line("    <cpid_time>1578000000.000000</cpid_time>");
    // The whole and fractional parts come from separate draws, and %06u pads the fraction, so
    // draws of 12 and 345 print as 12.000345.
    w.Line("    <user_total_credit>%u.%06u</user_total_credit>", s.Next(90000000), s.Next(1000000));
    w.Line("    <user_expavg_credit>%u.%06u</user_expavg_credit>", s.Next(90000), s.Next(1000000));
    w.Line("    <user_create_time>1578000000.000000</user_create_time>");
    w.Line("    <rpc_seqno>%u</rpc_seqno>", s.Next(5000));
    w.Line("    <userid>%u</userid>", s.Next(900000));
    w.Line("    <teamid>%u</teamid>", s.Next(9000));
    w.Line("    <hostid>%u</hostid>", s.Next(9000000));
    w.Line("    <host_total_credit>%u.%06u</host_total_credit>", s.Next(9000000), s.Next(1000000));
    w.Line("    <host_expavg_credit>%u.%06u</host_expavg_credit>", s.Next(90000), s.Next(1000000));
    w.Line("    <host_create_time>1600000000.000000</host_create_time>");
    w.Line("    <nrpc_failures>0</nrpc_failures>");
    w.Line("    <master_fetch_failures>0</master_fetch_failures>");
    w.Line("    <min_rpc_time>0.000000</min_rpc_time>");
    w.Line("    <next_rpc_time>0.000000</next_rpc_time>");
    w.Line("    <rec>%u.%06u</rec>", s.Next(90000), s.Next(1000000));
    w.Line("    <rec_time>1702345600.123456</rec_time>");
    w.Line("    <resource_share>100.000000</resource_share>");
    w.Line("    <desired_disk_usage>0.000000</desired_disk_usage>");
    w.Line("    <duration_correction_factor>1.000000</duration_correction_factor>");
    w.Line("    <sched_rpc_pending>0</sched_rpc_pending>");
    w.Line("    <send_time_stats_log>0</send_time_stats_log>");
    w.Line("    <send_job_log>0</send_job_log>");
    w.Line("    <njobs_success>%u</njobs_success>", s.Next(20000));
    w.Line("    <njobs_error>%u</njobs_error>", s.Next(50));
    w.Line("    <elapsed_time>%u.%06u</elapsed_time>", s.Next(90000000), s.Next(1000000));
    w.Line("    <last_rpc_time>1702345000.000000</last_rpc_time>");
    w.Line("    <dont_use_dcf/>");
    w.Line("    <gui_urls>");
    w.Line("        <gui_url>");
    w.Line("            <name>Your account</name>");
    w.Line("            <description>View your account information</description>");
    w.Line("            <url>%shome.php</url>", p.url);
    w.Line("        </gui_url>");
    w.Line("    </gui_urls>");
    // Negating a draw from 0 to 4 gives a whole part from 0 to -4; draws of 3 and 120 print as
    // -3.000120.
    w.Line("    <sched_priority>%d.%06u</sched_priority>", -static_cast<int>(s.Next(5)), s.Next(1000000));
    w.Line("    <project_files_downloaded_time>0.000000</project_files_downloaded_time>");
    w.Line("    <project_dir>/var/lib/boinc-client/projects/%s</project_dir>", p.url + 8);
    w.Line("</project>");
}

// Writes the project's app and two versions, 106 and 107. Only 107 carries the GW-AVX-Beta plan
// class, and the file names end in 1.06 and 1.07 to match. It draws nothing from the Sequence.
void WriteApps(Writer& w, const Project& p)
{
    w.Line("<app>");
    w.Line("    <name>%s</name>", p.app);
    w.Line("    <user_friendly_name>%s</user_friendly_name>", p.friendlyApp);
    w.Line("    <non_cpu_intensive>0</non_cpu_intensive>");
    w.Line("</app>");
    for (int version = 0; version < 2; ++version)
    {
        w.Line("<app_version>");
        w.Line("    <app_name>%s</app_name>", p.app);
        w.Line("    <version_num>%d</version_num>", 106 + version);
        w.Line("    <platform>x86_64-pc-linux-gnu</platform>");
        w.Line("    <avg_ncpus>1.000000</avg_ncpus>");
        w.Line("    <flops>6431208553.215426</flops>");
        w.Line("    <plan_class>%s</plan_class>", version ? "GW-AVX-Beta" : "");
        w.Line("    <api_version>7.17.0</api_version>");
        w.Line("    <file_ref>");
        w.Line("        <file_name>%s_1.%02d_x86_64-pc-linux-gnu</file_name>", p.app, 6 + version);
        w.Line("        <main_program/>");
        w.Line("    </file_ref>");
        w.Line("    <dont_throttle/>");
        w.Line("</app_version>");
    }
}

// Gives a suffix below 1000 that varies with the index: index 3 gives 23757 % 1000 = 757. The
// workunit name and both result names call it with the same index, so they agree.
unsigned WorkunitSuffix(int index)
{
    return static_cast<unsigned>(index) * 7919u % 1000u;
}

// Writes one workunit; its version_num, 106 or 107 by index parity, names one of the two app
// versions that WriteApps wrote.
void WriteWorkunit(Writer& w, const Project& p, int index, Sequence& s)
{
    w.Line("<workunit>");
    w.Line("    <name>%s_%07d_%u</name>", p.app, index, WorkunitSuffix(index));
    w.Line("    <app_name>%s</app_name>", p.app);
    w.Line("    <version_num>%d</version_num>", 106 + index % 2);
    // The nine zeros after the printed draw multiply it by 10^9 in the text: a draw of 41 becomes
    // 42 and prints as 42000000000.000000.
    w.Line("    <rsc_fpops_est>%u000000000.000000</rsc_fpops_est>", 1 + s.Next(900000));
    w.Line("    <rsc_fpops_bound>%u000000000.000000</rsc_fpops_bound>", 1 + s.Next(9000000));
    w.Line("    <rsc_memory_bound>%u.000000</rsc_memory_bound>", 100000000 + s.Next(900000000));
    w.Line("    <rsc_disk_bound>%u.000000</rsc_disk_bound>", 100000000 + s.Next(900000000));
    w.Line("    <command_line>--seed %u --frequency %u.%03u</command_line>", s.Next(1u << 30), s.Next(2000),
           s.Next(1000));
    w.Line("    <file_ref>");
    w.Line("        <file_name>%s_in_%07d</file_name>", p.app, index);
    w.Line("        <open_name>input.dat</open_name>");
    w.Line("    </file_ref>");
    w.Line("</workunit>");
}

// Writes one active_task nested inside a result; fraction is drawn first, and the remaining draws
// follow in line order.
void WriteActiveTask(Writer& w, Sequence& s, int slot)
{
    const double fraction = s.Fraction();
    w.Line("    <active_task>");
    w.Line("        <active_task_state>1</active_task_state>");
    w.Line("        <app_version_num>107</app_version_num>");
    w.Line("        <slot>%d</slot>", slot);
    w.Line("        <pid>%u</pid>", 1000 + s.Next(60000));
    w.Line("        <scheduler_state>2</scheduler_state>");
    w.Line("        <checkpoint_cpu_time>%u.%06u</checkpoint_cpu_time>", s.Next(40000), s.Next(1000000));
    w.Line("        <fraction_done>%.6f</fraction_done>", fraction);
    w.Line("        <current_cpu_time>%u.%06u</current_cpu_time>", s.Next(40000), s.Next(1000000));
    w.Line("        <elapsed_time>%u.%06u</elapsed_time>", s.Next(40000), s.Next(1000000));
    w.Line("        <swap_size>%u.000000</swap_size>", 100000000 + s.Next(900000000));
    w.Line("        <working_set_size>%u.000000</working_set_size>", 10000000 + s.Next(900000000));
    w.Line("        <working_set_size_smoothed>%u.%06u</working_set_size_smoothed>", 10000000 + s.Next(900000000),
           s.Next(1000000));
    w.Line("        <page_fault_rate>0.000000</page_fault_rate>");
    w.Line("        <bytes_sent>0.000000</bytes_sent>");
    w.Line("        <bytes_received>0.000000</bytes_received>");
    // Three padded digits after 0.000 give a rate from 0.000000 to 0.000999; a draw of 7 prints as
    // 0.000007.
    w.Line("        <progress_rate>0.000%03u</progress_rate>", s.Next(1000));
    w.Line("    </active_task>");
}

// Writes the result for the workunit with the same index. About one result in eight, where the
// draw from 8 is 0, is active: its state and scheduler state are 2 and it gets an active_task.
void WriteResult(Writer& w, const Project& p, int index, Sequence& s)
{
    const bool active = s.Next(8) == 0;
    w.Line("<result>");
    w.Line("    <name>%s_%07d_%u_0</name>", p.app, index, WorkunitSuffix(index));
    w.Line("    <wu_name>%s_%07d_%u</wu_name>", p.app, index, WorkunitSuffix(index));
    w.Line("    <platform>x86_64-pc-linux-gnu</platform>");
    // The instance runs its task's version, so that every reference in the reply resolves.
    w.Line("    <version_num>%d</version_num>", 106 + index % 2);
    w.Line("    <plan_class>%s</plan_class>", index % 2 ? "GW-AVX-Beta" : "");
    w.Line("    <project_url>%s</project_url>", p.url);
    w.Line("    <final_cpu_time>0.000000</final_cpu_time>");
    w.Line("    <final_elapsed_time>0.000000</final_elapsed_time>");
    w.Line("    <exit_status>0</exit_status>");
    // The conditional operator evaluates only the chosen branch, so the draw for an inactive state
    // (1 to 5) is taken only for inactive results. Active and inactive results therefore consume
    // different numbers of values and shift all later ones differently.
    w.Line("    <state>%u</state>", active ? 2 : 1 + s.Next(5));
    w.Line("    <report_deadline>%u.000000</report_deadline>", 1702345678 + s.Next(1209600));
    w.Line("    <received_time>%u.%06u</received_time>", 1702000000 + s.Next(345678), s.Next(1000000));
    w.Line("    <estimated_cpu_time_remaining>%u.%06u</estimated_cpu_time_remaining>", s.Next(90000), s.Next(1000000));
    // About one result in ten is suspended and one in fifty has its project suspended; each flag
    // costs one draw whether or not its line is written.
    if (s.Next(10) == 0)
        w.Line("    <suspended_via_gui/>");
    if (s.Next(50) == 0)
        w.Line("    <project_suspended_via_gui/>");
    w.Line("    <resources>1 CPU + 0.25 NVIDIA GPU</resources>");
    w.Line("    <edf_scheduled>0</edf_scheduled>");
    w.Line("    <got_server_ack>0</got_server_ack>");
    w.Line("    <ready_to_report>0</ready_to_report>");
    w.Line("    <completed_time>0.000000</completed_time>");
    w.Line("    <signal>0</signal>");
    w.Line("    <scheduler_state>%u</scheduler_state>", active ? 2 : s.Next(2));
    w.Line("    <coproc_missing>0</coproc_missing>");
    w.Line("    <gpu_mem_wait>0</gpu_mem_wait>");
    w.Line("    <rsc_fpops_est>%u000000000.000000</rsc_fpops_est>", 1 + s.Next(900000));
    w.Line("    <rsc_memory_bound>%u.000000</rsc_memory_bound>", 100000000 + s.Next(900000000));
    w.Line("    <sched_priority>%d.%06u</sched_priority>", -static_cast<int>(s.Next(5)), s.Next(1000000));
    w.Line("    <network_wait>0</network_wait>");
    w.Line("    <too_large>0</too_large>");
    w.Line("    <needs_shmem>0</needs_shmem>");
    w.Line("    <app_version_num>%d</app_version_num>", 106 + static_cast<int>(s.Next(2)));
    w.Line("    <elapsed_time_est>%u.%06u</elapsed_time_est>", s.Next(90000), s.Next(1000000));
    w.Line("    <output_file_uploaded>0</output_file_uploaded>");
    w.Line("    <upload_time>0.000000</upload_time>");
    w.Line("    <report_immediately>0</report_immediately>");
    w.Line("    <exit_status_msg></exit_status_msg>");
    w.Line("    <output_files>%d</output_files>", 1 + static_cast<int>(s.Next(3)));
    // The slot, from 0 to 15, is drawn as an argument, before WriteActiveTask makes its own draws.
    if (active)
        WriteActiveTask(w, s, static_cast<int>(s.Next(16)));
    w.Line("</result>");
}
} // namespace

// A results count below one writes no workunits or results, leaving the host sections and each
// project with its app and versions.
std::string MakeGetStateReply(int results)
{
    Writer w;
    Sequence s;
    w.Line("<boinc_gui_rpc_reply>");
    w.Line("<client_state>");
    WriteHostAndStats(w);
    // As the core client writes it: each project followed by its applications, workunits and results.
    for (int p = 0; p < PROJECT_COUNT; ++p)
    {
        const Project& project = s_projects[p];
        WriteProject(w, project, s);
        WriteApps(w, project);
        // Tasks are dealt round robin: with 10 results, project 0 takes indices 0 and 6, project 3
        // takes 3 and 9, and projects 4 and 5 take one each. Both loops draw from s, so writing
        // all of a project's workunits before its results is part of the output.
        for (int i = p; i < results; i += PROJECT_COUNT)
            WriteWorkunit(w, project, i, s);
        for (int i = p; i < results; i += PROJECT_COUNT)
            WriteResult(w, project, i, s);
    }
    w.Line("<platform_name>x86_64-pc-linux-gnu</platform_name>");
    w.Line("<core_client_major_version>7</core_client_major_version>");
    w.Line("<core_client_minor_version>20</core_client_minor_version>");
    w.Line("<core_client_release>5</core_client_release>");
    w.Line("<executing_as_daemon>1</executing_as_daemon>");
    w.Line("<have_ati>0</have_ati>");
    w.Line("<have_cuda>1</have_cuda>");
    w.Line("</client_state>");
    w.Line("</boinc_gui_rpc_reply>");
    // A single 0x03 byte follows the closing tag as the end marker of the reply.
    w.Text() += '\x03';
    // Moves the string out of the writer instead of copying it, since the writer ends with this
    // function.
    return std::move(w.Text());
}
