/*
 * Keeps one row per task of every connected host, classified into a group. It counts rows per
 * group and per project, and keeps a filtered, sorted list of shown indexes. Mark calls only
 * record handles, and Update reads them in a fixed order. Deletions come first, then whole hosts,
 * then single tasks. After that it rechecks deadline risk and rebuilds what the order needs. Rows
 * live in an unordered vector found through m_index. m_shown and m_shownAt map between vector
 * slots and shown positions.
 */
#include "app/TaskTable.h"

#include <algorithm>

#include <wx/intl.h>

#include "app/TaskContextCache.h"
#include "app/base/DisplayFormat.h"
#include "app/base/FormatContext.h"
#include "app/base/NaturalOrder.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCTaskInstance.h"

namespace
{
// Result states of the core client.
constexpr int32_t STATE_DOWNLOADING = 1;
constexpr int32_t STATE_COMPUTE_ERROR = 3;
constexpr int32_t STATE_UPLOADING = 4;
constexpr int32_t STATE_UPLOADED = 5;
constexpr int32_t STATE_ABORTED = 6;
constexpr int32_t SCHEDULER_SCHEDULED = 2;

// Reason 64 is the client's own throttling: the work still counts as running.
bool IsHostSuspended(int32_t reason)
{
    // Zero is no suspension at all.
    return reason != 0 && reason != 64;
}

// The estimated time still needed runs past the time left to the deadline.
bool AtRisk(const CTaskRow& row, const wxDateTime& now)
{
    // Only rows still racing a deadline can be at risk. For example, 2 hours remaining with the
    // deadline 90 minutes away gives true.
    return row.racesDeadline && row.remaining > row.deadline - now;
}

wxString FormatRowState(const CPXCTaskInstance& record, TaskGroup group, const CFormatContext& context)
{
    // The group wins over the raw state, so an uploaded result reads as ready to report, not by
    // its state.
    if (group == TaskGroup::ReadyToReport)
        return _("Ready to report");
    if (record.GetState() == STATE_DOWNLOADING)
        return _("Downloading");
    if (record.GetState() == STATE_UPLOADING)
        return _("Uploading");
    return FormatTaskInstanceStatus(record, context);
}

wxString FormatSpan(const wxTimeSpan& span)
{
    return span.Format("%H:%M:%S");
}

// Three-way comparison built from operator< alone. Compare(1, 2) is -1, Compare(2, 1) is 1, and
// equal values give 0.
template <class T> int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The needle must already be lower case; SetFilter stores the filter text that way.
bool Contains(const wxString& text, const wxString& lowerNeedle)
{
    return text.Lower().find(lowerNeedle) != wxString::npos;
}
} // namespace

TaskGroup ClassifyTask(const CPXCTaskInstance& record, const CFormatContext& context)
{
    // The order of checks decides the group. A failed or aborted task is Failed even if it is also
    // ready to report. A transferring task is never Suspended, and a suspended task is never
    // Running.
    if (record.GetState() == STATE_COMPUTE_ERROR || record.GetState() == STATE_ABORTED)
        return TaskGroup::Failed;
    if (record.IsReadyToReport() || record.GetState() == STATE_UPLOADED)
        return TaskGroup::ReadyToReport;
    if (record.GetState() == STATE_DOWNLOADING || record.GetState() == STATE_UPLOADING)
        return TaskGroup::Transferring;
    if (record.IsSuspendedViaGUI() || context.project.IsSuspendedViaGUI() ||
        IsHostSuspended(context.hostStatus.GetTaskSuspendReason()))
        return TaskGroup::Suspended;
    if (record.GetSchedulerState() == SCHEDULER_SCHEDULED)
        return TaskGroup::Running;
    return TaskGroup::Waiting;
}

bool RacesDeadline(const CPXCTaskInstance& record)
{
    // A state below STATE_COMPUTE_ERROR that is not ready to report and has a valid deadline still
    // has to finish in time.
    return record.GetState() < STATE_COMPUTE_ERROR && !record.IsReadyToReport() && record.GetReportDeadline().IsValid();
}

wxString FormatTaskGroup(TaskGroup group)
{
    switch (group)
    {
    case TaskGroup::Running:
        return _("Running");
    case TaskGroup::Waiting:
        return _("Waiting to run");
    case TaskGroup::Suspended:
        return _("Suspended");
    case TaskGroup::Transferring:
        return _("Transferring");
    case TaskGroup::ReadyToReport:
        return _("Ready to report");
    case TaskGroup::Failed:
        return _("Failed");
    }
    // Reached only for a value outside the enum.
    return wxString();
}

