/*
 * A dialog that attaches a host to a project by the project's URL and an account key. On
 * construction it subscribes to the library's command-done events for the host and asks for the
 * list of all projects. OnCommandDone sends the list result to OnProjectsListed, which fills the
 * URL box with the projects not yet attached. It sends the attach result to OnAttached. OnOK
 * checks both boxes, locks the inputs through SetAttaching and posts the attach. Any failure
 * becomes a note inside the dialog, written by DescribeAttachFailure. Finish ends a modal loop or
 * destroys the window.
 */
#include "dialogs/DlgAddProject.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/DisplayFormat.h"
#include "app/base/LibraryEventTable.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCProjectListItem.h"
#include "library/client/ProjectAttachResult.h"
#include "library/client/WipeString.h"
#include "library/events/EventTypes.h"

namespace
{
constexpr int ID_DLGADDPROJECT = 10300;
constexpr int ID_PROJECTURL = 10301;
constexpr int ID_ACCOUNTKEY = 10302;
// Texts wrap at about the width of the boxes.
constexpr int TEXT_WIDTH = 420;

bool IsWebURL(const wxString& url)
{
    const wxString lower = url.Lower();
    return (lower.StartsWith("http://") || lower.StartsWith("https://")) &&
           lower.find_first_of(" \t") == wxString::npos && url.length() > lower.find("//") + 2;
}

// What went wrong and what to do about it, followed by the core client's own words.
wxString DescribeAttachFailure(const wxString& host, PXCERRCODE code, const CProjectAttachResult& result)
{
    wxString text;
    switch (code)
    {
    // These three codes all mean the host cannot be reached, so they share one message.
    case PXCERR_NOT_CONNECTED:
    case PXCERR_SOCKET_ERROR:
    case PXCERR_HOST_NOT_FOUND:
        text = wxString::Format(
            _("%s is not connected, so it cannot attach. Wait until its tab shows it connected, then try again."),
            host);
        break;
    case PXCERR_UNAUTHORIZED:
        text = wxString::Format(_("The core client on %s no longer accepts this program's password. Connect to it "
                                  "again with the right password, then try again."),
                                host);
        break;
    // The refusal text is checked before the error number. First, "already attached" in any case
    // gets its own message. Any other refusal then wins over the error number, and only with no
    // refusal do INVALID_URL, IN_PROGRESS or the raw number decide the text.
    case PXCERR_FAILURE:
        if (result.refusal.Lower().Contains("already attached"))
            text =
                wxString::Format(_("%s is already attached to this project: it is in the host's Projects list."), host);
        else if (!result.refusal.empty())
            text = _("The core client refused to attach. Check the project's URL and your account key.");
        else if (result.errorNumber == CProjectAttachResult::INVALID_URL)
            text = _("The core client cannot use this URL. Copy the project's URL from its web site and try again.");
        else if (result.errorNumber == CProjectAttachResult::IN_PROGRESS)
            text = wxString::Format(_("%s is still attaching after a minute. The project appears in the host's "
                                      "Projects list once attached; if it does not, check the URL and the host's "
                                      "network."),
                                    host);
        else
            text = wxString::Format(_("The core client could not attach to the project (error %d). Check the URL and "
                                      "the host's network; if the project does not know your account key, copy it "
                                      "again from your account page on the project's web site."),
                                    result.errorNumber);
        break;
    // Any other code lands here, including an error from posting the command before the core
    // client saw it.
    default:
        text = wxString::Format(_("The attach could not be sent to %s (error %d). Try again; if it keeps failing, "
                                  "connect to the host again."),
                                host, code);
    }
    // The refusal and each message are joined with single spaces and trimmed. They follow the
    // advice after a blank line; when there are none, the advice stands alone.
    wxString said = DecodeClientText(result.refusal);
    for (const wxString& message : result.messages)
        said += (said.empty() ? "" : " ") + DecodeClientText(message);
    if (!said.empty())
        text += "\n\n" + wxString::Format(_("The core client said: %s"), said.Strip(wxString::both));
    return text;
}
} // namespace

// Cancel and closing the window both end through Finish with wxID_CANCEL.
wxBEGIN_EVENT_TABLE(CDlgAddProject, wxDialog)
    EVT_BUTTON(wxID_OK, CDlgAddProject::OnOK)
    EVT_BUTTON(wxID_CANCEL, CDlgAddProject::OnCancel)
    EVT_CLOSE(CDlgAddProject::OnClose)
    EVT_COMBOBOX(ID_PROJECTURL, CDlgAddProject::OnProjectPicked)
    // Answers of the library's commands.
    EVT_PXC_COMMAND(wxEVT_PXC_COMMAND_DONE, CDlgAddProject::OnCommandDone)
wxEND_EVENT_TABLE()

