#pragma once

#include <wx/stattext.h>

// A line of text on a widget's card, in its parent's colours. The label is shown as given: an "&" is no mnemonic.
// A line too long for the card ends in "..." rather than wrapping over the line below.
class CWidgetStaticText : public wxStaticText
{
public:
    CWidgetStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxSize& size, const wxString& name);
};
