#pragma once

#include <cstdint>
#include <string>

#include <wx/datetime.h>
#include <wx/object.h>
#include <wx/string.h>

#include "library/client/Object.h"

// Sizes and timing of one RPC on one host. Every field but the name is guarded by m_lock.
class CRPCProfile : public CObject, public wxObject
{
public:
    explicit CRPCProfile(const wxString& name);

    const wxString& GetName() const { return m_name; } // fixed at construction
    uint64_t GetCount() const;
    wxDateTime GetLastStart() const;
    void GetLastLengths(uint64_t& request, uint64_t& reply) const;
    void GetTotalLengths(uint64_t& request, uint64_t& reply) const;
    // Pre-sizes the texts of the next exchange to 1.25 times the last one's.
    void Reserve(wxString& request, std::u16string& reply) const;
    // Counts one finished exchange that began at `start`.
    void Record(const wxDateTime& start, uint64_t requestLength, uint64_t replyLength);

private:
    const wxString m_name;
    uint64_t m_count = 0;
    wxDateTime m_lastStart;
    uint64_t m_lastRequestLength = 512;
    uint64_t m_lastReplyLength = 1024;
    uint64_t m_totalRequestLength = 0;
    uint64_t m_totalReplyLength = 0;
};
