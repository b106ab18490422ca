/*
 * Builds the rows of the hosts overview. There is one row per library host that is saved,
 * connected or connecting, plus one per saved connection with no such host. Per-task counts are
 * kept incrementally in m_tallies, keyed by task instance: the Mark calls only record what
 * changed, and Load applies them through CountMarked before summing the tallies by host into each
 * row. GetText formats a cell and leaves the counts of hosts never reached empty. Sort orders the
 * rows by the chosen column, with the name breaking ties.
 */
#include "app/HostTable.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include <wx/intl.h>

#include "app/ConnectFailure.h"
#include "app/TaskContextCache.h"
#include "app/base/Connections.h"
#include "app/base/DisplayFormat.h"
#include "app/base/GuiServices.h"
#include "app/base/NotificationManager.h"
#include "app/base/NaturalOrder.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCTaskInstance.h"

namespace
{
// Connected and connecting need no detail. The three failure states share one explanation built
// from the connect result, the system error, the connection name and the port, and any other state
// reads "Not connected".
wxString DescribeConnection(PXCHOST host, int32_t state, const wxString& name)
{
    CClientState* library = CPXCClient::GetClientState();
    switch (state)
    {
    case HOST_STATE_CONNECTED:
        return _("Connected");
    case HOST_STATE_CONNECTING:
        return _("Connecting");
    case HOST_STATE_DISCONNECTED:
    {
        const wxString reason = library->GetDisconnectReason(host);
        // An empty reason from the library gets the generic wording.
        return reason.empty() ? _("Disconnected: the core client closed the connection or stopped answering")
                              : wxString::Format(_("Disconnected: %s"), reason);
    }
    case HOST_STATE_CONNECTIONFAILURE:
    case HOST_STATE_AUTHENTICATIONFAILURE:
    case HOST_STATE_VERSIONFAILURE:
    {
        PXCERRCODE result = PXCERR_SUCCESS;
        int systemError = 0;
        library->GetLastConnectResult(host, &result, &systemError);
        const wxString port = wxString::Format("%d", library->GetConnectionPort(host));
        return wxString::Format(_("Failed: %s"), DescribeConnectFailure(name, port, result, systemError));
    }
    }
    return _("Not connected");
}

// Reason 64 is the client's own throttling, not a suspension.
wxString DescribeActivity(int32_t reason)
{
    // Zero means no suspension; any other reason except 64 is spelled out by FormatSuspendReason.
    if (reason == 0 || reason == 64)
        return _("Active");
    return wxString::Format(_("Suspended (%s)"), FormatSuspendReason(reason));
}

// Counts a host's notices whose stored Read and Deleted values are not 1; notices the library
// cannot return are not counted.
int CountUnreadNotices(PXCHOST host)
{
    CClientState* state = CPXCClient::GetClientState();
    CNotificationManager* store = CGuiServices::Get().GetNotificationManager();
    std::vector<PXCNOTIFICATION> notices;
    state->EnumerateNotifications(notices, host, 0);
    int unread = 0;
    for (PXCNOTIFICATION handle : notices)
    {
        CPXCNotification notice;
        if (state->GetNotification(handle, &notice) != PXCERR_SUCCESS)
            continue;
        long read = 0;
        long deleted = 0;
        store->ReadNotificationValue(notice, "Read", read);
        store->ReadNotificationValue(notice, "Deleted", deleted);
        if (read != 1 && deleted != 1)
            ++unread;
    }
    return unread;
}

// The name the client gives itself, and how it was reached when that is not the same.
wxString ShowName(const wxString& domainName, const wxString& connectionName, int32_t port)
{
    const wxString address =
        port == DEFAULT_PORT ? connectionName : wxString::Format("%s:%d", connectionName, static_cast<int>(port));
    if (domainName.empty() || domainName.CmpNoCase(address) == 0)
        return address;
    return wxString::Format("%s (%s)", domainName, address);
}

// A three-way comparison built from operator< alone: -1 or 1, or 0 when neither value is less.
template <class T> int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

wxString FormatCount(int count)
{
    return wxString::Format("%d", count);
}
} // namespace

