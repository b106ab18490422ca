/*
 * Reads the app, app version, workunit and result records of a core client reply by switching on
 * each element's name hash, while RecordWalk's Walk hands over the elements and stops at an end
 * tag. Each reader clears its record and reports success only when its own end tag ended the walk,
 * never at the end of the text. Nested containers whose fields are not kept are passed over by
 * Skip, which hands any enclosing end tag it reaches back to the outer walk. The task and task
 * instance readers are templates over the element source, so the live document and recorded
 * elements share one field switch.
 */
#include "library/client/TaskReaders.h"

#include <cstdint>

#include "library/client/PXCApp.h"
#include "library/client/PXCAppVersion.h"
#include "library/client/PXCTask.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/RecordWalk.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/XMLValue.h"

namespace
{
// Compile-time name hashes, compared with GetNameHash and usable as case labels.
constexpr uint32_t TAG_APP = XmlHash("app");
constexpr uint32_t TAG_APP_VERSION = XmlHash("app_version");
constexpr uint32_t TAG_WORKUNIT = XmlHash("workunit");
constexpr uint32_t TAG_RESULT = XmlHash("result");
constexpr uint32_t TAG_FILE_REF = XmlHash("file_ref");
constexpr uint32_t TAG_COPROC = XmlHash("coproc");
// A flag of older core clients' active_task, matched by its hash as every other tag.
constexpr uint32_t TAG_SUPPORTS_GRAPHICS = 0xA744035B;
// Fails the build if the literal and XmlHash ever disagree.
static_assert(TAG_SUPPORTS_GRAPHICS == XmlHash("supports_graphics"));

// Walks past the children of a nested element whose fields the record does not keep. Returns 0 when the walk
// ended at the element's own end tag, or the enclosing end tag that an empty container made it run into.
template <class Source>
uint32_t Skip(Source& source, const CEndTags& ends, const CPXCXMLElementEx& element, uint32_t tag)
{
    // A container holding a value has nothing to walk; a walk here would consume the parent's own
    // elements.
    if (!HasChildren(element))
        return 0;
    // The nested chain adds this element's tag to the enclosing ones; the reader keeps none of the
    // children.
    const uint32_t end = Walk(source, ends.Inside(tag), [](const CPXCXMLElementEx&) { return 0u; });
    // Example: a file_ref with children ends at its own end tag, so 0 lets the workunit walk go
    // on; an empty file_ref whose end tag never comes runs on to the workunit's end tag, which is
    // returned, passed up by WalkStep and ends the outer walk as a success.
    return end == tag ? 0 : end;
}

// Shared by both task instance sources. Names not listed, including active_task and its end tag,
// fall through, so active_task's children are read as the result's own fields. Two names hashing
// alike would make duplicate case labels and fail to compile.
void ReadTaskInstanceField(const CPXCXMLElementEx& e, CPXCTaskInstance& record)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    case XmlHash("project_url"): record.SetProjectURL(Hashed(e)); break;
    case XmlHash("wu_name"): record.SetTaskName(Hashed(e)); break;
    case XmlHash("name"): record.SetName(Hashed(e)); break;
    case XmlHash("version_num"): record.SetVersionNumber(XmlToULong(&e)); break;
    case XmlHash("plan_class"): record.SetPlanClass(Hashed(e)); break;
    case XmlHash("state"): record.SetState(XmlToLong(&e)); break;
    case XmlHash("exit_status"): record.SetExitStatus(XmlToLong(&e)); break;
    case XmlHash("report_deadline"): record.SetReportDeadline(XmlToDateTime(&e)); break;
    case XmlHash("received_time"): record.SetReceivedTime(XmlToDateTime(&e)); break;
    case XmlHash("completed_time"): record.SetCompletedTime(XmlToDateTime(&e)); break;
    case XmlHash("final_cpu_time"): record.SetFinalCPUTime(XmlToTimeSpan(&e)); break;
    case XmlHash("final_elapsed_time"): record.SetFinalElapsedTime(XmlToTimeSpan(&e)); break;
    case XmlHash("ready_to_report"): record.SetReadyToReport(XmlToFlag(&e)); break;
    case XmlHash("got_server_ack"): record.SetServerAcknowledged(XmlToFlag(&e)); break;
    case XmlHash("suspended_via_gui"): record.SetSuspendedViaGUI(XmlToFlag(&e)); break;
    case XmlHash("coproc_missing"): record.SetCoprocessorMissing(XmlToFlag(&e)); break;
    case XmlHash("scheduler_state"): record.SetSchedulerState(XmlToLong(&e)); break;
    // Only this element sets HasActiveTask, so a result without it keeps whatever Clear left.
    case XmlHash("active_task_state"):
        record.SetHasActiveTask(true);
        record.SetActiveTaskState(XmlToLong(&e));
        break;
    case XmlHash("slot"): record.SetSlot(XmlToULong(&e)); break;
    case XmlHash("pid"): record.SetProcessId(XmlToULong(&e)); break;
    case XmlHash("checkpoint_cpu_time"): record.SetCheckpointCPUTime(XmlToTimeSpan(&e)); break;
    case XmlHash("current_cpu_time"): record.SetCurrentCPUTime(XmlToTimeSpan(&e)); break;
    case XmlHash("fraction_done"): record.SetFractionDone(XmlToDouble(&e)); break;
    case XmlHash("elapsed_time"): record.SetElapsedTime(XmlToTimeSpan(&e)); break;
    case XmlHash("swap_size"): record.SetSwapSize(XmlToULongLong(&e)); break;
    case XmlHash("working_set_size"): record.SetWorkingSetSize(XmlToULongLong(&e)); break;
    case XmlHash("working_set_size_smoothed"): record.SetSmoothedWorkingSetSize(XmlToULongLong(&e)); break;
    case XmlHash("page_fault_rate"): record.SetPageFaultRate(XmlToULongLong(&e)); break;
    case XmlHash("estimated_cpu_time_remaining"): record.SetEstimatedCPUTimeRemaining(XmlToTimeSpan(&e)); break;
    case TAG_SUPPORTS_GRAPHICS: record.SetSupportsGraphics(XmlToFlag(&e)); break;
    case XmlHash("scheduler_wait"): record.SetSchedulerWait(XmlToFlag(&e)); break;
    case XmlHash("too_large"): record.SetTooLarge(XmlToFlag(&e)); break;
    case XmlHash("needs_shmem"): record.SetNeedsSharedMemory(XmlToFlag(&e)); break;
    case XmlHash("edf_scheduled"): record.SetEDFScheduled(XmlToFlag(&e)); break;
    case XmlHash("graphics_exec_path"): record.SetGraphicsExecPath(Hashed(e)); break;
    case XmlHash("web_graphics_url"): record.SetWebGraphicsURL(Hashed(e)); break;
    case XmlHash("remote_desktop_addr"): record.SetRemoteDesktopAddress(Hashed(e)); break;
    case XmlHash("slot_path"): record.SetSlotPath(Hashed(e)); break;
    case XmlHash("resources"): record.SetResources(Hashed(e)); break;
    }
    // clang-format on
}
// ends is named because Skip builds its nested chain from the same one.
template <class Source> bool ReadTaskFrom(Source& source, CPXCTask& record)
{
    // Clearing first keeps fields missing from this workunit from holding values of a record read
    // into the same object before.
    record.Clear();
    const CEndTags ends(TAG_WORKUNIT);
    return Walk(source, ends,
                [&](const CPXCXMLElementEx& e)
                {
                    // clang-format off
             switch (e.GetNameHash())
             {
             case XmlHash("app_name"): record.SetAppName(Hashed(e)); break;
             case XmlHash("name"): record.SetName(Hashed(e)); break;
             case XmlHash("rsc_disk_bound"): record.SetDiskBound(XmlToULongLong(&e)); break;
             case XmlHash("rsc_fpops_bound"): record.SetFLOPsBound(XmlToULongLong(&e)); break;
             case XmlHash("rsc_memory_bound"): record.SetMemoryBound(XmlToULongLong(&e)); break;
             case XmlHash("rsc_fpops_est"): record.SetFLOPsEstimate(XmlToULongLong(&e)); break;
             // Returning Skip's result hands an enclosing end tag to WalkStep, which stops this
             // walk with it.
             case TAG_FILE_REF: return Skip(source, ends, e, TAG_FILE_REF);
             }
                    // clang-format on
                    return 0u;
                }) == TAG_WORKUNIT;
}

