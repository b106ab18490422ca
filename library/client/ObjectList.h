#pragma once

#include <vector>

#include <wx/thread.h>

class CObject;

// An owned, ordered list of internal objects with its own lock.
class CObjectList
{
public:
    CObjectList() = default;
    ~CObjectList(); // deletes every object at once, without events
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    void Append(CObject* object);
    void Snapshot(std::vector<CObject*>& out) const;
    size_t GetCount() const;
    // Removes every entry that is `object` and recycles it.
    void Remove(CObject* object);

    // The first object in list order for which pred(object) holds, else null. The pred runs
    // under the list's lock, so it may take the object's lock (list before object).
    template <class T, class Pred> T* Find(Pred pred) const
    {
        wxCriticalSectionLocker lock(m_lock);
        for (CObject* object : m_objects)
        {
            auto* typed = static_cast<T*>(object);
            if (pred(*typed))
                return typed;
        }
        return nullptr;
    }

    // As Find, but appends make() when nothing matches, in one step under the lock.
    template <class T, class Pred, class Make> T* FindOrAppend(Pred pred, Make make)
    {
        wxCriticalSectionLocker lock(m_lock);
        for (CObject* object : m_objects)
        {
            auto* typed = static_cast<T*>(object);
            if (pred(*typed))
                return typed;
        }
        T* created = make();
        m_objects.push_back(created);
        return created;
    }

private:
    mutable wxCriticalSection m_lock; // guards m_objects
    std::vector<CObject*> m_objects;
};
