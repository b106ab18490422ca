#include "widgets/WidgetBitmapButton.h"

// The toolkit draws the picture without a button face (no border); the card's white shows around it.
CWidgetBitmapButton::CWidgetBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxSize& size,
                                         const wxString& name)
    : wxBitmapButton(parent, id, bitmap, wxDefaultPosition, size, wxNO_BORDER | wxTRANSPARENT_WINDOW,
                     wxDefaultValidator, name)
{
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
}
