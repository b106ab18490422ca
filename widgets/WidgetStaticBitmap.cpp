/*
 * A borderless, transparent static bitmap that takes its parent's background and foreground
 * colours once, at creation.
 */
#include "widgets/WidgetStaticBitmap.h"

CWidgetStaticBitmap::CWidgetStaticBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxSize& size,
                                         const wxString& name)
    : wxStaticBitmap(parent, id, bitmap, wxDefaultPosition, size, wxNO_BORDER | wxTRANSPARENT_WINDOW, name)
{
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
}
