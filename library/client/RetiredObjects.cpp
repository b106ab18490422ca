/*
 * Keeps retired objects in one lock-guarded list; Purge deletes those whose last update is old
 * enough, and DeleteAll deletes the rest, both outside the lock.
 */
#include "library/client/RetiredObjects.h"

#include <malloc.h>

#include "library/client/LibraryTiming.h"
#include "library/client/Object.h"

namespace
{
wxCriticalSection g_lock; // guards g_retired
std::vector<CObject*> g_retired;
constexpr size_t kTrimAfter = 1000;
} // namespace

void CRetiredObjects::Retire(CObject* object)
{
    wxCriticalSectionLocker lock(g_lock);
    g_retired.push_back(object);
}

void CRetiredObjects::Purge(const wxDateTime& now)
{
    // Ten scheduler passes: a 1000 ms pass gives 10000 ms.
    const int64_t delayMs = 10 * static_cast<int64_t>(CLibraryTiming::Get().passMs);
    std::vector<CObject*> expired;
    {
        wxCriticalSectionLocker lock(g_lock);
        // Compacts in place, sliding kept objects forward and moving expired ones out so that
        // deletion runs without the lock.
        auto keep = g_retired.begin();
        for (CObject* object : g_retired)
        {
            // Age counts from the object's last update, not from when it was retired.
            if ((now - object->GetLastUpdated()).GetMilliseconds() >= delayMs)
                expired.push_back(object);
            else
                *keep++ = object;
        }
        g_retired.erase(keep, g_retired.end());
    }
    for (CObject* object : expired)
        CObject::Delete(object);
    // Thousands of small objects freed among live ones leave whole pages free that the allocator keeps.
    if (expired.size() >= kTrimAfter)
        malloc_trim(0);
}

void CRetiredObjects::DeleteAll()
{
    std::vector<CObject*> all;
    {
        wxCriticalSectionLocker lock(g_lock);
        all.swap(g_retired);
    }
    for (CObject* object : all)
        delete object;
}

size_t CRetiredObjects::GetCount()
{
    wxCriticalSectionLocker lock(g_lock);
    return g_retired.size();
}
