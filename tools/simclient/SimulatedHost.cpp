/*
 * Models one simulated computer running volunteer-computing work: its hardware, attached projects,
 * tasks, file transfers, event log, notices and run modes, all drawn from a seeded CSimRandom. The
 * constructor lays out a starting picture with tasks spread over the life cycle. Advance then
 * moves the simulated clock and, in a fixed order, expires temporary modes, moves transfers, runs
 * tasks, reports finished ones, reschedules, contacts schedulers and adds log lines, statistics
 * and news. The control methods act as a user would and call Schedule where that can start or stop
 * tasks. Results and transfers refer to a project by its position in m_projects, so removing a
 * project renumbers them.
 */
#include "tools/simclient/SimulatedHost.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace
{
// This is a floor on the log size; a load asking for more messages raises the cap to that count.
constexpr size_t kMaxMessages = 500;
constexpr size_t kMaxNotices = 100;
// Days of statistics kept per project; AddDailyStatistics drops the oldest row past this.
constexpr size_t kMaxDailyStatistics = 30;
constexpr double kDay = 86400;
// CPU seconds between checkpoints of a running task.
constexpr double kCheckpointInterval = 60;
// These are the exit statuses written into results that are aborted, given up in transfer, or
// failed in computation.
constexpr int kExitAbortedViaGui = 203;
constexpr int kErrGiveUpDownload = -187;
constexpr int kErrGiveUpUpload = -188;
constexpr int kExitComputeError = 1;
// The core client's attach outcomes and the reasons it gives for a scheduler request.
constexpr int kErrInProgress = -204;
constexpr int kErrInvalidURL = -189;
constexpr int kAttachPolls = 2; // polls that an attach stays in progress
constexpr int kRpcRequestedByUser = 1;
constexpr int kRpcAfterAttach = 6;

struct CpuModel
{
    const char* vendor;
    const char* model;
};
constexpr CpuModel kCpuModels[] = {
    {"GenuineIntel", "Intel(R) Core(TM) i7-10700 CPU @ 2.90GHz [Family 6 Model 165 Stepping 5]"},
    {"AuthenticAMD", "AMD Ryzen 7 5800X 8-Core Processor [Family 25 Model 33 Stepping 0]"},
    {"GenuineIntel", "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz [Family 6 Model 79 Stepping 1]"},
    {"AuthenticAMD", "AMD EPYC 7302 16-Core Processor [Family 23 Model 49 Stepping 0]"},
};

constexpr const char* kUserNames[] = {"astra", "hkoval", "mperrin", "tsuda", "olund"};
constexpr const char* kTeamNames[] = {"Team Lighthouse", "Crunchers United", "", "Open Science Guild"};

// Accepts exactly the four mode words. Any other text leaves mode untouched and returns false.
bool ParseMode(std::string_view text, SimRunMode& mode)
{
    if (text == "always")
        mode = SimRunMode::Always;
    else if (text == "auto")
        mode = SimRunMode::Auto;
    else if (text == "never")
        mode = SimRunMode::Never;
    else if (text == "restore")
        mode = SimRunMode::Restore;
    else
        return false;
    return true;
}

// Rounds to the nearest whole GiB: 17 179 869 184 bytes prints "16 GB", and 2.6 GiB prints "3 GB".
std::string Gigabytes(double bytes)
{
    return std::to_string(int(std::lround(bytes / (1024.0 * 1024.0 * 1024.0)))) + " GB";
}
} // namespace

