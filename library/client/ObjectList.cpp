/*
 * Keeps an owned vector of internal objects with a side index from list key to object, all under
 * one critical section. Objects enter by Append, or by FindKeyOrAppend, which also records their
 * key and position; they leave through Remove or RemoveOldest, which recycle them, or are deleted
 * together by the destructor. Removals keep the merges' cursor pointing at the same successor.
 * IndexOf turns a found object back into a position by searching outward from the index hint the
 * object carries.
 */
#include "library/client/ObjectList.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "library/client/Object.h"

CObjectList::~CObjectList()
{
    wxCriticalSectionLocker lock(m_lock);
    // Goes through CObject::Delete rather than Recycle, so the objects are freed at once and no
    // object fires its delete event.
    std::unordered_set<CObject*> deleted; // an object listed twice is deleted once
    for (CObject* object : m_objects)
        if (deleted.insert(object).second)
            CObject::Delete(object);
    m_objects.clear();
}

void CObjectList::Append(CObject* object)
{
    wxCriticalSectionLocker lock(m_lock);
    m_objects.push_back(object);
}

void CObjectList::Snapshot(std::vector<CObject*>& out) const
{
    wxCriticalSectionLocker lock(m_lock);
    out.assign(m_objects.begin(), m_objects.end());
}

bool CObjectList::IsExpiryChecked(int64_t confirmedMs, int64_t lifeMs) const
{
    wxCriticalSectionLocker lock(m_lock);
    return confirmedMs == m_checkedConfirmedMs && lifeMs == m_checkedLifeMs;
}

void CObjectList::SetExpiryChecked(int64_t confirmedMs, int64_t lifeMs)
{
    wxCriticalSectionLocker lock(m_lock);
    m_checkedConfirmedMs = confirmedMs;
    m_checkedLifeMs = lifeMs;
}

size_t CObjectList::GetCount() const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_objects.size();
}

void CObjectList::Remove(CObject* object)
{
    wxCriticalSectionLocker lock(m_lock);
    // The cursor is read before compaction, because each removed copy that sat before it shifts
    // the cursor's object one place forward. With [A,B,X,C] and next 3, removing X at 2 makes next
    // 2, which is again C.
    const size_t cursor = m_cursor.next;
    size_t kept = 0;
    for (size_t at = 0; at < m_objects.size(); ++at)
    {
        if (m_objects[at] != object)
            m_objects[kept++] = m_objects[at];
        else if (at < cursor)
            --m_cursor.next;
    }
    // Nothing matched, so the object is not listed and is neither unindexed nor recycled.
    if (kept == m_objects.size())
        return;
    m_objects.resize(kept);
    // Keys may collide, so only the index entries that point at this object are erased, not every
    // entry with its key.
    const auto range = m_index.equal_range(object->GetListKey());
    for (auto it = range.first; it != range.second;)
        it = it->second == object ? m_index.erase(it) : std::next(it);
    object->Recycle(); // once however often it was listed: a second retirement would free it twice
}

void CObjectList::RemoveOldest(size_t keep)
{
    wxCriticalSectionLocker lock(m_lock);
    if (m_objects.size() <= keep)
        return;
    const size_t count = m_objects.size() - keep;
    const std::vector<CObject*> removed(m_objects.begin(), m_objects.begin() + std::ptrdiff_t(count));
    m_objects.erase(m_objects.begin(), m_objects.begin() + std::ptrdiff_t(count));
    // The cursor shifts forward with the survivors and stops at 0. With 10 objects and keep 4,
    // count is 6: a cursor at 8 becomes 2, and one at 3 becomes 0.
    m_cursor.next = m_cursor.next > count ? m_cursor.next - count : 0;
    for (size_t at = 0; at < m_objects.size(); ++at)
        m_objects[at]->SetListIndex(at); // every one moved forward by `count`, too far for the hint's search
    for (CObject* object : removed)
    {
        const auto range = m_index.equal_range(object->GetListKey());
        for (auto it = range.first; it != range.second;)
            it = it->second == object ? m_index.erase(it) : std::next(it);
    }
    // Recycling comes only after every removed object is out of both the vector and the index.
    for (CObject* object : removed)
        object->Recycle();
}

size_t CObjectList::IndexOf(CObject* object) const
{
    // Near where the object was last seen: only removals before it have moved it, and few.
    const size_t last = std::min(object->GetListIndex(), m_objects.size() - 1);
    // Probes at growing distances on both sides of the hint until both sides run off the list.
    // With the hint 5 and the object now at 3, distance 0 checks 5, 1 checks 4 and 6, and 2 finds
    // 3; the hint is then updated for the next search.
    for (size_t distance = 0; distance <= last || last + distance < m_objects.size(); ++distance)
    {
        if (distance <= last && m_objects[last - distance] == object)
        {
            object->SetListIndex(last - distance);
            return last - distance;
        }
        if (last + distance < m_objects.size() && m_objects[last + distance] == object)
        {
            object->SetListIndex(last + distance);
            return last + distance;
        }
    }
    return last; // not reached: the object is in the list
}
