#pragma once

#include <wx/datetime.h>
#include <wx/stattext.h>

// A date of a detail dialog, in local time.
class CDlgDateTime : public wxStaticText
{
public:
    CDlgDateTime() = default;
    CDlgDateTime(wxWindow* parent, wxWindowID id, const wxDateTime& date, const wxString& name);

    virtual const wxDateTime& GetValue() const { return m_value; }
    virtual void SetValue(const wxDateTime& date);

private:
    wxDateTime m_value;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgDateTime);
};
