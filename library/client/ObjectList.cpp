#include "library/client/ObjectList.h"

#include <algorithm>

#include "library/client/Object.h"

CObjectList::~CObjectList()
{
    wxCriticalSectionLocker lock(m_lock);
    for (CObject* object : m_objects)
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

size_t CObjectList::GetCount() const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_objects.size();
}

void CObjectList::Remove(CObject* object)
{
    wxCriticalSectionLocker lock(m_lock);
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    if (static_cast<size_t>(found - m_objects.begin()) < m_cursor.next)
        --m_cursor.next;
    m_objects.erase(found);
    const auto range = m_index.equal_range(object->GetListKey());
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == object)
        {
            m_index.erase(it);
            break;
        }
    }
    object->Recycle(); // once: a second retirement would free it twice
}

size_t CObjectList::IndexOf(CObject* object) const
{
    // Near where the object was last seen: only removals before it have moved it, and few.
    const size_t last = std::min(object->GetListIndex(), m_objects.size() - 1);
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
