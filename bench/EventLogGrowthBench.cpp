// How much memory the library keeps for a host that logs without end: one simulated core client that logs
// PXC_EVENTLOG_RATE messages a second (default 5,000) into one library with the program's timing and its
// default event log limit, until 600,000 messages have arrived. Prints
//   "eventlog 600000 messages: growth G MB (held H, retired R)":
// G is the resident memory at the end less that once connected with the first messages merged; H the messages
// the host holds then and R the messages that left it and wait for their deferred deletion. Both grow with the
// rate: the host holds the limit and up to a second's messages more until the next collection pass, and what
// leaves keeps its object, without its texts, for 10 s.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include <wx/init.h>

#include "app/HeapRetention.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/RetiredObjects.h"
#include "library/rpc/RPCManager.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "bench/ResidentMemory.h"

namespace
{
constexpr const char* PASSWORD = "eventlog-growth-password";
constexpr int MESSAGES = 600000;
constexpr uint32_t LIMIT = 10000; // the program's default

// Waits on the real clock, the library's own, until done() holds; false after `limit`.
template <class Done> bool WaitUntil(Done done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}
} // namespace

int main()
{
    LimitHeapRetention(); // as the program starts
    wxInitializer toolkit;
    const char* rateText = std::getenv("PXC_EVENTLOG_RATE");
    const int rate = rateText ? std::atoi(rateText) : 5000;
    if (!toolkit.IsOk() || rate <= 0)
        return EXIT_FAILURE;

    SimulatedCoreClientOptions options;
    options.password = PASSWORD;
    options.load.messages = 2 * rate; // the simulated client keeps as many, so that no message is lost between syncs
    options.load.messagesPerSecond = rate;
    CSimulatedCoreClient peer(options);
    peer.Start();

    CPXCClient client;
    CClientState& state = *CPXCClient::GetClientState();
    state.SetMessageLimit(LIMIT);
    auto* host = new CHost();
    host->SetConnectionParameters("127.0.0.1", PASSWORD, peer.GetPorts()[0]);
    if (state.RegisterHost(host) != PXCERR_SUCCESS || CPXCClient::GetRPCManager()->Connect(host) != PXCERR_SUCCESS)
    {
        std::printf("eventlog %d messages: the simulated host did not connect\n", MESSAGES);
        return EXIT_FAILURE;
    }
    state.SetSyncInterval(ToHandle<PXCHOST>(host), PXCSYNC_MESSAGES, 1);
    if (!WaitUntil([&] { return host->GetLastMessageSeqno() > 0; }, std::chrono::seconds(30)))
    {
        std::printf("eventlog %d messages: no message arrived\n", MESSAGES);
        return EXIT_FAILURE;
    }
    const int32_t first = host->GetLastMessageSeqno();
    const double before = ResidentMegabytes();
    if (!WaitUntil([&] { return host->GetLastMessageSeqno() - first >= MESSAGES; },
                   std::chrono::seconds(MESSAGES / rate * 2 + 60)))
    {
        std::printf("eventlog %d messages: only %d arrived\n", MESSAGES, host->GetLastMessageSeqno() - first);
        return EXIT_FAILURE;
    }
    const double growth = ResidentMegabytes() - before;
    std::printf("eventlog %d messages: growth %.1f MB (held %zu, retired %zu)\n", MESSAGES, growth,
                host->GetMessages().GetCount(), CRetiredObjects::GetCount());
    std::fflush(stdout);
    return EXIT_SUCCESS;
}
