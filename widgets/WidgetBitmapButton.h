#pragma once

#include <wx/bmpbuttn.h>

// A flat 16 x 16 picture button on a widget's card.
class CWidgetBitmapButton : public wxBitmapButton
{
public:
    CWidgetBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxSize& size,
                        const wxString& name);
};
