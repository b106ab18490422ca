/*
 * Builds the Projects widget of one host's page and keeps its cards in step with the library's
 * model. The constructor creates the bar and body and queues an init event. Its handler fills the
 * cards from the projects the model lists for this host, then subscribes to this host's project
 * add and delete events, each of which adds or removes one card by its handle. Expanding sets the
 * projects sync interval to 1 and collapsing sets it to 0. The bar's buttons open the add-project
 * dialog, or send one suspend or resume request per project.
 */
#include "widgets/WidgetProjects.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/base/ControlRequest.h"
#include "app/base/DisplayFormat.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/SkinManager.h"
#include "dialogs/DlgAddProject.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCProject.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
enum
{
    ID_WIDGETPROJECTS = 7000,
    ID_ADDPROJECT = 7001,
    ID_RESUMEPROJECTS = 7002,
    ID_SUSPENDPROJECTS = 7003,
};

wxDEFINE_EVENT(wxEVT_WIDGETPROJECTS_INIT, wxCommandEvent);

// Dereferences the client state without a check, so it must exist whenever a handler here runs.
CClientState& State()
{
    return *CPXCClient::GetClientState();
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetProjects, CWidgetBase)
    // Frame
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGETPROJECTS_INIT, CWidgetProjects::OnInitialize)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_EXPANDED, CWidgetProjects::OnExpanded)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_COLLAPSED, CWidgetProjects::OnCollapsed)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_LAYOUTCHANGED, CWidgetProjects::OnLayoutChanged)
    // Buttons
    EVT_BUTTON(ID_ADDPROJECT, CWidgetProjects::OnAddProject)
    EVT_BUTTON(ID_RESUMEPROJECTS, CWidgetProjects::OnResumeProjects)
    EVT_BUTTON(ID_SUSPENDPROJECTS, CWidgetProjects::OnSuspendProjects)
    // Library
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_ADD, CWidgetProjects::OnProjectAdd)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_DELETE, CWidgetProjects::OnProjectDelete)
wxEND_EVENT_TABLE()

CWidgetProjects::CWidgetProjects(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETPROJECTS, _("Projects")), m_host(host), m_cards(*this, host)
{
    CreateControls(true, false, true);
    // Filling the cards waits until the event loop delivers this, after the constructor and
    // CreateControls have returned.
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGETPROJECTS_INIT));
}

bool CWidgetProjects::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
    // Each button is 16 by 16; border is the gap on both of its sides, 2 for the first two buttons
    // and 0 for the last.
    auto add = [&](int id, const wxImage& image, const wxString& tip, int border)
    {
        auto* button = new CWidgetBitmapButton(buttonBar, id, wxBitmap(image), wxSize(16, 16), "button");
        button->SetToolTip(tip);
        m_buttonBarSizer->Add(button, 0, wxLEFT | wxRIGHT, border);
    };
    add(ID_ADDPROJECT, skin->ButtonAddProject, _("Add Project"), 2);
    add(ID_RESUMEPROJECTS, skin->ButtonResume, _("Resume Projects"), 2);
    add(ID_SUSPENDPROJECTS, skin->ButtonSuspend, _("Suspend Projects"), 0);
    return true;
}

bool CWidgetProjects::OnCreateBody(wxWindow* body, CSkinManager*)
{
    m_cards.CreateBody(body);
    return true;
}

void CWidgetProjects::SuspendAll(bool suspend)
{
    std::vector<PXCPROJECT> projects;
    State().EnumerateProjects(projects, m_host);
    for (PXCPROJECT project : projects)
    {
        CPXCProject record;
        // The record serves only for the master URL that names the project in the request's text,
        // as in "suspend project " followed by the decoded URL.
        State().GetProject(project, &record);
        SendControlRequest(this, CPXCCommand::SuspendProject(m_host, project, suspend),
                           wxString::Format(suspend ? "suspend project %s" : "resume project %s",
                                            DecodeClientText(record.GetMasterURL())));
    }
}

void CWidgetProjects::OnLayoutChanged(wxCommandEvent&)
{
    // Any layout-changed event reaching this widget becomes a layout request to the card list.
    m_cards.RequestLayout();
}

void CWidgetProjects::OnInitialize(wxCommandEvent&)
{
    std::vector<PXCPROJECT> projects;
    State().EnumerateProjects(projects, m_host);
    // Fill comes before Subscribe, so add and delete events only reach a list that already holds
    // the projects enumerated here.
    m_cards.Fill(projects);
    m_subscription.Subscribe(this, {wxEVT_PXC_PROJECT_ADD, wxEVT_PXC_PROJECT_DELETE}, m_host);
}

void CWidgetProjects::OnExpanded(wxCommandEvent&)
{
    // 1 keeps projects synchronized every second while expanded; OnCollapsed sets 0 again.
    State().SetSyncInterval(m_host, PXCSYNC_PROJECTS, 1);
}

void CWidgetProjects::OnCollapsed(wxCommandEvent&)
{
    State().SetSyncInterval(m_host, PXCSYNC_PROJECTS, 0);
}

void CWidgetProjects::OnAddProject(wxCommandEvent&)
{
    // One at a time; the rest of the page stays usable while it attaches. The new project arrives as an add
    // event, like any other.
    if (!m_addProject)
    {
        // The wxWeakRef turns null when the dialog is destroyed, so the next click creates a new
        // one; while one lives, a click only raises it.
        m_addProject = new CDlgAddProject(this, m_host);
        m_addProject->Show();
    }
    m_addProject->Raise();
}

void CWidgetProjects::OnResumeProjects(wxCommandEvent&)
{
    SuspendAll(false);
}

void CWidgetProjects::OnSuspendProjects(wxCommandEvent&)
{
    SuspendAll(true);
}

void CWidgetProjects::OnProjectAdd(CPXCProjectEvent& event)
{
    // The card list finds its cards through CWidgetProject::GetProject, so the event's handle
    // picks the card to add or remove.
    m_cards.Add(event.GetProjectHandle());
}

void CWidgetProjects::OnProjectDelete(CPXCProjectEvent& event)
{
    m_cards.Remove(event.GetProjectHandle());
}
