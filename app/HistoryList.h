#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <wx/listctrl.h>

#include "app/history/HistoryRecords.h"

// The History view's list: a virtual report list over the filtered tasks of the history file. It holds a
// few pages of rows around what is in view and asks for a missing page when a row of it is first drawn;
// the rows of a page still on its way show empty.
class CHistoryList : public wxListCtrl
{
public:
    static constexpr int64_t kPageRows = 200;
    // Asks for the rows from `offset` on; the answer comes back through SetPage.
    using PageRequest = std::function<void(int64_t offset)>;

    CHistoryList(wxWindow* parent, wxWindowID id, PageRequest request);

    // Forgets every row: the filter or the order changed and `count` rows match now, the first of them
    // `firstRows`.
    void Reset(int64_t count, std::vector<CHistoryTaskRow> firstRows);
    void SetPage(int64_t offset, std::vector<CHistoryTaskRow> rows);
    // Null while the row's page is on its way.
    const CHistoryTaskRow* GetRow(long item) const;

    // The column a sort order is shown in, and back.
    static int ColumnOf(EHistorySort sort);
    static EHistorySort SortOf(int column);
    static wxString FormatCell(const CHistoryTaskRow& row, int column);
    static wxString FormatOutcome(EHistoryOutcome outcome);

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    static constexpr size_t kPagesKept = 20;

    PageRequest m_request;
    mutable std::map<int64_t, std::vector<CHistoryTaskRow>> m_pages; // by page number
    mutable std::set<int64_t> m_requested;                           // pages asked for and not yet here
    mutable wxListItemAttr m_failed, m_aborted, m_ready;
};
