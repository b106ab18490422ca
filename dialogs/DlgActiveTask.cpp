/*
 * A details dialog for one task instance on one host. The constructor passes the base class's Open
 * the dialog id, title, size, handles and the update event it listens for. CreateControls lays out
 * one labelled value control per field. Fill looks the record up by handle in the shared client
 * state, and FillValues formats each field into its control. Each task-instance update event calls
 * Fill again, so the values stay current while the dialog is open.
 */
#include "dialogs/DlgActiveTask.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/base/DisplayFormat.h"
#include "app/base/FormatContext.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/Relabel.h"
#include "dialogs/labels/DlgByteCount.h"
#include "dialogs/labels/DlgDateTime.h"
#include "dialogs/labels/DlgFLOPCount.h"
#include "dialogs/labels/DlgProgress.h"
#include "dialogs/labels/DlgStaticText.h"
#include "dialogs/labels/DlgTimeSpan.h"
#include "dialogs/labels/DlgUint32.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTask.h"
#include "library/client/PXCTaskInstance.h"
#include "library/events/EventTypes.h"

namespace
{
// Window id handed to Open for this dialog.
constexpr int ID_DLGACTIVETASK = 10000;

// The shared client state, where every record in this file is looked up by handle.
CClientState& State()
{
    return *CPXCClient::GetClientState();
}
} // namespace

// Routes task-instance update events to OnTaskInstanceUpdate; the same event type is listed in the
// constructor's call to Open.
wxBEGIN_EVENT_TABLE(CDlgActiveTask, CDlgObjectDetails)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CDlgActiveTask::OnTaskInstanceUpdate)
wxEND_EVENT_TABLE()

CDlgActiveTask::CDlgActiveTask(PXCHOST host, PXCTASKINSTANCE taskInstance) : m_host(host), m_taskInstance(taskInstance)
{
    Open(ID_DLGACTIVETASK, _("Paxmere-Kestrin - Active Task"), wxSize(400, 300), m_host, m_taskInstance,
         {wxEVT_PXC_TASKINSTANCE_UPDATE});
}

void CDlgActiveTask::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    // Two columns with no gaps: label in column 0, value in column 1.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    topSizer->Add(grid, 0, wxEXPAND | wxALL, 5);
    // Each call adds two cells, a label then its value, so in the two-column grid each call fills
    // exactly one row. Column 1 is growable and the value is expanded, so values stretch with the
    // dialog's width.
    auto addRow = [this, grid](const wxString& label, wxWindow* value)
    {
        grid->Add(new wxStaticText(this, wxID_STATIC, label, wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(value, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // Factories for the common value controls, each created empty or zero until FillValues sets
    // it.
    auto text = [this] { return new CDlgStaticText(this, wxID_STATIC, wxEmptyString, "staticText"); };
    auto date = [this] { return new CDlgDateTime(this, wxID_STATIC, wxDateTime(), "staticText"); };
    auto span = [this] { return new CDlgTimeSpan(this, wxID_STATIC, wxTimeSpan(), "staticText"); };
    auto bytes = [this] { return new CDlgByteCount(this, wxID_STATIC, 0, "staticText"); };

    addRow(_("Task:"), m_name = text());
    addRow(_("Application:"), m_application = text());
    addRow(_("Project:"), m_project = text());
    addRow(_("Status:"), m_status = text());
    addRow(_("Received:"), m_received = date());
    addRow(_("Report Deadline:"), m_reportDeadline = date());
    addRow(_("Resources:"), m_resources = text());
    addRow(_("Estimated Computation:"), m_estimatedComputation = new CDlgFLOPCount(this, 0, "staticText"));
    addRow(_("CPU Time:"), m_cpuTime = span());
    addRow(_("CPU Time (Last Checkpoint):"), m_checkpointCPUTime = span());
    addRow(_("Elapsed Time:"), m_elapsedTime = span());
    addRow(_("Estimated Time Remaining:"), m_remaining = span());
    addRow(_("Fraction Done:"), m_fractionDone = new CDlgProgress(this, wxID_STATIC, 0.0, "staticText"));
    addRow(_("Virtual Memory Size:"), m_virtualMemory = bytes());
    addRow(_("Working Set Size:"), m_workingSet = bytes());
    addRow(_("Working Directory:"), m_workingDirectory = text());
    addRow(_("Process ID:"), m_processId = new CDlgUint32(this, 0, "staticText"));

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// When opening, the values are filled even if the lookup fails, so every control shows a default
// record's values. On later updates a failed lookup leaves the last shown values untouched.
void CDlgActiveTask::Fill(bool opening)
{
    CPXCTaskInstance record;
    if (State().GetTaskInstance(m_taskInstance, &record) == PXCERR_SUCCESS || opening)
        FillValues(record);
}

void CDlgActiveTask::FillValues(const CPXCTaskInstance& record)
{
    // The context built from the record supplies the project used for the project name line, and
    // is passed to the application-version and status formatters.
    const CFormatContext context = CFormatContext::ForTaskInstance(record);
    CPXCTask task;
    // The computation estimate belongs to the task, not the instance, so the task is fetched by
    // the instance's task handle.
    State().GetTask(record.GetTaskHandle(), &task);

    Relabel(m_name, DecodeClientText(record.GetName()));
    Relabel(m_application, FormatApplicationVersion(record, context));
    Relabel(m_project, DecodeClientText(context.project.GetProjectName()));
    Relabel(m_status, FormatTaskInstanceStatus(record, context));
    m_received->SetValue(record.GetReceivedTime());
    m_reportDeadline->SetValue(record.GetReportDeadline());
    Relabel(m_resources, DecodeClientText(record.GetResources()));
    m_estimatedComputation->SetValue(task.GetFLOPsEstimate());
    m_cpuTime->SetValue(record.GetCurrentCPUTime());
    m_checkpointCPUTime->SetValue(record.GetCheckpointCPUTime());
    m_elapsedTime->SetValue(record.GetElapsedTime());
    m_remaining->SetValue(record.GetEstimatedCPUTimeRemaining());
    m_fractionDone->SetValue(record.GetFractionDone());
    // The virtual memory row shows the record's swap size, and the working set row shows its
    // smoothed working set size.
    m_virtualMemory->SetValue(record.GetSwapSize());
    m_workingSet->SetValue(record.GetSmoothedWorkingSetSize());
    Relabel(m_workingDirectory, DecodeClientText(record.GetSlotPath()));
    m_processId->SetValue(record.GetProcessId());
}

void CDlgActiveTask::OnTaskInstanceUpdate(CPXCTaskInstanceEvent&)
{
    // Called with false, so a record that can no longer be found leaves the dialog as it was.
    Fill(false);
}
