#pragma once

#include <cstddef>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "library/client/PXCTypes.h"

class CPXCTaskInstance;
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

TaskGroup ClassifyTask(const CPXCTaskInstance& taskInstance, const CFormatContext& context);
// The estimated time still needed runs past the time left to the deadline.
bool IsDeadlineAtRisk(const CPXCTaskInstance& taskInstance, const wxDateTime& now);
wxString FormatTaskGroup(TaskGroup group);

// One task of one host, formatted once when the table reads the library.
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
    bool atRisk = false;
    wxString searchText; // lower case, every text column
};

// Every task of every connected host, filtered and sorted for the "All tasks" view. It copies records out of
// the library only; it never waits on a host.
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

    // Reads the tasks of every connected host again and keeps the filter and the order.
    void Load(const wxDateTime& now);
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
    size_t CountGroup(TaskGroup group) const;
    const std::vector<wxString>& GetProjects() const { return m_projects; }

private:
    void Apply();
    bool Passes(const CTaskRow& row) const;
    bool Less(const CTaskRow& a, const CTaskRow& b) const;

    std::vector<CTaskRow> m_rows;
    std::vector<size_t> m_shown; // indexes into m_rows
    std::vector<wxString> m_projects;
    Filter m_filter;
    int m_sortColumn = COLUMN_HOST;
    bool m_ascending = true;
};
