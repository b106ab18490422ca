#pragma once

#include <vector>

#include <wx/weakref.h>

#include "app/base/LibrarySubscription.h"
#include "dialogs/DlgAddProject.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/CardList.h"
#include "widgets/WidgetBase.h"
#include "widgets/WidgetProject.h"

class CWidgetBitmapButton;
class wxBoxSizer;

// The projects the host is attached to, one card each in title order, with the buttons that attach a new
// project and suspend or resume them all. Projects are synchronized every second while it is expanded.
class CWidgetProjects : public CWidgetBase
{
public:
    CWidgetProjects(wxWindow* parent, PXCHOST host);

    // The add-project dialog while it is open.
    CDlgAddProject* GetAddProjectDialog() const { return m_addProject; }
    bool SendIdleEvents(wxIdleEvent& event) override { return m_cards.SendIdleEvents(event); }

    // The cards in their order on the page.
    const std::vector<CWidgetProject*>& GetProjectWidgets() const { return m_cards.GetCards(); }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    // Sends the request to every project of the host, one each.
    void SuspendAll(bool suspend);

    void OnInitialize(wxCommandEvent& event);
    void OnExpanded(wxCommandEvent& event);
    void OnCollapsed(wxCommandEvent& event);
    void OnLayoutChanged(wxCommandEvent& event);
    void OnAddProject(wxCommandEvent& event);
    void OnResumeProjects(wxCommandEvent& event);
    void OnSuspendProjects(wxCommandEvent& event);
    void OnProjectAdd(CPXCProjectEvent& event);
    void OnProjectDelete(CPXCProjectEvent& event);

    const PXCHOST m_host;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CCardList<CWidgetProject, PXCPROJECT, &CWidgetProject::GetProject> m_cards;
    wxWeakRef<CDlgAddProject> m_addProject; // open while the user attaches the host to a project
    CLibrarySubscription m_subscription;

    wxDECLARE_EVENT_TABLE();
};
