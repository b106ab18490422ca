#pragma once

#include <wx/panel.h>

class wxEraseEvent;
class wxPaintEvent;

// A widget's bold title, cut short with "..." on screen when the control is too narrow for it.
class CWidgetTitle : public wxPanel
{
public:
    CWidgetTitle(wxWindow* parent, const wxString& label, const wxSize& size, const wxString& name);

    void SetLabel(const wxString& label) override;

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
