/*
 * A dialog that names a core client to monitor: host name, password, port and whether to connect
 * on startup. Validators bind the controls to the m_hostName, m_password, m_port and
 * m_connectOnStartup members. Opening, activating and editing the host name all call
 * UpdateConnectionDetails, which fills password, port and flag from a saved connection and, for
 * this computer, from the local password file. OnOK checks the input and keeps an already
 * connected host as it is; otherwise it saves the connection, connects and ends the modal loop
 * with wxID_OK.
 */
#include "dialogs/DlgConnection.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "app/base/ConfigManager.h"
#include "app/base/Connections.h"
#include "app/base/FailureReport.h"
#include "app/base/GuiServices.h"
#include "app/base/LocalPasswordFile.h"
#include "library/client/ClientState.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCClient.h"

namespace
{
constexpr int ID_DLGCONNECTION = 10000;
constexpr int ID_HOSTNAME = 10001;
constexpr int ID_PASSWORD = 10002;
constexpr int ID_PORT = 10003;
constexpr int ID_CONNECTONSTARTUP = 10004;
// The note's lines wrap at this width, about that of the boxes.
constexpr int NOTE_WIDTH = 360;
} // namespace

// This lets the class be created by name and by its default constructor, followed by Create.
wxIMPLEMENT_DYNAMIC_CLASS(CDlgConnection, wxDialog);

// The failure-show command event, whatever control it names, is shown as a warning box.
wxBEGIN_EVENT_TABLE(CDlgConnection, wxDialog)
    EVT_ACTIVATE(CDlgConnection::OnActivate)
    EVT_TEXT(ID_HOSTNAME, CDlgConnection::OnHostNameUpdated)
    EVT_BUTTON(wxID_OK, CDlgConnection::OnOK)
    EVT_COMMAND(wxID_ANY, wxEVT_FAILURE_SHOW, CDlgConnection::OnFailureShow)
wxEND_EVENT_TABLE()

CDlgConnection::CDlgConnection(wxWindow* parent, const wxString& caption, const wxSize& size)
{
    Create(parent, caption, size);
}

