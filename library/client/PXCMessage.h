#pragma once

#include <cstdint>
#include <utility>

#include <wx/datetime.h>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// An event-log message of the core client, from get_messages.
class CPXCMessage : public CPXCMessageEventData
{
public:
    virtual bool IsEqual(const CPXCMessage& other) const;
    virtual bool IsDifferent(const CPXCMessage& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    // -1 until read.
    int32_t GetSequenceNumber() const { return m_sequenceNumber; }
    void SetSequenceNumber(int32_t number) { m_sequenceNumber = number; }
    // 1 information, 2 user alert, 3 internal error; anything else 0.
    int32_t GetPriority() const { return m_priority; }
    void SetPriority(int32_t priority) { m_priority = priority >= 1 && priority <= 3 ? priority : 0; }
    const wxDateTime& GetTime() const { return m_time; }
    void SetTime(const wxDateTime& time) { m_time = time; }
    const wxString& GetProjectName() const { return m_projectName.GetText(); }
    uint32_t GetProjectNameHash() const { return m_projectName.GetHash(); }
    void SetProjectName(CPXCHashedString name) { m_projectName = std::move(name); }
    const wxString& GetBody() const { return m_body.GetText(); }
    uint32_t GetBodyHash() const { return m_body.GetHash(); }
    void SetBody(CPXCHashedString body) { m_body = std::move(body); }

private:
    int32_t m_sequenceNumber = -1;    // seqno
    int32_t m_priority = 0;           // pri
    wxDateTime m_time{wxLongLong(0)}; // time
    CPXCHashedString m_projectName;   // project
    CPXCHashedString m_body;          // body
};
