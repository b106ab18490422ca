/*
 * Shows the owner's rows in a virtual report list without storing them: the toolkit asks
 * OnGetItemText and OnGetItemAttr for each visible cell, and both forward to the callbacks given
 * at construction. After changing its rows, the owner calls ShowRowCount so the control learns the
 * new count and repaints what is on screen. Selection and focus are read and set by row index.
 */
#include "app/VirtualList.h"

#include <algorithm>
#include <utility>

CVirtualList::CVirtualList(wxWindow* parent, wxWindowID id, const wxString& name, TextSource text, AttrSource attr)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES,
                 wxDefaultValidator, name),
      m_text(std::move(text)), m_attr(std::move(attr))
{
}

std::vector<long> CVirtualList::GetSelectedRows() const
{
    std::vector<long> rows;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

long CVirtualList::GetFocusedRow() const
{
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
}

void CVirtualList::SelectRows(const std::vector<long>& rows, long focus)
{
    // Index -1 clears the selection on every row at once; an empty list is skipped.
    if (GetItemCount() > 0)
        SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    for (long row : rows)
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    if (focus >= 0)
        SetItemState(focus, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
}

void CVirtualList::ShowRowCount(long count)
{
    if (GetItemCount() != count)
        SetItemCount(count);
    if (count > 0)
        RefreshItems(GetTopItem(), std::min(count - 1, GetTopItem() + GetCountPerPage() + 1));
}

wxString CVirtualList::OnGetItemText(long item, long column) const
{
    return m_text(item, column);
}

wxListItemAttr* CVirtualList::OnGetItemAttr(long item) const
{
    return m_attr(item);
}
