#pragma once

#include <vector>

#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/BatchedLayout.h"
#include "widgets/WidgetBase.h"

class CWidgetBitmapButton;
class CWidgetProject;
class wxBoxSizer;
class wxFlexGridSizer;

// The projects the host is attached to, one card each in title order, with the buttons that attach a new
// project and suspend or resume them all. Projects are synchronized every second while it is expanded.
class CWidgetProjects : public CWidgetBase
{
public:
    CWidgetProjects(wxWindow* parent, PXCHOST host);
    ~CWidgetProjects() override;

    // The cards in their order on the page.
    const std::vector<CWidgetProject*>& GetProjectWidgets() const { return m_projects; }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    void InsertProject(PXCPROJECT project);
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
    wxWindow* m_body = nullptr;
    wxFlexGridSizer* m_bodySizer = nullptr;
    std::vector<CWidgetProject*> m_projects; // children of m_body, sorted by title, in m_bodySizer's order
    CBatchedLayout m_layout{*this};

    wxDECLARE_EVENT_TABLE();
};
