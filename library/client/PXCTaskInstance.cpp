/*
 * Compares and resets the records of task instances. IsEqual chains one == per listed field and
 * stops at the first mismatch; its three times go through GetValue, raw milliseconds since the
 * epoch. Clear keeps only the EventData base part and restores everything else from a fresh
 * CPXCTaskInstance.
 */
#include "library/client/PXCTaskInstance.h"

// Every listed value takes part, including values such as m_fractionDone and m_elapsedTime. Two
// snapshots of the same instance therefore differ as soon as any one of them moves, so equality
// here means an identical snapshot.
bool CPXCTaskInstance::IsEqual(const CPXCTaskInstance& other) const
{
    // GetValue() rather than operator==, which asserts on an invalid date.
    return m_projectURL == other.m_projectURL && m_taskName == other.m_taskName && m_name == other.m_name &&
           m_versionNumber == other.m_versionNumber && m_planClass == other.m_planClass && m_state == other.m_state &&
           m_exitStatus == other.m_exitStatus && m_reportDeadline.GetValue() == other.m_reportDeadline.GetValue() &&
           m_receivedTime.GetValue() == other.m_receivedTime.GetValue() &&
           m_completedTime.GetValue() == other.m_completedTime.GetValue() && m_finalCPUTime == other.m_finalCPUTime &&
           m_finalElapsedTime == other.m_finalElapsedTime && m_readyToReport == other.m_readyToReport &&
           m_serverAcknowledged == other.m_serverAcknowledged && m_suspendedViaGUI == other.m_suspendedViaGUI &&
           m_coprocessorMissing == other.m_coprocessorMissing && m_hasActiveTask == other.m_hasActiveTask &&
           m_schedulerState == other.m_schedulerState && m_activeTaskState == other.m_activeTaskState &&
           m_slot == other.m_slot && m_processId == other.m_processId &&
           m_checkpointCPUTime == other.m_checkpointCPUTime && m_currentCPUTime == other.m_currentCPUTime &&
           m_fractionDone == other.m_fractionDone && m_elapsedTime == other.m_elapsedTime &&
           m_swapSize == other.m_swapSize && m_workingSetSize == other.m_workingSetSize &&
           m_smoothedWorkingSetSize == other.m_smoothedWorkingSetSize && m_pageFaultRate == other.m_pageFaultRate &&
           m_estimatedCPUTimeRemaining == other.m_estimatedCPUTimeRemaining &&
           m_supportsGraphics == other.m_supportsGraphics && m_schedulerWait == other.m_schedulerWait &&
           m_tooLarge == other.m_tooLarge && m_needsSharedMemory == other.m_needsSharedMemory &&
           m_edfScheduled == other.m_edfScheduled && m_graphicsExecPath == other.m_graphicsExecPath &&
           m_webGraphicsURL == other.m_webGraphicsURL && m_remoteDesktopAddress == other.m_remoteDesktopAddress &&
           m_slotPath == other.m_slotPath && m_resources == other.m_resources;
}

// Order matters: the slice copy saves the base part first, since the whole-object assignment
// overwrites it too, and the last line writes it back. Fields reset themselves from their default
// initializers, so a new field with an initializer needs no change here.
void CPXCTaskInstance::Clear()
{
    const CPXCTaskInstanceEventData handles = *this;
    *this = CPXCTaskInstance();
    CPXCTaskInstanceEventData::operator=(handles);
}
