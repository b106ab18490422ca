// How the program's page of one busy host behaves: 1,000 tasks (half with an active task) and 50 transfers on
// a simulated core client, every task changing every second, the page's task and transfer lists expanded.
// Prints "gui 1000 tasks: fill F ms, busy B%, stall S ms, R MB":
//   F  from the host's connection to a card for every task and transfer, laid out, and the first task card built;
//   B  the share of the measured period (60 s; PXC_GUI_BENCH_SECONDS changes it) that the GUI thread spent
//      working (its processor time over the wall time);
//   S  the longest time the event loop took to come round to a queued event in that period;
//   R  the program's resident memory at the end.
// Runs the program's own start-up on a private settings folder; needs a display (scripts/bench gives it Xvfb).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <wx/evtloop.h>
#include <wx/sizer.h>

#include "app/ClientPage.h"
#include "bench/ProgramBench.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetBase.h"
#include "bench/ResidentMemory.h"

namespace
{
using Clock = BenchClock;

constexpr const char* PASSWORD = "gui-bench-password";
constexpr int TASKS = 1000;
constexpr int TRANSFERS = 50;
constexpr int ID_ACTIVETASKS = 6400;
constexpr int ID_ACTIVETRANSFERS = 6600;
constexpr auto FILL_LIMIT = std::chrono::seconds(120);

class CGuiBench : public CProgramBench
{
public:
    explicit CGuiBench(wxEventLoopBase& loop) : m_loop(loop) {}

    void Ping(Clock::time_point sent) override
    {
        const Clock::time_point now = Clock::now();
        switch (m_phase)
        {
        case Phase::Page:
            FindPage();
            break;
        case Phase::Connect:
            if (CClientState::FindHost(m_page->GetHost())->GetConnectionState() == HOST_STATE_CONNECTED)
            {
                m_connected = now;
                m_phase = Phase::Fill;
            }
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
            std::printf("gui 1000 tasks: missing (%zu task cards, %zu transfer cards after %lld s)\n", Cards(m_tasks),
                        Cards(m_transfers), (long long)FILL_LIMIT.count());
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
        Connect,
        Fill,
        Measure,
        Done,
    };

    static size_t Cards(const CWidgetBase* list) { return list ? list->GetBody()->GetChildren().size() : 0; }

    void FindPage()
    {
        m_page = SelectFirstClientPage();
        if (!m_page)
            return;
        m_tasks = dynamic_cast<CWidgetBase*>(m_page->FindWindow(ID_ACTIVETASKS));
        m_transfers = dynamic_cast<CWidgetBase*>(m_page->FindWindow(ID_ACTIVETRANSFERS));
        for (CWidgetBase* list : {m_tasks, m_transfers})
        {
            if (list)
                list->Expand(true);
        }
        m_phase = Phase::Connect;
    }

    // A card for every task and transfer the library holds (the full state has arrived), and the page has laid
    // them out: the last card shown in each list has its place, and the first task card its frame.
    void CheckFilled(Clock::time_point now)
    {
        std::vector<PXCTASKINSTANCE> tasks;
        std::vector<PXCTRANSFER> transfers;
        CClientState* state = CPXCClient::GetClientState();
        state->EnumerateTaskInstances(tasks, m_page->GetHost());
        state->EnumerateTransfers(transfers, m_page->GetHost());
        if (tasks.size() < size_t(TASKS) / 2 || Cards(m_tasks) != tasks.size() ||
            Cards(m_transfers) != transfers.size())
            return;
        if (!HasItsPlace(m_tasks) || !HasItsPlace(m_transfers) || !FirstCardBuilt(m_tasks))
            return;
        m_filled = now;
        m_phase = Phase::Measure;
        m_measureStart = now;
        m_processorAtStart = ThreadProcessorSeconds();
    }

    // The list at the top of the page shows its first card with its frame.
    static bool FirstCardBuilt(const CWidgetBase* list)
    {
        const wxSizerItemList& places = list->GetBody()->GetSizer()->GetChildren();
        const auto first =
            std::find_if(places.begin(), places.end(), [](const wxSizerItem* place) { return place->IsShown(); });
        return first != places.end() && static_cast<const CWidgetBase*>((*first)->GetWindow())->HasControls();
    }

    static bool HasItsPlace(const CWidgetBase* list)
    {
        const wxWindowList& cards = list->GetBody()->GetChildren();
        for (auto card = cards.rbegin(); card != cards.rend(); ++card)
        {
            if ((*card)->IsShown())
                return (*card)->GetPosition().y > 0 && list->GetSize().y >= list->GetBestSize().y;
        }
        return false;
    }

    void Finish(Clock::time_point now)
    {
        const double wall = std::chrono::duration<double>(now - m_measureStart).count();
        const double busy = 100.0 * (ThreadProcessorSeconds() - m_processorAtStart) / wall;
        std::printf("gui 1000 tasks: fill %.0f ms, busy %.1f%%, stall %.0f ms, %.0f MB\n",
                    Milliseconds(m_filled - m_connected), busy, Milliseconds(m_stall), ResidentMegabytes());
        std::fflush(stdout);
        m_phase = Phase::Done;
        m_loop.Exit();
    }

    wxEventLoopBase& m_loop;
    const std::chrono::seconds m_period = MeasuredPeriod("PXC_GUI_BENCH_SECONDS", 60);
    Phase m_phase = Phase::Page;
    const Clock::time_point m_started = Clock::now();
    CClientPage* m_page = nullptr;
    CWidgetBase* m_tasks = nullptr;
    CWidgetBase* m_transfers = nullptr;
    Clock::time_point m_connected;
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
    options.projects = 1; // none suspended: the first half of the tasks hold their active task and run
    options.tasks = TASKS;
    options.load.cpus = TASKS / 2;
    options.load.transfers = TRANSFERS;
    options.load.churn = true;
    return RunProgramBench(argc, argv, "bench_gui", options,
                           [](wxEventLoopBase& loop) { return std::make_unique<CGuiBench>(loop); });
}
