#include "app/base/Relabel.h"

#include <wx/control.h>

void Relabel(wxControl* control, const wxString& text)
{
    if (control->GetLabelText() != text)
        control->SetLabelText(text);
}
