#include "dialogs/DlgNotification.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "app/base/DisplayFormat.h"
#include "app/base/FailureReport.h"
#include "app/base/Launchers.h"
#include "app/base/LibraryEventTable.h"
#include "dialogs/labels/DlgStaticText.h"
#include "dialogs/labels/DlgValueGrid.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/events/EventTypes.h"

namespace
{
constexpr wxWindowID ID_DLGNOTIFICATION = 10000;
constexpr wxWindowID ID_PROJECT = 10001;
constexpr wxWindowID ID_LINK = 10002;
constexpr wxWindowID ID_SUBJECT = 10003;
constexpr wxWindowID ID_HTML = 10004;

// The notice's HTML comes from a project's server: nothing it names is loaded (local files included), and a
// clicked link goes to the browser when it is a web address, never into this view.
class CNotificationHtmlWindow : public wxHtmlWindow
{
public:
    CNotificationHtmlWindow(wxWindow* parent, wxWindowID id, const wxSize& size, long style, const wxString& name)
        : wxHtmlWindow(parent, id, wxDefaultPosition, size, style, name)
    {
    }

    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType, const wxString&, wxString*) const override { return wxHTML_BLOCK; }

    void OnLinkClicked(const wxHtmlLinkInfo& link) override { OpenClientURL(link.GetHref(), this); }
};
} // namespace

wxString PrepareNotificationHtml(const wxString& text)
{
    wxString html = text;
    html.Replace("\r\n", "<BR>");
    html.Replace("\n", "<BR>");
    const wxString opening = "_(\"";
    const wxString closing = "\")";
    size_t from = 0;
    for (;;)
    {
        const size_t start = html.find(opening, from);
        if (start == wxString::npos)
            break;
        const size_t end = html.find(closing, start + opening.length());
        if (end == wxString::npos)
            break;
        const wxString marker = html.substr(start, end + closing.length() - start);
        const wxString translation =
            wxGetTranslation(html.substr(start + opening.length(), end - start - opening.length()));
        html.Replace(marker, translation);
        from = start + translation.length();
    }
    return html;
}

wxBEGIN_EVENT_TABLE(CDlgNotification, wxDialog)
    EVT_HYPERLINK(ID_LINK, CDlgNotification::OnLinkClicked)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_UPDATE, CDlgNotification::OnNotificationUpdate)
    EVT_COMMAND(wxID_ANY, wxEVT_FAILURE_SHOW, CDlgNotification::OnFailureShow)
wxEND_EVENT_TABLE()

CDlgNotification::CDlgNotification(PXCHOST host, PXCNOTIFICATION notification)
    : m_host(host), m_notification(notification)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    Create(nullptr, ID_DLGNOTIFICATION, _("Paxmere-Kestrin - Notification"), wxDefaultPosition, wxSize(400, 300),
           wxDEFAULT_DIALOG_STYLE, "dialog");
    CreateControls();
    FillValues();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    m_subscription.Subscribe(this, {wxEVT_PXC_NOTIFICATION_UPDATE}, m_host, m_notification);
}

void CDlgNotification::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    CDlgValueGrid grid(this, topSizer);
    m_project = grid.AddText(_("Project:"), ID_PROJECT);
    grid.AddLabel(_("Link:"));
    // The toolkit refuses a link control with neither label nor address; the notice's link replaces the blank.
    // The drawn control, since the native one takes "_" in an address for a mnemonic and shows it doubled.
    grid.AddValue(m_link = new wxGenericHyperlinkCtrl(this, ID_LINK, " ", wxEmptyString, wxDefaultPosition,
                                                      wxDefaultSize, wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU | wxNO_BORDER));
    m_subject = grid.AddText(_("Subject:"), ID_SUBJECT);

    m_html = new CNotificationHtmlWindow(this, ID_HTML, wxSize(550, 225),
                                         wxHW_SCROLLBAR_AUTO | wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER, "htmlWindow");
    topSizer->Add(m_html, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void CDlgNotification::FillValues()
{
    CPXCNotification notice;
    CPXCClient::GetClientState()->GetNotification(m_notification, &notice);
    // Shown as they stand: a "&" in a name is no mnemonic.
    m_project->SetLabelText(DecodeClientText(notice.GetProjectName()));
    const wxString link = DecodeClientText(notice.GetLink());
    m_link->SetLabel(link);
    m_link->SetURL(link);
    m_subject->SetLabelText(DecodeClientText(notice.GetTitle()));
    m_html->SetPage(PrepareNotificationHtml(notice.GetDescription()));
}

void CDlgNotification::OnNotificationUpdate(CPXCNotificationEvent&)
{
    FillValues();
}

// A link that did not open, told in the dialog whose link the user clicked.
void CDlgNotification::OnFailureShow(wxCommandEvent& event)
{
    wxMessageBox(event.GetString(), GetTitle(), wxOK | wxICON_WARNING, this);
}

void CDlgNotification::OnLinkClicked(wxHyperlinkEvent& event)
{
    OpenClientURL(event.GetURL(), this);
}