// Each call adds a fixed increment to the state and scrambles the sum, so the stream depends only
// on the starting state and the number of calls made.
uint64_t CSimRandom::Next()
{
    // splitmix64
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Built once on first use and shared by all hosts. Its order is fixed, which CreateProject relies
// on when it gives entries 0 and 1 their GPU and multi-threaded applications.
const std::vector<SimCatalogProject>& SimProjectCatalog()
{
    static const std::vector<SimCatalogProject> catalog = {
        {"Asteroid Light Curves",
         "https://asteroids.example.org/",
         "Astronomy",
         "Minor planets",
         "Derives the shapes and spins of asteroids from photometric observations.",
         "Lindqvist Observatory",
         {"period_search", "shape_fit"},
         {"Period Search", "Shape Fit"}},
        {"FoldLab",
         "https://foldlab.example.org/",
         "Biology",
         "Protein structure",
         "Predicts and designs protein structures with energy minimisation.",
         "Institute for Molecular Design",
         {"fold_relax", "fold_design"},
         {"Fold Relax", "Fold Design"}},
        {"Climate Ensemble",
         "https://climate.example.net/",
         "Earth Sciences",
         "Climate modelling",
         "Runs perturbed regional climate models to study extreme weather.",
         "Atmospheric Physics Group",
         {"regional_model", "ocean_coupler"},
         {"Regional Model", "Ocean Coupler"}},
        {"PrimeSieve",
         "https://primesieve.example.com/",
         "Mathematics",
         "Number theory",
         "Searches for large primes of special forms.",
         "Volunteer mathematicians",
         {"llr_test", "sieve"},
         {"LLR Test", "Sieve"}},
        {"Pulsar Hunt",
         "https://pulsar.example.org/",
         "Astronomy",
         "Radio astronomy",
         "Searches radio telescope data for binary pulsars.",
         "Radio Astronomy Consortium",
         {"binary_search", "gamma_search"},
         {"Binary Pulsar Search", "Gamma-ray Search"}},
        {"Genome Atlas",
         "https://genome.example.edu/",
         "Biology",
         "Genomics",
         "Aligns sequencing reads against reference genomes.",
         "Genomics Core Facility",
         {"aligner", "variant_call"},
         {"Aligner", "Variant Caller"}},
        {"Cosmos Simulations",
         "https://cosmos.example.org/",
         "Physics",
         "Cosmology",
         "Compares cosmological models against survey data.",
         "Cosmology Group",
         {"camb", "nbody"},
         {"CAMB", "N-Body"}},
        {"Milky Way Map",
         "https://milkyway.example.edu/",
         "Astronomy",
         "Galactic structure",
         "Fits the density of stellar streams in the Milky Way halo.",
         "Galactic Dynamics Lab",
         {"separation", "nbody_orbit"},
         {"Separation", "N-Body Orbit"}},
        {"Quake Catcher",
         "https://quake.example.net/",
         "Earth Sciences",
         "Seismology",
         "Detects earthquakes with sensors in volunteers' computers.",
         "Seismology Network",
         {"sensor_sync", "event_locate"},
         {"Sensor Sync", "Event Locator"}},
        {"Drug Screen",
         "https://drugscreen.example.org/",
         "Medicine",
         "Drug discovery",
         "Docks candidate molecules against disease protein targets.",
         "Medicinal Chemistry Lab",
         {"autodock", "rescore"},
         {"AutoDock", "Rescore"}},
    };
    return catalog;
}

// Every step draws from m_random in a fixed order, so moving or adding a step changes every value
// drawn after it for the same seed.
CSimulatedHost::CSimulatedHost(std::string domainName, int projects, int tasks, uint64_t seed, double now,
                               const SimHostLoad& load)
    : m_random(seed), m_churn(load.churn), m_now(now),
      m_maxMessages(std::max(kMaxMessages, size_t(std::max(0, load.messages)))),
      m_messagesPerSecond(load.messagesPerSecond)
{
    m_nextPid = m_random.Range(2000, 30000);
    m_nextTaskNumber = m_random.Range(100000, 900000);
    CreateComputer(std::move(domainName));
    // A requested CPU count overrides the drawn one; the Processor log line below already shows
    // the final count.
    if (load.cpus > 0)
        m_computer.cpus = load.cpus;

    AddMessage(-1, 1, "Starting BOINC client version 7.20.5 for x86_64-pc-linux-gnu");
    AddMessage(-1, 1, "log flags: file_xfer, sched_ops, task");
    AddMessage(-1, 1, "Data directory: /var/lib/boinc-client");
    AddMessage(-1, 1,
               "Processor: " + std::to_string(m_computer.cpus) + " " + m_computer.vendor + " " + m_computer.model);
    AddMessage(-1, 1, "OS: Linux Debian: Debian GNU/Linux 12 (bookworm) [6.1.0-28-amd64|libc 2.36]");
    AddMessage(-1, 1,
               "Memory: " + Gigabytes(m_computer.memory) + " physical, " + Gigabytes(m_computer.swap) + " virtual");
    AddMessage(-1, 1,
               "Disk: " + Gigabytes(m_computer.diskTotal) + " total, " + Gigabytes(m_computer.diskFree) + " free");

    const int projectCount = std::max(0, projects);
    // With two or more projects the last one starts suspended by the user; a single project never
    // does.
    for (int i = 0; i < projectCount; ++i)
        CreateProject(i, projectCount >= 2 && i == projectCount - 1);
    AddMessage(-1, 1, "Setting up project and slot directories");
    AddMessage(-1, 1, "Checking active tasks");
    AddMessage(-1, 1, "Setting up GUI RPC socket");
    AddMessage(-1, 1, "Initialization completed");
    // Tops the log up to load.messages entries. When the log already holds that many, the count is
    // zero or negative and nothing is added.
    AddLoadMessages(load.messages - int(m_messages.size()));

    // One result in every state, the running ones first, the rest ready to run.
    for (int i = 0; projectCount > 0 && i < tasks; ++i)
    {
        // phase counts from the task just after the CPU-filling ones. With 8 CPUs and 20 tasks,
        // tasks 0–7 hold an active task and 8 is suspended. Task 9 failed, 10 uploads, 11 awaits
        // reporting, 12 and 13 download, and 14 is aborted. From 15 on, tasks download while fewer
        // than load.transfers transfers exist: with load.transfers 5, tasks 15 and 16 download and
        // 17–19 wait downloaded.
        const int phase = i - m_computer.cpus;
        const SimResultState state = phase == 1                 ? SimResultState::ComputeError
                                     : phase == 2               ? SimResultState::Uploading
                                     : phase == 3               ? SimResultState::Uploaded
                                     : phase == 4 || phase == 5 ? SimResultState::Downloading
                                     : phase == 6               ? SimResultState::Aborted
                                     : phase > 6 && int(m_transfers.size()) < load.transfers
                                         ? SimResultState::Downloading
                                         : SimResultState::Downloaded;
        // Tasks go round-robin over the projects by index.
        Result& result = CreateResult(i % projectCount, state);
        // These overwrite the times CreateResult set: received 1 hour to 2 days ago, with the
        // deadline 5–14 days after receipt.
        result.receivedTime = m_now - m_random.Uniform(3600, 2 * kDay);
        result.reportDeadline = result.receivedTime + m_random.Uniform(5, 14) * kDay;
        const App& app = m_projects[result.project].apps[result.app];
        // elapsed is 5–90 % of the runtime, so these tasks are part way and fractionDone stays
        // below 1.
        if (phase < 1)
        {
            // Started earlier: running, or suspended by the user part way.
            result.hasActiveTask = true;
            result.slot = i;
            result.pid = m_nextPid++;
            result.elapsed = result.runtime * m_random.Uniform(0.05, 0.9);
            result.cpu = result.elapsed * app.cpuShare;
            // The last checkpoint lies up to one interval behind the CPU time and never below
            // zero.
            result.checkpointCpu = std::max(0.0, result.cpu - m_random.Uniform(0, kCheckpointInterval));
            result.fractionDone = result.elapsed / result.runtime;
            result.suspendedViaGui = phase == 0;
        }
        else if (state == SimResultState::ComputeError || state == SimResultState::Aborted ||
                 state == SimResultState::Uploaded)
        {
            // Finished results become reportable 5–30 minutes from now; an aborted one has no
            // elapsed time and no CPU time.
            result.finalElapsed = state == SimResultState::Aborted ? 0 : result.runtime * m_random.Uniform(0.1, 1);
            result.finalCpu = result.finalElapsed * app.cpuShare;
            result.exitStatus = state == SimResultState::ComputeError ? kExitComputeError
                                : state == SimResultState::Aborted    ? kExitAbortedViaGui
                                                                      : 0;
            result.readyToReport = true;
            result.completedTime = m_now - m_random.Uniform(60, 600);
            result.reportAt = m_now + m_random.Uniform(300, 1800);
        }
        else if (state == SimResultState::Uploading)
        {
            result.finalElapsed = result.runtime;
            result.finalCpu = result.runtime * app.cpuShare;
            StartTransfer(result, true);
        }
        else if (state == SimResultState::Downloading)
        {
            StartTransfer(result, false);
            // Sized to take 30 minutes to 2 hours at the transfer's own speed.
            if (phase > 6)
            {
                // Long enough to outlast a measurement.
                Transfer& transfer = m_transfers.back();
                transfer.bytes = std::floor(transfer.speed * m_random.Uniform(1800, 7200));
            }
            // phase 5 looks like a download that has failed twice: 30 % done, first tried 30
            // minutes to 2 hours ago, with the next try 10 to 60 minutes ahead.
            if (phase == 5)
            {
                Transfer& transfer = m_transfers.back();
                transfer.retries = 2;
                transfer.firstRequestTime = m_now - m_random.Uniform(1800, 7200);
                transfer.timeSoFar = m_random.Uniform(60, 600);
                transfer.done = std::floor(transfer.bytes * 0.3);
                transfer.nextRequestTime = m_now + m_random.Uniform(600, 3600);
            }
        }
    }
    // Turns the drawn active tasks into executing ones, up to the CPU count. The suspended task
    // and tasks of a suspended project stay idle.
    Schedule();

    AddNotice("Notice from BOINC",
              "Your settings do not allow fetching tasks for NVIDIA GPU. To fix this, you can change Project "
              "Preferences on the project's web site.",
              "client", "", "");
    // The scheduler notice names the first project. News starts with one notice per project, and
    // the next one is due 2–8 simulated hours later.
    if (projectCount > 0)
        AddNotice("Notice from server", "Tasks for this computer are limited to 8 per processor.", "scheduler", "",
                  m_projects[0].name);
    for (int i = 0; i < projectCount; ++i)
        AddNewsNotice();
    m_nextNews = m_now + m_random.Uniform(2 * 3600, 8 * 3600);
}

// cpid is 32 hex digits taken from the low four bits of 32 draws. Memory is 8 times a power of two
// bytes, which is 8 GiB when the exponent is 30. The drawn CPU count is always even.
void CSimulatedHost::CreateComputer(std::string domainName)
{
    const CpuModel& cpu = kCpuModels[m_random.Range(0, int(std::size(kCpuModels)) - 1)];
    static const char digits[] = "0123456789abcdef";
    m_computer.domainName = std::move(domainName);
    for (int i = 0; i < 32; ++i)
        m_computer.cpid += digits[m_random.Next() & 15];
    m_computer.ipAddress =
        "192.168." + std::to_string(m_random.Range(0, 9)) + "." + std::to_string(m_random.Range(2, 250));
    m_computer.vendor = cpu.vendor;
    m_computer.model = cpu.model;
    m_computer.cpus = 2 * m_random.Range(2, 4);
    m_computer.fpops = std::floor(m_random.Uniform(3.0e9, 6.0e9));
    m_computer.iops = std::floor(m_computer.fpops * m_random.Uniform(2.5, 4.0));
    m_computer.membw = 1.0e9;
    m_computer.memory = double(int64_t(8) << m_random.Range(30, 32));
    m_computer.cache = 1048576.0 * m_random.Range(1, 8);
    m_computer.swap = double(int64_t(2) << 30);
    m_computer.diskTotal = 512.0e9 * m_random.Range(1, 4);
    m_computer.diskFree = std::floor(m_computer.diskTotal * m_random.Uniform(0.2, 0.7));
    m_computer.benchmarked = m_now - m_random.Uniform(1, 20) * kDay;
    // The timezone offset is a whole number of hours, stored in seconds.
    m_computer.timezone = 3600 * m_random.Range(-2, 3);
}

// Appends a project built from catalogue entry index modulo the catalogue size, with random
// account data, two applications and ten days of statistics, and logs its URL line. Past the
// catalogue, a round number keeps names and URLs distinct: with ten entries, index 12 uses entry
// 2, adds " 2" to the name and "2/" to the URL.
void CSimulatedHost::CreateProject(int index, bool suspended)
{
    const auto& catalog = SimProjectCatalog();
    const SimCatalogProject& entry = catalog[size_t(index) % catalog.size()];
    Project project;
    project.name = entry.name;
    project.url = entry.url;
    if (size_t(index) >= catalog.size())
    {
        // More projects than the catalogue: keep names and URLs unique.
        const std::string round = std::to_string(size_t(index) / catalog.size() + 1);
        project.name += " " + round;
        project.url += round + "/";
    }
    project.userName = kUserNames[m_random.Range(0, int(std::size(kUserNames)) - 1)];
    project.teamName = kTeamNames[m_random.Range(0, int(std::size(kTeamNames)) - 1)];
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        project.crossProjectId += digits[m_random.Next() & 15];
    project.hostId = uint32_t(m_random.Range(10000, 9999999));
    project.userId = uint32_t(m_random.Range(1000, 999999));
    // Resource shares are multiples of 50.
    project.resourceShare = 50.0 * m_random.Range(1, 4);
    project.cpidTime = m_now - m_random.Uniform(200, 2000) * kDay;
    project.hostTotal = std::floor(m_random.Uniform(1e3, 5e5));
    project.hostAverage = std::floor(m_random.Uniform(50, 3000));
    project.userTotal = project.hostTotal * m_random.Uniform(1, 20);
    project.userAverage = project.hostAverage * m_random.Uniform(1, 5);
    project.lastRpcTime = m_now - m_random.Uniform(600, 7200);
    project.suspendedViaGui = suspended;
    for (int i = 0; i < 2; ++i)
    {
        App app;
        app.name = entry.appNames[i];
        app.friendlyName = entry.appFriendlyNames[i];
        app.versionNum = 100 * m_random.Range(1, 9) + m_random.Range(0, 20);
        app.meanRuntime = m_random.Uniform(1200, 3 * 3600);
        app.cpuShare = m_random.Uniform(0.95, 0.995);
        project.apps.push_back(std::move(app));
    }
    // One GPU and one multi-threaded application among the projects.
    if (index == 0)
    {
        // Index 0 gets a GPU application using 0.08 CPU seconds per elapsed second, and index 1 a
        // multi-threaded one using 3.8. This also holds when those catalogue entries are attached
        // later.
        project.apps[1].planClass = "cuda";
        project.apps[1].gpu = true;
        project.apps[1].cpuShare = 0.08;
    }
    else if (index == 1)
    {
        project.apps[0].planClass = "mt";
        project.apps[0].cpuShare = 3.8;
    }
    // Statistics of the last days, growing towards today's totals.
    const double today = std::floor(m_now / kDay) * kDay;
    for (int day = 9; day >= 0; --day)
    {
        // share shrinks by one day of average credit for each day back, never below 0.1. With
        // hostTotal 10 000 and hostAverage 500, nine days back holds 5 500 and today holds 10 000.
        const double share = 1.0 - day * project.hostAverage / std::max(project.hostTotal, 1.0);
        DailyStatistic statistic;
        statistic.day = today - day * kDay;
        statistic.hostTotal = std::floor(project.hostTotal * std::max(share, 0.1));
        statistic.userTotal = std::floor(project.userTotal * std::max(share, 0.1));
        statistic.hostAverage = project.hostAverage * m_random.Uniform(0.9, 1.1);
        statistic.userAverage = project.userAverage * m_random.Uniform(0.9, 1.1);
        project.statistics.push_back(statistic);
    }
    m_projects.push_back(std::move(project));
    const Project& added = m_projects.back();
    // The log line needs the project's position, which is known only after the push.
    const int position = int(m_projects.size()) - 1;
    AddMessage(position, 1,
               "URL " + added.url + "; Computer ID " + std::to_string(added.hostId) + "; resource share " +
                   std::to_string(int(added.resourceShare)));
    if (suspended)
        AddMessage(position, 1, "project suspended by user");
}

// Draws one of the project's applications and a runtime of 70–130 % of its mean. The workunit name
// is the app name, a running task number and a random number; the result name adds a replica
// number. The caller fills in the rest through the returned reference.
CSimulatedHost::Result& CSimulatedHost::CreateResult(int project, SimResultState state)
{
    const Project& owner = m_projects[size_t(project)];
    Result result;
    result.project = project;
    result.app = m_random.Range(0, int(owner.apps.size()) - 1);
    const App& app = owner.apps[size_t(result.app)];
    result.wuName = app.name + "_" + std::to_string(m_nextTaskNumber++) + "_" + std::to_string(m_random.Range(1, 99));
    result.name = result.wuName + "_" + std::to_string(m_random.Range(0, 2));
    result.state = state;
    result.runtime = app.meanRuntime * m_random.Uniform(0.7, 1.3);
    result.receivedTime = m_now;
    result.reportDeadline = m_now + m_random.Uniform(5, 14) * kDay;
    result.workingSet = std::floor(m_random.Uniform(50, 900)) * 1048576.0;
    m_results.push_back(std::move(result));
    return m_results.back();
}

// An upload is named after the result with "_0" added, and a download after the workunit. Both
// keep the result's name and project so that completion can find the result. Sizes are 0.2–5 MB up
// and 1–40 MB down, at 100 kB/s to 2 MB/s.
void CSimulatedHost::StartTransfer(const Result& result, bool upload)
{
    Transfer transfer;
    transfer.name = upload ? result.name + "_0" : result.wuName;
    transfer.resultName = result.name;
    transfer.project = result.project;
    transfer.upload = upload;
    transfer.bytes = std::floor(upload ? m_random.Uniform(0.2e6, 5e6) : m_random.Uniform(1e6, 40e6));
    transfer.speed = std::floor(m_random.Uniform(100e3, 2e6));
    transfer.firstRequestTime = m_now;
    AddMessage(result.project, 1, (upload ? "Started upload of " : "Started download of ") + transfer.name);
    m_transfers.push_back(std::move(transfer));
}

// A task can run only once its input is downloaded, while neither it nor its project is suspended
// and the run mode is not never. The GPU mode plays no part.
bool CSimulatedHost::Runnable(const Result& result) const
{
    return result.state == SimResultState::Downloaded && !result.suspendedViaGui &&
           !m_projects[size_t(result.project)].suspendedViaGui && m_task.mode != SimRunMode::Never;
}

// First stops executing tasks that may no longer run, keeping their slot and pid. Then it fills
// free CPUs, one task per CPU whatever its application, in m_results order.
void CSimulatedHost::Schedule()
{
    int running = 0;
    for (Result& result : m_results)
    {
        if (result.executing && !Runnable(result))
            StopTask(result, true);
        running += result.executing ? 1 : 0;
    }
    // Tasks that already started resume before new ones start.
    for (int pass = 0; pass < 2 && running < m_computer.cpus; ++pass)
    {
        for (Result& result : m_results)
        {
            if (running >= m_computer.cpus)
                break;
            // Pass 0 takes only tasks that already hold a slot, so they resume before pass 1
            // starts tasks without one.
            if (result.executing || result.hasActiveTask != (pass == 0) || !Runnable(result))
                continue;
            if (!result.hasActiveTask)
            {
                // A new task takes the lowest slot no active task holds: with slots 0, 1 and 3 in
                // use it gets 2.
                int slot = 0;
                while (std::any_of(m_results.begin(), m_results.end(),
                                   [slot](const Result& other) { return other.hasActiveTask && other.slot == slot; }))
                    ++slot;
                result.hasActiveTask = true;
                result.slot = slot;
                result.pid = m_nextPid++;
                AddMessage(result.project, 1, "Starting task " + result.name);
            }
            result.executing = true;
            ++running;
        }
    }
}

// With keepActiveTask false the slot is freed for another task; with true the task keeps it and
// can resume later.
void CSimulatedHost::StopTask(Result& result, bool keepActiveTask)
{
    result.executing = false;
    result.hasActiveTask = keepActiveTask;
}

// Fixes the final CPU and elapsed times at their current values, then moves the result to
// uploading with a new upload.
void CSimulatedHost::FinishTask(Result& result)
{
    StopTask(result, false);
    result.finalCpu = result.cpu;
    result.finalElapsed = result.elapsed;
    result.fractionDone = 1;
    result.state = SimResultState::Uploading;
    AddMessage(result.project, 1, "Computation for task " + result.name + " finished");
    StartTransfer(result, true);
}

// Finds the result by name and project. A finished download makes it runnable at the next
// Schedule; a finished upload makes it reportable 5–30 minutes later. If the result is gone, the
// transfer only logs.
void CSimulatedHost::CompleteTransfer(const Transfer& transfer)
{
    AddMessage(transfer.project, 1,
               (transfer.upload ? "Finished upload of " : "Finished download of ") + transfer.name);
    for (Result& result : m_results)
    {
        if (result.name != transfer.resultName || result.project != transfer.project)
            continue;
        if (!transfer.upload)
        {
            result.state = SimResultState::Downloaded;
            return;
        }
        result.state = SimResultState::Uploaded;
        result.readyToReport = true;
        result.completedTime = m_now;
        result.reportAt = m_now + m_random.Uniform(300, 1800);
        return;
    }
}

// Reporting takes two calls. The first adds credit for an uploaded result, records the contact,
// marks the result acknowledged, sets the second report 60 s later and fetches one new task. The
// second call erases the result.
void CSimulatedHost::ReportResult(size_t index)
{
    Result& result = m_results[index];
    const int projectIndex = result.project;
    if (result.gotServerAck)
    {
        m_results.erase(m_results.begin() + std::ptrdiff_t(index));
        return;
    }
    Project& project = m_projects[size_t(projectIndex)];
    if (result.state == SimResultState::Uploaded)
    {
        // Credit is 15–40 per hour of elapsed time, floored: 7 200 s at a factor of 20 gives 40.
        const double credit = std::floor(result.finalElapsed / 3600 * m_random.Uniform(15, 40));
        project.hostTotal += credit;
        project.userTotal += credit;
        // The averages decay and take half the new credit: a host average of 500 with a credit of
        // 40 becomes 495.
        project.hostAverage = project.hostAverage * 0.95 + credit * 0.5;
        project.userAverage = project.userAverage * 0.98 + credit * 0.5;
    }
    project.lastRpcTime = m_now;
    result.gotServerAck = true;
    result.reportAt = m_now + 60;
    AddMessage(projectIndex, 1, "Sending scheduler request: To report completed tasks.");
    AddMessage(projectIndex, 1, "Reporting 1 completed tasks");
    AddMessage(projectIndex, 1, "Scheduler request completed: got 1 new tasks");
    StartTransfer(CreateResult(projectIndex, SimResultState::Downloading), false);
}

// Does nothing for zero or negative time. Transfers are handled before Schedule, so a download
// finished in this call lets its task start in the same call.
void CSimulatedHost::Advance(double seconds)
{
    if (seconds <= 0)
        return;
    m_now += seconds;
    UpdateModes(m_task, seconds);
    UpdateModes(m_gpu, seconds);
    UpdateModes(m_network, seconds);
    // Network mode never pauses every transfer and all scheduler contacts.
    const bool network = m_network.mode != SimRunMode::Never;

    for (size_t i = 0; i < m_transfers.size();)
    {
        Transfer& transfer = m_transfers[i];
        // A transfer whose retry time has come has nextRequestTime cleared before the back-off
        // test below.
        if (transfer.IsBackingOff() && network && m_now >= transfer.nextRequestTime)
            transfer.nextRequestTime = 0;
        if (transfer.IsBackingOff() || !network)
        {
            ++i;
            continue;
        }
        // At 1 MB/s, a 3 MB transfer completes after 3 simulated seconds; done may overshoot bytes
        // by part of a step.
        transfer.done += transfer.speed * seconds;
        transfer.timeSoFar += seconds;
        if (transfer.done < transfer.bytes)
        {
            ++i;
            continue;
        }
        // The transfer is copied out before erasing, since erasing invalidates the reference;
        // CompleteTransfer then works on the copy. i is not advanced, because the next transfer
        // has moved into position i.
        const Transfer done = std::move(transfer);
        m_transfers.erase(m_transfers.begin() + std::ptrdiff_t(i));
        CompleteTransfer(done);
    }

    for (Result& result : m_results)
    {
        // With churn on, the runtime of every waiting, non-executing task moves by up to a second
        // per call.
        if (m_churn && !result.executing &&
            (result.state == SimResultState::Downloading || result.state == SimResultState::Downloaded))
            result.runtime += m_random.Uniform(-1, 1);
        if (!result.executing)
            continue;
        const App& app = m_projects[size_t(result.project)].apps[size_t(result.app)];
        result.elapsed += seconds;
        result.cpu += seconds * app.cpuShare;
        // A checkpoint is taken once 60 CPU seconds have passed since the last one.
        if (result.cpu - result.checkpointCpu >= kCheckpointInterval)
            result.checkpointCpu = result.cpu;
        result.fractionDone = std::min(result.elapsed / result.runtime, 1.0);
        // Finishing moves the result to uploading, so later calls do not execute it again.
        if (result.elapsed >= result.runtime)
            FinishTask(result);
    }

    for (size_t i = 0; i < m_results.size(); ++i)
    {
        const Result& result = m_results[i];
        // Reports wait while the result's project is suspended.
        if (result.readyToReport && m_now >= result.reportAt && !m_projects[size_t(result.project)].suspendedViaGui)
        {
            // Read before the call, because a second report erases the result; stepping i back
            // then revisits the position the next result moved into. At i == 0 the unsigned
            // decrement wraps, and the loop's increment brings i back to 0.
            const bool leaves = result.gotServerAck;
            ReportResult(i);
            if (leaves)
                --i;
        }
    }
    Schedule();
    if (network)
        ContactSchedulers();

    // Fractional rates carry over between calls. At 0.3 messages per second and one-second steps,
    // the due count runs 0.3, 0.6, 0.9, 1.2, so the fourth call adds one message and keeps 0.2.
    m_messagesDue += seconds * m_messagesPerSecond;
    AddLoadMessages(int(m_messagesDue));
    m_messagesDue -= std::floor(m_messagesDue);

    // A new day starts once the current midnight is past the last stored day of the first project;
    // every project then gets a row.
    if (!m_projects.empty() && std::floor(m_now / kDay) * kDay > m_projects[0].statistics.back().day)
        AddDailyStatistics();
    if (m_now >= m_nextNews && !m_projects.empty())
    {
        AddNewsNotice();
        m_nextNews = m_now + m_random.Uniform(2 * 3600, 8 * 3600);
    }
}

// Counts down a temporary mode, and brings back the permanent mode when its time runs out. A delay
// of 0 means the current mode is already permanent.
void CSimulatedHost::UpdateModes(Modes& modes, double seconds)
{
    if (modes.delay <= 0)
        return;
    modes.delay -= seconds;
    if (modes.delay <= 0)
    {
        modes.delay = 0;
        modes.mode = modes.permanent;
    }
}

// Appends today's totals and averages for each project, dropping the oldest row once 30 are kept.
void CSimulatedHost::AddDailyStatistics()
{
    const double today = std::floor(m_now / kDay) * kDay;
    for (Project& project : m_projects)
    {
        if (project.statistics.size() >= kMaxDailyStatistics)
            project.statistics.erase(project.statistics.begin());
        project.statistics.push_back(
            {today, project.userTotal, project.userAverage, project.hostTotal, project.hostAverage});
    }
}

// Project -1 logs without a project; otherwise the project's current name is copied into the
// message.
void CSimulatedHost::AddMessage(int project, int priority, std::string body)
{
    AppendMessage(project < 0 ? std::string() : m_projects[size_t(project)].name, priority, std::move(body));
}

// Numbers messages in order from m_nextMessage. At the cap the oldest is dropped, so numbers keep
// increasing while the first kept one moves up.
void CSimulatedHost::AppendMessage(std::string project, int priority, std::string body)
{
    if (m_messages.size() >= m_maxMessages)
        m_messages.pop_front();
    m_messages.push_back({m_nextMessage++, std::move(project), priority, m_now, std::move(body)});
}

void CSimulatedHost::AddLoadMessages(int count)
{
    // Scheduler and transfer chatter of varied length, one in fifty an alert.
    for (int i = 0; i < count; ++i)
    {
        // Project -1 gives a message without a project.
        const int project = m_projects.empty() ? -1 : m_random.Range(-1, int(m_projects.size()) - 1);
        const int number = m_nextMessage;
        // The message number picks the text and its figures. Number 150 gives a scheduler request
        // line and, being a multiple of 50, priority 2.
        std::string body = number % 3 == 0 ? "Sending scheduler request: Requested by project."
                           : number % 3 == 1
                               ? "Started download of input_" + std::to_string(number) + ".dat"
                               : "Scheduler request completed: got " + std::to_string(number % 7) +
                                     " new tasks; project has " + std::to_string(number % 1000) +
                                     " tasks in progress, next request in " + std::to_string(number % 600) + " seconds";
        AddMessage(project, number % 50 == 0 ? 2 : 1, std::move(body));
    }
}

// Numbers the notice and stamps its arrival as now and its creation up to a day earlier. At 100
// notices the oldest is dropped.
void CSimulatedHost::AddNotice(std::string title, std::string description, std::string category, std::string link,
                               std::string projectName)
{
    if (m_notices.size() >= kMaxNotices)
        m_notices.pop_front();
    Notice notice;
    notice.seqno = m_nextNotice++;
    notice.title = std::move(title);
    notice.description = std::move(description);
    notice.category = std::move(category);
    notice.link = std::move(link);
    notice.projectName = std::move(projectName);
    notice.createTime = m_now - m_random.Uniform(0, kDay);
    notice.arrivalTime = m_now;
    m_notices.push_back(std::move(notice));
}

// The host assigns the number and arrival time; every other field is kept as the caller gave it.
int CSimulatedHost::PostNotice(Notice notice)
{
    if (m_notices.size() >= kMaxNotices)
        m_notices.pop_front();
    notice.seqno = m_nextNotice++;
    notice.arrivalTime = m_now;
    m_notices.push_back(std::move(notice));
    return m_notices.back().seqno;
}

// Sets the renumbered flag only when a notice was actually removed; an unknown number changes
// nothing.
bool CSimulatedHost::RemoveNotice(int seqno)
{
    const auto found =
        std::find_if(m_notices.begin(), m_notices.end(), [seqno](const Notice& n) { return n.seqno == seqno; });
    if (found == m_notices.end())
        return false;
    m_notices.erase(found);
    m_noticesRenumbered = true;
    return true;
}

// Returns a pending renumbering and clears it, so only the first caller after a removal sees true.
bool CSimulatedHost::TakeNoticesRenumbered()
{
    return std::exchange(m_noticesRenumbered, false);
}

// Rotates through projects and titles by the news count, with a forum link under the project's
// URL. It needs at least one project, which both callers check first.
void CSimulatedHost::AddNewsNotice()
{
    static const char* const titles[] = {
        "New application version released",
        "Server maintenance this weekend",
        "Results of our first year",
        "Work shortage expected",
        "New paper published with volunteers' results",
    };
    const Project& project = m_projects[size_t(m_newsCount) % m_projects.size()];
    const int thread = m_random.Range(1000, 9999);
    AddNotice(titles[size_t(m_newsCount) % std::size(titles)],
              "<p>Thanks to all volunteers of " + project.name + ". Details are in the forum thread.</p>", "news",
              project.url + "forum_thread.php?id=" + std::to_string(thread), project.name);
    ++m_newsCount;
}

// True when the network is allowed and at least one transfer is not backing off.
bool CSimulatedHost::IsTransferring() const
{
    return m_network.mode != SimRunMode::Never &&
           std::any_of(m_transfers.begin(), m_transfers.end(),
                       [](const Transfer& transfer) { return !transfer.IsBackingOff(); });
}

// Sets a mode for `duration` seconds (0: for good) or restores the permanent one; true when that moved the
// mode into or out of never, which `never` then tells.
bool CSimulatedHost::ChangeMode(Modes& modes, SimRunMode mode, double duration, bool& never)
{
    const bool wasNever = modes.mode == SimRunMode::Never;
    // Restore drops any temporary mode. A positive duration sets a temporary mode over the
    // unchanged permanent one; anything else replaces both.
    if (mode == SimRunMode::Restore)
        modes = {modes.permanent, modes.permanent, 0};
    else if (duration > 0)
        modes = {mode, modes.permanent, duration};
    else
        modes = {mode, mode, 0};
    never = modes.mode == SimRunMode::Never;
    return never != wasNever;
}

// Reschedules at once, since never stops every task and leaving never lets tasks start again. The
// GPU and network setters do not reschedule, as neither mode affects Runnable.
bool CSimulatedHost::SetRunMode(std::string_view text, double duration)
{
    SimRunMode mode;
    if (!ParseMode(text, mode))
        return false;
    bool never = false;
    if (ChangeMode(m_task, mode, duration, never))
        AddMessage(-1, 1, never ? "Suspending computation - user request" : "Resuming computation");
    Schedule();
    return true;
}

bool CSimulatedHost::SetGPUMode(std::string_view text, double duration)
{
    SimRunMode mode;
    if (!ParseMode(text, mode))
        return false;
    bool never = false;
    if (ChangeMode(m_gpu, mode, duration, never))
        AddMessage(-1, 1, never ? "Suspending GPU computation - user request" : "Resuming GPU computation");
    return true;
}

// Network never takes effect at the next Advance, which then holds transfers and scheduler
// contacts.
bool CSimulatedHost::SetNetworkMode(std::string_view text, double duration)
{
    SimRunMode mode;
    if (!ParseMode(text, mode))
        return false;
    bool never = false;
    if (ChangeMode(m_network, mode, duration, never))
        AddMessage(-1, 1, never ? "Suspending network activity - user request" : "Resuming network activity");
    return true;
}

// Finds the project by exact URL, then the result by name within that project. error is set only
// on failure, and tells which lookup failed.
CSimulatedHost::Result* CSimulatedHost::FindResult(std::string_view url, std::string_view name, SimControlResult& error)
{
    const auto project = std::find_if(m_projects.begin(), m_projects.end(),
                                      [url](const Project& candidate) { return candidate.url == url; });
    if (project == m_projects.end())
    {
        error = SimControlResult::NoSuchProject;
        return nullptr;
    }
    const int index = int(project - m_projects.begin());
    for (Result& result : m_results)
        if (result.project == index && result.name == name)
            return &result;
    error = SimControlResult::NoSuchResult;
    return nullptr;
}

// The same two-step lookup, for transfers.
CSimulatedHost::Transfer* CSimulatedHost::FindTransfer(std::string_view url, std::string_view name,
                                                       SimControlResult& error)
{
    const auto project = std::find_if(m_projects.begin(), m_projects.end(),
                                      [url](const Project& candidate) { return candidate.url == url; });
    if (project == m_projects.end())
    {
        error = SimControlResult::NoSuchProject;
        return nullptr;
    }
    const int index = int(project - m_projects.begin());
    for (Transfer& transfer : m_transfers)
        if (transfer.project == index && transfer.name == name)
            return &transfer;
    error = SimControlResult::NoSuchTransfer;
    return nullptr;
}

// Logs only a real change, so a repeated suspend still succeeds quietly. Schedule then stops or
// resumes the task.
SimControlResult CSimulatedHost::SuspendResult(std::string_view url, std::string_view name, bool suspend)
{
    SimControlResult error = SimControlResult::Success;
    Result* result = FindResult(url, name, error);
    if (!result)
        return error;
    if (result->suspendedViaGui != suspend)
        AddMessage(result->project, 1, "task " + result->name + (suspend ? " suspended by user" : " resumed by user"));
    result->suspendedViaGui = suspend;
    Schedule();
    return SimControlResult::Success;
}

// A result already waiting to be reported is left as it is, and the call still reports success.
// Otherwise the result ends aborted with its times so far, becomes reportable 1–10 minutes later,
// and loses every transfer that carries its name.
SimControlResult CSimulatedHost::AbortResult(std::string_view url, std::string_view name)
{
    SimControlResult error = SimControlResult::Success;
    Result* result = FindResult(url, name, error);
    if (!result)
        return error;
    if (result->readyToReport)
        return SimControlResult::Success;
    AddMessage(result->project, 1, "task " + result->name + " aborted by user");
    StopTask(*result, false);
    result->state = SimResultState::Aborted;
    result->exitStatus = kExitAbortedViaGui;
    result->finalElapsed = result->elapsed;
    result->finalCpu = result->cpu;
    result->readyToReport = true;
    result->completedTime = m_now;
    result->reportAt = m_now + m_random.Uniform(60, 600);
    const std::string& resultName = result->name;
    m_transfers.erase(std::remove_if(m_transfers.begin(), m_transfers.end(),
                                     [&resultName](const Transfer& transfer)
                                     { return transfer.resultName == resultName; }),
                      m_transfers.end());
    Schedule();
    return SimControlResult::Success;
}

// Clears the retry time that the back-off waits for.
SimControlResult CSimulatedHost::RetryTransfer(std::string_view url, std::string_view name)
{
    SimControlResult error = SimControlResult::Success;
    Transfer* transfer = FindTransfer(url, name, error);
    if (!transfer)
        return error;
    transfer->nextRequestTime = 0;
    return SimControlResult::Success;
}

// Removes the transfer and fails its result with the give-up status for its direction, reportable
// 1–10 minutes later.
SimControlResult CSimulatedHost::AbortTransfer(std::string_view url, std::string_view name)
{
    SimControlResult error = SimControlResult::Success;
    Transfer* transfer = FindTransfer(url, name, error);
    if (!transfer)
        return error;
    // Copied before the erase, which invalidates the transfer pointer.
    const Transfer aborted = std::move(*transfer);
    m_transfers.erase(m_transfers.begin() + (transfer - m_transfers.data()));
    AddMessage(aborted.project, 2,
               (aborted.upload ? "Giving up on upload of " : "Giving up on download of ") + aborted.name +
                   ": user requested");
    // Without its file the task cannot go on: it ends in error and is reported.
    for (Result& result : m_results)
    {
        if (result.name != aborted.resultName || result.project != aborted.project)
            continue;
        StopTask(result, false);
        result.state = SimResultState::ComputeError;
        result.exitStatus = aborted.upload ? kErrGiveUpUpload : kErrGiveUpDownload;
        result.readyToReport = true;
        result.completedTime = m_now;
        result.reportAt = m_now + m_random.Uniform(60, 600);
        break;
    }
    return SimControlResult::Success;
}

// Removes the first result of that name in any project, then every transfer carrying that name;
// returns false when none matches. Nothing is logged or rescheduled.
bool CSimulatedHost::RemoveResult(std::string_view name)
{
    const auto found =
        std::find_if(m_results.begin(), m_results.end(), [name](const Result& result) { return result.name == name; });
    if (found == m_results.end())
        return false;
    const std::string resultName = found->name;
    m_results.erase(found);
    m_transfers.erase(std::remove_if(m_transfers.begin(), m_transfers.end(),
                                     [&resultName](const Transfer& transfer)
                                     { return transfer.resultName == resultName; }),
                      m_transfers.end());
    return true;
}

// Matches the exact URL; returns null when no project has it.
CSimulatedHost::Project* CSimulatedHost::FindProject(std::string_view url)
{
    const auto project = std::find_if(m_projects.begin(), m_projects.end(),
                                      [url](const Project& candidate) { return candidate.url == url; });
    return project == m_projects.end() ? nullptr : &*project;
}

// Clearing minRpcTime lets the next Advance with the network allowed contact the scheduler at
// once.
SimControlResult CSimulatedHost::UpdateProject(std::string_view url)
{
    Project* project = FindProject(url);
    if (!project)
        return SimControlResult::NoSuchProject;
    project->schedRpcPending = kRpcRequestedByUser;
    project->minRpcTime = 0;
    AddMessage(int(project - m_projects.data()), 1, "update requested by user");
    return SimControlResult::Success;
}

// Schedule then stops the project's tasks or lets them run again.
SimControlResult CSimulatedHost::SuspendProject(std::string_view url, bool suspend)
{
    Project* project = FindProject(url);
    if (!project)
        return SimControlResult::NoSuchProject;
    if (project->suspendedViaGui != suspend)
        AddMessage(int(project - m_projects.data()), 1,
                   suspend ? "project suspended by user" : "project resumed by user");
    project->suspendedViaGui = suspend;
    Schedule();
    return SimControlResult::Success;
}

SimControlResult CSimulatedHost::DetachProject(std::string_view url)
{
    return RemoveProject(url) ? SimControlResult::Success : SimControlResult::NoSuchProject;
}

// Drops all of the project's results and transfers, but keeps the project and its statistics.
SimControlResult CSimulatedHost::ResetProject(std::string_view url)
{
    const Project* project = FindProject(url);
    if (!project)
        return SimControlResult::NoSuchProject;
    const int index = int(project - m_projects.data());
    AddMessage(index, 1, "Resetting project");
    m_results.erase(
        std::remove_if(m_results.begin(), m_results.end(), [&](const Result& r) { return r.project == index; }),
        m_results.end());
    m_transfers.erase(
        std::remove_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) { return t.project == index; }),
        m_transfers.end());
    Schedule();
    return SimControlResult::Success;
}