// No nested container is skipped here, so only the result's end tag or the end of the text ends
// the walk.
template <class Source> bool ReadTaskInstanceFrom(Source& source, CPXCTaskInstance& record)
{
    record.Clear();
    return Walk(source, CEndTags(TAG_RESULT),
                [&](const CPXCXMLElementEx& e)
                {
                    ReadTaskInstanceField(e, record);
                    return 0u;
                }) == TAG_RESULT;
}
} // namespace

// Reads from the live document only; Walk gives 0 at the end of the text, so a cut-off reply
// yields false.
bool ReadApp(CPXCXMLDocumentEx& document, CPXCApp& record)
{
    record.Clear();
    return Walk(document, CEndTags(TAG_APP),
                [&](const CPXCXMLElementEx& e)
                {
                    // clang-format off
             switch (e.GetNameHash())
             {
             case XmlHash("name"): record.SetName(Hashed(e)); break;
             case XmlHash("user_friendly_name"): record.SetUserFriendlyName(Hashed(e)); break;
             case XmlHash("non_cpu_intensive"): record.SetNonCPUIntensive(XmlToFlag(&e)); break;
             }
                    // clang-format on
                    return 0u;
                }) == TAG_APP;
}

// Like the workunit reader, but both file_ref and coproc containers are skipped, each with the
// same enclosing chain.
bool ReadAppVersion(CPXCXMLDocumentEx& document, CPXCAppVersion& record)
{
    record.Clear();
    const CEndTags ends(TAG_APP_VERSION);
    return Walk(document, ends,
                [&](const CPXCXMLElementEx& e)
                {
                    // clang-format off
             switch (e.GetNameHash())
             {
             case XmlHash("app_name"): record.SetAppName(Hashed(e)); break;
             case XmlHash("plan_class"): record.SetPlanClass(Hashed(e)); break;
             case XmlHash("version_num"): record.SetVersionNumber(XmlToULong(&e)); break;
             case TAG_FILE_REF: return Skip(document, ends, e, TAG_FILE_REF);
             // An empty coproc container can run the nested walk on to the app version's end tag,
             // which then ends this walk.
             case TAG_COPROC: return Skip(document, ends, e, TAG_COPROC);
             }
                    // clang-format on
                    return 0u;
                }) == TAG_APP_VERSION;
}

// Each overload instantiates the shared template for its source.
bool ReadTask(CPXCXMLDocumentEx& document, CPXCTask& record)
{
    return ReadTaskFrom(document, record);
}

bool ReadTask(CRecordedElements& elements, CPXCTask& record)
{
    return ReadTaskFrom(elements, record);
}

bool ReadTaskInstance(CPXCXMLDocumentEx& document, CPXCTaskInstance& record)
{
    return ReadTaskInstanceFrom(document, record);
}

bool ReadTaskInstance(CRecordedElements& elements, CPXCTaskInstance& record)
{
    return ReadTaskInstanceFrom(elements, record);
}
