#pragma once

#include <cstdint>

// The time that the library and the simulated core client read. The program runs on the real clock; a test
// drives it instead, so that it follows intervals and delays without waiting for them. Drive and Release only
// while no library or simulated client exists. Plain C++, so that the simulated client shares it.
class CLibraryClock
{
public:
    // Milliseconds since the epoch, UTC.
    static int64_t NowMs();
    // Milliseconds on a clock that never goes back; only differences mean something. While driven, the same
    // as NowMs.
    static int64_t MonotonicMs();

    // From now on the clock stands at `startMs` and moves only by Advance.
    static void Drive(int64_t startMs);
    static void Advance(int64_t ms);
    // Back to the real clock.
    static void Release();
    static bool IsDriven();
};
