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
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/rpc/RPCProfile.h"
#include "library/state/SyncProfile.h"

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

// The simulated core client in a process of its own, so that its work is not counted.
class CSimulatedPeer
{
public:
    explicit CSimulatedPeer(int hosts)
    {
        std::mt19937 random(std::random_device{}());
        for (int attempt = 0; attempt < 8 && m_pid <= 0; ++attempt)
        {
            m_basePort = 20000 + static_cast<int>(random() % static_cast<unsigned>(40000 - hosts));
            const std::string port = std::to_string(m_basePort), count = std::to_string(hosts),
                              tasks = std::to_string(TASKS_PER_HOST);
            const char* argv[] = {PXC_SIMCLIENT_PATH, "--port",      port.c_str(), "--hosts", count.c_str(),
                                  "--tasks",          tasks.c_str(), "--password", PASSWORD,  nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, PXC_SIMCLIENT_PATH, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + hosts));
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == 0)
                m_pid = pid; // still serving: every port was free
        }
        if (m_pid <= 0)
            throw std::runtime_error("the simulated core client did not start");
    }
    ~CSimulatedPeer()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    int BasePort() const { return m_basePort; }

private:
    pid_t m_pid = 0;
    int m_basePort = 0;
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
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
// one interval (1 s) after it was queued started late.
class CLatenessProbe
{
public:
    explicit CLatenessProbe(const std::vector<CHost*>& hosts) : m_hosts(hosts) {}

    void Sample()
    {
        const wxDateTime now = wxDateTime::UNow();
        for (size_t h = 0; h < m_hosts.size(); ++h)
        {
            for (int32_t kind : {PXCSYNC_HOSTSTATUS, PXCSYNC_TASKINSTANCES})
            {
                const CSyncProfile* sync = m_hosts[h]->FindSyncProfile(kind);
                const CRPCProfile* rpc = m_hosts[h]->FindRPCProfile(
                    kind == PXCSYNC_HOSTSTATUS ? "CRPCSyncHostStatus" : "CRPCSyncTaskInstances");
                const wxDateTime queued = sync ? sync->GetLastQueued() : wxDateTime();
                if (!queued.IsValid())
                    continue;
                const auto job = std::make_tuple(h, kind, queued.GetValue().GetValue());
                m_jobs.insert(job);
                const wxDateTime ended = rpc ? rpc->GetLastStart() : wxDateTime();
                const bool pending = !ended.IsValid() || ended.IsEarlierThan(queued);
                if (pending && (now - queued).GetMilliseconds() > 1000)
                    m_late.insert(job);
            }
        }
    }
    size_t Jobs() const { return m_jobs.size(); }
    size_t Late() const { return m_late.size(); }

private:
    const std::vector<CHost*>& m_hosts;
    std::set<std::tuple<size_t, int32_t, wxLongLong_t>> m_jobs;
    std::set<std::tuple<size_t, int32_t, wxLongLong_t>> m_late;
};

void BM_ScaleHosts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        CSimulatedPeer peer(count);
        CPXCClient client;
        CClientState& clientState = *CPXCClient::GetClientState();
        const double baseResident = ResidentBytes();
        std::vector<CHost*> hosts;
        for (int i = 0; i < count; ++i)
        {
            wxString password = PASSWORD;
            PXCHOST handle = nullptr;
            if (clientState.AddHost("127.0.0.1:" + std::to_string(i), password, peer.BasePort() + i, false, &handle) !=
                PXCERR_SUCCESS)
                throw std::runtime_error("AddHost failed");
            CHost* host = CClientState::FindHost(handle);
            // AddHost matched the name; the connection goes to the address.
            host->SetConnectionParameters("127.0.0.1", password, peer.BasePort() + i);
            hosts.push_back(host);
            clientState.SetSyncInterval(handle, PXCSYNC_HOSTSTATUS, 1);
            clientState.SetSyncInterval(handle, PXCSYNC_TASKINSTANCES, 1);
            clientState.SetSyncInterval(handle, PXCSYNC_STATE, 3600); // once, to create the tasks
        }
        const auto connectDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < connectDeadline)
        {
            int connected = 0;
            for (CHost* host : hosts)
                connected += host->GetConnectionState() == HOST_STATE_CONNECTED;
            if (connected == count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(WARM_UP);

        CLatenessProbe probe(hosts);
        const double cpuStart = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + MeasuredPeriod();
        while (std::chrono::steady_clock::now() < end)
        {
            probe.Sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = CpuSeconds() - cpuStart;
        size_t instances = 0;
        for (CHost* host : hosts)
            instances += host->GetTaskInstances().GetCount();

        state.SetIterationTime(seconds);
        state.counters["cores"] = cpu / seconds;
        state.counters["cpu_ms_per_host_s"] = 1000.0 * cpu / seconds / count;
        state.counters["rss_kib_per_host"] = (ResidentBytes() - baseResident) / 1024.0 / count;
        state.counters["late_pct"] = probe.Jobs() ? 100.0 * probe.Late() / probe.Jobs() : 100.0;
        state.counters["syncs"] = static_cast<double>(probe.Jobs());
        state.counters["instances"] = static_cast<double>(instances);
    }
}
} // namespace

BENCHMARK(BM_ScaleHosts)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    // Each host holds two sockets: take what the system allows.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
    {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
