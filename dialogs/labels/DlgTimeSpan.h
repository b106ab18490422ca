#pragma once

#include <wx/datetime.h>
#include <wx/stattext.h>

// A duration of a detail dialog, as total hours, minutes and seconds.
class CDlgTimeSpan : public wxStaticText
{
public:
    CDlgTimeSpan() = default;
    CDlgTimeSpan(wxWindow* parent, wxWindowID id, const wxTimeSpan& span, const wxString& name);

    virtual const wxTimeSpan& GetValue() const { return m_value; }
    virtual void SetValue(const wxTimeSpan& span);

private:
    wxTimeSpan m_value;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgTimeSpan);
};
