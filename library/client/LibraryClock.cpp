/*
 * Serves NowMs and MonotonicMs from the system or steady clock, or, once Drive sets the shared
 * flag, from one atomic counter that only Drive and Advance move.
 */
#include "library/client/LibraryClock.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<bool> g_driven{false};
std::atomic<int64_t> g_drivenMs{0};

template <class Clock> int64_t Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}
} // namespace

int64_t CLibraryClock::NowMs()
{
    return g_driven ? g_drivenMs.load() : Milliseconds<std::chrono::system_clock>();
}

int64_t CLibraryClock::MonotonicMs()
{
    return g_driven ? g_drivenMs.load() : Milliseconds<std::chrono::steady_clock>();
}

void CLibraryClock::Drive(int64_t startMs)
{
    // Stored before the flag is set, so a reader that sees the flag already set also sees startMs.
    g_drivenMs = startMs;
    g_driven = true;
}

void CLibraryClock::Advance(int64_t ms)
{
    g_drivenMs += ms;
}

void CLibraryClock::Release()
{
    g_driven = false;
}

bool CLibraryClock::IsDriven()
{
    return g_driven;
}
