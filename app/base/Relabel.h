#pragma once

#include <wx/string.h>

class wxWindow;

// Texts refreshed every second are set only when they change, so that they do not flicker.
void Relabel(wxWindow* window, const wxString& text);
