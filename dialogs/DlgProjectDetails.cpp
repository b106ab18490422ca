#include "dialogs/DlgProjectDetails.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/base/DisplayFormat.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/ProjectStatus.h"
#include "app/base/Relabel.h"
#include "dialogs/labels/DlgStaticText.h"
#include "dialogs/labels/DlgValueGrid.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/events/EventTypes.h"

namespace
{
constexpr int ID_DLGPROJECTDETAILS = 10200;
} // namespace

wxBEGIN_EVENT_TABLE(CDlgProjectDetails, CDlgObjectDetails)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_UPDATE, CDlgProjectDetails::OnProjectUpdate)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_DELETE, CDlgProjectDetails::OnProjectDelete)
wxEND_EVENT_TABLE()

CDlgProjectDetails::CDlgProjectDetails(PXCHOST host, PXCPROJECT project) : m_host(host), m_project(project)
{
    Open(ID_DLGPROJECTDETAILS, _("Paxmere-Kestrin - Project"), wxDefaultSize, m_host, m_project,
         {wxEVT_PXC_PROJECT_UPDATE, wxEVT_PXC_PROJECT_DELETE});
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

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void CDlgProjectDetails::Fill(bool opening)
{
    CPXCProject record;
    const bool fetched = CPXCClient::GetClientState()->GetProject(m_project, &record) == PXCERR_SUCCESS;
    if (fetched || opening)
        FillValues(record);
    if (fetched && !opening)
        GrowToFit();
}

void CDlgProjectDetails::FillValues(const CPXCProject& project)
{
    const wxDateTime now = wxDateTime::Now();
    Relabel(m_name, DecodeClientText(project.GetProjectName()));
    Relabel(m_url, DecodeClientText(project.GetMasterURL()));
    Relabel(m_user, DecodeClientText(project.GetUserName()));
    Relabel(m_team, project.GetTeamName().empty() ? _("None") : DecodeClientText(project.GetTeamName()));
    Relabel(m_userTotal, FormatCredit(project.GetUserTotalCredit()));
    Relabel(m_userAverage, FormatCredit(project.GetUserAverageCredit()));
    Relabel(m_hostTotal, FormatCredit(project.GetHostTotalCredit()));
    Relabel(m_hostAverage, FormatCredit(project.GetHostAverageCredit()));
    Relabel(m_resourceShare, FormatResourceShare(project.GetResourceShare(), TotalResourceShare(m_host)));
    Relabel(m_suspended, project.IsSuspendedViaGUI() ? _("Yes, by the user") : _("No"));
    Relabel(m_newTasks, project.IsDontRequestMoreWork() ? _("No new tasks") : _("Allowed"));
    const wxString scheduler = FormatSchedulerRequest(project, now);
    Relabel(m_scheduler, scheduler.empty() ? _("None planned") : scheduler);
    const wxDateTime& last = project.GetLastRPCTime();
    Relabel(m_lastContact, last.IsValid() && last.GetTicks() > 0 ? last.Format("%c") : _("Never"));
    Relabel(m_status, _("Attached"));
}

void CDlgProjectDetails::OnProjectUpdate(CPXCProjectEvent&)
{
    Fill(false);
}

void CDlgProjectDetails::OnProjectDelete(CPXCProjectEvent&)
{
    // The last values stay, so the user still sees what the project was.
    m_status->SetLabel(_("No longer attached: the host left the project"));
    GrowToFit();
}

void CDlgProjectDetails::GrowToFit()
{
    // Longer texts than at opening must not be clipped; shorter ones leave the size alone, so a countdown does
    // not make the dialog twitch.
    wxSize size = GetSize();
    size.IncTo(GetSizer()->ComputeFittingWindowSize(this));
    if (size != GetSize())
        SetSize(size);
    Layout();
}
