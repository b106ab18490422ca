/*
 * Measures how the library's cost grows with the number of hosts, from 10 to 9000. CSimulatedPeers
 * spawns simulated core client processes serving the hosts on consecutive ports, so their work is
 * not counted in this process. The library then adds one host per port, with status and task
 * synchronization every second, and waits for the hosts to connect and for a warm-up. Over the
 * measured period, CLatenessProbe samples each host's profiles every 100 ms. The counters report
 * the cores the process used minus the probe's thread, processor time and resident growth per
 * host, the share of late jobs, and the task instances held.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/rpc/RPCProfile.h"
#include "library/state/SyncProfile.h"

// Passed to posix_spawn, so the spawned processes inherit this process's environment.
extern char** environ;

namespace
{
constexpr const char* PASSWORD = "scale-password";
constexpr int TASKS_PER_HOST = 20;
constexpr std::chrono::seconds WARM_UP{5};
// The measured period; PXC_SCALE_SECONDS shortens it for a quick look.
std::chrono::seconds MeasuredPeriod()
{
    const char* seconds = std::getenv("PXC_SCALE_SECONDS");
    return std::chrono::seconds(seconds ? std::atoi(seconds) : 60);
}

// The simulated core clients in processes of their own, so that their work is not counted. A process may hold
// 20,000 descriptors and a simulated host needs three: the hosts are spread over several processes, each
// serving its share of one range of ports.
constexpr int HOSTS_PER_PEER = 2000;
// Listening ports below the ephemeral range, which the library's own connections use up.
constexpr int LOWEST_PORT = 10000;
constexpr int HIGHEST_PORT = 32767;

class CSimulatedPeers
{
public:
    explicit CSimulatedPeers(int hosts)
    {
        // A random base port, tried up to eight times, makes a clash with ports already in use
        // less likely to end the run.
        std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < 8 && m_pids.empty(); ++attempt)
        {
            // Base ports fall in [LOWEST_PORT, HIGHEST_PORT - hosts), so the last port stays below
            // HIGHEST_PORT: with 9000 hosts the highest base is 23766 and the last port 32765.
            m_basePort =
                LOWEST_PORT + static_cast<int>(random() % static_cast<unsigned>(HIGHEST_PORT - LOWEST_PORT - hosts));
            std::vector<pid_t> pids;
            // One process for every 2000 hosts, each starting at its own offset: 9000 hosts give
            // five processes, the last serving 1000 hosts from base + 8000.
            for (int first = 0; first < hosts; first += HOSTS_PER_PEER)
            {
                const int share = std::min(HOSTS_PER_PEER, hosts - first);
                const std::string port = std::to_string(m_basePort + first), count = std::to_string(share),
                                  tasks = std::to_string(TASKS_PER_HOST);
                const char* argv[] = {PXC_SIMCLIENT_PATH, "--port",      port.c_str(), "--hosts", count.c_str(),
                                      "--tasks",          tasks.c_str(), "--password", PASSWORD,  nullptr};
                pid_t pid = 0;
                if (posix_spawn(&pid, PXC_SIMCLIENT_PATH, nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
                    pids.push_back(pid);
            }
            // The wait grows with the share of one process: 310 ms for 10 hosts, 2.3 s from 2000
            // hosts on.
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + std::min(hosts, HOSTS_PER_PEER)));
            // Every process still serving found all its ports free.
            const bool serving = pids.size() == static_cast<size_t>((hosts + HOSTS_PER_PEER - 1) / HOSTS_PER_PEER) &&
                                 std::all_of(pids.begin(), pids.end(),
                                             [](pid_t pid)
                                             {
                                                 int status = 0;
                                                 return waitpid(pid, &status, WNOHANG) == 0;
                                             });
            if (serving)
                m_pids = std::move(pids);
            else
                Stop(pids);
        }
        if (m_pids.empty())
            throw std::runtime_error("the simulated core clients did not start");
    }
    ~CSimulatedPeers() { Stop(m_pids); }
    int BasePort() const { return m_basePort; }

private:
    // Every process is signalled first and then waited for, so they shut down side by side rather
    // than one after another.
    static void Stop(const std::vector<pid_t>& pids)
    {
        for (pid_t pid : pids)
            kill(pid, SIGTERM);
        for (pid_t pid : pids)
            waitpid(pid, nullptr, 0);
    }

    std::vector<pid_t> m_pids;
    int m_basePort = 0;
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Includes the library's threads, and also this thread's probe work, which BM_ScaleHosts
    // subtracts.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Watches when each kind was queued and when its exchange ended: a job still unfinished more than
// one interval (1 s) after it was queued started late. One slot per host and kind keeps each look cheap: it
// keeps the kind's profiles once found, which live as long as their host.
class CLatenessProbe
{
public:
    // One slot per host and kind, found at h * KINDS.size() + k.
    explicit CLatenessProbe(const std::vector<CHost*>& hosts) : m_hosts(hosts), m_slots(hosts.size() * KINDS.size()) {}

    void Sample()
    {
        const wxDateTime now = wxDateTime::UNow();
        for (size_t h = 0; h < m_hosts.size(); ++h)
        {
            for (size_t k = 0; k < KINDS.size(); ++k)
            {
                Slot& slot = m_slots[h * KINDS.size() + k];
                // Lookups are repeated only while a profile is still missing, since the host may
                // not have created it yet.
                if (!slot.sync)
                    slot.sync = m_hosts[h]->FindSyncProfile(KINDS[k].kind);
                if (!slot.rpc)
                    slot.rpc = m_hosts[h]->FindRPCProfile(m_rpcNames[k]);
                const wxDateTime queued = slot.sync ? slot.sync->GetLastQueued() : wxDateTime();
                // Skips a kind until its first job is queued.
                if (!queued.IsValid())
                    continue;
                // A new queue time counts one more job and clears the late flag for it.
                if (slot.queued != queued.GetValue())
                {
                    slot.queued = queued.GetValue();
                    slot.late = false;
                    ++m_jobs;
                }
                const wxDateTime ended = slot.rpc ? slot.rpc->GetLastStart() : wxDateTime();
                // Pending while the exchange has never started or last started before the latest
                // queue time.
                const bool pending = !ended.IsValid() || ended.IsEarlierThan(queued);
                // A job is counted late at most once, the first time it is still pending over 1000
                // ms after it was queued.
                if (pending && !slot.late && (now - queued).GetMilliseconds() > 1000)
                {
                    slot.late = true;
                    ++m_late;
                }
            }
        }
    }
    size_t Jobs() const { return m_jobs; }
    size_t Late() const { return m_late; }

private:
    struct Kind
    {
        int32_t kind;
        const char* rpc;
    };
    static constexpr std::array<Kind, 2> KINDS{
        {{PXCSYNC_HOSTSTATUS, "CRPCSyncHostStatus"}, {PXCSYNC_TASKINSTANCES, "CRPCSyncTaskInstances"}}};
    struct Slot
    {
        const CSyncProfile* sync = nullptr;
        const CRPCProfile* rpc = nullptr;
        // -1 until the first queued job is seen.
        wxLongLong queued = -1;
        bool late = false;
    };

    const std::vector<CHost*>& m_hosts;
    // Built once, so the lookups do not convert the names on every sample.
    const std::array<wxString, 2> m_rpcNames{KINDS[0].rpc, KINDS[1].rpc};
    std::vector<Slot> m_slots;
    size_t m_jobs = 0;
    size_t m_late = 0;
};

// The processor time of the calling thread: the probe's, which is the bench's and not the library's.
double ThreadCpuSeconds()
{
    timespec time{};
    // Only this thread's time, which lets the probe's cost be separated from the process total.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

void BM_ScaleHosts(benchmark::State& state)
{
    // The host count passed to BENCHMARK as the argument.
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        CSimulatedPeers peer(count);
        CPXCClient client;
        CClientState& clientState = *CPXCClient::GetClientState();
        const double baseResident = ResidentBytes();
        std::vector<CHost*> hosts;
        for (int i = 0; i < count; ++i)
        {
            wxString password = PASSWORD;
            PXCHOST handle = nullptr;
            // Each host gets a distinct name from its index.
            if (clientState.AddHost("127.0.0.1:" + std::to_string(i), password, peer.BasePort() + i, false, &handle,
                                    true) != PXCERR_SUCCESS)
                throw std::runtime_error("AddHost failed");
            CHost* host = CClientState::FindHost(handle);
            // AddHost matched the name; the connection goes to the address.
            host->SetConnectionParameters("127.0.0.1", password, peer.BasePort() + i);
            hosts.push_back(host);
            clientState.SetSyncInterval(handle, PXCSYNC_HOSTSTATUS, 1);
            clientState.SetSyncInterval(handle, PXCSYNC_TASKINSTANCES, 1);
            clientState.SetSyncInterval(handle, PXCSYNC_STATE, 3600); // once, to create the tasks
        }
        // At least a minute to connect, more for large counts: 9000 hosts get 180 s, 1000 hosts
        // get 60 s.
        const auto connectDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(60, count / 50));
        int connected = 0, retried = 0;
        while (std::chrono::steady_clock::now() < connectDeadline)
        {
            connected = 0;
            for (CHost* host : hosts)
            {
                const int32_t hostState = host->GetConnectionState();
                // The comparison adds 1 for each connected host.
                connected += hostState == HOST_STATE_CONNECTED;
                // A peer's listening queue may overflow while thousands connect at once: such a host tries again.
                if (hostState == HOST_STATE_CONNECTIONFAILURE)
                {
                    ++retried;
                    clientState.ReconnectNow(ToHandle<PXCHOST>(host));
                }
            }
            if (connected == count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Retries are reported even when every host ended up connected.
        if (retried > 0 || connected < count)
            std::fprintf(stderr, "scale %d hosts: %d connected, %d connects tried again\n", count, connected, retried);
        std::this_thread::sleep_for(WARM_UP);

        CLatenessProbe probe(hosts);
        // Process and thread clocks start together, so the probe's share can be subtracted at the
        // end.
        const double cpuStart = CpuSeconds(), probeStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + MeasuredPeriod();
        while (std::chrono::steady_clock::now() < end)
        {
            probe.Sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double probeCpu = ThreadCpuSeconds() - probeStart;
        // Leaves the processor time of every thread except this one, whose time went to sampling.
        const double cpu = CpuSeconds() - cpuStart - probeCpu;
        size_t instances = 0;
        for (CHost* host : hosts)
            instances += host->GetTaskInstances().GetCount();

        state.SetIterationTime(seconds);
        state.counters["cores"] = cpu / seconds;
        // For example, 0.5 cores over 1000 hosts gives 0.5 ms of processor time per host per
        // second.
        state.counters["cpu_ms_per_host_s"] = 1000.0 * cpu / seconds / count;
        // Memory growth since before the hosts were added, in KiB per host.
        state.counters["rss_kib_per_host"] = (ResidentBytes() - baseResident) / 1024.0 / count;
        // A run with no jobs seen reports 100% late rather than a perfect score.
        state.counters["late_pct"] = probe.Jobs() ? 100.0 * probe.Late() / probe.Jobs() : 100.0;
        state.counters["probe_cores"] = probeCpu / seconds;
        state.counters["syncs"] = static_cast<double>(probe.Jobs());
        state.counters["instances"] = static_cast<double>(instances);
    }
}
} // namespace

// One iteration per host count, timed by the measured period set through SetIterationTime.
BENCHMARK(BM_ScaleHosts)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(9000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    // Each host holds two sockets: take what the system allows.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
    {
        // Raises the soft descriptor limit to the hard one, since thousands of hosts need several
        // sockets each.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