SimControlResult CSimulatedHost::AllowMoreWork(std::string_view url, bool allow)
{
    Project* project = FindProject(url);
    if (!project)
        return SimControlResult::NoSuchProject;
    project->dontRequestMoreWork = !allow;
    return SimControlResult::Success;
}

std::string CSimulatedHost::StartAttach(const std::string& url, const std::string& key, const std::string& name)
{
    // Checked in this order, with these words, by the core client.
    if (url.empty())
        return "Missing URL";
    if (key.empty())
        return "Missing authenticator";
    // It also writes every URL as http(s)://host/path/, other schemes as http.
    std::string canonical = url;
    const size_t scheme = canonical.find("://");
    if (scheme == std::string::npos)
        canonical = "http://" + canonical;
    else if (canonical.compare(0, scheme, "https") != 0)
        canonical = "http://" + canonical.substr(scheme + 3);
    if (canonical.back() != '/')
        canonical += '/';
    // The duplicate check uses the canonical form.
    if (FindProject(canonical))
        return "Already attached to project";
    m_attachURL = canonical;
    m_attachName = name;
    m_attachPollsLeft = kAttachPolls;
    m_attachResult = kErrInProgress;
    return {};
}

int CSimulatedHost::PollAttach()
{
    if (m_attachPollsLeft > 0 && --m_attachPollsLeft == 0)
    {
        // StartAttach always puts a scheme on the URL, so "://" is found here.
        const size_t start = m_attachURL.find("://") + 3;
        const std::string host = m_attachURL.substr(start, m_attachURL.find('/', start) - start);
        const bool valid =
            !host.empty() && std::none_of(host.begin(), host.end(), [](unsigned char c) { return std::isspace(c); });
        if (valid)
            AttachProject(m_attachURL, m_attachName);
        else
            AddMessage(-1, 1, "Invalid URL: " + m_attachURL);
        m_attachResult = valid ? 0 : kErrInvalidURL;
    }
    return m_attachResult;
}

