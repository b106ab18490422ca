#include "app/TaskTable.h"

#include <algorithm>
#include <set>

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
    return reason != 0 && reason != 64;
}

wxString FormatRowState(const CPXCTaskInstance& record, TaskGroup group, const CFormatContext& context)
{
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

template <class T> int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

TaskGroup ClassifyTask(const CPXCTaskInstance& record, const CFormatContext& context)
{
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

bool IsDeadlineAtRisk(const CPXCTaskInstance& record, const wxDateTime& now)
{
    if (record.GetState() >= STATE_COMPUTE_ERROR || record.IsReadyToReport() || !record.GetReportDeadline().IsValid())
        return false;
    return record.GetEstimatedCPUTimeRemaining() > record.GetReportDeadline() - now;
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
    return wxString();
}

void CTaskTable::Load(const wxDateTime& now)
{
    CClientState* state = CPXCClient::GetClientState();
    m_rows.clear();
    std::set<wxString> projects;
    std::vector<PXCHOST> hosts;
    state->EnumerateHosts(hosts);
    CTaskContextCache contexts(now);
    for (PXCHOST host : hosts)
    {
        CPXCHost hostRecord;
        if (state->GetHost(host, &hostRecord) != PXCERR_SUCCESS ||
            hostRecord.GetConnectionState() != HOST_STATE_CONNECTED)
            continue;
        const wxString hostName = DecodeClientText(hostRecord.GetDomainName());
        std::vector<PXCTASKINSTANCE> taskInstances;
        state->EnumerateTaskInstances(taskInstances, host);
        for (PXCTASKINSTANCE taskInstance : taskInstances)
        {
            CPXCTaskInstance record;
            if (state->GetTaskInstance(taskInstance, &record) != PXCERR_SUCCESS)
                continue;
            const CFormatContext& context = contexts.For(record);
            CTaskRow row;
            row.host = host;
            row.taskInstance = taskInstance;
            row.hostName = hostName;
            row.project = DecodeClientText(context.project.GetProjectName());
            row.application = FormatApplicationVersion(record, context);
            row.name = DecodeClientText(record.GetName());
            row.group = ClassifyTask(record, context);
            row.state = FormatRowState(record, row.group, context);
            const bool computed = record.GetState() == STATE_UPLOADING || record.GetState() == STATE_UPLOADED;
            row.progress = computed ? 1.0 : record.GetFractionDone();
            row.elapsed =
                record.GetState() >= STATE_COMPUTE_ERROR ? record.GetFinalElapsedTime() : record.GetElapsedTime();
            row.remaining = record.GetEstimatedCPUTimeRemaining();
            row.deadline = record.GetReportDeadline();
            row.atRisk = IsDeadlineAtRisk(record, now);
            row.searchText =
                (row.hostName + "\n" + row.project + "\n" + row.application + "\n" + row.name + "\n" + row.state)
                    .Lower();
            projects.insert(row.project);
            m_rows.push_back(std::move(row));
        }
    }
    m_projects.assign(projects.begin(), projects.end());
    Apply();
}

void CTaskTable::SetFilter(const Filter& filter)
{
    m_filter = filter;
    m_filter.text = filter.text.Lower().Trim().Trim(false);
    Apply();
}

void CTaskTable::SortBy(int column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    Apply();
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
        return wxString::Format("%.1f%%", row.progress * 100);
    case COLUMN_ELAPSED:
        return FormatSpan(row.elapsed);
    case COLUMN_REMAINING:
        // A task that ended needs no more time.
        return row.group == TaskGroup::Failed || row.group == TaskGroup::ReadyToReport ? wxString()
                                                                                       : FormatSpan(row.remaining);
    case COLUMN_DEADLINE:
    {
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
    for (size_t row = 0; row < m_shown.size(); ++row)
    {
        if (m_rows[m_shown[row]].taskInstance == taskInstance)
            return static_cast<long>(row);
    }
    return -1;
}

size_t CTaskTable::CountGroup(TaskGroup group) const
{
    return std::count_if(m_rows.begin(), m_rows.end(), [group](const CTaskRow& row) { return row.group == group; });
}

void CTaskTable::Apply()
{
    m_shown.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        if (Passes(m_rows[i]))
            m_shown.push_back(i);
    }
    std::stable_sort(m_shown.begin(), m_shown.end(), [this](size_t a, size_t b) { return Less(m_rows[a], m_rows[b]); });
}

bool CTaskTable::Passes(const CTaskRow& row) const
{
    if (m_filter.host && row.host != m_filter.host)
        return false;
    if (!m_filter.project.empty() && row.project != m_filter.project)
        return false;
    if (m_filter.group >= 0 && static_cast<int>(row.group) != m_filter.group)
        return false;
    return m_filter.text.empty() || row.searchText.find(m_filter.text) != wxString::npos;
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
    // Rows that tie keep a fixed order by task name, so a refresh does not shuffle them.
    if (order == 0)
        order = a.name.Cmp(b.name);
    return m_ascending ? order < 0 : order > 0;
}