void CTaskTable::MarkTask(PXCTASKINSTANCE taskInstance)
{
    // A later mark cancels an earlier opposite one, so only the last of MarkTask and MarkDeleted
    // for a task counts.
    m_deleted.erase(taskInstance);
    m_changed.insert(taskInstance);
}

void CTaskTable::MarkDeleted(PXCTASKINSTANCE taskInstance)
{
    m_changed.erase(taskInstance);
    m_deleted.insert(taskInstance);
}

void CTaskTable::MarkHost(PXCHOST host)
{
    m_changedHosts.insert(host);
}

void CTaskTable::MarkAll()
{
    // Deferred, so the next Update enumerates the hosts itself.
    m_all = true;
}

bool CTaskTable::Update(const wxDateTime& now)
{
    m_reordered = false;
    bool changed = false;
    CClientState* state = CPXCClient::GetClientState();
    // Every host the library lists is read, and so is every host read before. A host that went
    // away then drops its rows, because its read finds no connected record.
    if (m_all)
    {
        std::vector<PXCHOST> hosts;
        state->EnumerateHosts(hosts);
        m_changedHosts.insert(hosts.begin(), hosts.end());
        for (const auto& host : m_hostNames)
            m_changedHosts.insert(host.first);
        m_all = false;
    }
    m_needApply = false;
    m_needSort = false;
    m_projectsChanged = false;

    // Removal can reach a handle with no row; Remove ignores it. Such a mark still makes Update
    // return true.
    for (PXCTASKINSTANCE taskInstance : m_deleted)
        Remove(taskInstance);
    changed = !m_deleted.empty();
    m_deleted.clear();

    CTaskContextCache contexts(now);
    // Moved out so that marks taken during the reads go to the next Update. The clear returns the
    // moved-from set to a known empty state.
    const std::unordered_set<PXCHOST> hosts = std::move(m_changedHosts);
    m_changedHosts.clear();
    // Hosts go before single tasks. MakeRow needs the host name that ReadHost stores, and ReadHost
    // strips its tasks from m_changed so that none is read twice.
    for (PXCHOST host : hosts)
        ReadHost(host, contexts, now);
    const std::unordered_set<PXCTASKINSTANCE> tasks = std::move(m_changed);
    m_changed.clear();
    for (PXCTASKINSTANCE taskInstance : tasks)
        ReadTask(taskInstance, contexts, now);
    changed = changed || !hosts.empty() || !tasks.empty();

    // Time alone brings a deadline into risk.
    for (CTaskRow& row : m_rows)
    {
        // Rows just read already hold a fresh value. This pass catches rows that nothing marked
        // but that time pushed past the limit.
        const bool atRisk = AtRisk(row, now);
        changed = changed || atRisk != row.atRisk;
        row.atRisk = atRisk;
    }

    if (m_projectsChanged)
    {
        // Rebuilt from the map's keys, so the project list comes out in the map's key order.
        m_projects.clear();
        for (const auto& project : m_projectCounts)
            m_projects.push_back(project.first);
    }
    // Apply also sorts, so one of the two is enough.
    if (m_needApply)
        Apply();
    else if (m_needSort)
        Sort();
    return changed;
}

void CTaskTable::ReadHost(PXCHOST host, CTaskContextCache& contexts, const wxDateTime& now)
{
    CClientState* state = CPXCClient::GetClientState();
    CPXCHost record;
    std::vector<PXCTASKINSTANCE> taskInstances;
    // Only a connected host gets a name and a task list. A failed read or a disconnected host
    // leaves the list empty, and each of its rows is removed below.
    if (state->GetHost(host, &record) == PXCERR_SUCCESS && record.GetConnectionState() == HOST_STATE_CONNECTED)
    {
        m_hostNames[host] = DecodeClientText(record.GetDomainName());
        state->EnumerateTaskInstances(taskInstances, host);
    }
    else
    {
        m_hostNames.erase(host);
    }
    // Rows of tasks the host no longer lists go.
    const std::unordered_set<PXCTASKINSTANCE> listed(taskInstances.begin(), taskInstances.end());
    // Collected first because Remove moves rows within m_rows, which would break iterating it
    // while removing.
    std::vector<PXCTASKINSTANCE> gone;
    for (const CTaskRow& row : m_rows)
    {
        if (row.host == host && listed.count(row.taskInstance) == 0)
            gone.push_back(row.taskInstance);
    }
    for (PXCTASKINSTANCE taskInstance : gone)
        Remove(taskInstance);
    for (PXCTASKINSTANCE taskInstance : taskInstances)
    {
        // Removes the task from the single-task marks, since this read covers it.
        m_changed.erase(taskInstance);
        ReadTask(taskInstance, contexts, now);
    }
}

