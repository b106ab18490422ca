#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class CDlgStaticText;
class wxFlexGridSizer;
class wxSizer;
class wxWindow;

// A detail dialog's rows: a label, then its value, the values taking the width. Each label is made before its
// value, so that the value follows it in tab order.
class CDlgValueGrid
{
public:
    // Adds the rows to `topSizer` of `dialog`.
    CDlgValueGrid(wxWindow* dialog, wxSizer* topSizer);

    void AddLabel(const wxString& label);
    // A value made after its label.
    void AddValue(wxWindow* value);
    // A row whose value is a plain text.
    CDlgStaticText* AddText(const wxString& label, wxWindowID id = wxID_STATIC);

private:
    wxWindow* m_dialog;
    wxFlexGridSizer* m_grid;
};
