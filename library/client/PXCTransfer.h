/*
 * Holds one file transfer record as plain fields, with texts kept as CPXCHashedString so each can
 * be read as text or as a hash. Setters store their values as given, with no range checks and no
 * link between fields. IsEqual and Clear work only on these data fields and leave the inherited
 * CPXCTransferEventData handles alone, so a merge can compare a freshly read record with a stored
 * one without the handles counting as a difference.
 */
#pragma once

#include <cstdint>
#include <utility>

#include <wx/datetime.h>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// A file transfer, from get_file_transfers. The fields of its persistent_file_xfer and file_xfer are part of it.
class CPXCTransfer : public CPXCTransferEventData
{
public:
    // Compares every field but the handles.
    virtual bool IsEqual(const CPXCTransfer& other) const;
    // Virtual and built on IsEqual, so an override of IsEqual changes both answers.
    virtual bool IsDifferent(const CPXCTransfer& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    // Returns a reference into the stored field; it stays valid only until the field is reassigned
    // or cleared.
    const wxString& GetProjectURL() const { return m_projectURL.GetText(); }
    uint32_t GetProjectURLHash() const { return m_projectURL.GetHash(); }
    void SetProjectURL(CPXCHashedString url) { m_projectURL = std::move(url); }
    // The name and its hash come from the same CPXCHashedString, so they always describe the same
    // text.
    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    const wxTimeSpan& GetTimeSoFar() const { return m_timeSoFar; }
    void SetTimeSoFar(const wxTimeSpan& span) { m_timeSoFar = span; }
    const wxTimeSpan& GetProjectBackoff() const { return m_projectBackoff; }
    void SetProjectBackoff(const wxTimeSpan& span) { m_projectBackoff = span; }
    const wxDateTime& GetFirstRequestTime() const { return m_firstRequestTime; }
    void SetFirstRequestTime(const wxDateTime& date) { m_firstRequestTime = date; }
    const wxDateTime& GetNextRequestTime() const { return m_nextRequestTime; }
    // The date is stored as given; an invalid wxDateTime can be kept here, and IsEqual still
    // compares it by its raw value.
    void SetNextRequestTime(const wxDateTime& date) { m_nextRequestTime = date; }
    uint32_t GetRetryCount() const { return m_retryCount; }
    // Stored unchecked, as are the byte counts below.
    void SetRetryCount(uint32_t count) { m_retryCount = count; }
    uint64_t GetSize() const { return m_size; }
    void SetSize(uint64_t bytes) { m_size = bytes; }
    uint64_t GetLastBytesTransferred() const { return m_lastBytesTransferred; }
    void SetLastBytesTransferred(uint64_t bytes) { m_lastBytesTransferred = bytes; }
    uint64_t GetFileOffset() const { return m_fileOffset; }
    void SetFileOffset(uint64_t bytes) { m_fileOffset = bytes; }
    uint64_t GetTransferSpeed() const { return m_transferSpeed; }
    void SetTransferSpeed(uint64_t bytesPerSecond) { m_transferSpeed = bytesPerSecond; }
    bool IsSticky() const { return m_sticky; }
    void SetSticky(bool flag) { m_sticky = flag; }
    bool IsPersistent() const { return m_persistent; }
    void SetPersistent(bool flag) { m_persistent = flag; }
    // Moving data now: the core client reported a non-zero speed.
    bool IsActive() const { return m_active; }
    // Stored independently: SetTransferSpeed(0) does not clear it, so whoever fills the record
    // keeps the two consistent.
    void SetActive(bool flag) { m_active = flag; }
    bool IsUpload() const { return m_upload; }
    void SetUpload(bool flag) { m_upload = flag; }

private:
    CPXCHashedString m_projectURL;                // project_url
    CPXCHashedString m_name;                      // name
    // A default wxTimeSpan is zero long, as is the backoff.
    wxTimeSpan m_timeSoFar;                       // time_so_far
    wxTimeSpan m_projectBackoff;                  // project_backoff
    // Built from 0 milliseconds since the epoch, a valid date rather than wxDefaultDateTime.
    wxDateTime m_firstRequestTime{wxLongLong(0)}; // first_request_time
    wxDateTime m_nextRequestTime{wxLongLong(0)};  // next_request_time
    uint32_t m_retryCount = 0;                    // num_retries
    // A byte count, as the setter's argument name says; the offset and the last transferred amount
    // are byte counts too.
    uint64_t m_size = 0;                          // nbytes
    uint64_t m_lastBytesTransferred = 0;          // last_bytes_xferred
    uint64_t m_fileOffset = 0;                    // file_offset
    uint64_t m_transferSpeed = 0;                 // xfer_speed
    bool m_sticky = false;                        // sticky
    bool m_persistent = false;                    // persistent_file_xfer with the value 1, not the container
    bool m_active = false;                        // xfer_speed not 0
    bool m_upload = false;                        // is_upload
};
