#include "app/StatusPage.h"

#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "dialogs/DlgConnection.h"

namespace
{
constexpr int ID_STATUSPAGE = 6100;
constexpr int ID_HTMLWINDOW = 6101;
constexpr long LINK_NEW_CONNECTION = 1;

wxDEFINE_EVENT(wxEVT_STATUSPAGE_FILL, wxCommandEvent);
} // namespace

wxBEGIN_EVENT_TABLE(CStatusPage, wxPanel)
    EVT_COMMAND(wxID_ANY, wxEVT_STATUSPAGE_FILL, CStatusPage::OnFill)
    EVT_HTML_LINK_CLICKED(ID_HTMLWINDOW, CStatusPage::OnLinkClicked)
wxEND_EVENT_TABLE()

CStatusPage::CStatusPage(wxWindow* parent)
    : wxPanel(parent, ID_STATUSPAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    auto* sizer = new wxFlexGridSizer(1, 1, 0, 0);
    sizer->AddGrowableRow(0);
    sizer->AddGrowableCol(0);
    SetSizer(sizer);
    m_htmlWindow = new wxHtmlWindow(this, ID_HTMLWINDOW, wxDefaultPosition, wxDefaultSize,
                                    wxHW_SCROLLBAR_NEVER | wxHW_NO_SELECTION, "htmlWindow");
    sizer->Add(m_htmlWindow, 1, wxEXPAND | wxALL, 0);
    Layout();

    wxQueueEvent(this, new wxCommandEvent(wxEVT_STATUSPAGE_FILL));
}

void CStatusPage::OnFill(wxCommandEvent&)
{
    const wxString link = wxString::Format("<a href=%s>%s</a>", wxString::Format("%ld", LINK_NEW_CONNECTION),
                                           wxString::Format("%s", _("Make a new connection")));
    m_htmlWindow->SetPage("<html>  <body>" + link + "  </body></html>");
}

void CStatusPage::OnLinkClicked(wxHtmlLinkEvent& event)
{
    long link = 0;
    if (!event.GetLinkInfo().GetHref().ToLong(&link, 10))
        link = 0;
    if (link != LINK_NEW_CONNECTION)
        return;
    CDlgConnection dialog(this, wxEmptyString, wxSize(400, 300));
    dialog.ShowModal();
}