// A catalogue project arrives with its work; any other URL is attached too, as the core client does, but its
// master file never comes.
void CSimulatedHost::AttachProject(const std::string& url, const std::string& name)
{
    // A catalogue URL gets a full project with one task downloading. Any other URL stays
    // unreachable with a first scheduler contact pending and one empty statistics row, so that
    // statistics.back() in Advance's day check has a row to read.
    const auto& catalog = SimProjectCatalog();
    const auto entry = std::find_if(catalog.begin(), catalog.end(),
                                    [&url](const SimCatalogProject& candidate) { return url == candidate.url; });
    if (entry != catalog.end())
    {
        CreateProject(int(entry - catalog.begin()), false);
        StartTransfer(CreateResult(int(m_projects.size()) - 1, SimResultState::Downloading), false);
        return;
    }
    Project project;
    project.name = name;
    project.url = url;
    project.reachable = false;
    project.masterFetchPending = true;
    project.schedRpcPending = kRpcAfterAttach;
    project.statistics.push_back({std::floor(m_now / kDay) * kDay, 0, 0, 0, 0});
    m_projects.push_back(std::move(project));
    AddMessage(int(m_projects.size()) - 1, 1, "Fetching scheduler list");
}

// Serves each project that has a pending request whose wait is over. An unreachable project fails
// and waits 60 s times its failure count: 60, then 120, then 180. A reachable one logs the
// exchange and clears the request and the failure count.
void CSimulatedHost::ContactSchedulers()
{
    for (size_t i = 0; i < m_projects.size(); ++i)
    {
        Project& project = m_projects[i];
        if (project.schedRpcPending == 0 || m_now < project.minRpcTime)
            continue;
        if (!project.reachable)
        {
            project.masterFetchPending = false;
            project.minRpcTime = m_now + 60.0 * ++project.rpcFailures;
            AddMessage(-1, 1, "Project communication failed: attempting access to reference site");
            continue;
        }
        AddMessage(int(i), 1, "Sending scheduler request: Requested by user.");
        AddMessage(int(i), 1, "Scheduler request completed");
        project.schedRpcPending = 0;
        project.rpcFailures = 0;
        project.lastRpcTime = m_now;
    }
}