// A disconnected or failed connection can be retried now. A version failure qualifies only once a
// retry is scheduled, and an authentication failure, a saved-only row with no host, or any other
// state never does.
bool CHostRow::CanReconnectNow() const
{
    switch (connectionState)
    {
    case HOST_STATE_DISCONNECTED:
    case HOST_STATE_CONNECTIONFAILURE:
        return host != nullptr;
    case HOST_STATE_VERSIONFAILURE:
        return host != nullptr && retryScheduled;
    default:
        return false;
    }
}

// The changed and deleted sets stay disjoint, so a task's last mark wins when CountMarked runs.
void CHostTable::MarkTask(PXCTASKINSTANCE taskInstance)
{
    m_deleted.erase(taskInstance);
    m_changed.insert(taskInstance);
}

void CHostTable::MarkDeleted(PXCTASKINSTANCE taskInstance)
{
    m_changed.erase(taskInstance);
    m_deleted.insert(taskInstance);
}

void CHostTable::MarkHost(PXCHOST host)
{
    m_changedHosts.insert(host);
}

void CHostTable::MarkNotices(PXCHOST host)
{
    m_noticeHosts.insert(host);
}

void CHostTable::MarkAll()
{
    m_all = true;
}

// Order matters: deletions go first, then each marked host is retallied, which also takes its
// tasks out of m_changed so they are not tallied twice. The remaining single tasks come next, then
// the unread notices. Every tally in one pass shares one CTaskContextCache for now.
void CHostTable::CountMarked(const wxDateTime& now)
{
    CClientState* state = CPXCClient::GetClientState();
    if (m_all)
    {
        std::vector<PXCHOST> hosts;
        state->EnumerateHosts(hosts);
        // MarkAll expands to every host the library lists plus every host that still has tallies,
        // so the tallies of a host no longer listed are rebuilt from what the library now gives
        // for it.
        m_changedHosts.insert(hosts.begin(), hosts.end());
        m_noticeHosts.insert(hosts.begin(), hosts.end());
        for (const auto& tally : m_tallies)
            m_changedHosts.insert(tally.second.host);
        m_all = false;
    }
    for (PXCTASKINSTANCE taskInstance : m_deleted)
        m_tallies.erase(taskInstance);
    m_deleted.clear();
    CTaskContextCache contexts(now);
    for (PXCHOST host : m_changedHosts)
        TallyHost(host, contexts);
    m_changedHosts.clear();
    for (PXCTASKINSTANCE taskInstance : m_changed)
        TallyTask(taskInstance, contexts);
    m_changed.clear();
    for (PXCHOST host : m_noticeHosts)
        m_unreadNotices[host] = CountUnreadNotices(host);
    m_noticeHosts.clear();
}

void CHostTable::TallyHost(PXCHOST host, CTaskContextCache& contexts)
{
    // Every old tally of the host goes first, so tasks the host no longer lists disappear rather
    // than keep counting.
    for (auto tally = m_tallies.begin(); tally != m_tallies.end();)
        tally = tally->second.host == host ? m_tallies.erase(tally) : std::next(tally);
    std::vector<PXCTASKINSTANCE> taskInstances;
    CPXCClient::GetClientState()->EnumerateTaskInstances(taskInstances, host);
    for (PXCTASKINSTANCE taskInstance : taskInstances)
    {
        // Removed from m_changed as it is tallied here, which spares a second tally in the same
        // CountMarked pass.
        m_changed.erase(taskInstance);
        TallyTask(taskInstance, contexts);
    }
}

void CHostTable::TallyTask(PXCTASKINSTANCE taskInstance, CTaskContextCache& contexts)
{
    CPXCTaskInstance record;
    // A task the library can no longer return loses its tally instead of keeping stale counts.
    if (CPXCClient::GetClientState()->GetTaskInstance(taskInstance, &record) != PXCERR_SUCCESS)
    {
        m_tallies.erase(taskInstance);
        return;
    }
    // operator[] creates the tally for a task seen for the first time.
    CTally& tally = m_tallies[taskInstance];
    tally.host = record.GetHostHandle();
    tally.group = ClassifyTask(record, contexts.For(record));
    tally.racesDeadline = RacesDeadline(record);
    tally.remaining = record.GetEstimatedCPUTimeRemaining();
    tally.deadline = record.GetReportDeadline();
}

