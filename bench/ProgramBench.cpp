/*
 * Runs the real program against a simulated core client so that a CProgramBench can measure it.
 * RunProgramBench starts the simulation in a private environment and writes a settings file naming
 * each of its ports. RunProgram then boots the toolkit and the application, builds the bench, and
 * starts a thread that queues a timestamped Ping onto the GUI thread every 50 ms until the bench
 * exits the loop. After the loop, the top-level windows are destroyed and drained before OnExit,
 * then the toolkit is cleaned up and the simulation stopped.
 */
#include "bench/ProgramBench.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

#include "app/BOINCGUIApp.h"
#include "app/ClientPage.h"
#include "app/Interface.h"
#include "tests/app/PrivateEnvironment.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "bench/ResidentMemory.h"

// The application is defined without a main, so RunProgram drives start-up through wxEntryStart
// itself.
wxIMPLEMENT_APP_NO_MAIN(CBOINCGUIApp);

namespace
{
// Each ping costs the loop an idle pass over every window: often enough to see a stall, rarely enough not to
// make one.
constexpr auto PING_INTERVAL = std::chrono::milliseconds(50);

// Every port of the simulation, saved under its own name, as the connection dialog saves a second port of a name.
void WriteConnectionSettings(const CPrivateEnvironment& environment, const std::string& password,
                             const std::vector<int>& ports)
{
    // The settings folder may not exist yet in the private environment, and the file is opened
    // inside it.
    wxFileName::Mkdir(environment.GetSettingsDirectory(), 0700, wxPATH_MKDIR_FULL);
    wxFFile file(environment.GetSettingsDirectory() + "/Paxmere-Kestrin.conf", "w");
    // One section per port, keyed by address and port, each marked to connect at start-up.
    for (int port : ports)
        file.Write(wxString::Format("[Connections/127.0.0.1:%d]\nHost=127.0.0.1\nPassword=%s\nPort=%d\n"
                                    "ConnectOnStartup=1\n",
                                    port, wxString::FromUTF8(password), port));
}

// The toolkit and the program, from start-up to the windows closed.
int RunProgram(int argc, char** argv, const char* name,
               const std::function<std::unique_ptr<CProgramBench>(wxEventLoopBase& loop)>& makeBench)
{
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "%s: cannot start the toolkit; run under a display (xvfb-run -a)\n", name);
        return 1;
    }
    bool failed = false;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        if (!wxTheApp->CallOnInit())
            return 1;
        const std::unique_ptr<CProgramBench> bench = makeBench(loop);
        std::atomic<bool> stop{false};
        std::thread pinger(
            [&]
            {
                while (!stop)
                {
                    const BenchClock::time_point sent = BenchClock::now();
                    // CallAfter runs the ping on the GUI thread, and the send time lets the bench
                    // measure how late the event loop got to it.
                    wxTheApp->CallAfter([&bench, sent] { bench->Ping(sent); });
                    std::this_thread::sleep_for(PING_INTERVAL);
                }
            });
        loop.Run();
        // The pinger is stopped and joined before the bench is used further, so no new pings are
        // queued after the loop ends.
        stop = true;
        pinger.join();
        failed = bench->Failed();

        // The windows go before the library, as when the user closes the program.
        const wxWindowList windows = wxTopLevelWindows;
        for (wxWindow* window : windows)
            window->Destroy();
        // Destroy only schedules deletion, so events and idle passes are run until every top-level
        // window is actually gone.
        while (!wxTopLevelWindows.empty())
        {
            loop.YieldFor(wxEVT_CATEGORY_ALL);
            wxTheApp->ProcessIdle();
        }
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return failed ? 1 : 0;
}
} // namespace

double Milliseconds(BenchClock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double ThreadProcessorSeconds()
{
    timespec now{};
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread, which is the GUI thread when a bench
    // calls it.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::chrono::seconds MeasuredPeriod(const char* variable, int seconds)
{
    const char* value = std::getenv(variable);
    // A variable set to a non-number gives 0 seconds through atoi.
    return std::chrono::seconds(value ? std::atoi(value) : seconds);
}

CClientPage* SelectFirstClientPage()
{
    auto* window = dynamic_cast<CInterface*>(wxTheApp->GetTopWindow());
    wxNotebook* notebook = window ? window->GetNotebook() : nullptr;
    // Walks the notebook's pages and selects the first one that is a CClientPage.
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
    {
        if (auto* page = dynamic_cast<CClientPage*>(notebook->GetPage(i)))
        {
            notebook->SetSelection(i);
            return page;
        }
    }
    return nullptr;
}

int RunProgramBench(int argc, char** argv, const char* name, const SimulatedCoreClientOptions& peer,
                    const std::function<std::unique_ptr<CProgramBench>(wxEventLoopBase& loop)>& makeBench)
{
    CPrivateEnvironment environment;
    // Keeps GTK from starting the accessibility bridge.
    environment.SetVariable("NO_AT_BRIDGE", "1");
    CSimulatedCoreClient client(peer);
    client.Start();
    WriteConnectionSettings(environment, peer.password, client.GetPorts());
    const int result = RunProgram(argc, argv, name, makeBench);
    // The simulation is stopped only after the program has closed its connections.
    client.Stop();
    return result;
}
