#include "widgets/WidgetProjects.h"

#include <algorithm>
#include <array>

#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/DisplayFormat.h"
#include "app/LibraryEventTable.h"
#include "app/SkinManager.h"
#include "dialogs/DlgAddProject.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "widgets/ControlRequest.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetProject.h"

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

// A function: the event types get their numbers while the program starts, in an order no constant can rely on.
std::array<wxEventType, 2> RegisteredTypes()
{
    return {wxEVT_PXC_PROJECT_ADD, wxEVT_PXC_PROJECT_DELETE};
}

CClientState& State()
{
    return *CPXCClient::GetClientState();
}

// Ordinal, case-sensitive order of the titles.
bool TitleLess(const CWidgetProject* left, const CWidgetProject* right)
{
    return left->GetTitle().compare(right->GetTitle()) < 0;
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
    : CWidgetBase(parent, ID_WIDGETPROJECTS, _("Projects")), m_host(host)
{
    CreateControls(true, false, true);
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGETPROJECTS_INIT));
}

CWidgetProjects::~CWidgetProjects()
{
    for (wxEventType type : RegisteredTypes())
        CPXCClient::GetEventManager()->Unregister(this, type, m_host);
}

bool CWidgetProjects::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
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
    m_body = body;
    m_bodySizer = new wxFlexGridSizer(0, 1, 0, 0);
    m_bodySizer->AddGrowableCol(0);
    body->SetSizer(m_bodySizer);
    return true;
}

void CWidgetProjects::InsertProject(PXCPROJECT project)
{
    auto* card = new CWidgetProject(m_body, m_host, project);
    // After the equal titles: cards of the same title keep their order of arrival.
    const auto position = std::upper_bound(m_projects.begin(), m_projects.end(), card, TitleLess);
    m_bodySizer->Insert(position - m_projects.begin(), card, 0, wxEXPAND | wxALL, 1);
    m_projects.insert(position, card);
}

void CWidgetProjects::SuspendAll(bool suspend)
{
    std::vector<PXCPROJECT> projects;
    State().EnumerateProjects(projects, m_host);
    for (PXCPROJECT project : projects)
    {
        CPXCProject record;
        State().GetProject(project, &record);
        SendControlRequest(m_host,
                           wxString::Format(suspend ? "suspend project %s" : "resume project %s",
                                            DecodeClientText(record.GetMasterURL())),
                           [project, suspend](CClientState& state) { return state.SuspendProject(project, suspend); });
    }
}

void CWidgetProjects::OnLayoutChanged(wxCommandEvent&)
{
    // This widget's own and its cards' changes reach the page together, once.
    m_layout.Request(m_body);
}

void CWidgetProjects::OnInitialize(wxCommandEvent&)
{
    std::vector<PXCPROJECT> projects;
    State().EnumerateProjects(projects, m_host);
    for (PXCPROJECT project : projects)
        InsertProject(project);
    for (wxEventType type : RegisteredTypes())
        CPXCClient::GetEventManager()->Register(this, type, m_host);
    m_layout.Request(m_body);
}

void CWidgetProjects::OnExpanded(wxCommandEvent&)
{
    State().SetSyncInterval(m_host, PXCSYNC_PROJECTS, 1);
}

void CWidgetProjects::OnCollapsed(wxCommandEvent&)
{
    State().SetSyncInterval(m_host, PXCSYNC_PROJECTS, 0);
}

void CWidgetProjects::OnAddProject(wxCommandEvent&)
{
    // The new project arrives as an add event, like any other.
    CDlgAddProject dialog(this, m_host);
    dialog.ShowModal();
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
    InsertProject(event.GetProjectHandle());
    m_layout.Request(m_body);
}

void CWidgetProjects::OnProjectDelete(CPXCProjectEvent& event)
{
    const PXCPROJECT project = event.GetProjectHandle();
    auto retired = std::stable_partition(m_projects.begin(), m_projects.end(),
                                         [project](CWidgetProject* card) { return card->GetProject() != project; });
    for (auto card = retired; card != m_projects.end(); ++card)
    {
        m_bodySizer->Detach(*card);
        (*card)->Retire();
    }
    m_projects.erase(retired, m_projects.end());
    m_layout.Request(m_body);
}
