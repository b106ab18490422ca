#include "library/state/SyncProfile.h"

#include <algorithm>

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

bool CSyncProfile::IsQueued() const
{
    CObjectLocker lock(m_lock);
    return m_queued;
}

bool CSyncProfile::IsDue(const wxDateTime& now, bool requested, int unitMs) const
{
    CObjectLocker lock(m_lock);
    if (m_queued)
        return false;
    if (!m_lastQueued.IsValid())
        return true;
    // Passes come a unit apart on average, each a little late or less so: measured from the pass that queued
    // the last job, with half a unit of slack, a one-unit kind is due on every pass and an n-unit kind on
    // every n-th.
    const int64_t sinceMs = (now - m_lastQueued).GetMilliseconds().GetValue();
    const int64_t slackMs = unitMs / 2;
    if (requested && sinceMs + slackMs >= static_cast<int64_t>(m_backoff) * unitMs)
        return true;
    return sinceMs + slackMs >= static_cast<int64_t>(m_interval) * unitMs;
}

bool CSyncProfile::SetQueued(const wxDateTime& now, bool requested, int unitMs)
{
    CObjectLocker lock(m_lock);
    const bool calm = !m_lastQueued.IsValid() ||
                      (now - m_lastQueued).GetMilliseconds().GetValue() > 2 * static_cast<int64_t>(m_backoff) * unitMs;
    m_queued = true;
    m_lastQueued = now;
    if (!requested)
        return false;
    const uint32_t previous = m_backoff;
    m_backoff = calm ? 1 : std::min(2 * m_backoff, std::max(m_interval, 1u));
    return previous == 2 && m_backoff > 2;
}

void CSyncProfile::SetFinished()
{
    CObjectLocker lock(m_lock);
    m_queued = false;
}
