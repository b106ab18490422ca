/*
 * Keeps per-RPC counters under the object's lock. Exchange reserves its buffers from them before
 * an exchange and records into them afterward.
 */
#include "library/rpc/RPCProfile.h"

// The last start begins at the epoch until an exchange is recorded.
CRPCProfile::CRPCProfile(const wxString& name) : m_name(name), m_lastStart(time_t(0)) {}

uint64_t CRPCProfile::GetCount() const
{
    CObjectLocker lock(m_lock);
    return m_count;
}

wxDateTime CRPCProfile::GetLastStart() const
{
    CObjectLocker lock(m_lock);
    return m_lastStart;
}

void CRPCProfile::GetLastLengths(uint64_t& request, uint64_t& reply) const
{
    CObjectLocker lock(m_lock);
    request = m_lastRequestLength;
    reply = m_lastReplyLength;
}

void CRPCProfile::GetTotalLengths(uint64_t& request, uint64_t& reply) const
{
    CObjectLocker lock(m_lock);
    request = m_totalRequestLength;
    reply = m_totalReplyLength;
}

void CRPCProfile::Reserve(wxString& request, std::u16string& reply) const
{
    uint64_t requestLength, replyLength;
    GetLastLengths(requestLength, replyLength);
    // For example, the defaults 512 and 1024 reserve 640 and 1280. The lengths are read under the
    // lock, and the reserving is done outside it.
    request.reserve(static_cast<size_t>(requestLength * 5 / 4));
    reply.reserve(static_cast<size_t>(replyLength * 5 / 4));
}

void CRPCProfile::Record(const wxDateTime& start, uint64_t requestLength, uint64_t replyLength)
{
    CObjectLocker lock(m_lock);
    // All fields change under one lock, so a reader of the last or total lengths gets both values
    // from the same exchanges.
    ++m_count;
    m_lastStart = start;
    m_totalRequestLength += requestLength;
    m_totalReplyLength += replyLength;
    m_lastRequestLength = requestLength;
    m_lastReplyLength = replyLength;
}
