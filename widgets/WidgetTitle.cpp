/*
 * Draws a widget's bold title itself. OnPaint clears the background and trims the label to the
 * client width with a trailing "..." at paint time, so the stored label stays whole. SetLabel
 * repaints only on a real change.
 */
#include "widgets/WidgetTitle.h"

#include <algorithm>

#include <wx/dcclient.h>

namespace
{
constexpr wxWindowID ID_TITLE = 6305;
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetTitle, wxPanel)
    EVT_ERASE_BACKGROUND(CWidgetTitle::OnEraseBackground)
    EVT_PAINT(CWidgetTitle::OnPaint)
wxEND_EVENT_TABLE()

CWidgetTitle::CWidgetTitle(wxWindow* parent, const wxString& label, const wxSize& size, const wxString& name)
    : wxPanel(parent, ID_TITLE, wxDefaultPosition, size, wxTRANSPARENT_WINDOW, name)
{
    // With wxBG_STYLE_PAINT and the empty erase handler, all background drawing is left to
    // OnPaint, which clears with the background colour first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
    SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
    // Calls the base SetLabel, so construction skips the override's comparison and Refresh.
    wxPanel::SetLabel(label);
}

void CWidgetTitle::SetLabel(const wxString& label)
{
    if (label == GetLabel())
        return;
    wxPanel::SetLabel(label);
    Refresh();
}

wxString CWidgetTitle::FitLabel(wxDC& dc, wxString label, int width)
{
    // Text that fits is returned whole. If even "..." is wider than the width, the result is
    // empty; otherwise one character at a time is dropped until the text plus "..." fits.
    if (dc.GetTextExtent(label).x <= width)
        return label;
    const int ellipsis = dc.GetTextExtent("...").x;
    if (ellipsis > width)
        return wxString();
    while (!label.empty() && dc.GetTextExtent(label).x + ellipsis > width)
        label.RemoveLast();
    return label + "...";
}

void CWidgetTitle::OnEraseBackground(wxEraseEvent&) {}

void CWidgetTitle::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(GetForegroundColour());

    // Centred in the bar's height: at its top edge the marks above capitals (as in "Ü") were cut off.
    const wxString label = FitLabel(dc, GetLabel(), GetClientSize().x);
    // An empty label is measured as "X" so the offset still uses one line's height; max keeps the
    // text from starting above the top when the bar is shorter than it.
    dc.DrawText(label, 0, std::max(0, (GetClientSize().y - dc.GetTextExtent(label.empty() ? "X" : label).y) / 2));
}