CDlgAddProject::CDlgAddProject(wxWindow* parent, PXCHOST host)
    : wxDialog(parent, ID_DLGADDPROJECT, _("Add Project"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_host(host)
{
    CreateControls();
    // The size hints are set after every control exists, so the dialog's minimum fits them all.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    // The subscription limits command-done events to this host. Both the list answer and the
    // attach answer arrive through it.
    m_subscription.Subscribe(this, {wxEVT_PXC_COMMAND_DONE}, m_host);
    // The all-projects list comes from the network, so the library fetches it; the URL box takes free text
    // meanwhile.
    CPXCClient::GetClientState()->PostCommand(CPXCCommand::ListProjects(m_host), "list all projects");
}

void CDlgAddProject::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);

    // The host's name is read from the client state at build time, so it is whatever the state
    // holds when the dialog opens.
    auto* intro = new wxStaticText(
        this, wxID_STATIC,
        wxString::Format(_("Attach %s to a project. Copy the project's URL from its web site, and your account key "
                           "from your account page there."),
                         GetHostName()));
    intro->Wrap(FromDIP(TEXT_WIDTH));
    topSizer->Add(intro, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    // Two rows of label and box. Only column 1 grows, so the boxes take the extra width and the
    // labels keep theirs.
    auto* grid = new wxFlexGridSizer(2, 2, 5, 5);
    grid->AddGrowableCol(1);
    topSizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    const int labelFlags = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL;

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Project &URL:")), 0, labelFlags);
    // A combo box takes a typed URL at once. OnProjectsListed adds the list entries later.
    m_urlCtrl = new wxComboBox(this, ID_PROJECTURL, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(320), -1));
    grid->Add(m_urlCtrl, 1, wxEXPAND);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("Account &key:")), 0, labelFlags);
    // Shown, not masked: a key is pasted and checked by eye. It is never logged.
    m_keyCtrl = new wxTextCtrl(this, ID_ACCOUNTKEY, wxEmptyString);
    grid->Add(m_keyCtrl, 1, wxEXPAND);

    // The note row stays hidden until ShowNote gets non-empty text, so it takes no space at first.
    m_noteText = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    topSizer->Add(m_noteText, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_noteText->Hide();

    auto* buttons = new wxStdDialogButtonSizer();
    m_okButton = new wxButton(this, wxID_OK, _("&OK"));
    m_okButton->SetDefault(); // Enter presses OK; Escape presses Cancel
    buttons->AddButton(m_okButton);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    m_urlCtrl->SetFocus();
}

// A hidden note reads as empty, whatever its label still holds.
wxString CDlgAddProject::GetNoteText() const
{
    return m_noteText->IsShown() ? m_noteText->GetLabel() : wxString();
}

// Wrap works on the label as it is now, so it must come after SetLabel. The size hints are reset
// so the dialog grows or shrinks with the note's lines.
void CDlgAddProject::ShowNote(const wxString& text)
{
    m_noteText->SetLabel(text);
    m_noteText->Wrap(FromDIP(TEXT_WIDTH));
    m_noteText->Show(!text.empty());
    GetSizer()->SetSizeHints(this);
    Layout();
}

// Cancel is left enabled, so the user can still close the dialog while an attach is pending.
void CDlgAddProject::SetAttaching(bool attaching)
{
    m_attaching = attaching;
    m_urlCtrl->Enable(!attaching);
    m_keyCtrl->Enable(!attaching);
    m_okButton->Enable(!attaching);
}

// The domain name is read from the host's record in the client state, then decoded for display.
wxString CDlgAddProject::GetHostName() const
{
    CPXCHost record;
    CPXCClient::GetClientState()->GetHost(m_host, &record);
    return DecodeClientText(record.GetDomainName());
}

// This is an exact, case-sensitive comparison, and the first URL that matches wins.
wxString CDlgAddProject::FindListedName(const wxString& url) const
{
    for (const auto& [listedURL, name] : m_listed)
        if (listedURL == url)
            return name;
    return wxString();
}

void CDlgAddProject::Finish(int code)
{
    if (IsModal())
        EndModal(code);
    else
        Destroy();
}

void CDlgAddProject::OnCancel(wxCommandEvent&)
{
    Finish(wxID_CANCEL);
}

// Closing goes through Finish as well, so a dialog shown without a modal loop destroys itself
// instead of only hiding.
void CDlgAddProject::OnClose(wxCloseEvent&)
{
    Finish(wxID_CANCEL);
}

