#pragma once

#include <wx/string.h>

// Overwrites a secret's characters before it is emptied, so that the freed buffer does not keep it.
inline void WipeString(wxString& text)
{
    for (auto it = text.begin(); it != text.end(); ++it)
        *it = wxT('\0');
    text.clear();
}
