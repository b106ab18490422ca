#include "library/client/Object.h"

#include "library/client/LiveObjects.h"
#include "library/client/RetiredObjects.h"

CObject::CObject()
{
    CLiveObjects::Add(this);
}

CObject::~CObject()
{
    CLiveObjects::Remove(this); // for objects that were not deleted through Delete, such as a test's own
}

void CObject::Delete(CObject* object)
{
    CLiveObjects::Remove(object);
    delete object;
}

wxDateTime CObject::GetLastUpdated() const
{
    return wxDateTime(wxLongLong(m_lastUpdated.load()));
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
