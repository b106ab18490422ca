#pragma once

#include <wx/datetime.h>

// How long the library waits. The program keeps the defaults; tests shorten them so that they follow the
// library's timing without waiting on the real clock. Set only while no facade exists.
struct CLibraryTiming
{
    // The scheduler's pass, and the unit of synchronization intervals, back-offs and the retirement delay.
    int passMs = 1000;
    // Silence that ends an exchange.
    int receiveTimeoutMs = 10000;

    static const CLibraryTiming& Get();
    static void Set(const CLibraryTiming& timing);
    // The library clock's reading (UTC, milliseconds), which every timestamp of the library takes.
    static wxDateTime Now();
};
