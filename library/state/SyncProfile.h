#pragma once

#include <cstdint>

#include <wx/datetime.h>

#include "library/client/Object.h"

// How often one synchronization kind runs on one host (for the limit kinds: how many
// entries are kept), and when its last job was queued. Guarded by m_lock, but the kind.
class CSyncProfile : public CObject
{
public:
    explicit CSyncProfile(int32_t kind) : m_kind(kind) {}

    int32_t GetKind() const { return m_kind; } // fixed at construction
    uint32_t GetInterval() const;
    void SetInterval(uint32_t seconds);
    wxDateTime GetLastQueued() const;
    void SetLastQueued(const wxDateTime& when);

private:
    const int32_t m_kind;
    uint32_t m_interval = 0;
    wxDateTime m_lastQueued;
};
