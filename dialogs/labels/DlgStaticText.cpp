/*
 * Plain text label that hands its label and name straight to wxStaticText and keeps no state of
 * its own.
 */
#include "dialogs/labels/DlgStaticText.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgStaticText, wxStaticText);

CDlgStaticText::CDlgStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& name)
    : wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, name)
{
}
