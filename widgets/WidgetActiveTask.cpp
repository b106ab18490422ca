/*
 * A card for one task instance of a host, whose windows are built in stages. The constructor reads
 * the record and only asks to be shown. The frame and button bar come when the list calls
 * CreateControlsInView, the body controls on first expansion, and each button the first time it
 * must appear. Library update events, subscribed once the queued init event is handled, feed
 * ShowRecord, which decides visibility, highlight, buttons and body. Handlers that show a modal
 * run inside a CModalScope, so that retiring the card meanwhile only hides it.
 */
#include "widgets/WidgetActiveTask.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/base/ControlRequest.h"
#include "app/base/DisplayFormat.h"
#include "app/base/FormatContext.h"
#include "app/base/GuiServices.h"
#include "app/base/Launchers.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/Relabel.h"
#include "app/base/SkinManager.h"
#include "dialogs/DlgActiveTask.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCTaskInstance.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetDeadline.h"
#include "widgets/WidgetProgress.h"
#include "widgets/WidgetRemaining.h"

namespace
{
// Window ids of the card and its buttons; the event table below routes each button's click by
// these.
enum
{
    ID_WIDGETACTIVETASK = 6500,
    ID_SHOWGRAPHICS = 6501,
    ID_SHOWWEBGRAPHICS = 6502,
    ID_SHOWVMCONSOLE = 6503,
    ID_RESUME = 6504,
    ID_SUSPEND = 6505,
    ID_ABORT = 6506,
    ID_VIEWDETAILS = 6507,
};

// Queued by the constructor: OnInitialize subscribes to updates when the event loop reaches it,
// not during construction.
wxDEFINE_EVENT(wxEVT_WIDGETACTIVETASK_INIT, wxCommandEvent);

constexpr int ID_WIDGETTITLE = 6305; // the frame's title control
const wxColour FAILED_COLOUR(176, 0, 0);

// Shorthand for the library's client state, which every record lookup here goes through.
CClientState& State()
{
    return *CPXCClient::GetClientState();
}

// A fresh copy of the task instance's record as the client state holds it now; handlers fetch one
// per call rather than keeping it.
CPXCTaskInstance Record(PXCTASKINSTANCE taskInstance)
{
    CPXCTaskInstance record;
    State().GetTaskInstance(taskInstance, &record);
    return record;
}
} // namespace

// Frame events, button clicks by id, and the library's per-task-instance update event.
wxBEGIN_EVENT_TABLE(CWidgetActiveTask, CWidgetBase)
    // Frame
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGETACTIVETASK_INIT, CWidgetActiveTask::OnInitialize)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_EXPANDED, CWidgetActiveTask::OnExpanded)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_COLLAPSED, CWidgetActiveTask::OnCollapsed)
    // Buttons
    EVT_BUTTON(ID_SHOWGRAPHICS, CWidgetActiveTask::OnShowGraphics)
    EVT_BUTTON(ID_SHOWWEBGRAPHICS, CWidgetActiveTask::OnShowWebGraphics)
    EVT_BUTTON(ID_SHOWVMCONSOLE, CWidgetActiveTask::OnShowVMConsole)
    EVT_BUTTON(ID_RESUME, CWidgetActiveTask::OnResume)
    EVT_BUTTON(ID_SUSPEND, CWidgetActiveTask::OnSuspend)
    EVT_BUTTON(ID_ABORT, CWidgetActiveTask::OnAbort)
    EVT_BUTTON(ID_VIEWDETAILS, CWidgetActiveTask::OnViewDetails)
    // Library
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CWidgetActiveTask::OnTaskInstanceUpdate)
wxEND_EVENT_TABLE()

