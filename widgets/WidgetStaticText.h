#pragma once

#include <wx/stattext.h>

// A line of text on a widget's card, in its parent's colours. The label is shown as given: an "&" is no mnemonic.
class CWidgetStaticText : public wxStaticText
{
public:
    CWidgetStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxSize& size, const wxString& name);
};
