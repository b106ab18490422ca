#pragma once

#include <wx/string.h>

class wxControl;

// Texts refreshed every second are set only when they change, so that they do not flicker. The text is shown as
// it is: an "&" in it is no mnemonic.
void Relabel(wxControl* control, const wxString& text);