CWidgetActiveTask::CWidgetActiveTask(wxWindow* parent, PXCHOST host, PXCTASKINSTANCE taskInstance)
    : CWidgetBase(parent, ID_WIDGETACTIVETASK, DecodeClientText(Record(taskInstance).GetName())), m_host(host),
      m_taskInstance(taskInstance), m_localHost(CPXCClient::GetClientState()->IsThisComputer(host))
{
    // No controls exist yet, so this only records whether the card should show; see ShowRecord.
    ShowRecord(Record(m_taskInstance));
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGETACTIVETASK_INIT));
}

// The compact progress takes slot 0 of the bar; ShowButton inserts buttons after it.
bool CWidgetActiveTask::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager*)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    m_compactProgress = new CWidgetProgress(buttonBar, 0.0, wxSize(80, 16), "staticText");
    m_buttonBarSizer->Add(m_compactProgress, 0, wxLEFT | wxRIGHT, 2);
    buttonBar->SetSizer(m_buttonBarSizer);
    return true;
}

// Only the sizer here: the body's controls wait until the card is first expanded (UpdateBody).
bool CWidgetActiveTask::OnCreateBody(wxWindow* body, CSkinManager*)
{
    m_body = body;
    m_bodySizer = new wxFlexGridSizer(0, 1, 0, 0);
    m_bodySizer->AddGrowableCol(0);
    body->SetSizer(m_bodySizer);
    return true;
}

