/*
 * Shows one project of a host, with its credits, scheduling state and status, and lets the user
 * stop new tasks, reset the project or detach from it. The base class's Open builds the controls,
 * fills them, and subscribes to the project's update and delete events and to finished commands.
 * Updates refill the values through Fill, while a delete marks the project gone and disables the
 * actions. Actions run through RunProjectAction with this dialog as the sender. A failure from a
 * finished command or from a refused request appears in red text below the actions, after which
 * the values are fetched again and the dialog only ever grows to fit.
 */
#include "dialogs/DlgProjectDetails.h"

#include <initializer_list>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/base/DisplayFormat.h"
#include "app/base/FailureReport.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/ProjectStatus.h"
#include "app/base/Relabel.h"
#include "dialogs/labels/DlgStaticText.h"
#include "dialogs/ProjectActions.h"
#include "dialogs/labels/DlgValueGrid.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/events/EventTypes.h"
#include "library/events/PXCCommandEvent.h"

namespace
{
constexpr int ID_DLGPROJECTDETAILS = 10200;
constexpr int ID_NONEWTASKS = 10201;
constexpr int ID_RESET = 10202;
constexpr int ID_DETACH = 10203;
// The failure text wraps at about the width of the values.
constexpr int TEXT_WIDTH = 400;
} // namespace

wxBEGIN_EVENT_TABLE(CDlgProjectDetails, CDlgObjectDetails)
    // Actions
    EVT_CHECKBOX(ID_NONEWTASKS, CDlgProjectDetails::OnNoNewTasks)
    EVT_BUTTON(ID_RESET, CDlgProjectDetails::OnReset)
    EVT_BUTTON(ID_DETACH, CDlgProjectDetails::OnDetach)
    EVT_COMMAND(wxID_ANY, wxEVT_FAILURE_SHOW, CDlgProjectDetails::OnFailureShow)
    // Library
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_UPDATE, CDlgProjectDetails::OnProjectUpdate)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_DELETE, CDlgProjectDetails::OnProjectDelete)
    EVT_PXC_COMMAND(wxEVT_PXC_COMMAND_DONE, CDlgProjectDetails::OnCommandDone)
wxEND_EVENT_TABLE()

CDlgProjectDetails::CDlgProjectDetails(PXCHOST host, PXCPROJECT project) : m_host(host), m_project(project)
{
    // wxDefaultSize lets the Fit in Open size the dialog from its contents.
    Open(ID_DLGPROJECTDETAILS, _("Paxmere-Kestrin - Project"), wxDefaultSize, m_host, m_project,
         {wxEVT_PXC_PROJECT_UPDATE, wxEVT_PXC_PROJECT_DELETE, wxEVT_PXC_COMMAND_DONE});
}