bool CDlgConnection::Create(wxWindow* parent, const wxString& caption, const wxSize& size)
{
    // With this extra style, command events from the child controls stop at this dialog and are
    // not passed up to the parent window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    // An empty caption falls back to the default title.
    const wxString title = caption.empty() ? _("Paxmere-Kestrin - New Connection") : caption;
    if (!wxDialog::Create(parent, ID_DLGCONNECTION, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog"))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    // The window manager shortens a title wider than the dialog; leave room for its bold font and buttons.
    const int titled = GetTextExtent(title).GetWidth() * 6 / 5 + FromDIP(120);
    if (GetSize().GetWidth() < titled)
        SetSize(wxSize(titled, -1));
    // The validators copy the members into the boxes, then UpdateConnectionDetails fills in the
    // rest.
    TransferDataToWindow();
    Centre(wxBOTH);
    return true;
}

void CDlgConnection::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);

    // The note row starts hidden and appears only through ShowNote with some text.
    m_noteText = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    topSizer->Add(m_noteText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    m_noteText->Hide();

    // Three rows of label and box, with 5 pixels between rows and none between columns.
    auto* grid = new wxFlexGridSizer(3, 2, 5, 0);
    grid->AddGrowableCol(1); // the name and password boxes take the dialog's width
    topSizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    const int cellFlags = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL;

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Host name:")), 0, cellFlags, 0);
    m_hostNameCtrl = new wxTextCtrl(this, ID_HOSTNAME, wxEmptyString, wxDefaultPosition, wxSize(150, -1), 0);
    grid->Add(m_hostNameCtrl, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Password:")), 0, cellFlags, 0);
    m_passwordCtrl =
        new wxTextCtrl(this, ID_PASSWORD, wxEmptyString, wxDefaultPosition, wxSize(150, -1), wxTE_PASSWORD);
    grid->Add(m_passwordCtrl, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Port:")), 0, cellFlags, 0);
    m_portCtrl = new wxTextCtrl(this, ID_PORT, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    // Five digits and the caret, in whatever font and padding the theme gives the box.
    m_portCtrl->SetInitialSize(m_portCtrl->GetSizeFromTextSize(m_portCtrl->GetTextExtent("000000").x));
    grid->Add(m_portCtrl, 0, cellFlags, 0);

    m_connectOnStartupCtrl = new wxCheckBox(this, ID_CONNECTONSTARTUP, _("Connect on startup"));
    // This is only the starting state. The validator on m_connectOnStartup sets the real one at
    // TransferDataToWindow.
    m_connectOnStartupCtrl->SetValue(false);
    topSizer->Add(m_connectOnStartupCtrl, 0, wxALIGN_LEFT | wxALL, 10);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault(); // Enter presses OK; Escape cancels through the toolkit
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    // OnOK reads the members, not the controls, so TransferDataFromWindow must run before them.
    m_hostNameCtrl->SetValidator(wxGenericValidator(&m_hostName));
    m_passwordCtrl->SetValidator(wxGenericValidator(&m_password));
    m_portCtrl->SetValidator(wxGenericValidator(&m_port));
    m_connectOnStartupCtrl->SetValidator(wxGenericValidator(&m_connectOnStartup));
    // Focus events stay with the box itself; a table of the dialog would not see them.
    m_hostNameCtrl->Bind(wxEVT_KILL_FOCUS, &CDlgConnection::OnHostNameLeft, this);
}

void CDlgConnection::SetNote(const wxString& note)
{
    m_note = note;
    ShowNote();
}

// The password-file note takes precedence over the caller's note as long as it is not empty.
wxString CDlgConnection::GetNoteText() const
{
    return m_passwordFileNote.empty() ? m_note : m_passwordFileNote;
}

// UpdateConnectionDetails runs on each keystroke. Returning when the text is unchanged avoids a
// new wrap and layout each time.
void CDlgConnection::ShowNote()
{
    const wxString text = GetNoteText();
    if (text == m_shownNote)
        return;
    m_shownNote = text;
    m_noteText->SetLabel(text);
    m_noteText->Wrap(FromDIP(NOTE_WIDTH));
    m_noteText->Show(!text.empty());
    GetSizer()->SetSizeHints(this);
    Layout();
}

// ChangeValue sends no text event, so filling the password does not start another update. The
// value is remembered so ClearFilledPassword can tell it apart from one the user typed.
void CDlgConnection::FillPassword(const wxString& password)
{
    m_passwordCtrl->ChangeValue(password);
    m_filledPassword = password;
}

// A password the user typed or edited stays in the box. The remembered value is forgotten in every
// case.
void CDlgConnection::ClearFilledPassword()
{
    if (!m_filledPassword.empty() && m_passwordCtrl->GetValue() == m_filledPassword)
        m_passwordCtrl->ChangeValue(wxEmptyString);
    m_filledPassword.clear();
}

void CDlgConnection::UpdateConnectionDetails(bool replaceLocalName)
{
    const wxString shown = m_hostNameCtrl->GetValue();
    wxString hostName = shown;
    const CClientState* clientState = CPXCClient::GetClientState();
    // An empty name is never treated as local.
    const bool local = !hostName.empty() && clientState->IsLocalHost(hostName);
    if (local)
    {
        hostName = GetLocalShortHostName();
        // Not while the user types: replacing the text would move the caret under the typing.
        if (replaceLocalName && m_hostNameCtrl->GetValue() != hostName)
            m_hostNameCtrl->ChangeValue(hostName);
    }

    wxString password, port;
    long connectOnStartup = 0;
    // A local host saved under another of its names (127.0.0.1, say) still finds its connection, also once
    // the box shows the short name.
    wxString savedName;
    for (const wxString& name : {local ? m_localSavedName : wxString(), shown, hostName})
    {
        if (savedName.empty() && !name.empty() && LoadConnection(name, password, port, connectOnStartup))
            savedName = name;
    }
    const bool saved = !savedName.empty();
    if (local)
        m_localSavedName = savedName;
    // GetLocalPassword is false when it read the file; an unreadable file leaves the saved password.
    const bool localRead = local && !clientState->GetLocalPassword(password);
    m_passwordFileNote =
        local && !localRead ? ExplainUnreadablePasswordFile(CGuiServices::Get().GetBOINCDataDirectory()) : wxString();
    ShowNote();
    // A saved connection sets all three fields. For a local host the password may already come
    // from the password file.
    if (saved)
    {
        FillPassword(password);
        m_portCtrl->ChangeValue(port);
        m_connectOnStartupCtrl->SetValue(connectOnStartup == 1);
    }
    else if (local)
    {
        if (localRead)
            FillPassword(password);
        else
            ClearFilledPassword();
        m_portCtrl->ChangeValue(wxString::Format("%ld", GetLocalPort()));
    }
    else
    {
        // An unknown remote host keeps the port and flag as they are; only a password the dialog
        // itself filled in is removed.
        ClearFilledPassword();
    }
}

bool CDlgConnection::TransferDataToWindow()
{
    // Filled before it is shown: not every window manager activates a new dialog.
    const bool transferred = wxDialog::TransferDataToWindow();
    UpdateConnectionDetails();
    return transferred;
}

void CDlgConnection::OnActivate(wxActivateEvent& event)
{
    // Skip lets the toolkit's own activation handling run as well.
    UpdateConnectionDetails();
    event.Skip();
}

void CDlgConnection::OnHostNameUpdated(wxCommandEvent&)
{
    // False keeps the text under the caret as typed.
    UpdateConnectionDetails(false);
}

void CDlgConnection::OnHostNameLeft(wxFocusEvent& event)
{
    const wxString hostName = m_hostNameCtrl->GetValue();
    // Once the user leaves the box, any local name is replaced by the short name. Skip lets the
    // control finish its own focus change.
    if (!hostName.empty() && CPXCClient::GetClientState()->IsLocalHost(hostName))
        m_hostNameCtrl->ChangeValue(GetLocalShortHostName());
    event.Skip();
}

void CDlgConnection::OnOK(wxCommandEvent&)
{
    wxLogTrace("Function Start/End", "CDlgConnection::OnOK - Function Begin");
    // This copies the boxes into the members that the checks below read.
    TransferDataFromWindow();
    // The host name is trimmed and lowercased before it is checked, matched and saved.
    wxString hostName = m_hostName.Strip(wxString::both).Lower();
    if (hostName.empty())
    {
        wxMessageBox(_("Enter the host name or address of the computer whose core client you want to watch."),
                     GetTitle(), wxOK | wxICON_WARNING, this);
        m_hostNameCtrl->SetFocus();
        return;
    }
    const long port = ParsePortNumber(m_port);
    // A 0 from ParsePortNumber is taken as invalid input.
    if (port == 0)
    {
        wxMessageBox(wxString::Format(_("The port \"%s\" is not a number from 1 to 65535. Core clients use %ld "
                                        "unless they were told otherwise."),
                                      m_port, DEFAULT_PORT),
                     GetTitle(), wxOK | wxICON_WARNING, this);
        m_portCtrl->SetFocus();
        m_portCtrl->SelectAll();
        return;
    }
    CClientState* state = CPXCClient::GetClientState();
    // Local names are reduced to the short name, the same form UpdateConnectionDetails shows and
    // saves under.
    if (state->IsLocalHost(hostName))
        hostName = GetLocalShortHostName();

    // A working connection is neither dropped nor saved over with a password nobody has tried.
    const PXCHOST existing = state->FindHostByConnection(hostName, static_cast<int32_t>(port));
    CPXCHost record;
    if (existing && state->GetHost(existing, &record) == PXCERR_SUCCESS &&
        record.GetConnectionState() == HOST_STATE_CONNECTED)
    {
        wxLogMessage("%s on port %ld is connected already; its connection stays as it is.", hostName, port);
        // Only this branch sets the connected host. Nothing is saved or reconnected here.
        m_connectedHost = existing;
        EndModal(wxID_OK);
        return;
    }
    // The connection is saved before it is made, so a failed save leaves nothing connected.
    if (!SaveConnection(hostName, m_password, m_port, m_connectOnStartup))
    {
        // The dialog stays open: closed, it would look as if the connection were made and kept.
        ReportFailure(this, wxString::Format(_("The connection to %s could not be saved in %s, so it was not made. "
                                               "Check that you may write that file and its folder, then press OK "
                                               "again."),
                                             hostName, CConfigManager::GetSettingsFilePath()));
        return;
    }
    // The parsed number is passed as the port, while the saved connection keeps the port text as
    // entered.
    ConnectHost(hostName, m_password, port);
    wxLogTrace("Function Start/End", "CDlgConnection::OnOK - Function End");
    EndModal(wxID_OK);
}

void CDlgConnection::OnFailureShow(wxCommandEvent& event)
{
    // The event's string is shown as a warning box over this dialog, under the dialog's own title.
    wxMessageBox(event.GetString(), GetTitle(), wxOK | wxICON_WARNING, this);
}
