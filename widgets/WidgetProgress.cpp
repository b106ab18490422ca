#include "widgets/WidgetProgress.h"

#include <cmath>

#include <wx/dcclient.h>

namespace
{
// A fraction that is no number shows as nothing done, and never reaches the bar's width.
double Known(double fraction)
{
    return std::isnan(fraction) ? 0 : fraction;
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetProgress, wxPanel)
    EVT_ERASE_BACKGROUND(CWidgetProgress::OnEraseBackground)
    EVT_PAINT(CWidgetProgress::OnPaint)
wxEND_EVENT_TABLE()

CWidgetProgress::CWidgetProgress(wxWindow* parent, double fraction, const wxSize& size, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTRANSPARENT_WINDOW, name), m_value(Known(fraction)),
      m_text(wxString::Format("%.2f%%", m_value * 100))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
}

void CWidgetProgress::SetValue(double fraction)
{
    fraction = Known(fraction);
    if (fraction >= 100)
    {
        if (m_value == 100)
            return;
        m_value = 100;
        m_text = "100%";
    }
    else
    {
        if (fraction == m_value)
            return;
        m_value = fraction;
        m_text = wxString::Format("%.2f%%", fraction * 100);
    }
    Refresh(false);
}

void CWidgetProgress::OnEraseBackground(wxEraseEvent&) {}

void CWidgetProgress::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackgroundMode(wxTRANSPARENT);
    wxRect rect(wxPoint(0, 0), GetClientSize());
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(GetForegroundColour(), 1));
    dc.DrawRectangle(rect);

    rect.Deflate(2);
    // A stored 100 stands for "finished", not for 100 times the work.
    const double share = std::min(m_value, 1.0);
    rect.width = static_cast<int>(std::floor(rect.width * std::max(share, 0.0)));
    const wxColour lightBlue(191, 216, 216);
    dc.SetBrush(wxBrush(lightBlue));
    dc.SetPen(wxPen(lightBlue, 1));
    if (rect.width > 0)
        dc.DrawRectangle(rect);

    // The toolkit's drawing context on GTK has no inverting raster operation: dark text reads on both colours.
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    dc.DrawLabel(m_text, wxRect(wxPoint(0, 0), GetClientSize()), wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}
