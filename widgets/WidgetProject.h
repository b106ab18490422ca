#pragma once

#include <memory>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/CardRetirement.h"
#include "widgets/WidgetBase.h"

class CPXCCommand;
class CPXCProject;
class CWidgetBitmapButton;
class CWidgetStaticText;
class wxBoxSizer;
class wxMenu;
class wxFlexGridSizer;

// The card of one project the host is attached to: titled by its name (its URL until the name is known), with
// update, suspend or resume, more actions (no new tasks, reset, detach) and details buttons; expanded, it shows
// the user, team, credit, resource share and what the project is doing.
class CWidgetProject : public CWidgetBase
{
public:
    CWidgetProject(wxWindow* parent, PXCHOST host, PXCPROJECT project);

    PXCPROJECT GetProject() const { return m_project; }
    CWidgetBitmapButton* GetResumeButton() const { return m_resumeButton; }
    CWidgetBitmapButton* GetSuspendButton() const { return m_suspendButton; }
    // The menu of the more-actions button, its no-new-tasks item checked as the model has the project now.
    std::unique_ptr<wxMenu> CreateActionsMenu() const;
    // The value beside `label` in the body ("User:", "Status:"...); empty for an unknown label.
    wxString GetValue(const wxString& label) const;
    // The project left the host: the card goes now, or once the dialog it shows is closed.
    void Retire() { m_retirement.Retire(); }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    void ApplyTitleRule(const CPXCProject& project);
    void ApplyButtonRule(const CPXCProject& project);
    void FillValues(const CPXCProject& project);
    // The request named `what` ("suspend project %s") for this card's project.
    void SendProjectRequest(const wxString& what, CPXCCommand (*command)(PXCHOST, PXCPROJECT));

    void OnInitialize(wxCommandEvent& event);
    void OnExpanded(wxCommandEvent& event);
    void OnUpdate(wxCommandEvent& event);
    void OnResume(wxCommandEvent& event);
    void OnSuspend(wxCommandEvent& event);
    void OnMoreActions(wxCommandEvent& event);
    void OnNoNewTasks(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnDetach(wxCommandEvent& event);
    void OnViewDetails(wxCommandEvent& event);
    void OnProjectUpdate(CPXCProjectEvent& event);

    const PXCHOST m_host;
    const PXCPROJECT m_project;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetBitmapButton* m_updateButton = nullptr;
    CWidgetBitmapButton* m_resumeButton = nullptr;
    CWidgetBitmapButton* m_suspendButton = nullptr;
    CWidgetBitmapButton* m_moreButton = nullptr;
    CWidgetBitmapButton* m_detailsButton = nullptr;
    wxWindow* m_body = nullptr;
    wxBoxSizer* m_bodySizer = nullptr;
    CWidgetStaticText* m_user = nullptr;
    CWidgetStaticText* m_team = nullptr;
    CWidgetStaticText* m_userCredit = nullptr;
    CWidgetStaticText* m_hostCredit = nullptr;
    CWidgetStaticText* m_resourceShare = nullptr;
    CWidgetStaticText* m_status = nullptr;
    CCardRetirement m_retirement{*this};
    CLibrarySubscription m_subscription;

    wxDECLARE_EVENT_TABLE();
};
