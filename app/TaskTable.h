#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "library/client/PXCTypes.h"

class CPXCTaskInstance;
class CTaskContextCache;
struct CFormatContext;

// Where a task stands, as the "All tasks" view groups and counts tasks.
enum class TaskGroup
{
    Running,
    Waiting,
    Suspended,
    Transferring,
    ReadyToReport,
    Failed,
};
constexpr size_t TASK_GROUPS = 6;

TaskGroup ClassifyTask(const CPXCTaskInstance& taskInstance, const CFormatContext& context);
// Still to be computed or reported, and due by a deadline: time alone may bring it into risk.
bool RacesDeadline(const CPXCTaskInstance& taskInstance);
wxString FormatTaskGroup(TaskGroup group);

// One task of one host, read when the library reports a change of it. The texts that only sorting and filtering
// need are kept; the numbers are formatted when a row is drawn.
struct CTaskRow
{
    PXCHOST host = nullptr;
    PXCTASKINSTANCE taskInstance = nullptr;
    wxString hostName;
    wxString project;
    wxString application;
    wxString name;
    wxString state;
    double progress = 0;
    wxTimeSpan elapsed;
    wxTimeSpan remaining;
    wxDateTime deadline;
    TaskGroup group = TaskGroup::Waiting;
    bool racesDeadline = false; // still to be computed or reported, with a deadline
    bool atRisk = false;
};

// Every task of every connected host, filtered and sorted for the "All tasks" view. It copies records out of
// the library only; it never waits on a host. Between reads it takes marks of what changed, so that a read
// touches only those tasks and sorts again only when an order changed.
class CTaskTable
{
public:
    enum Column
    {
        COLUMN_HOST,
        COLUMN_PROJECT,
        COLUMN_APPLICATION,
        COLUMN_TASK,
        COLUMN_STATE,
        COLUMN_PROGRESS,
        COLUMN_ELAPSED,
        COLUMN_REMAINING,
        COLUMN_DEADLINE,
        COLUMN_COUNT
    };

    struct Filter
    {
        wxString text;          // in any text column, any letter case
        PXCHOST host = nullptr; // null: every host
        wxString project;       // empty: every project
        int group = -1;         // a TaskGroup, or -1 for every state
    };

    // What changed in the library, read by the next Update.
    void MarkTask(PXCTASKINSTANCE taskInstance);
    void MarkDeleted(PXCTASKINSTANCE taskInstance);
    // Every task of the host, as when it connects or disconnects, or its name, status or projects change.
    void MarkHost(PXCHOST host);
    void MarkAll();
    // Reads what was marked and keeps the filter and the order. False when no row changed.
    bool Update(const wxDateTime& now);
    // Whether the last Update moved rows, added or removed some: a selection by position is no longer right.
    bool Reordered() const { return m_reordered; }

    void SetFilter(const Filter& filter);
    void SortBy(int column, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }

    // The rows that pass the filter, in order.
    size_t GetRowCount() const { return m_shown.size(); }
    const CTaskRow& GetRow(size_t row) const { return m_rows[m_shown[row]]; }
    wxString GetText(size_t row, int column) const;
    // The shown row of the task, or -1.
    long FindRow(PXCTASKINSTANCE taskInstance) const;

    // Over every task read, whatever the filter.
    size_t CountGroup(TaskGroup group) const { return m_groupCounts[static_cast<size_t>(group)]; }
    const std::vector<wxString>& GetProjects() const { return m_projects; }

private:
    void ReadHost(PXCHOST host, CTaskContextCache& contexts, const wxDateTime& now);
    void ReadTask(PXCTASKINSTANCE taskInstance, CTaskContextCache& contexts, const wxDateTime& now);
    bool MakeRow(PXCTASKINSTANCE taskInstance, CTaskContextCache& contexts, const wxDateTime& now, CTaskRow& row);
    void Put(CTaskRow&& row);
    void Remove(PXCTASKINSTANCE taskInstance);
    void Count(const CTaskRow& row, bool add);
    void Apply();
    void Sort();
    bool Passes(const CTaskRow& row) const;
    bool Less(const CTaskRow& a, const CTaskRow& b) const;
    bool SameSortKey(const CTaskRow& a, const CTaskRow& b) const;

    std::vector<CTaskRow> m_rows;
    std::unordered_map<PXCTASKINSTANCE, size_t> m_index; // into m_rows
    std::vector<size_t> m_shown;                         // indexes into m_rows
    std::vector<long> m_shownAt;                         // by index into m_rows: its shown row, or -1
    std::map<PXCHOST, wxString> m_hostNames;             // of the connected hosts read
    std::unordered_set<PXCTASKINSTANCE> m_changed;
    std::unordered_set<PXCTASKINSTANCE> m_deleted;
    std::unordered_set<PXCHOST> m_changedHosts;
    bool m_all = false;
    // Of one Update: what the rows that changed ask of the order and the project list.
    bool m_needApply = false;
    bool m_needSort = false;
    bool m_projectsChanged = false;
    bool m_reordered = false;
    std::array<size_t, TASK_GROUPS> m_groupCounts{};
    std::map<wxString, size_t> m_projectCounts;
    std::vector<wxString> m_projects;
    Filter m_filter;
    int m_sortColumn = COLUMN_HOST;
    bool m_ascending = true;
};
