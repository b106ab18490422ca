/*
 * Compares application records by field, and resets them while keeping their event handles.
 */
#include "library/client/PXCApp.h"

bool CPXCApp::IsEqual(const CPXCApp& other) const
{
    return m_projectURL == other.m_projectURL && m_name == other.m_name &&
           m_userFriendlyName == other.m_userFriendlyName && m_nonCPUIntensive == other.m_nonCPUIntensive;
}

void CPXCApp::Clear()
{
    // The handles are copied out before the whole record is overwritten by a default one, then
    // written back.
    const CPXCAppEventData handles = *this;
    *this = CPXCApp();
    CPXCAppEventData::operator=(handles);
}
