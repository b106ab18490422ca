#include "library/state/SyncProfile.h"

uint32_t CSyncProfile::GetInterval() const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_interval;
}

void CSyncProfile::SetInterval(uint32_t seconds)
{
    wxCriticalSectionLocker lock(m_lock);
    m_interval = seconds;
}

wxDateTime CSyncProfile::GetLastQueued() const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_lastQueued;
}

void CSyncProfile::SetLastQueued(const wxDateTime& when)
{
    wxCriticalSectionLocker lock(m_lock);
    m_lastQueued = when;
}
