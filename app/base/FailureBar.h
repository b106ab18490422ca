#pragma once

#include <wx/infobar.h>
#include <wx/string.h>

// The bar at the top of a page that shows the last failure there. The toolkit's bar does not wrap its text:
// this one breaks it to the page's width and grows to show all of it.
class CFailureBar : public wxInfoBar
{
public:
    explicit CFailureBar(wxWindow* parent);

    void ShowFailure(const wxString& message);
    // Breaks the shown message again after the page changed its width.
    void FollowWidth();
    const wxString& GetFailure() const { return m_message; }

private:
    wxString m_message;
    int m_width = 0; // the width the message was broken to
};
