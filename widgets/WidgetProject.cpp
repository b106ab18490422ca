/*
 * Shows one project of a host as a card. The title is the project name, or the master URL if the
 * name is empty. The buttons update, resume or suspend the project, open a menu with more actions,
 * or open the details dialog. The expandable body is a grid of labels and values filled from the
 * client state's project record. The title and the resume or suspend choice are set at
 * construction. The values are filled each time the card expands and, while it is expanded, on
 * each project update. Handlers that open menus or dialogs hold a modal scope on m_retirement, and
 * updates are dropped once it reports the card retired.
 */
#include "widgets/WidgetProject.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/base/ControlRequest.h"
#include "app/base/DisplayFormat.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/ProjectStatus.h"
#include "app/base/Relabel.h"
#include "app/base/SkinManager.h"
#include "dialogs/DlgProjectDetails.h"
#include "dialogs/ProjectActions.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCProject.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetStaticText.h"

namespace
{
// The three menu IDs are items of the more-actions menu, whose commands reach this card through
// the event table.
enum
{
    ID_WIDGETPROJECT = 7100,
    ID_UPDATE = 7101,
    ID_RESUME = 7102,
    ID_SUSPEND = 7103,
    ID_VIEWDETAILS = 7104,
    ID_MOREACTIONS = 7105,
    // The more-actions menu
    ID_NONEWTASKS = 7106,
    ID_RESET = 7107,
    ID_DETACH = 7108,
};

wxDEFINE_EVENT(wxEVT_WIDGETPROJECT_INIT, wxCommandEvent);

// Returns a copy of the project's record as the client state reports it now.
CPXCProject Record(PXCPROJECT project)
{
    CPXCProject record;
    CPXCClient::GetClientState()->GetProject(project, &record);
    return record;
}

// Fills both credit values in one translatable pattern, such as "<total> total, <average>
// average", each formatted by FormatCredit.
wxString CreditText(double total, double average)
{
    return wxString::Format(_("%s total, %s average"), FormatCredit(total), FormatCredit(average));
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetProject, CWidgetBase)
    // Frame
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGETPROJECT_INIT, CWidgetProject::OnInitialize)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_EXPANDED, CWidgetProject::OnExpanded)
    // Buttons
    EVT_BUTTON(ID_UPDATE, CWidgetProject::OnUpdate)
    EVT_BUTTON(ID_RESUME, CWidgetProject::OnResume)
    EVT_BUTTON(ID_SUSPEND, CWidgetProject::OnSuspend)
    EVT_BUTTON(ID_MOREACTIONS, CWidgetProject::OnMoreActions)
    EVT_BUTTON(ID_VIEWDETAILS, CWidgetProject::OnViewDetails)
    EVT_MENU(ID_NONEWTASKS, CWidgetProject::OnNoNewTasks)
    EVT_MENU(ID_RESET, CWidgetProject::OnReset)
    EVT_MENU(ID_DETACH, CWidgetProject::OnDetach)
    // Library
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_UPDATE, CWidgetProject::OnProjectUpdate)
wxEND_EVENT_TABLE()

CWidgetProject::CWidgetProject(wxWindow* parent, PXCHOST host, PXCPROJECT project)
    : CWidgetBase(parent, ID_WIDGETPROJECT, wxEmptyString), m_host(host), m_project(project)
{
    // Expandable, starting collapsed, with a button bar; the value labels stay empty until the
    // first expand calls FillValues.
    CreateControls(true, false, true);
    const CPXCProject record = Record(m_project);
    ApplyTitleRule(record);
    ApplyButtonRule(record);
    // The subscription to project updates is made in OnInitialize, once this posted event is
    // handled.
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGETPROJECT_INIT));
}

// Returns the text of the child created right after the child whose label matches. For example,
// GetValue(_("Team:")) returns the team label's text. It returns an empty string if no label
// matches or if the match is the last child. Callers must pass the translated label text.
wxString CWidgetProject::GetValue(const wxString& label) const
{
    const wxWindowList& children = m_body->GetChildren();
    for (auto child = children.begin(); child != children.end(); ++child)
    {
        if ((*child)->GetLabel() == label && std::next(child) != children.end())
            return (*std::next(child))->GetLabel();
    }
    return wxString();
}

