// A science application for the real core client in tests: runs for the number of seconds given as its
// argument, reports its fraction done through the client's shared memory, and exits when asked to quit
// or abort. Plain POSIX, so that the client can start it without any of the project's libraries.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <thread>

namespace
{
// The client's shared memory: eight message channels of 1024 bytes, the first byte of each set while a
// message waits in it.
constexpr size_t kChannelSize = 1024;
constexpr size_t kProcessControlRequest = 0;
constexpr size_t kAppStatus = 5;

char* AttachSharedMemory()
{
    std::ifstream file("init_data.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t at = text.find("<shm_key>");
    if (at == std::string::npos)
        return nullptr;
    const key_t key = key_t(std::strtol(text.c_str() + at + 9, nullptr, 10));
    const int id = shmget(key, 0, 0);
    if (id < 0)
        return nullptr;
    void* memory = shmat(id, nullptr, 0);
    return memory == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(memory);
}

// Takes the waiting control message, if any.
std::string TakeControl(char* shared)
{
    char* channel = shared + kProcessControlRequest * kChannelSize;
    if (!channel[0])
        return {};
    std::string message(channel + 1, strnlen(channel + 1, kChannelSize - 1));
    channel[0] = 0;
    return message;
}

void ReportProgress(char* shared, double fraction, double cpuSeconds)
{
    char* channel = shared + kAppStatus * kChannelSize;
    if (channel[0])
        return; // the client has not read the last report yet
    std::snprintf(channel + 1, kChannelSize - 1,
                  "<current_cpu_time>%f</current_cpu_time>\n<checkpoint_cpu_time>%f</checkpoint_cpu_time>\n"
                  "<fraction_done>%f</fraction_done>\n",
                  cpuSeconds, cpuSeconds, fraction);
    channel[0] = 1;
}
} // namespace

int main(int argc, char** argv)
{
    // The client does not always outlive its tasks in tests (it may be killed): never outlive it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    char* shared = AttachSharedMemory();
    constexpr auto kTick = std::chrono::milliseconds(250);
    int ticks = 0;
    bool suspended = false;
    while (ticks < seconds * 4)
    {
        if (shared)
        {
            const std::string control = TakeControl(shared);
            if (control.find("<quit/>") != std::string::npos || control.find("<abort/>") != std::string::npos)
                return 0;
            if (control.find("<suspend/>") != std::string::npos)
                suspended = true;
            if (control.find("<resume/>") != std::string::npos)
                suspended = false;
            ReportProgress(shared, double(ticks) / (seconds * 4), ticks / 4.0);
        }
        std::this_thread::sleep_for(kTick);
        if (!suspended)
            ++ticks;
    }
    // The client takes an exit without this file for a crash.
    if (FILE* finished = std::fopen("boinc_finish_called", "w"))
        std::fclose(finished);
    return 0;
}
