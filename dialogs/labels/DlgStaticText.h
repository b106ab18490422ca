#pragma once

#include <wx/stattext.h>

// A plain label of a detail dialog.
class CDlgStaticText : public wxStaticText
{
public:
    CDlgStaticText() = default;
    CDlgStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& name);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgStaticText);
};