bool CWidgetProject::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
    // The last button, details, gets no side border, so it sits flush with the bar's edge.
    auto add = [&](int id, const wxImage& image, const wxString& tip, int border)
    {
        auto* button = new CWidgetBitmapButton(buttonBar, id, wxBitmap(image), wxSize(16, 16), "button");
        button->SetToolTip(tip);
        m_buttonBarSizer->Add(button, 0, wxLEFT | wxRIGHT, border);
        return button;
    };
    m_updateButton = add(ID_UPDATE, skin->ButtonUpdate, _("Update"), 2);
    m_resumeButton = add(ID_RESUME, skin->ButtonResume, _("Resume"), 2);
    m_suspendButton = add(ID_SUSPEND, skin->ButtonSuspend, _("Suspend"), 2);
    m_moreButton = add(ID_MOREACTIONS, skin->ButtonMoreActions, _("More actions: no new tasks, reset, detach"), 2);
    m_detailsButton = add(ID_VIEWDETAILS, skin->ButtonViewDetails, _("View Details"), 0);
    return true;
}

bool CWidgetProject::OnCreateBody(wxWindow* body, CSkinManager*)
{
    m_body = body;
    m_bodySizer = new wxBoxSizer(wxVERTICAL);
    body->SetSizer(m_bodySizer);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    m_bodySizer->Add(grid, 0, wxEXPAND | wxALL, 2);
    // Each label before its value: GetValue and the tab order rely on it.
    auto add = [body, grid](const wxString& label)
    {
        grid->Add(new wxStaticText(body, wxID_STATIC, label, wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
                  wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
        auto* value = new CWidgetStaticText(body, wxID_STATIC, wxEmptyString, wxDefaultSize, "staticText");
        grid->Add(value, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
        return value;
    };
    m_user = add(_("User:"));
    m_team = add(_("Team:"));
    m_userCredit = add(_("User credit:"));
    m_hostCredit = add(_("Host credit:"));
    m_resourceShare = add(_("Resource share:"));
    m_status = add(_("Status:"));
    return true;
}

void CWidgetProject::ApplyTitleRule(const CPXCProject& project)
{
    // A project without a name is titled by its master URL; SetTitle runs only if the text
    // changed.
    const wxString title =
        DecodeClientText(project.GetProjectName().empty() ? project.GetMasterURL() : project.GetProjectName());
    if (title != GetTitle())
        SetTitle(title);
}

void CWidgetProject::ApplyButtonRule(const CPXCProject& project)
{
    const bool suspended = project.IsSuspendedViaGUI();
    // Returns when the buttons already match. For example, with suspended true, resume shown and
    // suspend hidden, nothing changes and the bar is not refreshed.
    if (suspended == m_resumeButton->IsShown() && suspended != m_suspendButton->IsShown())
        return;
    m_resumeButton->Show(suspended);
    m_suspendButton->Show(!suspended);
    RefreshButtonBar();
}

void CWidgetProject::FillValues(const CPXCProject& project)
{
    Relabel(m_user, DecodeClientText(project.GetUserName()));
    // A project without a team shows the translated "None" rather than an empty label.
    Relabel(m_team, project.GetTeamName().empty() ? _("None") : DecodeClientText(project.GetTeamName()));
    Relabel(m_userCredit, CreditText(project.GetUserTotalCredit(), project.GetUserAverageCredit()));
    Relabel(m_hostCredit, CreditText(project.GetHostTotalCredit(), project.GetHostAverageCredit()));
    // The share is formatted against the host's total resource share.
    Relabel(m_resourceShare, FormatResourceShare(project.GetResourceShare(), TotalResourceShare(m_host)));
    // The status text is worked out for the current time, so it can change between updates even if
    // the record does not.
    Relabel(m_status, FormatProjectStatus(project, wxDateTime::Now()));
}

void CWidgetProject::SendProjectRequest(const wxString& what, CPXCCommand (*command)(PXCHOST, PXCPROJECT))
{
    // The title replaces the %s in the pattern, giving for example "suspend project <title>".
    SendControlRequest(this, command(m_host, m_project), wxString::Format(what, GetTitle()));
}

void CWidgetProject::OnInitialize(wxCommandEvent&)
{
    m_subscription.Subscribe(this, {wxEVT_PXC_PROJECT_UPDATE}, m_host, m_project);
}

void CWidgetProject::OnExpanded(wxCommandEvent&)
{
    // Updates that came while the card was folded were not shown.
    const CPXCProject record = Record(m_project);
    ApplyTitleRule(record);
    FillValues(record);
}

void CWidgetProject::OnUpdate(wxCommandEvent&)
{
    SendProjectRequest("update project %s", &CPXCCommand::UpdateProject);
}

void CWidgetProject::OnResume(wxCommandEvent&)
{
    // These lambdas capture nothing, so they convert to the function pointer that
    // SendProjectRequest takes.
    SendProjectRequest("resume project %s", [](PXCHOST host, PXCPROJECT project)
                       { return CPXCCommand::SuspendProject(host, project, false); });
}

void CWidgetProject::OnSuspend(wxCommandEvent&)
{
    SendProjectRequest("suspend project %s", [](PXCHOST host, PXCPROJECT project)
                       { return CPXCCommand::SuspendProject(host, project, true); });
}

std::unique_ptr<wxMenu> CWidgetProject::CreateActionsMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    // The check mark is read again from the record each time the menu is built, so it shows the
    // current state.
    menu->AppendCheckItem(ID_NONEWTASKS, _("&No New Tasks"), _("Ask the project for no more tasks"))
        ->Check(Record(m_project).IsDontRequestMoreWork());
    menu->AppendSeparator();
    menu->Append(ID_RESET, _("&Reset..."), _("Delete the project's tasks and files on the host"));
    menu->Append(ID_DETACH, _("&Detach..."), _("Leave the project; its tasks and files on the host are deleted"));
    return menu;
}

void CWidgetProject::OnMoreActions(wxCommandEvent&)
{
    // The menu's commands come back to this card; a detach may retire it meanwhile.
    CCardRetirement::CModalScope scope(m_retirement);
    const std::unique_ptr<wxMenu> menu = CreateActionsMenu();
    // The menu opens just below the more-actions button, in the button bar's coordinates, since
    // the button is its child; PopupMenu returns once the menu closes.
    m_buttonBar->PopupMenu(menu.get(), m_moreButton->GetPosition() + wxPoint(0, m_moreButton->GetSize().y));
}

void CWidgetProject::OnNoNewTasks(wxCommandEvent& event)
{
    // IsChecked holds the item's new state: checked asks for no new tasks and unchecked allows
    // them again.
    RunProjectAction(this, m_host, m_project,
                     event.IsChecked() ? ProjectAction::NoNewTasks : ProjectAction::AllowNewTasks);
}

void CWidgetProject::OnReset(wxCommandEvent&)
{
    CCardRetirement::CModalScope scope(m_retirement);
    RunProjectAction(this, m_host, m_project, ProjectAction::Reset);
}

void CWidgetProject::OnDetach(wxCommandEvent&)
{
    CCardRetirement::CModalScope scope(m_retirement);
    RunProjectAction(this, m_host, m_project, ProjectAction::Detach);
}

void CWidgetProject::OnViewDetails(wxCommandEvent&)
{
    CCardRetirement::CModalScope scope(m_retirement);
    CDlgProjectDetails dialog(m_host, m_project);
    dialog.ShowModal();
}

void CWidgetProject::OnProjectUpdate(CPXCProjectEvent& event)
{
    // A retired card ignores updates.
    if (m_retirement.IsRetired())
        return;
    const CPXCProject record = Record(event.GetProjectHandle());
    ApplyButtonRule(record);
    // The buttons follow every update, but the title and values are left stale while the card is
    // collapsed; OnExpanded catches them up.
    if (!IsExpanded())
        return;
    ApplyTitleRule(record);
    FillValues(record);
}
