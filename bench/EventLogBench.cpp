// How the event log dialog copes with a busy host: a simulated core client with 10,000 messages that logs 100
// more every second. Prints "eventlog 10000 messages: open O ms, stall S ms":
//   O  from the click on View Event Log to the dialog shown with every message listed and the last one in view;
//   S  the longest time the event loop took to come round to a queued event while the dialog followed the
//      messages for 30 s (PXC_EVENTLOG_BENCH_SECONDS changes it).
// Runs the program's own start-up on a private settings folder; needs a display (scripts/bench gives it Xvfb).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

#include "app/BOINCGUIApp.h"
#include "app/ClientPage.h"
#include "app/Interface.h"
#include "dialogs/DlgEventLog.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "tests/app/PrivateEnvironment.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetEventLog.h"

wxIMPLEMENT_APP_NO_MAIN(CBOINCGUIApp);

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* PASSWORD = "eventlog-bench-password";
constexpr int MESSAGES = 10000;
constexpr int MESSAGES_PER_SECOND = 100;
constexpr int ID_LIST = 10002;
constexpr auto PING_INTERVAL = std::chrono::milliseconds(50);
constexpr auto PHASE_LIMIT = std::chrono::seconds(120);

std::chrono::seconds MeasuredPeriod()
{
    const char* seconds = std::getenv("PXC_EVENTLOG_BENCH_SECONDS");
    return std::chrono::seconds(seconds ? std::atoi(seconds) : 30);
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Everything it looks at, it looks at on the GUI thread: from the pings a helper thread queues every 50 ms,
// and while the dialog opens, from every idle pass.
class CEventLogBench
{
public:
    explicit CEventLogBench(wxEventLoopBase& loop) : m_loop(loop) {}

    void Ping(Clock::time_point sent)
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
            if (now - m_measureStart >= MeasuredPeriod())
                Finish();
            break;
        case Phase::Done:
            break;
        }
        if (m_phase != Phase::Measure && m_phase != Phase::Done && now - m_started > PHASE_LIMIT)
            Fail("the dialog did not open with every message");
    }

    bool Failed() const { return m_failed; }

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
        auto* window = dynamic_cast<CInterface*>(wxTheApp->GetTopWindow());
        wxNotebook* notebook = window ? window->GetNotebook() : nullptr;
        for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        {
            m_page = dynamic_cast<CClientPage*>(notebook->GetPage(i));
            if (!m_page)
                continue;
            notebook->SetSelection(i);
            m_phase = Phase::Messages;
            return;
        }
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
        const double seconds = std::chrono::duration<double>(MeasuredPeriod()).count();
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

void WriteSettings(const CPrivateEnvironment& environment, int port)
{
    wxFileName::Mkdir(environment.GetSettingsDirectory(), 0700, wxPATH_MKDIR_FULL);
    wxFFile file(environment.GetSettingsDirectory() + "/Paxmere-Kestrin.conf", "w");
    file.Write(wxString::Format("[Connections/127.0.0.1]\nPassword=%s\nPort=%d\nConnectOnStartup=1\n", PASSWORD, port));
}
} // namespace

int main(int argc, char** argv)
{
    CPrivateEnvironment environment;
    environment.SetVariable("NO_AT_BRIDGE", "1");

    SimulatedCoreClientOptions options;
    options.password = PASSWORD;
    options.load.messages = MESSAGES;
    options.load.messagesPerSecond = MESSAGES_PER_SECOND;
    CSimulatedCoreClient peer(options);
    peer.Start();
    WriteSettings(environment, peer.GetPorts()[0]);

    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "bench_eventlog: cannot start the toolkit; run under a display (xvfb-run -a)\n");
        return 1;
    }
    bool failed = false;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        if (!wxTheApp->CallOnInit())
            return 1;
        CEventLogBench bench(loop);
        std::atomic<bool> stop{false};
        std::thread pinger(
            [&]
            {
                while (!stop)
                {
                    const Clock::time_point sent = Clock::now();
                    wxTheApp->CallAfter([&bench, sent] { bench.Ping(sent); });
                    std::this_thread::sleep_for(PING_INTERVAL);
                }
            });
        loop.Run();
        stop = true;
        pinger.join();
        failed = bench.Failed();

        // The windows go before the library, as when the user closes the program.
        const wxWindowList windows = wxTopLevelWindows;
        for (wxWindow* window : windows)
            window->Destroy();
        while (!wxTopLevelWindows.empty())
        {
            loop.YieldFor(wxEVT_CATEGORY_ALL);
            wxTheApp->ProcessIdle();
        }
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    peer.Stop();
    return failed ? 1 : 0;
}
