#pragma once

#include <wx/panel.h>

class wxDC;
class wxEraseEvent;
class wxPaintEvent;

// A widget's bold title, cut short with "..." on screen when the control is too narrow for it.
class CWidgetTitle : public wxPanel
{
public:
    CWidgetTitle(wxWindow* parent, const wxString& label, const wxSize& size, const wxString& name);

    void SetLabel(const wxString& label) override;
    // The label as drawn in `width` pixels: its longest prefix that fits with "...", or nothing when "..."
    // alone does not fit.
    static wxString FitLabel(wxDC& dc, wxString label, int width);

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
