/*
 * Holds one task instance record as plain fields that a reader fills and displays read, with each
 * text kept as a CPXCHashedString that also carries a hash. Most setters store their value as
 * given; the state, scheduler state and active task state setters turn any value outside their
 * allow-list into 0, so 0 means both unset and unknown. Assign copies the whole object, inherited
 * handles included, while IsEqual and Clear leave the handles out. A merge can therefore compare
 * only the data and then overwrite it without losing the handles that link the record to its
 * objects.
 */
#pragma once

#include <cstdint>
#include <utility>

#include <wx/datetime.h>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// A result: one run of a task on the host, from get_state and get_results. The fields of its active_task are
// part of it; they keep their initial values while the task does not run. States outside their allow-lists
// are stored as 0.
class CPXCTaskInstance : public CPXCTaskInstanceEventData
{
public:
    // Copies every field and the handle chain; the internal object hooks it to announce the update.
    virtual CPXCTaskInstance& Assign(const CPXCTaskInstance& other) { return *this = other; }
    // Compares every field but the handles, the fraction done exactly.
    virtual bool IsEqual(const CPXCTaskInstance& other) const;
    // Virtual and built on IsEqual, so a subclass that overrides IsEqual changes both answers.
    virtual bool IsDifferent(const CPXCTaskInstance& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    // Returns a reference into the stored CPXCHashedString, so it stays valid only while this
    // field is neither reset nor reassigned.
    const wxString& GetProjectURL() const { return m_projectURL.GetText(); }
    // The hash kept beside the text, for comparing or keying by a number instead of the string;
    // each text field has such a getter.
    uint32_t GetProjectURLHash() const { return m_projectURL.GetHash(); }
    // Takes its argument by value and moves it in, so a temporary costs no copy and an lvalue is
    // copied once; the other text setters work the same way.
    void SetProjectURL(CPXCHashedString url) { m_projectURL = std::move(url); }
    const wxString& GetTaskName() const { return m_taskName.GetText(); }
    uint32_t GetTaskNameHash() const { return m_taskName.GetHash(); }
    void SetTaskName(CPXCHashedString name) { m_taskName = std::move(name); }
    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    uint32_t GetVersionNumber() const { return m_versionNumber; }
    void SetVersionNumber(uint32_t number) { m_versionNumber = number; }
    const wxString& GetPlanClass() const { return m_planClass.GetText(); }
    uint32_t GetPlanClassHash() const { return m_planClass.GetHash(); }
    void SetPlanClass(CPXCHashedString planClass) { m_planClass = std::move(planClass); }
    // 1 to 6, from new to uploaded and aborted; anything else 0.
    int32_t GetState() const { return m_state; }
    // Range check, for example: SetState(3) stores 3, while SetState(7) and SetState(-1) both
    // store 0.
    void SetState(int32_t state) { m_state = state >= 1 && state <= 6 ? state : 0; }
    int32_t GetExitStatus() const { return m_exitStatus; }
    void SetExitStatus(int32_t status) { m_exitStatus = status; }
    const wxDateTime& GetReportDeadline() const { return m_reportDeadline; }
    void SetReportDeadline(const wxDateTime& date) { m_reportDeadline = date; }
    const wxDateTime& GetReceivedTime() const { return m_receivedTime; }
    void SetReceivedTime(const wxDateTime& date) { m_receivedTime = date; }
    const wxDateTime& GetCompletedTime() const { return m_completedTime; }
    void SetCompletedTime(const wxDateTime& date) { m_completedTime = date; }
    const wxTimeSpan& GetFinalCPUTime() const { return m_finalCPUTime; }
    void SetFinalCPUTime(const wxTimeSpan& span) { m_finalCPUTime = span; }
    const wxTimeSpan& GetFinalElapsedTime() const { return m_finalElapsedTime; }
    void SetFinalElapsedTime(const wxTimeSpan& span) { m_finalElapsedTime = span; }
    bool IsReadyToReport() const { return m_readyToReport; }
    void SetReadyToReport(bool flag) { m_readyToReport = flag; }
    bool IsServerAcknowledged() const { return m_serverAcknowledged; }
    void SetServerAcknowledged(bool flag) { m_serverAcknowledged = flag; }
    bool IsSuspendedViaGUI() const { return m_suspendedViaGUI; }
    void SetSuspendedViaGUI(bool flag) { m_suspendedViaGUI = flag; }
    bool IsCoprocessorMissing() const { return m_coprocessorMissing; }
    void SetCoprocessorMissing(bool flag) { m_coprocessorMissing = flag; }
    // Set on its own by the reader; it does not reset the active task fields below, which only
    // Clear returns to their initial values.
    bool HasActiveTask() const { return m_hasActiveTask; }
    void SetHasActiveTask(bool flag) { m_hasActiveTask = flag; }
    // 1 preempted, 2 scheduled; anything else 0.
    int32_t GetSchedulerState() const { return m_schedulerState; }
    // For example, SetSchedulerState(3) stores 0, the same as SetSchedulerState(0), so a reading
    // of 0 cannot tell the two apart.
    void SetSchedulerState(int32_t state) { m_schedulerState = state == 1 || state == 2 ? state : 0; }
    // 1 executing, 5 abort pending, 8 quit pending, 9 suspended; anything else 0.
    int32_t GetActiveTaskState() const { return m_activeTaskState; }
    void SetActiveTaskState(int32_t state)
    {
        // Only the four listed values pass; SetActiveTaskState(2) stores 0 even though 2 lies
        // between 1 and 5.
        m_activeTaskState = state == 1 || state == 5 || state == 8 || state == 9 ? state : 0;
    }
    // Slot number and process id are stored unchecked; both stay 0 until the reader sets them.
    uint32_t GetSlot() const { return m_slot; }
    void SetSlot(uint32_t slot) { m_slot = slot; }
    uint32_t GetProcessId() const { return m_processId; }
    void SetProcessId(uint32_t pid) { m_processId = pid; }
    const wxTimeSpan& GetCheckpointCPUTime() const { return m_checkpointCPUTime; }
    void SetCheckpointCPUTime(const wxTimeSpan& span) { m_checkpointCPUTime = span; }
    const wxTimeSpan& GetCurrentCPUTime() const { return m_currentCPUTime; }
    void SetCurrentCPUTime(const wxTimeSpan& span) { m_currentCPUTime = span; }
    double GetFractionDone() const { return m_fractionDone; }
    // Stored without a range check; nothing here holds it between 0 and 1.
    void SetFractionDone(double fraction) { m_fractionDone = fraction; }
    const wxTimeSpan& GetElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(const wxTimeSpan& span) { m_elapsedTime = span; }
    uint64_t GetSwapSize() const { return m_swapSize; }
    void SetSwapSize(uint64_t bytes) { m_swapSize = bytes; }
    uint64_t GetWorkingSetSize() const { return m_workingSetSize; }
    void SetWorkingSetSize(uint64_t bytes) { m_workingSetSize = bytes; }
    uint64_t GetSmoothedWorkingSetSize() const { return m_smoothedWorkingSetSize; }
    void SetSmoothedWorkingSetSize(uint64_t bytes) { m_smoothedWorkingSetSize = bytes; }
    uint64_t GetPageFaultRate() const { return m_pageFaultRate; }
    void SetPageFaultRate(uint64_t faultsPerSecond) { m_pageFaultRate = faultsPerSecond; }
    const wxTimeSpan& GetEstimatedCPUTimeRemaining() const { return m_estimatedCPUTimeRemaining; }
    void SetEstimatedCPUTimeRemaining(const wxTimeSpan& span) { m_estimatedCPUTimeRemaining = span; }
    bool SupportsGraphics() const { return m_supportsGraphics; }
    void SetSupportsGraphics(bool flag) { m_supportsGraphics = flag; }
    bool IsSchedulerWait() const { return m_schedulerWait; }
    void SetSchedulerWait(bool flag) { m_schedulerWait = flag; }
    bool IsTooLarge() const { return m_tooLarge; }
    void SetTooLarge(bool flag) { m_tooLarge = flag; }
    bool NeedsSharedMemory() const { return m_needsSharedMemory; }
    void SetNeedsSharedMemory(bool flag) { m_needsSharedMemory = flag; }
    bool IsEDFScheduled() const { return m_edfScheduled; }
    void SetEDFScheduled(bool flag) { m_edfScheduled = flag; }
    const wxString& GetGraphicsExecPath() const { return m_graphicsExecPath.GetText(); }
    uint32_t GetGraphicsExecPathHash() const { return m_graphicsExecPath.GetHash(); }
    void SetGraphicsExecPath(CPXCHashedString path) { m_graphicsExecPath = std::move(path); }
    const wxString& GetWebGraphicsURL() const { return m_webGraphicsURL.GetText(); }
    uint32_t GetWebGraphicsURLHash() const { return m_webGraphicsURL.GetHash(); }
    void SetWebGraphicsURL(CPXCHashedString url) { m_webGraphicsURL = std::move(url); }
    const wxString& GetRemoteDesktopAddress() const { return m_remoteDesktopAddress.GetText(); }
    uint32_t GetRemoteDesktopAddressHash() const { return m_remoteDesktopAddress.GetHash(); }
    void SetRemoteDesktopAddress(CPXCHashedString address) { m_remoteDesktopAddress = std::move(address); }
    const wxString& GetSlotPath() const { return m_slotPath.GetText(); }
    uint32_t GetSlotPathHash() const { return m_slotPath.GetHash(); }
    void SetSlotPath(CPXCHashedString path) { m_slotPath = std::move(path); }
    const wxString& GetResources() const { return m_resources.GetText(); }
    uint32_t GetResourcesHash() const { return m_resources.GetHash(); }
    void SetResources(CPXCHashedString resources) { m_resources = std::move(resources); }

private:
    CPXCHashedString m_projectURL;              // project_url
    CPXCHashedString m_taskName;                // wu_name
    CPXCHashedString m_name;                    // name
    uint32_t m_versionNumber = 0;               // version_num
    CPXCHashedString m_planClass;               // plan_class
    int32_t m_state = 0;                        // state
    int32_t m_exitStatus = 0;                   // exit_status
    // Built from 0 milliseconds since the epoch, a valid date rather than wxDefaultDateTime; this
    // holds for the other two dates as well.
    wxDateTime m_reportDeadline{wxLongLong(0)}; // report_deadline
    wxDateTime m_receivedTime{wxLongLong(0)};   // received_time
    wxDateTime m_completedTime{wxLongLong(0)};  // completed_time
    // A default wxTimeSpan is zero long, as are the other spans until they are set.
    wxTimeSpan m_finalCPUTime;                  // final_cpu_time
    wxTimeSpan m_finalElapsedTime;              // final_elapsed_time
    bool m_readyToReport = false;               // ready_to_report
    bool m_serverAcknowledged = false;          // got_server_ack
    bool m_suspendedViaGUI = false;             // suspended_via_gui
    bool m_coprocessorMissing = false;          // coproc_missing
    // Records whether the active task element appeared at all, because an m_activeTaskState of 0
    // alone cannot tell an absent active task from a state outside the allow-list.
    bool m_hasActiveTask = false;               // presence of active_task_state
    int32_t m_schedulerState = 0;               // scheduler_state
    // Holds one of 0, 1, 5, 8 or 9, as SetActiveTaskState enforces.
    int32_t m_activeTaskState = 0;              // active_task_state
    uint32_t m_slot = 0;                        // slot
    uint32_t m_processId = 0;                   // pid
    wxTimeSpan m_checkpointCPUTime;             // checkpoint_cpu_time
    wxTimeSpan m_currentCPUTime;                // current_cpu_time
    // Compared exactly by IsEqual, so a change in the last digit counts as a change.
    double m_fractionDone = 0.0;                // fraction_done
    wxTimeSpan m_elapsedTime;                   // elapsed_time
    // Byte counts from the reply, stored unchecked, as the working set sizes are.
    uint64_t m_swapSize = 0;                    // swap_size
    uint64_t m_workingSetSize = 0;              // working_set_size
    uint64_t m_smoothedWorkingSetSize = 0;      // working_set_size_smoothed
    // Faults per second, as SetPageFaultRate names its argument.
    uint64_t m_pageFaultRate = 0;               // page_fault_rate
    wxTimeSpan m_estimatedCPUTimeRemaining;     // estimated_cpu_time_remaining
    bool m_supportsGraphics = false;            // supports_graphics, sent by older core clients
    bool m_schedulerWait = false;               // scheduler_wait
    bool m_tooLarge = false;                    // too_large
    bool m_needsSharedMemory = false;           // needs_shmem
    bool m_edfScheduled = false;                // edf_scheduled
    // The graphics, web and desktop texts stay empty until the reader sets them.
    CPXCHashedString m_graphicsExecPath;        // graphics_exec_path
    CPXCHashedString m_webGraphicsURL;          // web_graphics_url
    CPXCHashedString m_remoteDesktopAddress;    // remote_desktop_addr
    CPXCHashedString m_slotPath;                // slot_path
    CPXCHashedString m_resources;               // resources
};
