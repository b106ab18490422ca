#pragma once

#include <wx/panel.h>

class wxEraseEvent;
class wxPaintEvent;

// A progress bar with its percentage: the fraction of work done (0.5 is half).
class CWidgetProgress : public wxPanel
{
public:
    CWidgetProgress(wxWindow* parent, double fraction, const wxSize& size, const wxString& name);

    double GetValue() const { return m_value; }
    void SetValue(double fraction);
    const wxString& GetText() const { return m_text; }

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);

    double m_value = 0;
    wxString m_text;

    wxDECLARE_EVENT_TABLE();
};
