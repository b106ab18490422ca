#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "app/TaskTable.h"
#include "library/client/PXCTypes.h"

class CTaskContextCache;

// One saved or added host as the overview shows it.
struct CHostRow
{
    PXCHOST host = nullptr; // null for a saved connection that is not added
    wxString savedName;     // the saved connection's name; empty when it is not saved
    wxString name;
    int32_t connectionState = HOST_STATE_NONE;
    bool retryScheduled = false; // the library tries to connect it again by itself
    wxString connection;         // the state, with the reason for a failure
    wxString version;
    int running = 0;
    int waiting = 0;
    int readyToReport = 0;
    int failed = 0;
    int atRisk = 0;
    int unreadNotices = 0;
    wxString computing;
    wxString network;
    wxDateTime lastContact; // invalid: never

    // Waiting for a retry, or disconnected: "Reconnect now" tries at once. A refused password needs another one
    // first, and a saved connection that is not added has nothing to try again.
    bool CanReconnectNow() const;
};

// Every host of the overview, sorted. It copies records out of the library only, and between reads takes marks of
// what changed, so that a read counts again only the tasks and notices that changed.
class CHostTable
{
public:
    enum Column
    {
        COLUMN_HOST,
        COLUMN_CONNECTION,
        COLUMN_VERSION,
        COLUMN_RUNNING,
        COLUMN_WAITING,
        COLUMN_READYTOREPORT,
        COLUMN_FAILED,
        COLUMN_ATRISK,
        COLUMN_COMPUTING,
        COLUMN_NETWORK,
        COLUMN_NOTICES,
        COLUMN_LASTCONTACT,
        COLUMN_COUNT
    };

    // What changed in the library, counted again by the next Load.
    void MarkTask(PXCTASKINSTANCE taskInstance);
    void MarkDeleted(PXCTASKINSTANCE taskInstance);
    // Every task of the host, as when its status or a project changes.
    void MarkHost(PXCHOST host);
    void MarkNotices(PXCHOST host);
    void MarkAll();
    // `lastContact`: when the overview last heard from each host.
    void Load(const wxDateTime& now, const std::map<PXCHOST, wxDateTime>& lastContact);
    void SortBy(int column, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }

    size_t GetRowCount() const { return m_rows.size(); }
    const CHostRow& GetRow(size_t row) const { return m_rows[row]; }
    wxString GetText(size_t row, int column) const;
    // The row of the host (or of the saved connection when `host` is null), or -1.
    long FindRow(PXCHOST host, const wxString& savedName) const;

private:
    // What the overview counts of one task.
    struct CTally
    {
        PXCHOST host = nullptr;
        TaskGroup group = TaskGroup::Waiting;
        bool racesDeadline = false;
        wxTimeSpan remaining;
        wxDateTime deadline;
    };
    void CountMarked(const wxDateTime& now);
    void TallyHost(PXCHOST host, CTaskContextCache& contexts);
    void TallyTask(PXCTASKINSTANCE taskInstance, CTaskContextCache& contexts);
    void AddCounts(CHostRow& row, const CTally& tally) const;
    void Sort();
    bool Less(const CHostRow& a, const CHostRow& b) const;

    std::unordered_map<PXCTASKINSTANCE, CTally> m_tallies;
    std::unordered_set<PXCTASKINSTANCE> m_changed;
    std::unordered_set<PXCTASKINSTANCE> m_deleted;
    std::unordered_set<PXCHOST> m_changedHosts;
    std::unordered_set<PXCHOST> m_noticeHosts;
    bool m_all = true;
    std::map<PXCHOST, int> m_unreadNotices;
    std::vector<CHostRow> m_rows;
    wxDateTime m_now;
    int m_sortColumn = COLUMN_HOST;
    bool m_ascending = true;
};
