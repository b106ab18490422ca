#pragma once

#include <cstdint>
#include <unordered_map>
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

    // An object appended with `key` for which pred(object) holds (keys may collide), else null.
    template <class T, class Pred> T* FindKey(uint64_t key, Pred pred) const
    {
        wxCriticalSectionLocker lock(m_lock);
        return FindKeyLocked<T>(key, pred);
    }

    // As FindKey, but appends make() with `key` when nothing matches, in one step under the lock.
    // `key` mixes the hashes of the object's key fields.
    template <class T, class Pred, class Make> T* FindKeyOrAppend(uint64_t key, Pred pred, Make make)
    {
        wxCriticalSectionLocker lock(m_lock);
        if (T* found = FindKeyLocked<T>(key, pred))
            return found;
        T* created = make();
        m_objects.push_back(created);
        m_index.emplace(key, created);
        created->SetListKey(key);
        return created;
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
    template <class T, class Pred> T* FindKeyLocked(uint64_t key, Pred& pred) const // caller holds m_lock
    {
        const auto range = m_index.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
        {
            auto* typed = static_cast<T*>(it->second);
            if (pred(*typed))
                return typed;
        }
        return nullptr;
    }

    mutable wxCriticalSection m_lock; // guards m_objects and m_index
    std::vector<CObject*> m_objects;
    // Objects appended with a key, by key.
    std::unordered_multimap<uint64_t, CObject*> m_index;
};
