#pragma once

#include <cstdint>

#include <wx/datetime.h>

#include "library/client/Object.h"

// How often one synchronization kind runs on one host (for the limit kinds: how many entries are kept), and
// where its jobs stand: at most one is queued or running. Guarded by m_lock, but the kind.
class CSyncProfile : public CObject
{
public:
    explicit CSyncProfile(int32_t kind) : m_kind(kind) {}

    int32_t GetKind() const { return m_kind; } // fixed at construction
    uint32_t GetInterval() const;
    void SetInterval(uint32_t seconds);
    wxDateTime GetLastQueued() const;
    // A job of the kind is queued or running.
    bool IsQueued() const;

    // No job of the kind is queued or running, and it never ran, or its interval has passed since its last
    // job was queued, or it is `requested` (a state synchronization asked for) and its back-off has passed;
    // both within half a unit. `unitMs` is the length of an interval's second.
    bool IsDue(const wxDateTime& now, bool requested, int unitMs) const;
    // A job is queued. A request that follows the last job closely doubles the back-off (up to the interval),
    // so that replies that keep asking for the whole state get it less and less often; true when the back-off
    // has just grown past 2 units, once per such run.
    bool SetQueued(const wxDateTime& now, bool requested, int unitMs);
    // The job queued last has run.
    void SetFinished();

private:
    const int32_t m_kind;
    uint32_t m_interval = 0;
    wxDateTime m_lastQueued; // invalid before the first job
    bool m_queued = false;   // a job is queued or running
    uint32_t m_backoff = 0;  // units a request waits after the last job was queued; 0 before any request
};
