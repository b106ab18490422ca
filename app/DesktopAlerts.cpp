/*
 * Shows desktop notifications for the library's host, task and notice events across every host.
 * Each event goes to the alert policy with the host's connection name. Flush then shows whatever
 * the policy reports as due and arms a one-shot timer for the policy's next due time. A fill watch
 * for each host tells the policy when that host's tasks and notices have arrived in bulk. Recently
 * shown notifications are kept alive so their clicks still reach the click handler.
 */
#include "app/DesktopAlerts.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notifmsg.h>

#include "app/base/DisplayFormat.h"
#include "app/base/LibraryEventTable.h"
#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCTaskInstance.h"
#include "library/events/EventTypes.h"

namespace
{
// Upper bound on live notification objects; when a ninth is shown, the oldest is dropped and
// clicks on it no longer reach the program.
constexpr size_t KEPT_NOTIFICATIONS = 8;

// Comma-separated names in their given order, e.g. {"alpha", "beta"} gives "alpha, beta"; an empty
// list gives an empty string.
wxString JoinNames(const std::vector<wxString>& names)
{
    wxString joined;
    for (const wxString& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}
} // namespace

wxBEGIN_EVENT_TABLE(CDesktopAlerts, wxEvtHandler)
    EVT_PXC_HOST(wxEVT_PXC_HOST_ADD, CDesktopAlerts::OnHostAdd)
    EVT_PXC_HOST(wxEVT_PXC_HOST_CONNECTED, CDesktopAlerts::OnHostConnected)
    EVT_PXC_HOST(wxEVT_PXC_HOST_DISCONNECTED, CDesktopAlerts::OnHostDisconnected)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_ADD, CDesktopAlerts::OnTaskInstance)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CDesktopAlerts::OnTaskInstance)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_ADD, CDesktopAlerts::OnNotification)
    EVT_TIMER(wxID_ANY, CDesktopAlerts::OnTimer)
wxEND_EVENT_TABLE()

CDesktopAlerts::CDesktopAlerts(ClickHandler onClick)
    : m_policy([] { return CLibraryClock::MonotonicMs(); }), m_onClick(std::move(onClick))
{
    // These are the same six event types as the table above; without this subscription the library
    // would deliver none of them.
    m_subscription.Subscribe(this,
                             {wxEVT_PXC_HOST_ADD, wxEVT_PXC_HOST_CONNECTED, wxEVT_PXC_HOST_DISCONNECTED,
                              wxEVT_PXC_TASKINSTANCE_ADD, wxEVT_PXC_TASKINSTANCE_UPDATE, wxEVT_PXC_NOTIFICATION_ADD});
}

// The lambdas hold `alerts` by reference, and the watches live in its `m_fillWatches`, which its
// destructor clears.
CDesktopAlerts::CFillWatch::CFillWatch(CDesktopAlerts& alerts, PXCHOST host)
{
    // Tasks come with the host's state, whose pass ends with the tasks' bulk update; the task instances' own may
    // end a pass that found none of them yet.
    Bind(wxEVT_PXC_TASK_BULKUPDATE,
         [&alerts, host](CPXCTaskEvent&) { alerts.CallAfter([&alerts, host] { alerts.m_policy.TasksFilled(host); }); });
    Bind(wxEVT_PXC_NOTIFICATION_BULKUPDATE, [&alerts, host](CPXCNotificationEvent&)
         { alerts.CallAfter([&alerts, host] { alerts.m_policy.NoticesFilled(host); }); });
    m_subscription.Subscribe(this, {wxEVT_PXC_TASK_BULKUPDATE, wxEVT_PXC_NOTIFICATION_BULKUPDATE}, host);
}

// The order matters: events stop first, then the watches with their own subscriptions go, then the
// timer, so no handler or tick runs on a half-destroyed object.
CDesktopAlerts::~CDesktopAlerts()
{
    m_subscription.Unsubscribe();
    m_fillWatches.clear();
    m_timer.Stop();
}

// operator[] makes an empty slot for a new host; a host added again keeps its existing watch
// instead of getting a second one.
void CDesktopAlerts::OnHostAdd(CPXCHostEvent& event)
{
    // Added before it connects: the registration is made before the host's first fill ends.
    std::unique_ptr<CFillWatch>& watch = m_fillWatches[event.GetHostHandle()];
    if (!watch)
        watch = std::make_unique<CFillWatch>(*this, event.GetHostHandle());
}

void CDesktopAlerts::OnHostConnected(CPXCHostEvent& event)
{
    m_policy.HostConnected(event.GetHostHandle(),
                           CPXCClient::GetClientState()->GetConnectionName(event.GetHostHandle()));
    Flush();
}

void CDesktopAlerts::OnHostDisconnected(CPXCHostEvent& event)
{
    m_policy.HostLost(event.GetHostHandle(), CPXCClient::GetClientState()->GetConnectionName(event.GetHostHandle()));
    Flush();
}

void CDesktopAlerts::OnTaskInstance(CPXCTaskInstanceEvent& event)
{
    const CClientState* state = CPXCClient::GetClientState();
    CPXCTaskInstance record;
    // A task instance the library no longer has is skipped, with no alert and no flush.
    if (state->GetTaskInstance(event.GetTaskInstanceHandle(), &record) != PXCERR_SUCCESS)
        return;
    m_policy.TaskSeen(event.GetHostHandle(), state->GetConnectionName(event.GetHostHandle()), record.GetName(),
                      IsFailedTask(record));
    Flush();
}