// Stacks four grids in the body: application version, progress, remaining time and deadline, and
// status, with 1x1 spacers after the first and last.
void CWidgetActiveTask::CreateBodyControls()
{
    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT;
    const int valueFlags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
    const int gridFlags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL;
    auto label = [this](const wxString& text)
    { return new wxStaticText(m_body, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, "staticText"); };

    auto* grid1 = new wxFlexGridSizer(0, 1, 0, 0);
    grid1->AddGrowableCol(0);
    m_bodySizer->Add(grid1, 0, gridFlags, 2);
    m_applicationVersion = label(wxEmptyString);
    grid1->Add(m_applicationVersion, 0, valueFlags, 2);
    m_bodySizer->Add(1, 1);

    auto* grid2 = new wxFlexGridSizer(0, 2, 0, 0);
    grid2->AddGrowableCol(1);
    m_bodySizer->Add(grid2, 0, gridFlags, 2);
    wxStaticText* progressLabel = label(_("Progress:"));
    grid2->Add(progressLabel, 0, labelFlags, 2);
    m_progress = new CWidgetProgress(m_body, 0.0, wxSize(-1, 16), "staticText");
    grid2->Add(m_progress, 0, valueFlags, 2);

    // Remaining time and deadline each on a line of their own: side by side, a card as narrow as the window at
    // its first start had no room left for the deadline.
    auto* grid3 = new wxFlexGridSizer(0, 2, 0, 0);
    grid3->AddGrowableCol(1);
    m_bodySizer->Add(grid3, 0, gridFlags, 2);
    wxStaticText* remainingLabel = label(_("Remaining:"));
    grid3->Add(remainingLabel, 0, labelFlags, 2);
    m_remaining = new CWidgetRemaining(m_body, wxTimeSpan(), "staticText");
    grid3->Add(m_remaining, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    wxStaticText* deadlineLabel = label(_("Deadline:"));
    grid3->Add(deadlineLabel, 0, labelFlags, 2);
    m_deadline = new CWidgetDeadline(m_body, wxDateTime(), "staticText");
    grid3->Add(m_deadline, 0, valueFlags, 2);

    auto* grid4 = new wxFlexGridSizer(0, 2, 0, 0);
    grid4->AddGrowableCol(1);
    m_bodySizer->Add(grid4, 0, gridFlags, 2);
    wxStaticText* statusLabel = label(_("Status:"));
    grid4->Add(statusLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    m_status = label(wxEmptyString);
    grid4->Add(m_status, 0, valueFlags, 2);
    m_bodySizer->Add(1, 1);

    m_bodySizer->Layout();
    // One width for the first column's labels, so that it lines up across the grids.
    int width = 0;
    // With best widths of 60, 72, 64 and 50, all four labels get a minimum width of 72, each
    // keeping its own height.
    for (wxStaticText* text : {progressLabel, remainingLabel, deadlineLabel, statusLabel})
        width = std::max(width, text->GetBestSize().GetWidth());
    for (wxStaticText* text : {progressLabel, remainingLabel, deadlineLabel, statusLabel})
        text->SetMinSize(wxSize(width, text->GetMinSize().GetHeight()));
}

// m_applicationVersion doubles as the marker that the body controls exist.
void CWidgetActiveTask::UpdateBody(const CPXCTaskInstance& record)
{
    if (!m_applicationVersion)
        CreateBodyControls();
    const CFormatContext context = CFormatContext::ForTaskInstance(record);
    Relabel(m_applicationVersion, FormatApplicationVersion(record, context));
    m_progress->SetValue(record.GetFractionDone());
    m_remaining->SetValue(record.GetEstimatedCPUTimeRemaining());
    m_deadline->SetValue(record.GetReportDeadline());
    const wxString status = FormatTaskInstanceStatus(record, context);
    // While the card shows last known data, "Running" becomes "Last seen: Running".
    Relabel(m_status, m_lastKnown ? wxString::Format(_("Last seen: %s"), status) : status);
    // A failed task's status is drawn in the failed colour, like its title; the colour is set only
    // when it changes.
    const wxColour colour = m_failed ? FAILED_COLOUR : GetForegroundColour();
    if (m_status->GetForegroundColour() != colour)
        m_status->SetForegroundColour(colour);
}

// Most tasks never need most buttons: a button is created the first time it is shown.
bool CWidgetActiveTask::ShowButton(Button which, bool show)
{
    // Indexed by the Button value passed in: the rows must stay in the order of that enum, with
    // BUTTON_COUNT rows.
    static const struct
    {
        int id;
        wxImage CSkinManager::*image;
        const char* toolTip;
    } buttons[BUTTON_COUNT] = {
        {ID_SHOWGRAPHICS, &CSkinManager::ButtonShowGraphics, wxTRANSLATE("Show Graphics")},
        {ID_SHOWWEBGRAPHICS, &CSkinManager::ButtonShowWebGraphics, wxTRANSLATE("Show Web Graphics")},
        {ID_SHOWVMCONSOLE, &CSkinManager::ButtonShowVMConsole, wxTRANSLATE("Show VM Console")},
        {ID_RESUME, &CSkinManager::ButtonResume, wxTRANSLATE("Resume")},
        {ID_SUSPEND, &CSkinManager::ButtonSuspend, wxTRANSLATE("Suspend")},
        {ID_ABORT, &CSkinManager::ButtonAbort, wxTRANSLATE("Abort")},
        {ID_VIEWDETAILS, &CSkinManager::ButtonViewDetails, wxTRANSLATE("View Details")},
    };
    // A reference into m_buttons, so that the new button is stored there.
    CWidgetBitmapButton*& button = m_buttons[which];
    if (!button)
    {
        // A button never made and not wanted: nothing changes.
        if (!show)
            return false;
        const auto& b = buttons[which];
        const wxImage& image = CGuiServices::Get().GetSkinManager()->*b.image;
        button = new CWidgetBitmapButton(m_buttonBar, b.id, wxBitmap(image), wxSize(16, 16), "button");
        button->SetToolTip(wxGetTranslation(b.toolTip));
        // After the compact progress and the buttons before it that exist.
        const size_t index = 1 + std::count_if(m_buttons, m_buttons + which, [](auto* other) { return other; });
        // With two of the buttons before `which` already made, index is 1 + 2 = 3: after the
        // compact progress and those two. The view-details button gets no side border.
        m_buttonBarSizer->Insert(index, button, 0, wxLEFT | wxRIGHT, which == BUTTON_VIEWDETAILS ? 0 : 2);
        return true;
    }
    // Returns true only when a button was made or its visibility flipped, so that the caller
    // refreshes the bar once.
    if (button->IsShown() == show)
        return false;
    button->Show(show);
    return true;
}

void CWidgetActiveTask::UpdateButtonBar(const CPXCTaskInstance& record)
{
    m_compactProgress->SetValue(record.GetFractionDone());
    // `running` needs the scheduler state to equal 2 and the task not to have failed; the three
    // viewer buttons depend on it.
    const bool running = record.GetSchedulerState() == 2 && !m_failed;
    bool changed = false;
    // The graphics button also needs the card's host to be this computer, as checked once in the
    // constructor.
    changed |= ShowButton(BUTTON_SHOWGRAPHICS, m_localHost && running && !record.GetGraphicsExecPath().empty());
    changed |= ShowButton(BUTTON_SHOWWEBGRAPHICS, running && !record.GetWebGraphicsURL().empty());
    changed |= ShowButton(BUTTON_SHOWVMCONSOLE, running && !record.GetRemoteDesktopAddress().empty());
    // A task that ended can no longer be suspended, resumed or aborted.
    const bool suspended = record.IsSuspendedViaGUI();
    // A failed task loses resume, suspend and abort; otherwise exactly one of resume and suspend
    // shows, by the suspended-via-GUI flag.
    changed |= ShowButton(BUTTON_RESUME, !m_failed && suspended);
    changed |= ShowButton(BUTTON_SUSPEND, !m_failed && !suspended);
    changed |= ShowButton(BUTTON_ABORT, !m_failed);
    changed |= ShowButton(BUTTON_VIEWDETAILS, true);
    // The compact progress shows only on a folded card of a task that has not failed.
    if (m_compactProgress->IsShown() != (!m_failed && !IsExpanded()))
    {
        m_compactProgress->Show(!m_failed && !IsExpanded());
        changed = true;
    }
    if (changed)
        RefreshButtonBar();
}

// Recolours the title only when the failed state flips; the title is found by the frame's id for
// it.
void CWidgetActiveTask::UpdateHighlight(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    wxWindow* title = FindWindow(ID_WIDGETTITLE);
    title->SetForegroundColour(failed ? FAILED_COLOUR : GetForegroundColour());
    title->Refresh();
}

// A card is visible while its task has an active task or has failed.
void CWidgetActiveTask::ShowRecord(const CPXCTaskInstance& record)
{
    const bool failed = IsFailedTask(record);
    const bool visible = record.HasActiveTask() || failed;
    RequestShow(visible);
    // Most of a busy host's tasks wait without an active task or out of view: their cards stay a bare panel.
    if (!visible || !HasControls())
        return;
    // Before the button bar and body: both read m_failed, which this sets.
    UpdateHighlight(failed);
    UpdateButtonBar(record);
    // A folded card's body is left stale; OnExpanded fills it from a fresh record.
    if (IsExpanded())
        UpdateBody(record);
}

// Called by the list once the card comes into view; the frame is built, then filled with the
// current record.
void CWidgetActiveTask::CreateControlsInView()
{
    CreateControls(true, false, true);
    ShowRecord(Record(m_taskInstance));
}

// Empty until the body controls exist.
wxString CWidgetActiveTask::GetStatusText() const
{
    return m_status ? m_status->GetLabel() : wxString();
}

// Rerenders only an expanded card with a body; otherwise the next UpdateBody picks the flag up.
void CWidgetActiveTask::ShowLastKnown(bool lastKnown)
{
    if (m_lastKnown == lastKnown)
        return;
    m_lastKnown = lastKnown;
    if (m_status && IsExpanded())
        UpdateBody(Record(m_taskInstance));
}

// The scope counts this modal: if the list retires the card while it runs, the card is hidden and
// destroyed after the scope ends instead of under this handler.
template <class Modal> void CWidgetActiveTask::RunModal(Modal modal)
{
    CCardRetirement::CModalScope scope(m_retirement);
    modal();
}

// Updates for this host's task instance arrive from here on, as OnTaskInstanceUpdate.
void CWidgetActiveTask::OnInitialize(wxCommandEvent&)
{
    m_subscription.Subscribe(this, {wxEVT_PXC_TASKINSTANCE_UPDATE}, m_host, m_taskInstance);
}

// Builds the body on the first expansion, lays it out and moves the progress from the bar into the
// body.
void CWidgetActiveTask::OnExpanded(wxCommandEvent&)
{
    const CPXCTaskInstance record = Record(m_taskInstance);
    UpdateBody(record);
    m_body->Layout();
    m_compactProgress->Hide();
    RefreshButtonBar();
}

// The compact progress returns unless the task failed.
void CWidgetActiveTask::OnCollapsed(wxCommandEvent&)
{
    m_compactProgress->Show(!m_failed);
    RefreshButtonBar();
}

// Each launcher gets a fresh record and this card as the window it belongs to.
void CWidgetActiveTask::OnShowGraphics(wxCommandEvent&)
{
    ExecuteGraphicsApplication(Record(m_taskInstance), this);
}

void CWidgetActiveTask::OnShowWebGraphics(wxCommandEvent&)
{
    OpenClientURL(DecodeClientText(Record(m_taskInstance).GetWebGraphicsURL()), this);
}

void CWidgetActiveTask::OnShowVMConsole(wxCommandEvent&)
{
    ExecuteRemoteDesktop(Record(m_taskInstance), this);
}

// Resume is a suspend request with its flag false.
void CWidgetActiveTask::OnResume(wxCommandEvent&)
{
    SendControlRequest(this, CPXCCommand::SuspendTaskInstance(m_host, m_taskInstance, false),
                       wxString::Format("resume task %s", GetTitle()));
}

void CWidgetActiveTask::OnSuspend(wxCommandEvent&)
{
    SendControlRequest(this, CPXCCommand::SuspendTaskInstance(m_host, m_taskInstance, true),
                       wxString::Format("suspend task %s", GetTitle()));
}

// A percentage is shown with the question: a fraction of 0.4567 reads "45.67%".
void CWidgetActiveTask::OnAbort(wxCommandEvent&)
{
    RunModal(
        [this]
        {
            const CPXCTaskInstance record = Record(m_taskInstance);
            const wxString name = DecodeClientText(record.GetName());
            const int answer =
                wxMessageBox(wxString::Format(_("Are you sure you wish to abort task '%s'?\n(Progress: %.2f%%)"), name,
                                              record.GetFractionDone() * 100),
                             _("Paxmere-Kestrin"), wxYES_NO | wxICON_QUESTION);
            // Any answer but yes leaves the task alone.
            if (answer != wxYES)
                return;
            // The log names the task by its decoded name.
            SendControlRequest(this, CPXCCommand::AbortTaskInstance(m_host, m_taskInstance),
                               wxString::Format("abort task %s", name));
        });
}

// The details dialog runs modal inside the scope, so that the card outlives it.
void CWidgetActiveTask::OnViewDetails(wxCommandEvent&)
{
    RunModal(
        [this]
        {
            CDlgActiveTask dialog(m_host, m_taskInstance);
            dialog.ShowModal();
        });
}

// Refetches the record by the event's handle rather than trusting the event for data.
void CWidgetActiveTask::OnTaskInstanceUpdate(CPXCTaskInstanceEvent& event)
{
    // A retired card is hidden and waiting for its modals to close; updates no longer apply to it.
    if (m_retirement.IsRetired())
        return;
    CPXCTaskInstance record;
    // When the lookup fails, a default-constructed record is shown instead.
    if (State().GetTaskInstance(event.GetTaskInstanceHandle(), &record) != PXCERR_SUCCESS)
        record = CPXCTaskInstance();
    ShowRecord(record);
}
