#pragma once

#include <utility>
#include <vector>

#include <wx/dialog.h>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"

class CPXCCommandEvent;
class wxButton;
class wxCloseEvent;
class wxComboBox;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;

// Attaches a host to a project by the project's URL and the user's account key. The attach runs as a command
// of the library while the dialog says so; the dialog closes with wxID_OK once the core client has attached,
// and the new project arrives through the library's events. A failure is shown in the dialog, which stays open.
// Shown without a modal loop, it leaves the rest of the host's page working while an attach takes its time, and
// destroys itself when closed.
class CDlgAddProject : public wxDialog
{
public:
    CDlgAddProject(wxWindow* parent, PXCHOST host);

    wxComboBox* GetURLCtrl() const { return m_urlCtrl; }
    wxTextCtrl* GetAccountKeyCtrl() const { return m_keyCtrl; }
    // What the dialog tells the user now: that the attach is under way, or why it did not happen.
    wxString GetNoteText() const;
    bool IsAttaching() const { return m_attaching; }

private:
    void CreateControls();
    void ShowNote(const wxString& text);
    void SetAttaching(bool attaching);
    // The host's name as the user knows it.
    wxString GetHostName() const;
    // The name of the listed project with that URL; empty for a URL that is not listed.
    wxString FindListedName(const wxString& url) const;

    // Ends a modal loop with `code`, or destroys the window shown without one.
    void Finish(int code);

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnProjectPicked(wxCommandEvent& event);
    void OnCommandDone(CPXCCommandEvent& event);
    void OnProjectsListed();
    void OnAttached(const CPXCCommandEvent& event);

    const PXCHOST m_host;
    CLibrarySubscription m_subscription;
    wxComboBox* m_urlCtrl = nullptr;
    wxTextCtrl* m_keyCtrl = nullptr;
    wxStaticText* m_noteText = nullptr;
    wxButton* m_okButton = nullptr;
    bool m_attaching = false;
    std::vector<std::pair<wxString, wxString>> m_listed; // URL and name of each listed project, in list order

    wxDECLARE_EVENT_TABLE();
};