// Only the project changes; messages already logged keep the old name.
bool CSimulatedHost::RenameProject(std::string_view url, std::string name)
{
    Project* project = FindProject(url);
    if (project)
        project->name = std::move(name);
    return project != nullptr;
}

// Deletes the project with its results and transfers, then shifts higher positions down: removing
// position 1 of 3 makes results of project 2 refer to 1.
bool CSimulatedHost::RemoveProject(std::string_view url)
{
    const Project* project = FindProject(url);
    if (!project)
        return false;
    const int index = int(project - m_projects.data());
    m_projects.erase(m_projects.begin() + index);
    // Results and transfers refer to projects by position; messages keep the name they were logged with.
    const auto gone = [index](int owner) { return owner == index; };
    const auto renumber = [index](int& owner) { owner -= owner > index ? 1 : 0; };
    m_results.erase(
        std::remove_if(m_results.begin(), m_results.end(), [&](const Result& r) { return gone(r.project); }),
        m_results.end());
    m_transfers.erase(
        std::remove_if(m_transfers.begin(), m_transfers.end(), [&](const Transfer& t) { return gone(t.project); }),
        m_transfers.end());
    for (Result& result : m_results)
        renumber(result.project);
    for (Transfer& transfer : m_transfers)
        renumber(transfer.project);
    Schedule();
    return true;
}

// Attaches the first catalogue entry whose URL is not yet attached, with no tasks, and returns
// false when all are attached. Entries 0 and 1 still bring their GPU and multi-threaded
// applications.
bool CSimulatedHost::AddCatalogProject()
{
    const auto& catalog = SimProjectCatalog();
    for (size_t index = 0; index < catalog.size(); ++index)
    {
        if (!FindProject(catalog[index].url))
        {
            CreateProject(int(index), false);
            return true;
        }
    }
    return false;
}
