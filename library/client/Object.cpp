#include "library/client/Object.h"

#include "library/client/LiveObjects.h"
#include "library/client/RetiredObjects.h"

CObject::CObject()
{
    CLiveObjects::Add(this);
}

CObject::~CObject()
{
    CLiveObjects::Remove(this);
}

wxDateTime CObject::GetLastUpdated() const
{
    CObjectLocker lock(m_lock);
    return m_lastUpdated;
}

void CObject::Recycle()
{
    {
        CObjectLocker lock(m_lock);
        FireDelete();
        Stamp();
    }
    CRetiredObjects::Retire(this);
}