void CTaskTable::ReadTask(PXCTASKINSTANCE taskInstance, CTaskContextCache& contexts, const wxDateTime& now)
{
    CTaskRow row;
    // A task the library no longer gives, or one whose host is not named, loses its row.
    if (!MakeRow(taskInstance, contexts, now, row))
    {
        Remove(taskInstance);
        return;
    }
    const auto found = m_index.find(taskInstance);
    if (found == m_index.end())
    {
        // A new row always needs Apply, since m_shown and m_shownAt must learn about its slot.
        Count(row, true);
        m_index.emplace(taskInstance, m_rows.size());
        m_rows.push_back(std::move(row));
        m_needApply = true;
        return;
    }
    CTaskRow& old = m_rows[found->second];
    const bool passed = Passes(old);
    const bool passes = Passes(row);
    // A row entering or leaving the filter needs Apply. A shown row whose sort key changed needs
    // only Sort. A hidden row that stays hidden needs neither.
    if (passed != passes)
        m_needApply = true;
    else if (passes && !SameSortKey(old, row))
        m_needSort = true;
    // Uncounting the old row and counting the new one keeps the group and project tallies right
    // when either changed.
    Count(old, false);
    Count(row, true);
    // The row keeps its slot, so m_index and m_shownAt stay valid.
    old = std::move(row);
}

bool CTaskTable::MakeRow(PXCTASKINSTANCE taskInstance, CTaskContextCache& contexts, const wxDateTime& now,
                         CTaskRow& row)
{
    CPXCTaskInstance record;
    if (CPXCClient::GetClientState()->GetTaskInstance(taskInstance, &record) != PXCERR_SUCCESS)
        return false;
    const auto hostName = m_hostNames.find(record.GetHostHandle());
    // A task of a host that is not connected, or not read yet: its host's read brings it.
    if (hostName == m_hostNames.end())
        return false;
    const CFormatContext& context = contexts.For(record);
    row.host = record.GetHostHandle();
    row.taskInstance = taskInstance;
    row.hostName = hostName->second;
    row.project = contexts.ProjectName(record);
    row.application = contexts.ApplicationVersion(record);
    row.name = DecodeClientText(record.GetName());
    row.group = ClassifyTask(record, context);
    row.state = FormatRowState(record, row.group, context);
    // A task being uploaded or already uploaded has finished computing, so it shows full progress.
    const bool computed = record.GetState() == STATE_UPLOADING || record.GetState() == STATE_UPLOADED;
    row.progress = computed ? 1.0 : record.GetFractionDone();
    // From STATE_COMPUTE_ERROR on, the task no longer runs, so its final elapsed time is used.
    row.elapsed = record.GetState() >= STATE_COMPUTE_ERROR ? record.GetFinalElapsedTime() : record.GetElapsedTime();
    row.remaining = record.GetEstimatedCPUTimeRemaining();
    row.deadline = record.GetReportDeadline();
    row.racesDeadline = RacesDeadline(record);
    row.atRisk = AtRisk(row, now);
    return true;
}

void CTaskTable::Remove(PXCTASKINSTANCE taskInstance)
{
    const auto found = m_index.find(taskInstance);
    if (found == m_index.end())
        return;
    const size_t index = found->second;
    m_index.erase(found);
    Count(m_rows[index], false);
    // Swap with the last row and pop, in constant time. The moved row gets a new index, and
    // m_shown then holds stale slots, hence the Apply.
    if (index + 1 != m_rows.size())
    {
        m_rows[index] = std::move(m_rows.back());
        m_index[m_rows[index].taskInstance] = index;
    }
    m_rows.pop_back();
    m_needApply = true;
}

void CTaskTable::Count(const CTaskRow& row, bool add)
{
    size_t& group = m_groupCounts[static_cast<size_t>(row.group)];
    // A project's count starts at one when it is added and is erased at zero. Either change flags
    // the project list to be rebuilt.
    size_t& project = m_projectCounts[row.project];
    if (add)
    {
        ++group;
        m_projectsChanged = m_projectsChanged || ++project == 1;
        return;
    }
    --group;
    if (--project == 0)
    {
        m_projectCounts.erase(row.project);
        m_projectsChanged = true;
    }
}

void CTaskTable::SetFilter(const Filter& filter)
{
    m_filter = filter;
    // Lowered and trimmed once here, so Passes compares against the lowered row texts. A filter of
    // only spaces shows every row.
    m_filter.text = filter.text.Lower().Trim().Trim(false);
    Apply();
}

void CTaskTable::SortBy(int column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    Sort();
}

