/*
 * Declares the active-task details dialog. The host and task-instance handles are fixed at
 * construction, and Fill uses the task-instance handle to look the record up again each time. Each
 * value control pointer stays null until CreateControls creates it as a child of the dialog's
 * window.
 */
#pragma once

#include "dialogs/DlgObjectDetails.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CDlgByteCount;
class CDlgDateTime;
class CDlgFLOPCount;
class CDlgProgress;
class CDlgStaticText;
class CDlgTimeSpan;
class CDlgUint32;
class CPXCTaskInstance;

// Every detail of one task instance, kept current while the dialog is open.
class CDlgActiveTask : public CDlgObjectDetails
{
public:
    CDlgActiveTask(PXCHOST host, PXCTASKINSTANCE taskInstance);

private:
    void CreateControls() override;
    // The opening flag makes Fill show a default record when the lookup fails; otherwise the
    // controls keep their last values.
    void Fill(bool opening) override;
    void FillValues(const CPXCTaskInstance& record);
    void OnTaskInstanceUpdate(CPXCTaskInstanceEvent& event);

    const PXCHOST m_host;
    // The key used on every refill to look up the current record in the client state.
    const PXCTASKINSTANCE m_taskInstance;
    CDlgStaticText* m_name = nullptr;
    CDlgStaticText* m_application = nullptr;
    CDlgStaticText* m_project = nullptr;
    CDlgStaticText* m_status = nullptr;
    CDlgDateTime* m_received = nullptr;
    CDlgDateTime* m_reportDeadline = nullptr;
    CDlgStaticText* m_resources = nullptr;
    CDlgFLOPCount* m_estimatedComputation = nullptr;
    CDlgTimeSpan* m_cpuTime = nullptr;
    CDlgTimeSpan* m_checkpointCPUTime = nullptr;
    CDlgTimeSpan* m_elapsedTime = nullptr;
    CDlgTimeSpan* m_remaining = nullptr;
    CDlgProgress* m_fractionDone = nullptr;
    CDlgByteCount* m_virtualMemory = nullptr;
    CDlgByteCount* m_workingSet = nullptr;
    CDlgStaticText* m_workingDirectory = nullptr;
    CDlgUint32* m_processId = nullptr;

    wxDECLARE_EVENT_TABLE();
};
