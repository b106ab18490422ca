#include "dialogs/DlgConnection.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "app/Connections.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"

namespace
{
constexpr int ID_DLGCONNECTION = 10000;
constexpr int ID_HOSTNAME = 10001;
constexpr int ID_PASSWORD = 10002;
constexpr int ID_PORT = 10003;
constexpr int ID_CONNECTONSTARTUP = 10004;
constexpr long LOCAL_PORT = 31416;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CDlgConnection, wxDialog);

wxBEGIN_EVENT_TABLE(CDlgConnection, wxDialog)
    EVT_ACTIVATE(CDlgConnection::OnActivate)
    EVT_TEXT(ID_HOSTNAME, CDlgConnection::OnHostNameUpdated)
    EVT_BUTTON(wxID_OK, CDlgConnection::OnOK)
wxEND_EVENT_TABLE()

CDlgConnection::CDlgConnection(wxWindow* parent, const wxString& caption, const wxSize& size)
{
    Create(parent, caption, size);
}

bool CDlgConnection::Create(wxWindow* parent, const wxString& caption, const wxSize& size)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    const wxString title = caption.empty() ? _("Paxmere - New Connection") : caption;
    if (!wxDialog::Create(parent, ID_DLGCONNECTION, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog"))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    TransferDataToWindow();
    Centre(wxBOTH);
    return true;
}

void CDlgConnection::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);

    auto* grid = new wxFlexGridSizer(3, 2, 5, 0);
    topSizer->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    const int cellFlags = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL;

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Host name:")), 0, cellFlags, 0);
    m_hostNameCtrl = new wxTextCtrl(this, ID_HOSTNAME, wxEmptyString, wxDefaultPosition, wxSize(150, -1), 0);
    grid->Add(m_hostNameCtrl, 0, cellFlags, 0);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Password:")), 0, cellFlags, 0);
    m_passwordCtrl =
        new wxTextCtrl(this, ID_PASSWORD, wxEmptyString, wxDefaultPosition, wxSize(150, -1), wxTE_PASSWORD);
    grid->Add(m_passwordCtrl, 0, cellFlags, 0);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Port:")), 0, cellFlags, 0);
    m_portCtrl = new wxTextCtrl(this, ID_PORT, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0);
    grid->Add(m_portCtrl, 0, cellFlags, 0);

    m_connectOnStartupCtrl = new wxCheckBox(this, ID_CONNECTONSTARTUP, _("Connect on startup"));
    m_connectOnStartupCtrl->SetValue(false);
    topSizer->Add(m_connectOnStartupCtrl, 0, wxALIGN_LEFT | wxALL, 10);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    m_hostNameCtrl->SetValidator(wxGenericValidator(&m_hostName));
    m_passwordCtrl->SetValidator(wxGenericValidator(&m_password));
    m_portCtrl->SetValidator(wxGenericValidator(&m_port));
    m_connectOnStartupCtrl->SetValidator(wxGenericValidator(&m_connectOnStartup));
}

void CDlgConnection::UpdateConnectionDetails()
{
    wxString hostName = m_hostNameCtrl->GetValue();
    if (hostName.empty())
        return;

    const CClientState* clientState = CPXCClient::GetClientState();
    const bool local = clientState->IsLocalHost(hostName);
    if (local)
    {
        hostName = GetLocalShortHostName();
        m_hostNameCtrl->ChangeValue(hostName);
    }

    wxString password, port;
    long connectOnStartup = 0;
    if (LoadConnection(hostName, password, port, connectOnStartup))
    {
        if (local)
            clientState->GetLocalPassword(password); // an unreadable file leaves the saved one
        m_passwordCtrl->ChangeValue(password);
        m_portCtrl->ChangeValue(port);
        m_connectOnStartupCtrl->SetValue(connectOnStartup == 1);
    }
    else if (local)
    {
        clientState->GetLocalPassword(password);
        m_passwordCtrl->ChangeValue(password);
        m_portCtrl->ChangeValue(wxString::Format("%ld", LOCAL_PORT));
    }
}

void CDlgConnection::OnActivate(wxActivateEvent& event)
{
    UpdateConnectionDetails();
    event.Skip();
}

void CDlgConnection::OnHostNameUpdated(wxCommandEvent&)
{
    UpdateConnectionDetails();
}

void CDlgConnection::OnOK(wxCommandEvent&)
{
    wxLogTrace("Function Start/End", "CDlgConnection::OnOK - Function Begin");
    TransferDataFromWindow();
    const wxString hostName = m_hostName.Lower();
    // An empty name would store the entries on the "Connections" group itself.
    if (!hostName.empty() && SaveConnection(hostName, m_password, m_port, m_connectOnStartup))
        ConnectHost(hostName, m_password, ParsePortNumber(m_port));
    wxLogTrace("Function Start/End", "CDlgConnection::OnOK - Function End");
    EndModal(wxID_OK);
}