wxString CTaskTable::GetText(size_t index, int column) const
{
    const CTaskRow& row = GetRow(index);
    switch (column)
    {
    case COLUMN_HOST:
        return row.hostName;
    case COLUMN_PROJECT:
        return row.project;
    case COLUMN_APPLICATION:
        return row.application;
    case COLUMN_TASK:
        return row.name;
    case COLUMN_STATE:
        return row.state;
    case COLUMN_PROGRESS:
        // A progress of 0.456 reads "45.6%".
        return wxString::Format("%.1f%%", row.progress * 100);
    case COLUMN_ELAPSED:
        return FormatSpan(row.elapsed);
    case COLUMN_REMAINING:
        // A task that ended needs no more time.
        return row.group == TaskGroup::Failed || row.group == TaskGroup::ReadyToReport ? wxString()
                                                                                       : FormatSpan(row.remaining);
    case COLUMN_DEADLINE:
    {
        // An invalid deadline, or one of value zero, shows as empty.
        if (!row.deadline.IsValid() || row.deadline.GetValue() == 0)
            return wxString();
        const wxString date = row.deadline.Format("%Y-%m-%d %H:%M");
        return row.atRisk ? wxString::Format(_("%s (at risk)"), date) : date;
    }
    }
    return wxString();
}

long CTaskTable::FindRow(PXCTASKINSTANCE taskInstance) const
{
    const auto found = m_index.find(taskInstance);
    // Gives -1 both for an unknown task and for a row the filter hides.
    return found == m_index.end() ? -1 : m_shownAt[found->second];
}

void CTaskTable::Apply()
{
    m_shown.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        if (Passes(m_rows[i]))
            m_shown.push_back(i);
    }
    Sort();
}

void CTaskTable::Sort()
{
    // The sort is stable, so rows that are equal under Less keep their previous order.
    std::stable_sort(m_shown.begin(), m_shown.end(), [this](size_t a, size_t b) { return Less(m_rows[a], m_rows[b]); });
    // Sized to every row, so hidden rows keep -1.
    m_shownAt.assign(m_rows.size(), -1);
    for (size_t row = 0; row < m_shown.size(); ++row)
        m_shownAt[m_shown[row]] = static_cast<long>(row);
    m_reordered = true;
}

bool CTaskTable::Passes(const CTaskRow& row) const
{
    // A null host, an empty project or group -1 each let every row through that test.
    if (m_filter.host && row.host != m_filter.host)
        return false;
    if (!m_filter.project.empty() && row.project != m_filter.project)
        return false;
    if (m_filter.group >= 0 && static_cast<int>(row.group) != m_filter.group)
        return false;
    const wxString& text = m_filter.text;
    return text.empty() || Contains(row.hostName, text) || Contains(row.project, text) ||
           Contains(row.application, text) || Contains(row.name, text) || Contains(row.state, text);
}

bool CTaskTable::SameSortKey(const CTaskRow& a, const CTaskRow& b) const
{
    // Equivalence under Less. Because Less also breaks ties by name and host, this holds only when
    // the sort column, the name and the host name all compare equal.
    return !Less(a, b) && !Less(b, a);
}

bool CTaskTable::Less(const CTaskRow& a, const CTaskRow& b) const
{
    int order = 0;
    switch (m_sortColumn)
    {
    case COLUMN_HOST:
        order = CompareNatural(a.hostName, b.hostName);
        break;
    case COLUMN_PROJECT:
        order = a.project.CmpNoCase(b.project);
        break;
    case COLUMN_APPLICATION:
        order = a.application.CmpNoCase(b.application);
        break;
    case COLUMN_TASK:
        // The task column has no key of its own. It falls through to the name comparison below,
        // which is case-sensitive.
        break;
    case COLUMN_STATE:
        order = a.state.CmpNoCase(b.state);
        break;
    case COLUMN_PROGRESS:
        order = Compare(a.progress, b.progress);
        break;
    case COLUMN_ELAPSED:
        order = Compare(a.elapsed, b.elapsed);
        break;
    case COLUMN_REMAINING:
        order = Compare(a.remaining, b.remaining);
        break;
    case COLUMN_DEADLINE:
        order = Compare(a.deadline.GetValue(), b.deadline.GetValue());
        break;
    }
    // Rows that tie keep a fixed order by task name and host, so a refresh does not shuffle them.
    if (order == 0)
        order = a.name.Cmp(b.name);
    if (order == 0)
        order = CompareNatural(a.hostName, b.hostName);
    // Descending order flips the tie-breaks as well as the main key.
    return m_ascending ? order < 0 : order > 0;
}
