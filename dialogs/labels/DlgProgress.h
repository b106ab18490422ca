#pragma once

#include <wx/stattext.h>

// The share of a task's work done, as a percentage.
class CDlgProgress : public wxStaticText
{
public:
    CDlgProgress() = default;
    CDlgProgress(wxWindow* parent, wxWindowID id, double fraction, const wxString& name);

    virtual double GetValue() const { return m_value; }
    virtual void SetValue(double fraction);

private:
    double m_value = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgProgress);
};
