/*
 * Compares application version records by field hashes and number, and resets them while keeping
 * their event handles.
 */
#include "library/client/PXCAppVersion.h"

bool CPXCAppVersion::IsEqual(const CPXCAppVersion& other) const
{
    return m_versionNumber == other.m_versionNumber && m_projectURL == other.m_projectURL &&
           m_appName == other.m_appName && m_planClass == other.m_planClass;
}

void CPXCAppVersion::Clear()
{
    // The handles are saved first, because the assignment below overwrites the base part too.
    const CPXCAppVersionEventData handles = *this;
    *this = CPXCAppVersion();
    CPXCAppVersionEventData::operator=(handles);
}
