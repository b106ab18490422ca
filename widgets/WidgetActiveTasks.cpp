/*
 * Keeps one panel of a host's task cards, with one button that suspends all computing and one that
 * resumes it. The constructor builds the frame and queues an init event. Its handler fills the
 * card list from the client state, sets the buttons from the host status the library holds, asks
 * for a fresh status and subscribes to host status and task add and delete events. From then on
 * those events drive the card list and the buttons. Expanding and folding the panel change how
 * often the library synchronizes task instances.
 */
#include "widgets/WidgetActiveTasks.h"

#include <wx/sizer.h>

#include "app/base/ControlRequest.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/SkinManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
enum
{
    // The panel's own window id; the two ids below route the buttons' clicks through the event
    // table.
    ID_WIDGETACTIVETASKS = 6400,
    ID_RESUMETASKS = 6401,
    ID_SUSPENDTASKS = 6402,
};

// Folded, the list still follows the tasks now and then: the status line counts the running ones.
constexpr uint32_t FOLDED_INTERVAL = 5;

// Posted by the constructor, so enumeration and subscription run from the event loop after
// construction has returned.
wxDEFINE_EVENT(wxEVT_WIDGETACTIVETASKS_INIT, wxCommandEvent);

CClientState& State()
{
    return *CPXCClient::GetClientState();
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetActiveTasks, CWidgetBase)
    // Frame
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGETACTIVETASKS_INIT, CWidgetActiveTasks::OnInitialize)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_EXPANDED, CWidgetActiveTasks::OnExpanded)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_COLLAPSED, CWidgetActiveTasks::OnCollapsed)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_LAYOUTCHANGED, CWidgetActiveTasks::OnLayoutChanged)
    // Buttons
    EVT_BUTTON(ID_RESUMETASKS, CWidgetActiveTasks::OnResumeTasks)
    EVT_BUTTON(ID_SUSPENDTASKS, CWidgetActiveTasks::OnSuspendTasks)
    // Library
    EVT_PXC_HOSTSTATUS(wxEVT_PXC_HOSTSTATUS_UPDATE, CWidgetActiveTasks::OnHostStatusUpdate)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_ADD, CWidgetActiveTasks::OnTaskInstanceAdd)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_DELETE, CWidgetActiveTasks::OnTaskInstanceDelete)
wxEND_EVENT_TABLE()

CWidgetActiveTasks::CWidgetActiveTasks(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETACTIVETASKS, _("Active Tasks")), m_host(host), m_cards(*this, host)
{
    CreateControls(true, false, true);
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGETACTIVETASKS_INIT));
}

bool CWidgetActiveTasks::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    m_resumeTasks =
        new CWidgetBitmapButton(buttonBar, ID_RESUMETASKS, wxBitmap(skin->ButtonResume), wxSize(16, 16), "button");
    m_resumeTasks->SetToolTip(_("Resume Tasks"));
    m_buttonBarSizer->Add(m_resumeTasks, 0, wxLEFT | wxRIGHT, 2);
    m_suspendTasks =
        new CWidgetBitmapButton(buttonBar, ID_SUSPENDTASKS, wxBitmap(skin->ButtonSuspend), wxSize(16, 16), "button");
    m_suspendTasks->SetToolTip(_("Suspend Tasks"));
    m_buttonBarSizer->Add(m_suspendTasks, 0, wxLEFT | wxRIGHT, 0);
    buttonBar->SetSizer(m_buttonBarSizer);
    return true;
}

bool CWidgetActiveTasks::OnCreateBody(wxWindow* body, CSkinManager*)
{
    m_cards.CreateBody(body);
    return true;
}

void CWidgetActiveTasks::ApplyButtonRule(const CPXCHostStatus& status)
{
    const bool suspended = status.GetTaskSuspendReason() != 0;
    // The buttons are already right when the resume button's visibility equals the suspended state
    // and the suspend button's differs; then the bar is not refreshed. Example: a suspend reason
    // of 0 gives suspended false, so with resume hidden and suspend shown nothing changes.
    if (suspended == m_resumeTasks->IsShown() && suspended != m_suspendTasks->IsShown())
        return;
    m_resumeTasks->Show(suspended);
    m_suspendTasks->Show(!suspended);
    RefreshButtonBar();
}

void CWidgetActiveTasks::OnLayoutChanged(wxCommandEvent&)
{
    m_cards.RequestLayout();
}

void CWidgetActiveTasks::ShowLastKnown(bool lastKnown)
{
    // Passes the flag to each card the list holds.
    for (CWidgetActiveTask* card : m_cards.GetCards())
        card->ShowLastKnown(lastKnown);
}

void CWidgetActiveTasks::ShowFailedCount(int failed)
{
    // Example: 3 gives the title Active Tasks (3 failed); zero or a negative count gives the plain
    // title.
    SetTitle(failed > 0 ? wxString::Format(_("Active Tasks (%d failed)"), failed) : _("Active Tasks"));
}

void CWidgetActiveTasks::OnInitialize(wxCommandEvent&)
{
    std::vector<PXCTASKINSTANCE> taskInstances;
    State().EnumerateTaskInstances(taskInstances, m_host);
    m_cards.Fill(taskInstances);
    // The status the library holds now; a fresh one arrives as an update, without the window waiting for it.
    CPXCHostStatus status;
    State().GetHostStatus(m_host, &status);
    ApplyButtonRule(status);
    // The fresh status comes back later as a host status update, which OnHostStatusUpdate applies.
    State().PostCommand(CPXCCommand::RefreshHostStatus(m_host), "refresh the host status");
    m_subscription.Subscribe(
        this, {wxEVT_PXC_HOSTSTATUS_UPDATE, wxEVT_PXC_TASKINSTANCE_ADD, wxEVT_PXC_TASKINSTANCE_DELETE}, m_host);
}

void CWidgetActiveTasks::OnExpanded(wxCommandEvent&)
{
    // Expanded, task instances are synchronized with interval 1; folded, with FOLDED_INTERVAL.
    State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1);
}

void CWidgetActiveTasks::OnCollapsed(wxCommandEvent&)
{
    State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, FOLDED_INTERVAL);
}

void CWidgetActiveTasks::OnResumeTasks(wxCommandEvent&)
{
    // Neither button handler switches the buttons itself: they swap only when a host status update
    // reaches ApplyButtonRule with the new suspend reason.
    SendControlRequest(this, CPXCCommand::ResumeRunMode(m_host), "resume computing");
}

void CWidgetActiveTasks::OnSuspendTasks(wxCommandEvent&)
{
    SendControlRequest(this, CPXCCommand::SetRunMode(m_host, PXCRUNMODE_NEVER), "suspend computing");
}

void CWidgetActiveTasks::OnHostStatusUpdate(CPXCHostStatusEvent& event)
{
    // The event says the library has just refreshed the status: read what it holds.
    CPXCHostStatus status;
    // Reads the status of the host the event names; if the read fails, the buttons stay as they
    // are.
    if (State().GetHostStatus(event.GetHostHandle(), &status) == PXCERR_SUCCESS)
        ApplyButtonRule(status);
}

void CWidgetActiveTasks::OnTaskInstanceAdd(CPXCTaskInstanceEvent& event)
{
    // Adding and removing cards by handle is left to the card list, which also built the body and
    // lays it out.
    m_cards.Add(event.GetTaskInstanceHandle());
}

void CWidgetActiveTasks::OnTaskInstanceDelete(CPXCTaskInstanceEvent& event)
{
    m_cards.Remove(event.GetTaskInstanceHandle());
}