void CHostTable::AddCounts(CHostRow& row, const CTally& tally) const
{
    // Suspended and transferring tasks fall in no count column.
    switch (tally.group)
    {
    case TaskGroup::Running:
        ++row.running;
        break;
    case TaskGroup::Waiting:
        ++row.waiting;
        break;
    case TaskGroup::ReadyToReport:
        ++row.readyToReport;
        break;
    case TaskGroup::Failed:
        ++row.failed;
        break;
    case TaskGroup::Suspended:
    case TaskGroup::Transferring:
        break;
    }
    // A task racing its deadline is at risk when its estimated remaining time exceeds what is left
    // until the deadline: with 3600 left and 5000 estimated it counts, and with 6000 left it does
    // not.
    if (tally.racesDeadline && tally.remaining > tally.deadline - m_now)
        ++row.atRisk;
}

// m_now is set before CountMarked, so AddCounts and GetText measure against the same moment.
void CHostTable::Load(const wxDateTime& now, const std::map<PXCHOST, wxDateTime>& lastContact)
{
    CClientState* state = CPXCClient::GetClientState();
    m_now = now;
    CountMarked(now);
    // counts[host] and m_unreadNotices[host] yield zeros for a host with no tallies or notices
    // yet.
    std::unordered_map<PXCHOST, CHostRow> counts;
    for (const auto& tally : m_tallies)
        AddCounts(counts[tally.second.host], tally.second);
    m_rows.clear();
    // Collects the saved names already shown, so that the loop over saved connections below adds
    // only those with no library host.
    std::set<wxString> savedAdded;
    std::vector<PXCHOST> hosts;
    state->EnumerateHosts(hosts);
    for (PXCHOST host : hosts)
    {
        CPXCHost record;
        if (state->GetHost(host, &record) != PXCERR_SUCCESS)
            continue;
        CHostRow row;
        row.host = host;
        const wxString connectionName = state->GetConnectionName(host);
        const int32_t port = state->GetConnectionPort(host);
        row.name = ShowName(DecodeClientText(record.GetDomainName()), connectionName, port);
        row.savedName = FindSavedConnection(connectionName, port);
        row.connectionState = record.GetConnectionState();
        // A forgotten host stays in the library; it leaves the overview once it is no longer connected.
        if (row.savedName.empty() && row.connectionState != HOST_STATE_CONNECTED &&
            row.connectionState != HOST_STATE_CONNECTING)
            continue;
        savedAdded.insert(row.savedName);
        row.connection = DescribeConnection(host, row.connectionState, connectionName);
        CPXCConnectionRetry retry;
        row.retryScheduled = state->GetConnectionRetry(host, &retry) == PXCERR_SUCCESS && retry.scheduled;
        row.version = FormatClientVersion(record.GetClientMajorVersion(), record.GetClientMinorVersion(),
                                          record.GetClientRelease());
        CPXCHostStatus status;
        // The activity columns stay empty unless the host is connected and its status could be
        // read.
        if (state->GetHostStatus(host, &status) == PXCERR_SUCCESS && row.connectionState == HOST_STATE_CONNECTED)
        {
            row.computing = DescribeActivity(status.GetTaskSuspendReason());
            row.network = DescribeActivity(status.GetNetworkSuspendReason());
        }
        const CHostRow& tasks = counts[host];
        row.running = tasks.running;
        row.waiting = tasks.waiting;
        row.readyToReport = tasks.readyToReport;
        row.failed = tasks.failed;
        row.atRisk = tasks.atRisk;
        row.unreadNotices = m_unreadNotices[host];
        // A host with no entry in lastContact keeps an invalid time, which GetText shows as empty
        // and Less sorts as earliest.
        const auto contact = lastContact.find(host);
        if (contact != lastContact.end())
            row.lastContact = contact->second;
        m_rows.push_back(std::move(row));
    }
    for (const wxString& saved : GetSavedConnections())
    {
        if (savedAdded.count(saved) > 0)
            continue;
        // Saved-only rows have a null host and no version, so GetText leaves their counts empty
        // and FindRow finds them by saved name.
        CHostRow row;
        row.savedName = saved;
        row.name = GetSavedConnectionHost(saved);
        row.connection = _("Not connected");
        m_rows.push_back(std::move(row));
    }
    // The rebuilt rows are sorted by the last column and direction given to SortBy.
    Sort();
}

