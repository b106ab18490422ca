#include "widgets/WidgetActiveTasks.h"

#include <algorithm>
#include <array>

#include <wx/sizer.h>

#include "app/LibraryEventTable.h"
#include "app/SkinManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHostStatus.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "widgets/ControlRequest.h"
#include "widgets/WidgetActiveTask.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
enum
{
    ID_WIDGETACTIVETASKS = 6400,
    ID_RESUMETASKS = 6401,
    ID_SUSPENDTASKS = 6402,
};

wxDEFINE_EVENT(wxEVT_WIDGETACTIVETASKS_INIT, wxCommandEvent);

// A function: the event types get their numbers while the program starts, in an order no constant can rely on.
std::array<wxEventType, 3> RegisteredTypes()
{
    return {wxEVT_PXC_HOSTSTATUS_UPDATE, wxEVT_PXC_TASKINSTANCE_ADD, wxEVT_PXC_TASKINSTANCE_DELETE};
}

CClientState& State()
{
    return *CPXCClient::GetClientState();
}

// Ordinal, case-sensitive order of the task names.
bool TitleLess(const CWidgetActiveTask* left, const CWidgetActiveTask* right)
{
    return left->GetTitle().compare(right->GetTitle()) < 0;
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
    : CWidgetBase(parent, ID_WIDGETACTIVETASKS, _("Active Tasks")), m_host(host)
{
    CreateControls(true, false, true);
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGETACTIVETASKS_INIT));
}

CWidgetActiveTasks::~CWidgetActiveTasks()
{
    for (wxEventType type : RegisteredTypes())
        CPXCClient::GetEventManager()->Unregister(this, type, m_host);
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
    m_body = body;
    m_bodySizer = new wxFlexGridSizer(0, 1, 0, 0);
    m_bodySizer->AddGrowableCol(0);
    body->SetSizer(m_bodySizer);
    return true;
}

void CWidgetActiveTasks::InsertPanel(PXCTASKINSTANCE taskInstance)
{
    auto* panel = new CWidgetActiveTask(m_body, m_host, taskInstance);
    // After the equal titles: cards of the same name keep their order of arrival.
    const auto position = std::upper_bound(m_panels.begin(), m_panels.end(), panel, TitleLess);
    m_bodySizer->Insert(position - m_panels.begin(), panel, 0, wxEXPAND | wxALL, 1);
    m_panels.insert(position, panel);
}

void CWidgetActiveTasks::ApplyButtonRule(const CPXCHostStatus& status)
{
    const bool suspended = status.GetTaskSuspendReason() != 0;
    if (suspended == m_resumeTasks->IsShown() && suspended != m_suspendTasks->IsShown())
        return;
    m_resumeTasks->Show(suspended);
    m_suspendTasks->Show(!suspended);
    RefreshButtonBar();
}

void CWidgetActiveTasks::OnLayoutChanged(wxCommandEvent&)
{
    // This widget's own and its cards' changes reach the page together, once.
    m_layout.Request(m_body);
}

void CWidgetActiveTasks::OnInitialize(wxCommandEvent&)
{
    std::vector<PXCTASKINSTANCE> taskInstances;
    State().EnumerateTaskInstances(taskInstances, m_host);
    m_body->Freeze();
    for (PXCTASKINSTANCE taskInstance : taskInstances)
        InsertPanel(taskInstance);
    m_body->Thaw();
    // The status the library holds now; a fresh one arrives as an update, without the window waiting for it.
    CPXCHostStatus status;
    State().GetHostStatus(m_host, &status);
    ApplyButtonRule(status);
    const PXCHOST host = m_host;
    State().PostControlRequest(m_host, "refresh the host status",
                               [host](CClientState& state)
                               {
                                   CPXCHostStatus fresh;
                                   return state.GetHostStatus(host, &fresh, true);
                               });
    for (wxEventType type : RegisteredTypes())
        CPXCClient::GetEventManager()->Register(this, type, m_host);
    m_layout.Request(m_body);
}

void CWidgetActiveTasks::OnExpanded(wxCommandEvent&)
{
    State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1);
}

void CWidgetActiveTasks::OnCollapsed(wxCommandEvent&)
{
    State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 0);
}

void CWidgetActiveTasks::OnResumeTasks(wxCommandEvent&)
{
    const PXCHOST host = m_host;
    SendControlRequest(m_host, "resume computing",
                       [host](CClientState& state) { return state.SetRunMode(host, PXCRUNMODE_ALWAYS); });
}

void CWidgetActiveTasks::OnSuspendTasks(wxCommandEvent&)
{
    const PXCHOST host = m_host;
    SendControlRequest(m_host, "suspend computing",
                       [host](CClientState& state) { return state.SetRunMode(host, PXCRUNMODE_NEVER); });
}

void CWidgetActiveTasks::OnHostStatusUpdate(CPXCHostStatusEvent& event)
{
    // The event says the library has just refreshed the status: read what it holds.
    CPXCHostStatus status;
    if (State().GetHostStatus(event.GetHostHandle(), &status) == PXCERR_SUCCESS)
        ApplyButtonRule(status);
}

void CWidgetActiveTasks::OnTaskInstanceAdd(CPXCTaskInstanceEvent& event)
{
    InsertPanel(event.GetTaskInstanceHandle());
    m_layout.Request(m_body);
}

void CWidgetActiveTasks::OnTaskInstanceDelete(CPXCTaskInstanceEvent& event)
{
    const PXCTASKINSTANCE taskInstance = event.GetTaskInstanceHandle();
    auto retired = std::stable_partition(m_panels.begin(), m_panels.end(),
                                         [taskInstance](CWidgetActiveTask* panel)
                                         { return panel->GetTaskInstance() != taskInstance; });
    for (auto panel = retired; panel != m_panels.end(); ++panel)
    {
        m_bodySizer->Detach(*panel);
        (*panel)->Retire();
    }
    m_panels.erase(retired, m_panels.end());
    m_layout.Request(m_body);
}
