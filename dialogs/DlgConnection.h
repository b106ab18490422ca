#pragma once

#include <wx/dialog.h>

#include "library/client/PXCTypes.h"

class wxActivateEvent;
class wxCheckBox;
class wxCommandEvent;
class wxFocusEvent;
class wxStaticText;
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
    // A note above the boxes, such as why the last connection failed; empty hides it. Why the local
    // password could not be filled in takes its place while that is so.
    void SetNote(const wxString& note);
    wxString GetNoteText() const;

    // Also fills in the details of the host name it shows.
    bool TransferDataToWindow() override;

    // After OK: the host that was connected already by the connection entered, else null.
    PXCHOST GetConnectedHost() const { return m_connectedHost; }

    wxTextCtrl* GetHostNameCtrl() const { return m_hostNameCtrl; }
    wxTextCtrl* GetPasswordCtrl() const { return m_passwordCtrl; }
    wxTextCtrl* GetPortCtrl() const { return m_portCtrl; }
    wxCheckBox* GetConnectOnStartupCtrl() const { return m_connectOnStartupCtrl; }

    // Fills password, port and flag for the host name shown: from its saved connection, and for this
    // computer from the local core client's password file. A local name is replaced by the computer's
    // short name, except while the user types it.
    void UpdateConnectionDetails(bool replaceLocalName = true);

private:
    void CreateControls();
    void ShowNote();
    // A password that the dialog filled in and the user did not change is not sent to another host.
    void ClearFilledPassword();
    void FillPassword(const wxString& password);

    void OnActivate(wxActivateEvent& event);
    void OnHostNameUpdated(wxCommandEvent& event);
    void OnHostNameLeft(wxFocusEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnFailureShow(wxCommandEvent& event);

    wxTextCtrl* m_hostNameCtrl = nullptr;
    wxTextCtrl* m_passwordCtrl = nullptr;
    wxTextCtrl* m_portCtrl = nullptr;
    wxCheckBox* m_connectOnStartupCtrl = nullptr;
    wxStaticText* m_noteText = nullptr;

    wxString m_note;
    wxString m_passwordFileNote; // why the local password could not be filled in
    wxString m_filledPassword;   // the password the dialog put in the box itself
    wxString m_shownNote;
    wxString m_localSavedName; // the name this computer's saved connection was found under

    PXCHOST m_connectedHost = nullptr;
    wxString m_hostName;
    wxString m_password;
    wxString m_port;
    bool m_connectOnStartup = false;

    wxDECLARE_EVENT_TABLE();
};
