#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/rpc/RPCManager.h"
#include "library/state/SyncProfile.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* PASSWORD = "isolation-password";
constexpr int SILENT = 3;
constexpr int HEALTHY = 6;
constexpr int32_t KINDS[] = {PXCSYNC_HOSTSTATUS, PXCSYNC_TASKINSTANCES}; // every second

// The measured period; PXC_ISOLATION_SECONDS changes it.
std::chrono::seconds MeasuredPeriod()
{
    const char* seconds = std::getenv("PXC_ISOLATION_SECONDS");
    return std::chrono::seconds(seconds ? std::atoi(seconds) : 40);
}

// When the peer received the requests of one kind of one host, and how many jobs of that kind the library
// queued (each queued job stamps the kind's profile with its pass), as seen by sampling both.
class CKindWatch
{
public:
    CKindWatch(const CHost& host, int index, int32_t kind, Clock::time_point start)
        : m_host(host), m_index(index), m_kind(kind), m_last(start)
    {
    }

    void Sample(const CSimulatedCoreClient& peer, Clock::time_point now)
    {
        const int count = peer.GetRequestCount(m_index, Tag());
        const CSyncProfile* profile = m_host.FindSyncProfile(m_kind);
        const wxDateTime queued = profile ? profile->GetLastQueued() : wxDateTime();
        if (m_count < 0)
        {
            m_count = count;
            m_lastQueued = queued;
        }
        if (queued != m_lastQueued)
            ++m_queued;
        m_lastQueued = queued;
        for (; m_count < count; ++m_count, ++m_received)
        {
            m_longestGap = std::max(m_longestGap, now - m_last);
            m_last = now;
        }
        const int outstanding = m_queued - m_received;
        m_mostOutstanding = std::max(m_mostOutstanding, outstanding);
        m_leastOutstanding = std::min(m_leastOutstanding, outstanding);
    }
    Clock::duration LongestGap(Clock::time_point end) const { return std::max(m_longestGap, end - m_last); }
    // Jobs queued but not yet received by the peer, counted from an unknown start: its swing.
    int MostQueued() const { return m_mostOutstanding - m_leastOutstanding; }

private:
    const char* Tag() const { return m_kind == PXCSYNC_HOSTSTATUS ? "get_cc_status" : "get_results"; }

    const CHost& m_host;
    const int m_index;
    const int32_t m_kind;
    int m_count = -1; // the first sample sets the base
    int m_received = 0;
    int m_queued = 0;
    wxDateTime m_lastQueued;
    Clock::time_point m_last;
    Clock::duration m_longestGap{};
    int m_mostOutstanding = 0;
    int m_leastOutstanding = 0;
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

// Three silent hosts (the first ones: they connect, then never answer; whenever one is let go as
// disconnected it is connected and silenced again) among six healthy ones, all in one library. Counters: the
// longest time a healthy host went without a request of a one-second kind, and the most jobs of one kind of
// one healthy host that were queued or on their way at once.
void BM_SilentHostIsolation(benchmark::State& state)
{
    for (auto _ : state)
    {
        SimulatedCoreClientOptions options;
        options.hosts = SILENT + HEALTHY;
        options.password = PASSWORD;
        CSimulatedCoreClient peer(options);
        peer.Start();
        CPXCClient client;
        CClientState& clientState = *CPXCClient::GetClientState();
        std::vector<CHost*> hosts;
        for (int i = 0; i < SILENT + HEALTHY; ++i)
            hosts.push_back(AddConnectedHost(clientState, peer.GetPorts()[size_t(i)]));
        std::this_thread::sleep_for(std::chrono::seconds(3));

        const Clock::time_point start = Clock::now();
        std::vector<CKindWatch> watches;
        for (int i = SILENT; i < SILENT + HEALTHY; ++i)
            for (int32_t kind : KINDS)
                watches.emplace_back(*hosts[size_t(i)], i, kind, start);
        for (int i = 0; i < SILENT; ++i)
            peer.SetSilent(i, true);
        const Clock::time_point end = start + MeasuredPeriod();
        while (Clock::now() < end)
        {
            const Clock::time_point now = Clock::now();
            for (CKindWatch& watch : watches)
                watch.Sample(peer, now);
            for (int i = 0; i < SILENT; ++i)
            {
                if (hosts[size_t(i)]->GetConnectionState() == HOST_STATE_CONNECTED)
                    continue;
                peer.SetSilent(i, false);
                (void)CPXCClient::GetRPCManager()->Connect(hosts[size_t(i)]);
                peer.SetSilent(i, true);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }

        Clock::duration longestGap{};
        int mostQueued = 0;
        for (const CKindWatch& watch : watches)
        {
            longestGap = std::max(longestGap, watch.LongestGap(end));
            mostQueued = std::max(mostQueued, watch.MostQueued());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["gap_s"] = std::chrono::duration<double>(longestGap).count();
        state.counters["queued"] = mostQueued;
    }
}
} // namespace

BENCHMARK(BM_SilentHostIsolation)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