void CDlgAddProject::OnOK(wxCommandEvent&)
{
    // Both values are trimmed. The key is a non-const copy so it can be wiped once the command
    // holds it.
    const wxString url = m_urlCtrl->GetValue().Strip(wxString::both);
    wxString key = m_keyCtrl->GetValue().Strip(wxString::both);
    // The empty check only picks which message to show; IsWebURL rejects an empty string as well.
    if (url.empty() || !IsWebURL(url))
    {
        ShowNote(url.empty() ? _("Enter the project's URL: copy it from the project's web site.")
                             : wxString::Format(_("\"%s\" is not a project URL: it starts with http:// or https://. "
                                                  "Copy it from the project's web site."),
                                                url));
        m_urlCtrl->SetFocus();
        return;
    }
    if (key.empty())
    {
        ShowNote(_("Enter your account key: copy it from your account page on the project's web site."));
        m_keyCtrl->SetFocus();
        return;
    }

    const wxString hostName = GetHostName();
    // Only the host and URL are logged, never the key.
    wxLogMessage("Attaching %s to the project at %s.", hostName, url);
    SetAttaching(true);
    ShowNote(wxString::Format(_("Attaching to %s...\nThe core client goes on with it if you close this window."), url));
    // The listed name is passed along when the URL matches a listed project, and is empty for a
    // typed one.
    const PXCERRCODE queued =
        CPXCClient::GetClientState()->PostCommand(CPXCCommand::AttachProject(m_host, url, key, FindListedName(url)),
                                                  wxString::Format("attach to the project at %s", url));
    // The key is wiped right after posting, on success and on failure alike.
    WipeString(key);
    // Only a failure to queue the command is handled here. The answer of a queued attach comes
    // later through OnAttached.
    if (queued != PXCERR_SUCCESS)
    {
        const wxString failure = DescribeAttachFailure(hostName, queued, CProjectAttachResult());
        wxLogWarning("Could not attach %s to the project at %s: %s", hostName, url, failure);
        SetAttaching(false);
        ShowNote(failure);
    }
}

// Command kinds other than these two are ignored.
void CDlgAddProject::OnCommandDone(CPXCCommandEvent& event)
{
    if (event.GetCommandKind() == CPXCCommand::LIST_PROJECTS)
        OnProjectsListed();
    else if (event.GetCommandKind() == CPXCCommand::ATTACH_PROJECT)
        OnAttached(event);
}

// The host's attached projects are matched against the list by decoded URL. Projects whose record
// lookup fails are skipped, both among the attached projects and among the list items. Each call
// rebuilds m_listed from scratch.
void CDlgAddProject::OnProjectsListed()
{
    // Projects the host is attached to already are left out: picking one could only fail.
    std::vector<wxString> attached;
    std::vector<PXCPROJECT> projects;
    CClientState& state = *CPXCClient::GetClientState();
    state.EnumerateProjects(projects, m_host);
    for (PXCPROJECT project : projects)
    {
        CPXCProject record;
        if (state.GetProject(project, &record) == PXCERR_SUCCESS)
            attached.push_back(DecodeClientText(record.GetMasterURL()));
    }
    m_listed.clear();
    std::vector<PXCPROJECTLISTITEM> items;
    state.EnumerateProjectListItems(items, m_host);
    for (PXCPROJECTLISTITEM item : items)
    {
        CPXCProjectListItem record;
        if (state.GetProjectListItem(item, &record) != PXCERR_SUCCESS)
            continue;
        const wxString decoded = DecodeClientText(record.GetURL());
        if (std::find(attached.begin(), attached.end(), decoded) == attached.end())
            m_listed.emplace_back(decoded, DecodeClientText(record.GetName()));
    }
    // Sorting by name, ignoring case, before the entries are appended keeps entry i of the box
    // paired with m_listed[i]. OnProjectPicked relies on that pairing.
    std::sort(m_listed.begin(), m_listed.end(),
              [](const auto& a, const auto& b) { return a.second.CmpNoCase(b.second) < 0; });
    // Whatever the user typed while the list was being fetched is saved here and written back
    // after the entries are replaced. ChangeValue writes it back without sending a text event.
    const wxString typed = m_urlCtrl->GetValue();
    m_urlCtrl->Clear();
    for (const auto& [url, name] : m_listed)
        m_urlCtrl->Append(wxString::Format(_("%s - %s"), name, url));
    m_urlCtrl->ChangeValue(typed);
}

void CDlgAddProject::OnProjectPicked(wxCommandEvent& event)
{
    // The list shows names; the box takes the URL. The toolkit writes the picked entry after this handler.
    const int picked = event.GetSelection();
    // A selection outside the list is ignored, including -1 for no selection.
    if (picked >= 0 && static_cast<size_t>(picked) < m_listed.size())
        CallAfter([this, url = m_listed[static_cast<size_t>(picked)].first] { m_urlCtrl->ChangeValue(url); });
}

// The inputs are unlocked first, so after a failure the user can correct them and press OK again.
void CDlgAddProject::OnAttached(const CPXCCommandEvent& event)
{
    SetAttaching(false);
    if (event.GetResult() == PXCERR_SUCCESS)
    {
        Finish(wxID_OK);
        return;
    }
    const CProjectAttachResult& result = event.GetAttachResult();
    ShowNote(DescribeAttachFailure(GetHostName(), event.GetResult(), result));
    // Focus goes to the box most likely at fault: the URL box for an invalid URL or an "already
    // attached" refusal, the key box otherwise.
    const bool urlAtFault =
        result.errorNumber == CProjectAttachResult::INVALID_URL || result.refusal.Lower().Contains("already attached");
    if (urlAtFault)
        m_urlCtrl->SetFocus();
    else
        m_keyCtrl->SetFocus();
}
