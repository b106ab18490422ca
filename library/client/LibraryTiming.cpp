#include "library/client/LibraryTiming.h"

#include "library/client/LibraryClock.h"

namespace
{
// Written before the facade starts the threads that read it, so thread creation orders the accesses.
CLibraryTiming g_timing;
} // namespace

const CLibraryTiming& CLibraryTiming::Get()
{
    return g_timing;
}

void CLibraryTiming::Set(const CLibraryTiming& timing)
{
    g_timing = timing;
}

wxDateTime CLibraryTiming::Now()
{
    return wxDateTime(wxLongLong(CLibraryClock::NowMs()));
}
