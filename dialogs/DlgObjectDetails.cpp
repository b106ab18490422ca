/*
 * Open builds the window and fills it with the opening flag set, then sizes and centres it, and
 * subscribes only last, so no object event reaches Fill before the controls exist.
 */
#include "dialogs/DlgObjectDetails.h"

#include <utility>

#include <wx/sizer.h>

void CDlgObjectDetails::Open(wxWindowID id, const wxString& title, const wxSize& size, PXCHOST host, const void* object,
                             std::vector<wxEventType> events)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    Create(nullptr, id, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog");
    CreateControls();
    Fill(true);
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    m_subscription.Subscribe(this, std::move(events), host, object);
}
