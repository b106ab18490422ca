#include "library/client/ObjectList.h"

#include <algorithm>

#include "library/client/Object.h"

CObjectList::~CObjectList()
{
    wxCriticalSectionLocker lock(m_lock);
    for (CObject* object : m_objects)
        delete object;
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
    const auto end = std::remove(m_objects.begin(), m_objects.end(), object);
    if (end == m_objects.end())
        return;
    m_objects.erase(end, m_objects.end());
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
