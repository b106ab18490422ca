/*
 * Backs the History list's virtual report rows with a cache of fetched pages. Reset installs a new
 * result set together with its first page. GetRow serves rows from cached pages and, through the
 * PageRequest callback, asks once for any page it lacks. SetPage stores the answer, drops the
 * cached pages farthest from it, and redraws only the rows it brought. The static helpers map
 * columns to sort orders and format cells, so a row's text is built only when the control draws
 * it.
 */
#include "app/HistoryList.h"

#include <cstdlib>
#include <iterator>

#include <wx/datetime.h>
#include <wx/intl.h>

namespace
{
// Column indexes, in the order the constructor inserts them; kColumnSorts and FormatCell rely on
// this same order.
enum EColumn
{
    COLUMN_HOST,
    COLUMN_PROJECT,
    COLUMN_APPLICATION,
    COLUMN_TASK,
    COLUMN_OUTCOME,
    COLUMN_ELAPSED,
    COLUMN_CPU,
    COLUMN_FINISHED,
    COLUMN_DEADLINE_MET,
};

// In column order.
const EHistorySort kColumnSorts[] = {
    EHistorySort::Host,    EHistorySort::Project,  EHistorySort::Application,
    EHistorySort::Task,    EHistorySort::Outcome,  EHistorySort::Elapsed,
    EHistorySort::CPUTime, EHistorySort::Finished, EHistorySort::DeadlineMet,
};

// Hours are not wrapped into days: 3725 seconds gives "1:02:05" and 90000 gives "25:00:00".
wxString FormatDuration(int64_t seconds)
{
    return wxString::Format("%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}
} // namespace

CHistoryList::CHistoryList(wxWindow* parent, wxWindowID id, PageRequest request)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator,
                 "historyList"),
      m_request(std::move(request))
{
    InsertColumn(COLUMN_HOST, _("Host"), wxLIST_FORMAT_LEFT, 140);
    InsertColumn(COLUMN_PROJECT, _("Project"), wxLIST_FORMAT_LEFT, 140);
    InsertColumn(COLUMN_APPLICATION, _("Application"), wxLIST_FORMAT_LEFT, 130);
    InsertColumn(COLUMN_TASK, _("Task"), wxLIST_FORMAT_LEFT, 220);
    InsertColumn(COLUMN_OUTCOME, _("Outcome"), wxLIST_FORMAT_LEFT, 120);
    InsertColumn(COLUMN_ELAPSED, _("Elapsed"), wxLIST_FORMAT_RIGHT, 80);
    InsertColumn(COLUMN_CPU, _("CPU time"), wxLIST_FORMAT_RIGHT, 80);
    InsertColumn(COLUMN_FINISHED, _("Finished"), wxLIST_FORMAT_LEFT, 130);
    InsertColumn(COLUMN_DEADLINE_MET, _("Deadline met"), wxLIST_FORMAT_LEFT, 100);
    // Okabe-Ito hues, dark enough to read on white; the outcome column says it in words as well.
    m_failed.SetTextColour(wxColour(0xB0, 0x3C, 0x00));
    m_aborted.SetTextColour(wxColour(0x6E, 0x6E, 0x6E));
    m_ready.SetTextColour(wxColour(0x00, 0x5A, 0x8F));
}

// Page 0 is stored at once even when firstRows is short or empty, so drawing it never triggers a
// request for page 0. m_requested is cleared so that pages asked for under the old filter can be
// asked for again.
void CHistoryList::Reset(int64_t count, std::vector<CHistoryTaskRow> firstRows)
{
    m_pages.clear();
    m_requested.clear();
    m_pages[0] = std::move(firstRows);
    // Also drops the selection, which would otherwise stay on the same row numbers, now other tasks.
    DeleteAllItems();
    SetItemCount(long(count));
    Refresh();
}

void CHistoryList::SetPage(int64_t offset, std::vector<CHistoryTaskRow> rows)
{
    // Offsets that GetRow asks for are page * kPageRows, so they fall on page boundaries.
    const int64_t page = offset / kPageRows;
    m_requested.erase(page);
    // Keeps the pages nearest to this one.
    while (m_pages.size() >= kPagesKept)
    {
        const auto first = m_pages.begin();
        const auto last = std::prev(m_pages.end());
        // Of the lowest and highest cached page numbers, the one farther from the arriving page
        // goes: with pages 0 to 19 cached and page 25 arriving, page 0 is dropped and the loop
        // stops at 19 pages.
        m_pages.erase(std::llabs(first->first - page) > std::llabs(last->first - page) ? first : last);
    }
    const long count = long(rows.size());
    m_pages[page] = std::move(rows);
    // The redraw range is clipped to the item count: 200 rows at offset 400 with 450 items refresh
    // items 400 to 449.
    if (count > 0)
        RefreshItems(long(offset), std::min<long>(long(offset) + count, GetItemCount()) - 1);
}

const CHistoryTaskRow* CHistoryList::GetRow(long item) const
{
    const int64_t page = item / kPageRows;
    const auto found = m_pages.find(page);
    if (found != m_pages.end())
    {
        const size_t index = size_t(item % kPageRows);
        // An index past the end of a present page, as in a short last page, answers null and asks
        // for nothing, since the page counts as present.
        return index < found->second.size() ? &found->second[index] : nullptr;
    }
    // insert reports whether the page is new to the set, so each page is asked for once until
    // SetPage or Reset clears it, however often its rows are drawn meanwhile; the members are
    // mutable so that const GetRow can do this.
    if (m_requested.insert(page).second)
        m_request(page * kPageRows);
    return nullptr;
}

int CHistoryList::ColumnOf(EHistorySort sort)
{
    for (size_t column = 0; column < std::size(kColumnSorts); ++column)
        if (kColumnSorts[column] == sort)
            return int(column);
    // A sort with no column falls back to the Finished column, just as SortOf does for a column
    // out of range such as -1.
    return COLUMN_FINISHED;
}

EHistorySort CHistoryList::SortOf(int column)
{
    return column >= 0 && size_t(column) < std::size(kColumnSorts) ? kColumnSorts[column] : EHistorySort::Finished;
}

wxString CHistoryList::FormatOutcome(EHistoryOutcome outcome)
{
    switch (outcome)
    {
    case EHistoryOutcome::ReadyToReport:
        return _("Ready to report");
    case EHistoryOutcome::Reported:
        return _("Reported");
    case EHistoryOutcome::Failed:
        return _("Failed");
    case EHistoryOutcome::Aborted:
        return _("Aborted");
    }
    return wxEmptyString;
}

wxString CHistoryList::FormatCell(const CHistoryTaskRow& row, int column)
{
    switch (column)
    {
    case COLUMN_HOST:
        return wxString::FromUTF8(row.host.name);
    case COLUMN_PROJECT:
        // A project with no name shows its URL instead.
        return wxString::FromUTF8(row.projectName.empty() ? row.projectURL : row.projectName);
    case COLUMN_APPLICATION:
        return wxString::FromUTF8(row.application);
    case COLUMN_TASK:
        return wxString::FromUTF8(row.name);
    case COLUMN_OUTCOME:
        return FormatOutcome(row.outcome);
    case COLUMN_ELAPSED:
        return FormatDuration(row.elapsedSeconds);
    case COLUMN_CPU:
        return FormatDuration(row.cpuSeconds);
    case COLUMN_FINISHED:
        // The stored seconds become a wxDateTime and are formatted in local time.
        return wxDateTime(static_cast<time_t>(row.finished)).Format("%Y-%m-%d %H:%M");
    case COLUMN_DEADLINE_MET:
        return row.IsDeadlineMet() ? _("Yes") : _("No, late");
    }
    return wxEmptyString;
}

wxString CHistoryList::OnGetItemText(long item, long column) const
{
    const CHistoryTaskRow* row = GetRow(item);
    // Rows whose page is still on its way draw as empty text.
    return row ? FormatCell(*row, int(column)) : wxString();
}

wxListItemAttr* CHistoryList::OnGetItemAttr(long item) const
{
    const CHistoryTaskRow* row = GetRow(item);
    if (!row)
        return nullptr;
    switch (row->outcome)
    {
    case EHistoryOutcome::Failed:
        return &m_failed;
    case EHistoryOutcome::Aborted:
        return &m_aborted;
    case EHistoryOutcome::ReadyToReport:
        return &m_ready;
    case EHistoryOutcome::Reported:
        // Reported tasks keep the control's default colours.
        break;
    }
    return nullptr;
}
