/*
 * Creates a card's text line with its mnemonics escaped, so an "&" shows as written. The line
 * ellipsizes at its end and takes its parent's colours at creation.
 */
#include "widgets/WidgetStaticText.h"

CWidgetStaticText::CWidgetStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxSize& size,
                                     const wxString& name)
    : wxStaticText(parent, id, EscapeMnemonics(label), wxDefaultPosition, size,
                   wxTRANSPARENT_WINDOW | wxST_ELLIPSIZE_END, name)
{
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
}