void CHostTable::SortBy(int column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    Sort();
}

wxString CHostTable::GetText(size_t index, int column) const
{
    const CHostRow& row = m_rows[index];
    // Counts of a host that never connected are unknown, not zero.
    const bool known = row.host != nullptr && !row.version.empty();
    switch (column)
    {
    case COLUMN_HOST:
        return row.name;
    case COLUMN_CONNECTION:
        return row.connection;
    case COLUMN_VERSION:
        return row.version;
    case COLUMN_RUNNING:
        return known ? FormatCount(row.running) : wxString();
    case COLUMN_WAITING:
        return known ? FormatCount(row.waiting) : wxString();
    case COLUMN_READYTOREPORT:
        return known ? FormatCount(row.readyToReport) : wxString();
    case COLUMN_FAILED:
        return known ? FormatCount(row.failed) : wxString();
    case COLUMN_ATRISK:
        return known ? FormatCount(row.atRisk) : wxString();
    case COLUMN_COMPUTING:
        return row.computing;
    case COLUMN_NETWORK:
        return row.network;
    case COLUMN_NOTICES:
        return known ? FormatCount(row.unreadNotices) : wxString();
    case COLUMN_LASTCONTACT:
        // A connected host shows "now"; a contact on the same date as m_now shows only the time,
        // and an older one shows the date too.
        if (row.connectionState == HOST_STATE_CONNECTED)
            return _("now");
        if (!row.lastContact.IsValid())
            return wxString();
        return row.lastContact.IsSameDate(m_now) ? row.lastContact.Format("%H:%M:%S")
                                                 : row.lastContact.Format("%Y-%m-%d %H:%M");
    }
    return wxString();
}

// With a host handle, rows match by handle; with a null one, only saved-only rows match, by saved
// name. Returns -1 when nothing matches.
long CHostTable::FindRow(PXCHOST host, const wxString& savedName) const
{
    for (size_t row = 0; row < m_rows.size(); ++row)
    {
        if (host ? m_rows[row].host == host : (!m_rows[row].host && m_rows[row].savedName == savedName))
            return static_cast<long>(row);
    }
    return -1;
}

void CHostTable::Sort()
{
    // The comparator falls back on the name, so stable_sort keeps the Load order only among rows
    // with equal names.
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const CHostRow& a, const CHostRow& b) { return Less(a, b); });
}

bool CHostTable::Less(const CHostRow& a, const CHostRow& b) const
{
    int order = 0;
    // The host column, and any column not listed, leave order at 0 and so sort by name alone.
    switch (m_sortColumn)
    {
    case COLUMN_CONNECTION:
        order = a.connection.CmpNoCase(b.connection);
        break;
    case COLUMN_VERSION:
        order = a.version.Cmp(b.version);
        break;
    case COLUMN_RUNNING:
        order = Compare(a.running, b.running);
        break;
    case COLUMN_WAITING:
        order = Compare(a.waiting, b.waiting);
        break;
    case COLUMN_READYTOREPORT:
        order = Compare(a.readyToReport, b.readyToReport);
        break;
    case COLUMN_FAILED:
        order = Compare(a.failed, b.failed);
        break;
    case COLUMN_ATRISK:
        order = Compare(a.atRisk, b.atRisk);
        break;
    case COLUMN_COMPUTING:
        order = a.computing.CmpNoCase(b.computing);
        break;
    case COLUMN_NETWORK:
        order = a.network.CmpNoCase(b.network);
        break;
    case COLUMN_NOTICES:
        order = Compare(a.unreadNotices, b.unreadNotices);
        break;
    case COLUMN_LASTCONTACT:
        // An invalid last contact sorts as time 0, before every real contact.
        order = Compare(a.lastContact.IsValid() ? a.lastContact.GetValue() : wxLongLong(0),
                        b.lastContact.IsValid() ? b.lastContact.GetValue() : wxLongLong(0));
        break;
    }
    // Ties, and the host column itself, go by name.
    if (order == 0)
        order = CompareNatural(a.name, b.name);
    // Descending flips the sign test instead of swapping the arguments, so rows that compare equal
    // stay equivalent in either direction.
    return m_ascending ? order < 0 : order > 0;
}