void CDesktopAlerts::OnNotification(CPXCNotificationEvent& event)
{
    const CClientState* state = CPXCClient::GetClientState();
    CPXCNotification record;
    if (state->GetNotification(event.GetNotificationHandle(), &record) != PXCERR_SUCCESS)
        return;
    // The client numbers its notices anew when it restarts; their time and title stay.
    const wxString key = wxString::Format("%s %s", record.GetCreateTime().GetValue().ToString(), record.GetTitle());
    // The key, not the title alone, tells notices apart, so two notices with the same title at
    // different times both count.
    m_policy.NoticeSeen(event.GetHostHandle(), state->GetConnectionName(event.GetHostHandle()), key, record.GetTitle());
    Flush();
}

void CDesktopAlerts::OnTimer(wxTimerEvent&)
{
    Flush();
}

// Called after every event, so whatever the event made due is shown at once.
void CDesktopAlerts::Flush()
{
    for (const CAlert& alert : m_policy.TakeDue())
        Show(alert);
    const int64_t next = m_policy.NextDue();
    // A negative next due time means nothing is waiting, so the timer is stopped rather than left
    // armed.
    if (next < 0)
    {
        m_timer.Stop();
        return;
    }
    // Example: next due at 5000 ms, now 4200 ms, wait 800 ms. If the time has already passed, the
    // wait is clamped to 1 ms so the timer still fires.
    const int64_t waitMs = std::max<int64_t>(next - CLibraryClock::MonotonicMs(), 1);
    m_timer.StartOnce(static_cast<int>(waitMs));
}

void CDesktopAlerts::Show(const CAlert& alert)
{
    // Names for the log line only, indexed by the kind's numeric value.
    static const char* const kinds[] = {"failed tasks", "host lost", "host back", "new notices"};
    wxLogMessage("Desktop notification of %s on %s: %d.", kinds[static_cast<int>(alert.kind)],
                 JoinNames(alert.hostNames), alert.count);
    auto notification = std::make_unique<wxNotificationMessage>(FormatTitle(alert), FormatMessage(alert));
    notification->SetFlags(alert.kind == EAlertKind::FailedTasks || alert.kind == EAlertKind::HostLost
                               ? wxICON_WARNING
                               : wxICON_INFORMATION);
    // The alert is captured by value, so a click hands over the alert as it was shown, whatever
    // the policy has done since.
    notification->Bind(wxEVT_NOTIFICATION_MESSAGE_CLICK, [this, alert](wxCommandEvent&) { m_onClick(alert); });
    // A notification the service refused is not kept, so no click can come from it.
    if (!notification->Show())
    {
        wxLogMessage("The desktop's notification service did not take the notification.");
        return;
    }
    m_shown.push_back(std::move(notification));
    if (m_shown.size() > KEPT_NOTIFICATIONS)
        m_shown.pop_front();
}

wxString CDesktopAlerts::FormatTitle(const CAlert& alert)
{
    const wxString hosts = JoinNames(alert.hostNames);
    const int hostCount = static_cast<int>(alert.hosts.size());
    switch (alert.kind)
    {
    case EAlertKind::FailedTasks:
        // With several hosts the title gives counts only, e.g. 3 tasks on 2 hosts gives "3 tasks
        // failed on 2 hosts"; FormatMessage then names the hosts.
        if (hostCount > 1)
            return wxString::Format(_("%d tasks failed on %d hosts"), alert.count, hostCount);
        return alert.count == 1 ? wxString::Format(_("A task failed on %s"), hosts)
                                : wxString::Format(_("%d tasks failed on %s"), alert.count, hosts);
    case EAlertKind::HostLost:
        return hostCount == 1 ? wxString::Format(_("Lost the connection to %s"), hosts)
                              : wxString::Format(_("Lost the connection to %d hosts"), hostCount);
    case EAlertKind::HostBack:
        return hostCount == 1 ? wxString::Format(_("%s is back"), hosts)
                              : wxString::Format(_("%d hosts are back"), hostCount);
    case EAlertKind::NewNotices:
        return alert.count == 1 ? wxString::Format(_("A new notice from %s"), hosts)
                                : wxString::Format(_("%d new notices from %s"), alert.count, hosts);
    }
    // Reached only for a kind value outside the four cases.
    return wxEmptyString;
}

wxString CDesktopAlerts::FormatMessage(const CAlert& alert)
{
    switch (alert.kind)
    {
    case EAlertKind::FailedTasks:
        // One host: the click leads to that host's tasks. Several hosts: the message names them
        // and offers all tasks.
        return alert.hosts.size() == 1
                   ? _("Click to see the host's tasks.")
                   : wxString::Format(_("On %s. Click to see all tasks."), JoinNames(alert.hostNames));
    case EAlertKind::HostLost:
        return alert.hosts.size() == 1 ? _("Paxmere-Kestrin keeps trying to connect again.")
                                       : wxString::Format(_("%s. Paxmere-Kestrin keeps trying to connect again."),
                                                          JoinNames(alert.hostNames));
    case EAlertKind::HostBack:
        return alert.hosts.size() == 1 ? _("Connected again.")
                                       : wxString::Format(_("%s are connected again."), JoinNames(alert.hostNames));
    case EAlertKind::NewNotices:
        // For one notice its title is the whole message; for more, the alert's title is shown as
        // the newest.
        return alert.count == 1 ? alert.title : wxString::Format(_("The newest: %s"), alert.title);
    }
    return wxEmptyString;
}
