#pragma once

#include "dialogs/DlgObjectDetails.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CDlgStaticText;
class CPXCProject;

// What a volunteer checks about one project: who is attached, the credit, the resource share, whether it is
// suspended or takes no new tasks, and its scheduler requests; kept current while the dialog is open.
class CDlgProjectDetails : public CDlgObjectDetails
{
public:
    CDlgProjectDetails(PXCHOST host, PXCPROJECT project);

private:
    void CreateControls() override;
    void Fill(bool opening) override;
    void FillValues(const CPXCProject& project);
    void GrowToFit();

    void OnProjectUpdate(CPXCProjectEvent& event);
    void OnProjectDelete(CPXCProjectEvent& event);

    const PXCHOST m_host;
    const PXCPROJECT m_project;
    CDlgStaticText* m_name = nullptr;
    CDlgStaticText* m_url = nullptr;
    CDlgStaticText* m_user = nullptr;
    CDlgStaticText* m_team = nullptr;
    CDlgStaticText* m_userTotal = nullptr;
    CDlgStaticText* m_userAverage = nullptr;
    CDlgStaticText* m_hostTotal = nullptr;
    CDlgStaticText* m_hostAverage = nullptr;
    CDlgStaticText* m_resourceShare = nullptr;
    CDlgStaticText* m_suspended = nullptr;
    CDlgStaticText* m_newTasks = nullptr;
    CDlgStaticText* m_scheduler = nullptr;
    CDlgStaticText* m_lastContact = nullptr;
    CDlgStaticText* m_status = nullptr;

    wxDECLARE_EVENT_TABLE();
};