void CDlgProjectDetails::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    CDlgValueGrid grid(this, topSizer);
    m_name = grid.AddText(_("Project:"));
    m_url = grid.AddText(_("URL:"));
    m_user = grid.AddText(_("User:"));
    m_team = grid.AddText(_("Team:"));
    m_userTotal = grid.AddText(_("User total credit:"));
    m_userAverage = grid.AddText(_("User average credit:"));
    m_hostTotal = grid.AddText(_("Host total credit:"));
    m_hostAverage = grid.AddText(_("Host average credit:"));
    m_resourceShare = grid.AddText(_("Resource share:"));
    m_suspended = grid.AddText(_("Suspended:"));
    m_newTasks = grid.AddText(_("New tasks:"));
    m_scheduler = grid.AddText(_("Scheduler request:"));
    m_lastContact = grid.AddText(_("Last scheduler contact:"));
    m_status = grid.AddText(_("Status:"));

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    m_noNewTasks = new wxCheckBox(this, ID_NONEWTASKS, _("&No new tasks"));
    m_noNewTasks->SetToolTip(_("The host asks the project for no more tasks; those it has are finished"));
    m_reset = new wxButton(this, ID_RESET, _("&Reset..."));
    m_reset->SetToolTip(_("Delete the project's tasks and files on the host; the host stays attached"));
    m_detach = new wxButton(this, ID_DETACH, _("&Detach..."));
    m_detach->SetToolTip(_("The host leaves the project; its tasks and files there are deleted"));
    actions->Add(m_noNewTasks, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    actions->AddStretchSpacer();
    actions->Add(m_reset, 0, wxRIGHT, 5);
    actions->Add(m_detach, 0);
    topSizer->Add(actions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    // Hidden until a failure occurs. A hidden window takes no space in the sizer, so the fitted
    // size at opening leaves it out.
    m_failure = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    m_failure->SetForegroundColour(wxColour(160, 0, 0));
    m_failure->Hide();
    topSizer->Add(m_failure, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void CDlgProjectDetails::Fill(bool opening)
{
    CPXCProject record;
    const bool fetched = CPXCClient::GetClientState()->GetProject(m_project, &record) == PXCERR_SUCCESS;
    // The four cases: fetched at opening fills without resizing, because Open fits afterwards.
    // Fetched later fills and grows. Failed at opening fills from the empty record. Failed later
    // does nothing.
    if (fetched || opening)
        FillValues(record);
    if (fetched && !opening)
        GrowToFit();
}

void CDlgProjectDetails::FillValues(const CPXCProject& project)
{
    // Taken once, so the scheduler request is described relative to this moment.
    const wxDateTime now = wxDateTime::Now();
    Relabel(m_name, DecodeClientText(project.GetProjectName()));
    Relabel(m_url, DecodeClientText(project.GetMasterURL()));
    Relabel(m_user, DecodeClientText(project.GetUserName()));
    // The team is tested empty on the raw name, before decoding.
    Relabel(m_team, project.GetTeamName().empty() ? _("None") : DecodeClientText(project.GetTeamName()));
    Relabel(m_userTotal, FormatCredit(project.GetUserTotalCredit()));
    Relabel(m_userAverage, FormatCredit(project.GetUserAverageCredit()));
    Relabel(m_hostTotal, FormatCredit(project.GetHostTotalCredit()));
    Relabel(m_hostAverage, FormatCredit(project.GetHostAverageCredit()));
    // The project's share is formatted against the host's total from TotalResourceShare.
    Relabel(m_resourceShare, FormatResourceShare(project.GetResourceShare(), TotalResourceShare(m_host)));
    Relabel(m_suspended, project.IsSuspendedViaGUI() ? _("Yes, by the user") : _("No"));
    Relabel(m_newTasks, project.IsDontRequestMoreWork() ? _("No new tasks") : _("Allowed"));
    // The check box is set from the record on every fill, and that is what puts it back after a
    // refused change.
    m_noNewTasks->SetValue(project.IsDontRequestMoreWork());
    const wxString scheduler = FormatSchedulerRequest(project, now);
    Relabel(m_scheduler, scheduler.empty() ? _("None planned") : scheduler);
    const wxDateTime& last = project.GetLastRPCTime();
    // An invalid time, or one at or before the epoch (ticks <= 0), shows "Never".
    Relabel(m_lastContact, last.IsValid() && last.GetTicks() > 0 ? last.Format("%c") : _("Never"));
    // The status is always "Attached" when the values come from a record. Only OnProjectDelete
    // writes another status.
    Relabel(m_status, _("Attached"));
}

wxString CDlgProjectDetails::GetFailureText() const
{
    // Returns empty while no failure is shown.
    return m_failure->IsShown() ? m_failure->GetLabel() : wxString();
}

void CDlgProjectDetails::OnNoNewTasks(wxCommandEvent& event)
{
    // The box shows what was asked until the model confirms or a failure puts it back.
    RunProjectAction(this, m_host, m_project,
                     event.IsChecked() ? ProjectAction::NoNewTasks : ProjectAction::AllowNewTasks, this);
}

void CDlgProjectDetails::OnReset(wxCommandEvent&)
{
    RunProjectAction(this, m_host, m_project, ProjectAction::Reset, this);
}

void CDlgProjectDetails::OnDetach(wxCommandEvent&)
{
    RunProjectAction(this, m_host, m_project, ProjectAction::Detach, this);
}

void CDlgProjectDetails::OnCommandDone(CPXCCommandEvent& event)
{
    // Only failures of commands this dialog sent are shown. Successes and commands from other
    // senders are ignored.
    if (event.GetResult() == PXCERR_SUCCESS || event.GetSender() != this)
        return;
    // The library has logged it; the page leaves it to this dialog.
    ShowFailureText(DescribeCommandFailure(event));
}

// A request that the library could not take.
void CDlgProjectDetails::OnFailureShow(wxCommandEvent& event)
{
    ShowFailureText(event.GetString());
}

void CDlgProjectDetails::ShowFailureText(const wxString& text)
{
    m_failure->SetLabel(text);
    // The width is scaled to the screen's DPI. For example, 400 becomes 800 pixels at 200%.
    m_failure->Wrap(FromDIP(TEXT_WIDTH));
    m_failure->Show();
    // The box goes back to what the project does.
    Fill(false);
    // Fill grows the dialog only when the fetch succeeds, so this call makes sure the newly shown
    // failure text is never clipped.
    GrowToFit();
}

void CDlgProjectDetails::OnProjectUpdate(CPXCProjectEvent&)
{
    Fill(false);
}

void CDlgProjectDetails::OnProjectDelete(CPXCProjectEvent&)
{
    // The last values stay, so the user still sees what the project was.
    m_status->SetLabel(_("No longer attached: the host left the project"));
    // Disabled so that no further action is sent for a project the host has left.
    for (wxWindow* action : std::initializer_list<wxWindow*>{m_noNewTasks, m_reset, m_detach})
        action->Disable();
    // The longer status text may need more room.
    GrowToFit();
}

void CDlgProjectDetails::GrowToFit()
{
    // Longer texts than at opening must not be clipped; shorter ones leave the size alone, so a countdown does
    // not make the dialog twitch.
    wxSize size = GetSize();
    // IncTo keeps the larger value of each dimension. For example, a current 500x400 and a fitting
    // 450x430 give 500x430.
    size.IncTo(GetSizer()->ComputeFittingWindowSize(this));
    if (size != GetSize())
        SetSize(size);
    // Runs even when the size is unchanged, so that relabelled controls are placed again.
    Layout();
}
