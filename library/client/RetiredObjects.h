#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/thread.h>

class CObject;

// Objects taken out of their lists wait here at least 10 s (ten passes of the scheduler) before they are
// freed, so that handles in events still queued to windows stay usable.
class CRetiredObjects
{
public:
    static void Retire(CObject* object);
    // Frees every object retired 10 s or more before now.
    static void Purge(const wxDateTime& now);
    static void DeleteAll();
    static size_t GetCount();
};
