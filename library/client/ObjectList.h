#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <wx/thread.h>

#include "library/client/Object.h"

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
    // Takes the object out and recycles it; nothing when it is not in the list.
    void Remove(CObject* object);
    // Takes out and recycles the first objects, oldest first, until at most `keep` remain; in one pass, so that
    // trimming a long list costs no more than the list.
    void RemoveOldest(size_t keep);
    // The garbage collector's note that nothing in the list could expire any more under the confirmation time
    // `confirmedMs` and a life of `lifeMs`; stamps only move on, so it holds until either changes.
    bool IsExpiryChecked(int64_t confirmedMs, int64_t lifeMs) const;
    void SetExpiryChecked(int64_t confirmedMs, int64_t lifeMs);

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

    // Where a run of lookups that follows the list's order looks first. Replies list objects in
    // the order of the last reply, so the successor of the last match usually is the next one:
    // a sequential walk instead of a hash table's scattered nodes.
    struct CCursor
    {
        size_t next = 0;
    };

    // An object appended with `key` for which pred(object) holds (keys may collide), else null.
    // A caller running its own sequence of lookups passes its own cursor.
    template <class T, class Pred> T* FindKey(uint64_t key, Pred pred, CCursor* cursor = nullptr) const
    {
        wxCriticalSectionLocker lock(m_lock);
        return FindKeyLocked<T>(key, pred, cursor ? *cursor : m_cursor);
    }

    // As FindKey, but appends make() with `key` when nothing matches, in one step under the lock.
    // `key` mixes the hashes of the object's key fields.
    template <class T, class Pred, class Make> T* FindKeyOrAppend(uint64_t key, Pred pred, Make make)
    {
        wxCriticalSectionLocker lock(m_lock);
        if (T* found = FindKeyLocked<T>(key, pred, m_cursor))
            return found;
        T* created = make();
        created->SetListKey(key);
        created->SetListIndex(m_objects.size());
        m_objects.push_back(created);
        m_index.emplace(key, created);
        m_cursor.next = m_objects.size();
        return created;
    }

    // The object at the merges' cursor when pred(object) holds, and the cursor then moves past it as a lookup
    // that found it there would; else null. For merges that recognize an unchanged object before its key is read.
    template <class T, class Pred> T* FindNext(Pred pred)
    {
        wxCriticalSectionLocker lock(m_lock);
        const size_t at = m_cursor.next;
        if (at >= m_objects.size())
            return nullptr;
        auto* typed = static_cast<T*>(m_objects[at]);
        if (!pred(*typed))
            return nullptr;
        m_cursor.next = at + 1;
        Prefetch<T>(m_cursor.next);
        return typed;
    }

    // The object at index `at` when pred(object) holds, else null; for merges that remember where they found the
    // objects of a reply last time.
    template <class T, class Pred> T* FindAt(size_t at, Pred pred) const
    {
        wxCriticalSectionLocker lock(m_lock);
        if (at >= m_objects.size())
            return nullptr;
        auto* typed = static_cast<T*>(m_objects[at]);
        return pred(*typed) ? typed : nullptr;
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
    template <class T, class Pred>
    T* FindKeyLocked(uint64_t key, Pred& pred, CCursor& cursor) const // caller holds m_lock
    {
        // The expected successor, then the last match again (a run of lookups of one key).
        for (size_t at : {cursor.next, cursor.next - 1})
        {
            if (at < m_objects.size() && m_objects[at]->GetListKey() == key)
            {
                auto* typed = static_cast<T*>(m_objects[at]);
                if (pred(*typed))
                {
                    cursor.next = at + 1;
                    Prefetch<T>(cursor.next);
                    return typed;
                }
            }
        }
        const auto range = m_index.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
        {
            auto* typed = static_cast<T*>(it->second);
            if (pred(*typed))
            {
                cursor.next = IndexOf(typed) + 1;
                return typed;
            }
        }
        return nullptr;
    }
    size_t IndexOf(CObject* object) const; // caller holds m_lock; the object is in the list

    // The next lookup of a run will most likely want this object: its memory is fetched while the
    // caller reads the next record from the reply.
    template <class T> void Prefetch(size_t at) const
    {
        if (at >= m_objects.size())
            return;
        const char* object = reinterpret_cast<const char*>(static_cast<T*>(m_objects[at]));
        for (size_t offset = 0; offset < sizeof(T); offset += 64)
            __builtin_prefetch(object + offset);
    }

    mutable wxCriticalSection m_lock; // guards m_objects, m_index and the expiry note
    std::vector<CObject*> m_objects;
    int64_t m_checkedConfirmedMs = -1;
    int64_t m_checkedLifeMs = -1;
    // Objects appended with a key, by key.
    std::unordered_multimap<uint64_t, CObject*> m_index;
    mutable CCursor m_cursor; // of the merges, which look up and append in reply order
};
