#pragma once

#include <wx/statbmp.h>

// A small picture on a widget's card.
class CWidgetStaticBitmap : public wxStaticBitmap
{
public:
    CWidgetStaticBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxSize& size,
                        const wxString& name);
};
