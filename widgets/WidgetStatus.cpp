/*
 * Builds the Status widget of one host's page and keeps its two lines current. The constructor
 * creates the body and queues an init event. The init handler starts the state and host-status
 * syncs, subscribes to this host's host, host-status and task events, and shows the status once.
 * Host and host-status events redraw at once, while task events are gathered through a pending
 * flag into one deferred ShowStatus. ShowStatus builds both texts from the model, sets them only
 * when one changed, and then posts a layout-changed event; the destructor sets both intervals back
 * to 0.
 */
#include "widgets/WidgetStatus.h"

#include <vector>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include "app/base/DisplayFormat.h"
#include "app/base/LibraryEventTable.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCTaskInstance.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetStaticText.h"

namespace
{
constexpr wxWindowID ID_WIDGETSTATUS = 7200;
constexpr wxWindowID ID_CONNECTIONTEXT = 7201;
constexpr wxWindowID ID_ACTIVITYTEXT = 7202;
// In seconds, as the class describes it: the whole state once an hour and the host status every
// second.
constexpr uint32_t STATE_INTERVAL = 3600;
constexpr uint32_t HOSTSTATUS_INTERVAL = 1;

wxDEFINE_EVENT(wxEVT_WIDGETSTATUS_INIT, wxCommandEvent);

// Built when asked: the event types are globals of another file, not yet set while this file's are initialized.
std::vector<wxEventType> RegisteredEvents()
{
    return {
        wxEVT_PXC_HOST_UPDATE,         wxEVT_PXC_HOST_CONNECTING,        wxEVT_PXC_HOST_CONNECTED,
        wxEVT_PXC_HOST_DISCONNECTED,   wxEVT_PXC_HOST_CONNECTIONFAILURE, wxEVT_PXC_HOST_AUTHENTICATIONFAILURE,
        wxEVT_PXC_HOST_VERSIONFAILURE, wxEVT_PXC_HOSTSTATUS_UPDATE,      wxEVT_PXC_TASKINSTANCE_ADD,
        wxEVT_PXC_TASKINSTANCE_UPDATE, wxEVT_PXC_TASKINSTANCE_DELETE,
    };
}

// The work is not suspended for 0 and for 64 (the client's own CPU throttling); a suspension says why.
wxString ActivityText(int32_t mode, int32_t suspendReason)
{
    // For example, reason 64 with PXCRUNMODE_AUTO gives "auto", while any other nonzero reason
    // gives "suspended (...)" with the formatted reason, whatever the mode.
    if (suspendReason != 0 && suspendReason != 64)
        return wxString::Format(_("suspended (%s)"), FormatSuspendReason(suspendReason));
    switch (mode)
    {
    case PXCRUNMODE_ALWAYS:
        return _("always");
    case PXCRUNMODE_NEVER:
        return _("never");
    case PXCRUNMODE_AUTO:
        return _("auto");
    default:
        return _("unknown");
    }
}

struct CTaskCounts
{
    int running = 0;
    int failed = 0;
};

CTaskCounts CountTasks(PXCHOST host)
{
    CClientState* state = CPXCClient::GetClientState();
    std::vector<PXCTASKINSTANCE> handles;
    state->EnumerateTaskInstances(handles, host);
    CTaskCounts counts;
    CPXCTaskInstance record;
    for (PXCTASKINSTANCE handle : handles)
    {
        // A record that can't be read is skipped and counts neither way. The two tests are
        // separate, so one task can add to both counts; a record with scheduler state 2 adds to
        // running.
        if (state->GetTaskInstance(handle, &record) != PXCERR_SUCCESS)
            continue;
        if (record.GetSchedulerState() == 2)
            ++counts.running;
        if (IsFailedTask(record))
            ++counts.failed;
    }
    return counts;
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetStatus, CWidgetBase)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGETSTATUS_INIT, CWidgetStatus::OnInit)
    // Library events of this host
    EVT_PXC_HOST(wxEVT_PXC_HOST_UPDATE, CWidgetStatus::OnHostChanged)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTING, CWidgetStatus::OnHostChanged)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTED, CWidgetStatus::OnHostChanged)
    EVT_PXC_HOST(wxEVT_PXC_HOST_DISCONNECTED, CWidgetStatus::OnHostChanged)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTIONFAILURE, CWidgetStatus::OnHostChanged)
    EVT_PXC_HOST(wxEVT_PXC_HOST_AUTHENTICATIONFAILURE, CWidgetStatus::OnHostChanged)
    EVT_PXC_HOST(wxEVT_PXC_HOST_VERSIONFAILURE, CWidgetStatus::OnHostChanged)
    EVT_PXC_HOSTSTATUS(wxEVT_PXC_HOSTSTATUS_UPDATE, CWidgetStatus::OnHostStatusChanged)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_ADD, CWidgetStatus::OnTaskInstanceChanged)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CWidgetStatus::OnTaskInstanceChanged)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_DELETE, CWidgetStatus::OnTaskInstanceChanged)
wxEND_EVENT_TABLE()

CWidgetStatus::CWidgetStatus(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETSTATUS, _("Status")), m_host(host)
{
    wxLogTrace("Function Start/End", "CWidgetStatus::CWidgetStatus - Function Begin");
    CreateControls(true, true, false);
    // wxQueueEvent takes ownership of the heap event. OnInit runs from the event loop after
    // construction, so syncing and the subscription start only then.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_WIDGETSTATUS_INIT));
    wxLogTrace("Function Start/End", "CWidgetStatus::CWidgetStatus - Function End");
}

