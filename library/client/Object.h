#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/thread.h>

// Base of every internal object: a lock and the time the object was last confirmed.
class CObject
{
public:
    CObject();
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    wxDateTime GetLastUpdated() const;

    // Leaves the live set for deferred deletion; family objects announce it first.
    virtual void Recycle();

    // The key the object was appended to its list with; guarded by that list's lock.
    uint64_t GetListKey() const { return m_listKey; }
    void SetListKey(uint64_t key) { m_listKey = key; }

protected:
    virtual void FireDelete() {}
    void Stamp() { m_lastUpdated = wxDateTime::UNow(); } // caller holds m_lock

    mutable wxCriticalSection m_lock; // guards the derived object's record and m_lastUpdated
    wxDateTime m_lastUpdated;

private:
    uint64_t m_listKey = 0;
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
