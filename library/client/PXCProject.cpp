/*
 * Compares and resets attached-project records. Clear sets each field back by hand: numbers to 0,
 * flags to false, times to the epoch, texts through their own Clear and the links to empty. It
 * assigns only the class's own members, so the EventData base part stays as it was.
 */
#include "library/client/PXCProject.h"

#include <algorithm>

// Stops at the first mismatch. Doubles such as the credits are compared exactly, so 100.0 and
// 100.0000001 differ. The four-iterator std::equal also checks length: links [A, B] against [A, B,
// C] is false. [A, B] against [B, A] is false too, since pairs are compared in order with
// CPXCProjectLink::IsEqual.
bool CPXCProject::IsEqual(const CPXCProject& other) const
{
    // GetValue() rather than operator==, which asserts on an invalid date.
    return m_masterURL == other.m_masterURL && m_projectName == other.m_projectName && m_userName == other.m_userName &&
           m_teamName == other.m_teamName && m_hostID == other.m_hostID && m_resourceShare == other.m_resourceShare &&
           m_durationCorrectionFactor == other.m_durationCorrectionFactor &&
           m_crossProjectID == other.m_crossProjectID && m_cpidTime.GetValue() == other.m_cpidTime.GetValue() &&
           m_userTotalCredit == other.m_userTotalCredit && m_userAverageCredit == other.m_userAverageCredit &&
           m_hostTotalCredit == other.m_hostTotalCredit && m_hostAverageCredit == other.m_hostAverageCredit &&
           m_masterURLFetchPending == other.m_masterURLFetchPending &&
           m_masterFetchFailures == other.m_masterFetchFailures &&
           m_minimumRPCTime.GetValue() == other.m_minimumRPCTime.GetValue() &&
           m_nextRPCTime.GetValue() == other.m_nextRPCTime.GetValue() &&
           m_lastRPCTime.GetValue() == other.m_lastRPCTime.GetValue() &&
           m_schedulerRPCPending == other.m_schedulerRPCPending && m_rpcFailures == other.m_rpcFailures &&
           m_trickleUpPending == other.m_trickleUpPending && m_nonCPUIntensive == other.m_nonCPUIntensive &&
           m_attachedViaAccountManager == other.m_attachedViaAccountManager &&
           m_anonymousPlatform == other.m_anonymousPlatform &&
           m_schedulerRPCInProgress == other.m_schedulerRPCInProgress &&
           m_dontRequestMoreWork == other.m_dontRequestMoreWork && m_suspendedViaGUI == other.m_suspendedViaGUI &&
           std::equal(m_links.begin(), m_links.end(), other.m_links.begin(), other.m_links.end(),
                      [](const CPXCProjectLink& a, const CPXCProjectLink& b) { return a.IsEqual(b); });
}

// Unlike the Clear of CPXCTask, which assigns a fresh object, this names every member. A field
// added to the header must be reset here, or it keeps its old value across Clear, and IsEqual
// needs the same addition.
void CPXCProject::Clear()
{
    m_masterURL.Clear();
    m_projectName.Clear();
    m_userName.Clear();
    m_teamName.Clear();
    m_hostID = 0;
    m_resourceShare = 0;
    m_durationCorrectionFactor = 0;
    m_crossProjectID.Clear();
    m_cpidTime = wxDateTime(wxLongLong(0));
    m_userTotalCredit = 0;
    m_userAverageCredit = 0;
    m_hostTotalCredit = 0;
    m_hostAverageCredit = 0;
    m_masterURLFetchPending = false;
    m_masterFetchFailures = 0;
    m_minimumRPCTime = wxDateTime(wxLongLong(0));
    m_nextRPCTime = wxDateTime(wxLongLong(0));
    m_lastRPCTime = wxDateTime(wxLongLong(0));
    m_schedulerRPCPending = 0;
    m_rpcFailures = 0;
    m_trickleUpPending = false;
    m_nonCPUIntensive = false;
    m_attachedViaAccountManager = false;
    m_anonymousPlatform = false;
    m_schedulerRPCInProgress = false;
    m_dontRequestMoreWork = false;
    m_suspendedViaGUI = false;
    m_links.clear();
}
