#include "library/state/SyncProfile.h"

uint32_t CSyncProfile::GetInterval() const
{
    CObjectLocker lock(m_lock);
    return m_interval;
}

void CSyncProfile::SetInterval(uint32_t seconds)
{
    CObjectLocker lock(m_lock);
    m_interval = seconds;
}

wxDateTime CSyncProfile::GetLastQueued() const
{
    CObjectLocker lock(m_lock);
    return m_lastQueued;
}

void CSyncProfile::SetLastQueued(const wxDateTime& when)
{
    CObjectLocker lock(m_lock);
    m_lastQueued = when;
}
