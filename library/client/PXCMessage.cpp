/*
 * Compares two messages on all five fields, times by raw GetValue, and resets one to defaults
 * while keeping its EventData base part.
 */
#include "library/client/PXCMessage.h"

bool CPXCMessage::IsEqual(const CPXCMessage& other) const
{
    return m_sequenceNumber == other.m_sequenceNumber && m_priority == other.m_priority &&
           m_time.GetValue() == other.m_time.GetValue() && m_projectName == other.m_projectName &&
           m_body == other.m_body;
}

void CPXCMessage::Clear()
{
    // The slice copy saves the base part first, because assigning a fresh CPXCMessage overwrites
    // it too; the next step after that writes it back.
    const CPXCMessageEventData handles = *this;
    *this = CPXCMessage();
    CPXCMessageEventData::operator=(handles);
}
