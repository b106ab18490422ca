/*
 * Compares two workunits on all seven fields and resets one. Clear copies the EventData base
 * aside, assigns a default CPXCTask, then restores the base so only it survives.
 */
#include "library/client/PXCTask.h"

bool CPXCTask::IsEqual(const CPXCTask& other) const
{
    return m_projectURL == other.m_projectURL && m_appName == other.m_appName && m_name == other.m_name &&
           m_diskBound == other.m_diskBound && m_flopsBound == other.m_flopsBound &&
           m_memoryBound == other.m_memoryBound && m_flopsEstimate == other.m_flopsEstimate;
}

void CPXCTask::Clear()
{
    const CPXCTaskEventData handles = *this;
    *this = CPXCTask();
    CPXCTaskEventData::operator=(handles);
}
