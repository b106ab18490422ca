#pragma once

#include <wx/dialog.h>

class wxActivateEvent;
class wxCheckBox;
class wxCommandEvent;
class wxTextCtrl;

// Names a core client to monitor; OK saves the connection and connects the host in the background.
class CDlgConnection : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CDlgConnection);

public:
    CDlgConnection() = default;
    CDlgConnection(wxWindow* parent, const wxString& caption, const wxSize& size);

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);

    // The host name shown once TransferDataToWindow runs.
    void SetHostName(const wxString& hostName) { m_hostName = hostName; }

    wxTextCtrl* GetHostNameCtrl() const { return m_hostNameCtrl; }
    wxTextCtrl* GetPasswordCtrl() const { return m_passwordCtrl; }
    wxTextCtrl* GetPortCtrl() const { return m_portCtrl; }
    wxCheckBox* GetConnectOnStartupCtrl() const { return m_connectOnStartupCtrl; }

    // Fills password, port and flag for the host name shown: from its saved connection, and for this
    // computer from the local core client's password file.
    void UpdateConnectionDetails();

private:
    void CreateControls();

    void OnActivate(wxActivateEvent& event);
    void OnHostNameUpdated(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_hostNameCtrl = nullptr;
    wxTextCtrl* m_passwordCtrl = nullptr;
    wxTextCtrl* m_portCtrl = nullptr;
    wxCheckBox* m_connectOnStartupCtrl = nullptr;

    wxString m_hostName;
    wxString m_password;
    wxString m_port;
    bool m_connectOnStartup = false;

    wxDECLARE_EVENT_TABLE();
};
