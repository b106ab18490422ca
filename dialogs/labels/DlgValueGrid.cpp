/*
 * Lays out a detail dialog's label/value rows in a two-column flex grid inside the dialog's top
 * sizer, with column 1 growing. Cells fill left to right, so each AddLabel must be followed by
 * exactly one AddValue or later rows shift columns. AddText does both and returns the empty value
 * label for the caller to fill.
 */
#include "dialogs/labels/DlgValueGrid.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/labels/DlgStaticText.h"

CDlgValueGrid::CDlgValueGrid(wxWindow* dialog, wxSizer* topSizer)
    : m_dialog(dialog), m_grid(new wxFlexGridSizer(0, 2, 0, 0))
{
    m_grid->AddGrowableCol(1);
    topSizer->Add(m_grid, 0, wxEXPAND | wxALL, 5);
}

void CDlgValueGrid::AddLabel(const wxString& label)
{
    m_grid->Add(new wxStaticText(m_dialog, wxID_STATIC, label, wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void CDlgValueGrid::AddValue(wxWindow* value)
{
    m_grid->Add(value, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

CDlgStaticText* CDlgValueGrid::AddText(const wxString& label, wxWindowID id)
{
    AddLabel(label);
    auto* value = new CDlgStaticText(m_dialog, id, wxEmptyString, "staticText");
    AddValue(value);
    return value;
}
