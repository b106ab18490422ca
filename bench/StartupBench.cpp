// The program's start-up: from exec to its main window mapped, on settings that connect to three simulated core
// clients at start-up, and its resident memory then. Needs a display without a window manager (xvfb-run -a);
// prints "startup: T ms, R MB", the mean of PXC_STARTUP_RUNS starts (default 5) after one that is not counted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "tests/app/PrivateEnvironment.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "bench/ResidentMemory.h"

// Last: their macros (Success, Always) clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* PASSWORD = "startup-password";
constexpr int HOSTS = 3;
constexpr auto WINDOW_DEADLINE = std::chrono::seconds(30);
constexpr auto EXIT_DEADLINE = std::chrono::seconds(10);

void WriteConnectionSettings(const CPrivateEnvironment& environment, const std::vector<int>& ports)
{
    wxFileName::Mkdir(environment.GetSettingsDirectory(), 0700, wxPATH_MKDIR_FULL);
    wxFFile file(environment.GetSettingsDirectory() + "/Paxmere-Kestrin.conf", "w");
    for (int port : ports)
        file.Write(wxString::Format("[Connections/127.0.0.1:%d]\nHost=127.0.0.1\nPassword=%s\nPort=%d\n"
                                    "ConnectOnStartup=1\n",
                                    port, PASSWORD, port));
}

// The processor time a process has used, in milliseconds: on a loaded machine a steadier figure than the wall time.
double ProcessorMilliseconds(pid_t pid)
{
    FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat)
        return 0;
    char text[1024] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[length] = 0;
    // After the command's closing parenthesis: state, then 10 fields before utime and stime.
    const char* after = std::strrchr(text, ')');
    unsigned long user = 0, system = 0;
    if (!after || std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    return 1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process that owns a window, from the property the toolkit sets on its top-level windows; 0 when unknown.
pid_t WindowProcess(Display* display, Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

bool IsMainWindow(Display* display, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    // Transient helpers of the toolkit have no class; the main window's is the program's.
    const bool main = hint.res_class != nullptr;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return main;
}

struct Start
{
    double ms = 0;
    double residentMb = 0;
    double processorMs = 0;
};

// Starts the program and waits for its main window to be mapped; then closes the window, as the user would, and
// waits for the program to end.
bool MeasureOneStart(Display* display, const char* program, Start& start)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    const char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const Clock::time_point exec = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    {
        std::fprintf(stderr, "bench_startup: cannot start %s\n", program);
        return false;
    }

    Window mainWindow = 0;
    const Clock::time_point deadline = exec + WINDOW_DEADLINE;
    while (!mainWindow && Clock::now() < deadline)
    {
        if (!XPending(display))
        {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        const Window window = event.xmap.window;
        if (WindowProcess(display, window) == pid && IsMainWindow(display, window))
        {
            start.ms = std::chrono::duration<double, std::milli>(Clock::now() - exec).count();
            start.residentMb = ResidentMegabytes(pid);
            start.processorMs = ProcessorMilliseconds(pid);
            mainWindow = window;
        }
    }
    XSelectInput(display, root, NoEventMask);

    if (mainWindow)
    {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = mainWindow;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, mainWindow, False, NoEventMask, &close);
        XFlush(display);
    }
    else
    {
        std::fprintf(stderr, "bench_startup: no main window within %lld s\n",
                     static_cast<long long>(WINDOW_DEADLINE.count()));
    }
    const Clock::time_point exitDeadline = Clock::now() + EXIT_DEADLINE;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (Clock::now() > exitDeadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fprintf(stderr, "bench_startup: the program did not end after its window was closed\n");
            return false;
        }
        usleep(20000);
    }
    return mainWindow != 0;
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "bench_startup: no display; run under xvfb-run -a\n");
        return EXIT_FAILURE;
    }
    const char* runsText = std::getenv("PXC_STARTUP_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 5;

    CPrivateEnvironment environment;
    environment.SetVariable("NO_AT_BRIDGE", "1");
    SimulatedCoreClientOptions options;
    options.hosts = HOSTS;
    options.password = PASSWORD;
    CSimulatedCoreClient peer(options);
    peer.Start();
    WriteConnectionSettings(environment, peer.GetPorts());

    // The first start creates what later ones find (the password key, the history); it is not counted.
    Start start;
    if (!MeasureOneStart(display, PXC_PROGRAM_PATH, start))
        return EXIT_FAILURE;
    double totalMs = 0, totalMb = 0, totalProcessorMs = 0;
    for (int run = 0; run < runs; ++run)
    {
        if (!MeasureOneStart(display, PXC_PROGRAM_PATH, start))
            return EXIT_FAILURE;
        std::fprintf(stderr, "start %d: %.0f ms, %.1f MB, %.0f ms of processor time\n", run + 1, start.ms,
                     start.residentMb, start.processorMs);
        totalMs += start.ms;
        totalProcessorMs += start.processorMs;
        totalMb += start.residentMb;
    }
    XCloseDisplay(display);
    std::fprintf(stderr, "startup processor time: %.0f ms\n", totalProcessorMs / runs);
    std::printf("startup: %.0f ms, %.1f MB\n", totalMs / runs, totalMb / runs);
    return EXIT_SUCCESS;
}
