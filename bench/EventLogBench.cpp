// How the event log dialog copes with a busy host: a simulated core client with 10,000 messages that logs 100
// more every second. Prints "eventlog 10000 messages: open O ms, stall S ms":
//   O  from the click on View Event Log to the dialog shown with every message listed and the last one in view;
//   S  the longest time the event loop took to come round to a queued event while the dialog followed the
//      messages for 30 s (PXC_EVENTLOG_BENCH_SECONDS changes it).
// Runs the program's own start-up on a private settings folder; needs a display (scripts/bench gives it Xvfb).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>

#include "app/ClientPage.h"
#include "bench/ProgramBench.h"
#include "dialogs/DlgEventLog.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetEventLog.h"

namespace
{
using Clock = BenchClock;

constexpr const char* PASSWORD = "eventlog-bench-password";
constexpr int MESSAGES = 10000;
constexpr int MESSAGES_PER_SECOND = 100;
constexpr int ID_LIST = 10002;
constexpr auto PHASE_LIMIT = std::chrono::seconds(120);

// Besides the pings, it looks from every idle pass while the dialog opens.
class CEventLogBench : public CProgramBench
{
public:
    explicit CEventLogBench(wxEventLoopBase& loop) : m_loop(loop) {}

    void Ping(Clock::time_point sent) override
    {
        const Clock::time_point now = Clock::now();
        switch (m_phase)
        {
        case Phase::Page:
            FindPage();
            break;
        case Phase::Messages:
            OpenWhenLoaded();
            break;
        case Phase::Open:
            break;
        case Phase::Measure:
            m_stall = std::max(m_stall, now - sent);
            if (now - m_measureStart >= m_period)
                Finish();
            break;
        case Phase::Done:
            break;
        }
        if (m_phase != Phase::Measure && m_phase != Phase::Done && now - m_started > PHASE_LIMIT)
            Fail("the dialog did not open with every message");
    }

    bool Failed() const override { return m_failed; }

private:
    enum class Phase
    {
        Page,
        Messages,
        Open,
        Measure,
        Done,
    };

    size_t HostMessageCount() const
    {
        std::vector<PXCMESSAGE> messages;
        CPXCClient::GetClientState()->EnumerateMessages(messages, m_page->GetHost(), 0);
        return messages.size();
    }

    static CDlgEventLog* FindDialog()
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (auto* dialog = dynamic_cast<CDlgEventLog*>(window))
                return dialog;
        }
        return nullptr;
    }

    static bool LastRowVisible(const wxListCtrl& list)
    {
        return list.GetCountPerPage() > 0 && list.GetTopItem() + list.GetCountPerPage() >= list.GetItemCount();
    }

    void FindPage()
    {
        m_page = SelectFirstClientPage();
        if (m_page)
            m_phase = Phase::Messages;
    }

    void OpenWhenLoaded()
    {
        if (CClientState::FindHost(m_page->GetHost())->GetConnectionState() != HOST_STATE_CONNECTED)
            return;
        m_messagesAtOpen = HostMessageCount();
        if (m_messagesAtOpen < size_t(MESSAGES))
            return;
        m_phase = Phase::Open;
        wxTheApp->Bind(wxEVT_IDLE, &CEventLogBench::OnIdle, this);
        CWidgetBitmapButton* button = m_page->GetEventLog()->GetViewButton();
        // From its own queued call: the click runs the dialog's modal loop until the end.
        wxTheApp->CallAfter(
            [this, button]
            {
                m_clicked = Clock::now();
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->HandleWindowEvent(click);
                m_loop.Exit();
            });
    }

    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        CDlgEventLog* dialog = FindDialog();
        const auto* list = dialog ? dynamic_cast<wxListCtrl*>(dialog->FindWindow(ID_LIST)) : nullptr;
        if (!list || !dialog->IsShownOnScreen() || size_t(list->GetItemCount()) < m_messagesAtOpen ||
            !LastRowVisible(*list))
        {
            event.RequestMore();
            return;
        }
        const Clock::time_point now = Clock::now();
        wxTheApp->Unbind(wxEVT_IDLE, &CEventLogBench::OnIdle, this);
        m_open = now - m_clicked;
        m_dialog = dialog;
        m_list = list;
        m_measureStart = now;
        m_listedAtStart = list->GetItemCount();
        m_phase = Phase::Measure;
    }

    void Finish()
    {
        const long followed = m_list->GetItemCount() - m_listedAtStart;
        const double seconds = std::chrono::duration<double>(m_period).count();
        // Most of what arrived is listed, and the last of it is in view.
        if (followed < long(0.8 * MESSAGES_PER_SECOND * seconds) || !LastRowVisible(*m_list))
        {
            std::printf("eventlog %d messages: not followed (%ld new rows in %.0f s, last row %s)\n", MESSAGES,
                        followed, seconds, LastRowVisible(*m_list) ? "in view" : "out of view");
            m_failed = true;
        }
        else
        {
            std::printf("eventlog %d messages: open %.0f ms, stall %.0f ms\n", MESSAGES, Milliseconds(m_open),
                        Milliseconds(m_stall));
        }
        std::fflush(stdout);
        m_phase = Phase::Done;
        m_dialog->EndModal(wxID_OK);
    }

    void Fail(const char* why)
    {
        std::printf("eventlog %d messages: missing (%s)\n", MESSAGES, why);
        std::fflush(stdout);
        m_failed = true;
        m_phase = Phase::Done;
        if (CDlgEventLog* dialog = FindDialog())
            dialog->EndModal(wxID_CANCEL);
        else
            m_loop.Exit();
    }

    wxEventLoopBase& m_loop;
    const std::chrono::seconds m_period = MeasuredPeriod("PXC_EVENTLOG_BENCH_SECONDS", 30);
    Phase m_phase = Phase::Page;
    const Clock::time_point m_started = Clock::now();
    CClientPage* m_page = nullptr;
    CDlgEventLog* m_dialog = nullptr;
    const wxListCtrl* m_list = nullptr;
    size_t m_messagesAtOpen = 0;
    long m_listedAtStart = 0;
    Clock::time_point m_clicked;
    Clock::duration m_open{};
    Clock::time_point m_measureStart;
    Clock::duration m_stall{};
    bool m_failed = false;
};
} // namespace

int main(int argc, char** argv)
{
    SimulatedCoreClientOptions options;
    options.password = PASSWORD;
    options.load.messages = MESSAGES;
    options.load.messagesPerSecond = MESSAGES_PER_SECOND;
    return RunProgramBench(argc, argv, "bench_eventlog", options,
                           [](wxEventLoopBase& loop) { return std::make_unique<CEventLogBench>(loop); });
}
