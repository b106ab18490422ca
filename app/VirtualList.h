#pragma once

#include <functional>
#include <vector>

#include <wx/listctrl.h>

// A report list that draws only the rows in view: its owner keeps the rows and answers for the text and the look
// of a cell. A click on a column header asks the owner to sort by that column.
class CVirtualList : public wxListCtrl
{
public:
    using TextSource = std::function<wxString(long row, long column)>;
    using AttrSource = std::function<wxListItemAttr*(long row)>;

    CVirtualList(wxWindow* parent, wxWindowID id, const wxString& name, TextSource text, AttrSource attr);

    // The selected rows, in order.
    std::vector<long> GetSelectedRows() const;
    // The row with the keyboard focus, or -1.
    long GetFocusedRow() const;
    // Selects exactly these rows and moves the keyboard focus to `focus` unless it is -1.
    void SelectRows(const std::vector<long>& rows, long focus);
    // Redraws the rows in view after the owner changed its rows.
    void ShowRowCount(long count);

private:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

    TextSource m_text;
    AttrSource m_attr;
};
