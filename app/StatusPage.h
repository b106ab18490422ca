#pragma once

#include <wx/panel.h>

class wxCommandEvent;
class wxHtmlLinkEvent;
class wxHtmlWindow;

// The notebook's first page: a link that opens the connection dialog.
class CStatusPage : public wxPanel
{
public:
    explicit CStatusPage(wxWindow* parent);

    wxHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }

private:
    void OnFill(wxCommandEvent& event);
    void OnLinkClicked(wxHtmlLinkEvent& event);

    wxHtmlWindow* m_htmlWindow = nullptr;

    wxDECLARE_EVENT_TABLE();
};
