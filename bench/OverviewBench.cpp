// How the program behaves with many hosts: 100 simulated core clients in one program, 100 tasks each, every task
// changing every second, the "All tasks" page shown and sorted by remaining time.
// Prints "overview 100 hosts x 100 tasks: fill F ms, busy B%, stall S ms, R MB":
//   F  from the program's first connect to every task of every host shown as a row;
//   B  the share of the measured period (60 s; PXC_OVERVIEW_BENCH_SECONDS changes it) that the GUI thread spent
//      working (its processor time over the wall time);
//   S  the longest time the event loop took to come round to a queued event in that period;
//   R  the program's resident memory at the end.
// Runs the program's own start-up on a private settings folder; needs a display (scripts/bench gives it Xvfb).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>

#include "app/AllTasksPage.h"
#include "app/Interface.h"
#include "app/TaskTable.h"
#include "app/VirtualList.h"
#include "bench/ProgramBench.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "bench/ResidentMemory.h"

namespace
{
using Clock = BenchClock;

constexpr const char* PASSWORD = "overview-bench-password";
constexpr int HOSTS = 100;
constexpr int TASKS = 100;
constexpr auto FILL_LIMIT = std::chrono::seconds(300);

class COverviewBench : public CProgramBench
{
public:
    explicit COverviewBench(wxEventLoopBase& loop) : m_loop(loop) {}

    void Ping(Clock::time_point sent) override
    {
        const Clock::time_point now = Clock::now();
        switch (m_phase)
        {
        case Phase::Page:
            FindPage(now);
            break;
        case Phase::Fill:
            CheckFilled(now);
            break;
        case Phase::Measure:
            m_stall = std::max(m_stall, now - sent);
            if (now - m_measureStart >= m_period)
                Finish(now);
            break;
        case Phase::Done:
            break;
        }
        if (m_phase == Phase::Fill && now - m_started > FILL_LIMIT)
        {
            std::printf("overview %d hosts x %d tasks: missing (%zu rows after %lld s)\n", HOSTS, TASKS,
                        m_page->GetTable().GetRowCount(), (long long)FILL_LIMIT.count());
            std::fflush(stdout);
            m_failed = true;
            m_phase = Phase::Done;
            m_loop.Exit();
        }
    }

    bool Failed() const override { return m_failed; }

private:
    enum class Phase
    {
        Page,
        Fill,
        Measure,
        Done,
    };

    void FindPage(Clock::time_point now)
    {
        auto* window = dynamic_cast<CInterface*>(wxTheApp->GetTopWindow());
        wxNotebook* notebook = window ? window->GetNotebook() : nullptr;
        if (!notebook || notebook->GetPageCount() < 2)
            return;
        m_page = dynamic_cast<CAllTasksPage*>(notebook->GetPage(1));
        if (!m_page)
            return;
        m_notebook = notebook;
        m_page->SortBy(CTaskTable::COLUMN_REMAINING, true);
        m_started = now;
        m_phase = Phase::Fill;
    }

    // Every host connected, each host's tasks synchronized every second, and a row for every task the library
    // holds.
    void CheckFilled(Clock::time_point now)
    {
        // Each host's tab comes to the front when it is added; the user goes back to the list.
        if (m_notebook->GetSelection() != 1)
            m_notebook->SetSelection(1);
        CClientState* state = CPXCClient::GetClientState();
        std::vector<PXCHOST> hosts;
        state->EnumerateHosts(hosts);
        size_t tasks = 0;
        int connected = 0;
        for (PXCHOST host : hosts)
        {
            if (CClientState::FindHost(host)->GetConnectionState() != HOST_STATE_CONNECTED)
                continue;
            ++connected;
            state->SetSyncInterval(host, PXCSYNC_TASKINSTANCES, 1);
            std::vector<PXCTASKINSTANCE> taskInstances;
            state->EnumerateTaskInstances(taskInstances, host);
            tasks += taskInstances.size();
        }
        if (connected < HOSTS || tasks < size_t(HOSTS * TASKS) / 2 || m_page->GetTable().GetRowCount() != tasks ||
            m_page->GetList()->GetItemCount() != static_cast<int>(tasks))
            return;
        m_filled = now;
        m_phase = Phase::Measure;
        m_measureStart = now;
        m_processorAtStart = ThreadProcessorSeconds();
    }

    void Finish(Clock::time_point now)
    {
        const double wall = std::chrono::duration<double>(now - m_measureStart).count();
        const double busy = 100.0 * (ThreadProcessorSeconds() - m_processorAtStart) / wall;
        std::printf("overview %d hosts x %d tasks: fill %.0f ms, busy %.1f%%, stall %.0f ms, %.0f MB\n", HOSTS, TASKS,
                    Milliseconds(m_filled - m_started), busy, Milliseconds(m_stall), ResidentMegabytes());
        std::fflush(stdout);
        m_phase = Phase::Done;
        m_loop.Exit();
    }

    wxEventLoopBase& m_loop;
    const std::chrono::seconds m_period = MeasuredPeriod("PXC_OVERVIEW_BENCH_SECONDS", 60);
    Phase m_phase = Phase::Page;
    Clock::time_point m_started = Clock::now();
    CAllTasksPage* m_page = nullptr;
    wxNotebook* m_notebook = nullptr;
    Clock::time_point m_filled;
    Clock::time_point m_measureStart;
    double m_processorAtStart = 0;
    Clock::duration m_stall{};
    bool m_failed = false;
};
} // namespace

int main(int argc, char** argv)
{
    SimulatedCoreClientOptions options;
    options.password = PASSWORD;
    options.hosts = HOSTS;
    options.projects = 2;
    options.tasks = TASKS;
    options.load.churn = true;
    return RunProgramBench(argc, argv, "bench_overview", options,
                           [](wxEventLoopBase& loop) { return std::make_unique<COverviewBench>(loop); });
}