CWidgetStatus::~CWidgetStatus()
{
    // A null state skips the reset; otherwise 0 ends both syncs that OnInit started.
    CClientState* state = CPXCClient::GetClientState();
    if (state)
    {
        state->SetSyncInterval(m_host, PXCSYNC_STATE, 0);
        state->SetSyncInterval(m_host, PXCSYNC_HOSTSTATUS, 0);
    }
}

bool CWidgetStatus::OnCreateBody(wxWindow* body, CSkinManager*)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_connection = new CWidgetStaticText(body, ID_CONNECTIONTEXT, wxString(), wxDefaultSize, "staticText");
    m_activity = new CWidgetStaticText(body, ID_ACTIVITYTEXT, wxString(), wxDefaultSize, "staticText");
    // The title's size, and no minimum width: a narrow page cuts a line short (its tool tip has it whole)
    // instead of pushing the cards past the page's edge.
    const wxFont font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
    for (CWidgetStaticText* line : {m_connection, m_activity})
    {
        line->SetFont(font);
        line->SetMinSize(wxSize(0, 16));
    }
    // wxEXPAND stretches each line to the body's width less 5 pixels on each side, the width its
    // ellipsizing cuts against.
    sizer->Add(m_connection, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(m_activity, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    body->SetSizer(sizer);
    return true;
}

wxString CWidgetStatus::GetConnectionText() const
{
    return m_connection->GetLabel();
}

wxString CWidgetStatus::GetActivityText() const
{
    return m_activity->GetLabel();
}

void CWidgetStatus::OnInit(wxCommandEvent&)
{
    CClientState* state = CPXCClient::GetClientState();
    state->SetSyncInterval(m_host, PXCSYNC_STATE, STATE_INTERVAL);
    state->SetSyncInterval(m_host, PXCSYNC_HOSTSTATUS, HOSTSTATUS_INTERVAL);
    // ShowStatus right after subscribing draws the model as it is now, without waiting for a first
    // event.
    m_subscription.Subscribe(this, RegisteredEvents(), m_host);
    ShowStatus();
}

void CWidgetStatus::OnHostChanged(CPXCHostEvent&)
{
    ShowStatus();
}

void CWidgetStatus::OnHostStatusChanged(CPXCHostStatusEvent&)
{
    ShowStatus();
}

void CWidgetStatus::OnTaskInstanceChanged(CPXCTaskInstanceEvent&)
{
    // The first task event of a burst sets the flag and queues one ShowStatus through CallAfter.
    // Later events return here until that call clears the flag, so 1000 updates in a row cost one
    // redraw.
    if (m_showPending)
        return;
    m_showPending = true;
    CallAfter(&CWidgetStatus::ShowStatus);
}

void CWidgetStatus::ShowStatus()
{
    // Cleared at the start, so any task event after this call queues a fresh update.
    m_showPending = false;
    CClientState* state = CPXCClient::GetClientState();
    CPXCHost host;
    state->GetHost(m_host, &host);

    wxString connection;
    wxString activity;
    switch (host.GetConnectionState())
    {
    case HOST_STATE_CONNECTED:
    {
        // With 3 running and 1 failed the line reads "Connected, BOINC <version>, 3 tasks running,
        // 1 task failed"; the failed part is left out at 0.
        const CTaskCounts tasks = CountTasks(m_host);
        const wxString version =
            FormatClientVersion(host.GetClientMajorVersion(), host.GetClientMinorVersion(), host.GetClientRelease());
        connection = wxString::Format(
            _("Connected, BOINC %s, %s"), version,
            wxString::Format(wxPLURAL("%d task running", "%d tasks running", tasks.running), tasks.running));
        if (tasks.failed > 0)
            connection +=
                wxString::Format(wxPLURAL(", %d task failed", ", %d tasks failed", tasks.failed), tasks.failed);
        CPXCHostStatus status;
        state->GetHostStatus(m_host, &status);
        activity = wxString::Format(_("Computing: %s. Network: %s"),
                                    ActivityText(status.GetTaskMode(), status.GetTaskSuspendReason()),
                                    ActivityText(status.GetNetworkMode(), status.GetNetworkSuspendReason()));
        break;
    }
    case HOST_STATE_CONNECTING:
        connection = _("Connecting to the core client...");
        break;
    case HOST_STATE_DISCONNECTED:
        connection = _("Disconnected: the core client closed the connection or stopped answering.");
        activity = _("Paxmere-Kestrin connects to it again by itself; Host > Reconnect Now tries at once.");
        break;
    case HOST_STATE_CONNECTIONFAILURE:
        connection = _("Not connected: the core client did not answer.");
        activity = _("Check that it runs and accepts connections from this computer.");
        break;
    case HOST_STATE_AUTHENTICATIONFAILURE:
        connection = _("Not connected: the core client did not accept the password.");
        activity = _("Make a new connection to this host with the password from the file gui_rpc_auth.cfg in its data "
                     "directory.");
        break;
    case HOST_STATE_VERSIONFAILURE:
        connection = _("Not connected: the core client is too old for this program.");
        activity = _("Update the core client on that computer.");
        break;
    // Any other connection state shows this and, like connecting, leaves the activity line empty.
    default:
        connection = _("Not connected yet.");
        break;
    }
    // Unchanged texts stop here, so the host-status event each second neither resets labels and
    // tool tips nor posts a layout event.
    if (connection == m_connection->GetLabel() && activity == m_activity->GetLabel())
        return;
    m_connection->SetLabel(connection);
    m_connection->SetToolTip(connection);
    m_activity->SetLabel(activity);
    m_activity->SetToolTip(activity);
    // Posted with this widget as its object, so the handler of layout-changed lays the page out
    // again once the lines' text has changed.
    wxCommandEvent changed(wxEVT_WIDGET_LAYOUTCHANGED);
    changed.SetEventObject(this);
    AddPendingEvent(changed);
}
