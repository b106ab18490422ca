/*
 * Sets a window's label only when its text differs.
 */
#include "app/base/Relabel.h"

#include <wx/window.h>

void Relabel(wxWindow* window, const wxString& text)
{
    if (window->GetLabel() != text)
        window->SetLabel(text);
}
