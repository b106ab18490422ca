#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/rpc/RPCManager.h"
#include "library/rpc/RPCProfile.h"
#include "library/state/SyncKinds.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* PASSWORD = "cadence-password";
constexpr int HOSTS = 100;
// What a client page with every list expanded synchronizes every second.
constexpr int32_t KINDS[] = {PXCSYNC_HOSTSTATUS, PXCSYNC_MESSAGES,      PXCSYNC_NOTIFICATIONS,
                             PXCSYNC_PROJECTS,   PXCSYNC_TASKINSTANCES, PXCSYNC_TRANSFERS};
constexpr std::chrono::seconds WARM_UP{5};

// The measured period; PXC_CADENCE_SECONDS shortens it.
std::chrono::seconds MeasuredPeriod()
{
    const char* seconds = std::getenv("PXC_CADENCE_SECONDS");
    return std::chrono::seconds(seconds ? std::atoi(seconds) : 60);
}

// The starts of one kind's exchanges on one host, as the library recorded them, sampled often enough that
// two exchanges of a one-second kind never end between two samples; should they, both get the mean interval.
class CStartWatch
{
public:
    explicit CStartWatch(const CRPCProfile& profile) : m_profile(profile) {}

    void Sample(std::vector<double>& intervals)
    {
        const uint64_t count = m_profile.GetCount();
        if (count == m_count)
            return;
        const wxDateTime start = m_profile.GetLastStart();
        if (m_start.IsValid())
        {
            const double seconds = (start - m_start).GetMilliseconds().ToDouble() / 1000.0;
            intervals.insert(intervals.end(), count - m_count, seconds / static_cast<double>(count - m_count));
        }
        m_count = count;
        m_start = start;
    }

private:
    const CRPCProfile& m_profile;
    uint64_t m_count = 0;
    wxDateTime m_start; // invalid until the first exchange seen
};

CHost* AddConnectedHost(CClientState& state, int port)
{
    auto* host = new CHost();
    host->SetConnectionParameters("127.0.0.1", PASSWORD, port);
    if (state.RegisterHost(host) != PXCERR_SUCCESS || CPXCClient::GetRPCManager()->Connect(host) != PXCERR_SUCCESS)
        throw std::runtime_error("the simulated host did not connect");
    for (int32_t kind : KINDS)
        state.SetSyncInterval(ToHandle<PXCHOST>(host), kind, 1);
    state.SetSyncInterval(ToHandle<PXCHOST>(host), PXCSYNC_STATE, 3600); // once, to create the tasks
    return host;
}

// 100 simulated hosts in one library, each with every one-second kind on: the time between the starts of two
// successive exchanges of the same kind on the same host, its mean and 95th percentile in seconds.
void BM_OneSecondCadence(benchmark::State& state)
{
    for (auto _ : state)
    {
        SimulatedCoreClientOptions options;
        options.hosts = HOSTS;
        options.password = PASSWORD;
        CSimulatedCoreClient peer(options);
        peer.Start();
        CPXCClient client;
        CClientState& clientState = *CPXCClient::GetClientState();
        std::vector<CHost*> hosts;
        for (int i = 0; i < HOSTS; ++i)
            hosts.push_back(AddConnectedHost(clientState, peer.GetPorts()[size_t(i)]));
        std::this_thread::sleep_for(WARM_UP);

        std::vector<CStartWatch> watches;
        for (CHost* host : hosts)
        {
            for (int32_t kind : KINDS)
            {
                const CRPCProfile* profile = host->FindRPCProfile(SyncRPCName(kind));
                if (!profile)
                    throw std::runtime_error("a one-second kind never ran during the warm-up");
                watches.emplace_back(*profile);
            }
        }
        std::vector<double> intervals;
        for (CStartWatch& watch : watches)
            watch.Sample(intervals);
        intervals.clear(); // the first sample only sets each watch's base
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + MeasuredPeriod();
        while (Clock::now() < end)
        {
            for (CStartWatch& watch : watches)
                watch.Sample(intervals);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (intervals.empty())
            throw std::runtime_error("no exchange was measured");

        std::sort(intervals.begin(), intervals.end());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["mean_s"] = std::accumulate(intervals.begin(), intervals.end(), 0.0) / intervals.size();
        state.counters["p95_s"] = intervals[intervals.size() * 95 / 100];
        state.counters["max_s"] = intervals.back();
        state.counters["intervals"] = static_cast<double>(intervals.size());
    }
}
} // namespace

BENCHMARK(BM_OneSecondCadence)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
