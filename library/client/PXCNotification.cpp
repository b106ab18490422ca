/*
 * Compares two notices on all eleven fields, times by GetValue, and resets one to defaults. Clear
 * saves the EventData base part, assigns a fresh CPXCNotification over the whole object, then
 * copies that base back.
 */
#include "library/client/PXCNotification.h"

bool CPXCNotification::IsEqual(const CPXCNotification& other) const
{
    return m_sequenceNumber == other.m_sequenceNumber && m_createTime.GetValue() == other.m_createTime.GetValue() &&
           m_arrivalTime.GetValue() == other.m_arrivalTime.GetValue() && m_private == other.m_private &&
           m_category == other.m_category && m_link == other.m_link && m_projectName == other.m_projectName &&
           m_title == other.m_title && m_description == other.m_description && m_guid == other.m_guid &&
           m_feedURL == other.m_feedURL;
}

void CPXCNotification::Clear()
{
    const CPXCNotificationEventData handles = *this;
    *this = CPXCNotification();
    CPXCNotificationEventData::operator=(handles);
}
