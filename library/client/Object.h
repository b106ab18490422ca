#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include <wx/datetime.h>
#include <wx/thread.h>

#include "library/client/LibraryTiming.h"

// Internal objects are many and each is locked on every merge: the lock lives inside the object
// instead of behind a pointer, as the toolkit's critical section keeps it. Recursive, because a
// locked operation may call another.
using CObjectLock = std::recursive_mutex;
using CObjectLocker = std::lock_guard<CObjectLock>;

// Base of every internal object: a lock and the time the object was last confirmed.
class CObject
{
public:
    CObject();
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Deletes an internal object after taking it out of the live set, so that no handle check finds
    // it while its derived parts are being destroyed.
    static void Delete(CObject* object);

    wxDateTime GetLastUpdated() const;

    // Leaves the live set for deferred deletion; family objects announce it first.
    virtual void Recycle();

    // The key the object was appended to its list with, and where it was last seen there;
    // guarded by that list's lock.
    uint64_t GetListKey() const { return m_listKey; }
    void SetListKey(uint64_t key) { m_listKey = key; }
    size_t GetListIndex() const { return m_listIndex; }
    void SetListIndex(size_t index) { m_listIndex = index; }

protected:
    virtual void FireDelete() {}
    void Stamp() { m_lastUpdated = CLibraryTiming::Now().GetValue().GetValue(); } // caller holds m_lock

    mutable CObjectLock m_lock; // guards the derived object's record
    // Written under m_lock; read without it, as the garbage collector reads every object every second.
    std::atomic<wxLongLong_t> m_lastUpdated{wxINT64_MIN}; // invalid until stamped

private:
    uint64_t m_listKey = 0;
    size_t m_listIndex = 0; // a hint: removals before it move the object forward
};

// A handle is the address of the CObject part of an internal object.
template <class Handle> Handle ToHandle(const CObject* object)
{
    return reinterpret_cast<Handle>(const_cast<CObject*>(object));
}

template <class Handle> CObject* FromHandle(Handle handle)
{
    return reinterpret_cast<CObject*>(handle);
}
