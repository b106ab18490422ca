#pragma once

#include "dialogs/DlgObjectDetails.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CDlgStaticText;
class CPXCCommandEvent;
class CPXCProject;
class wxButton;
class wxCheckBox;
class wxStaticText;

// What a volunteer checks about one project: who is attached, the credit, the resource share, whether it is
// suspended or takes no new tasks, and its scheduler requests; kept current while the dialog is open. From it the
// user stops or allows new tasks, resets the project or detaches from it; a request that fails is told here.
class CDlgProjectDetails : public CDlgObjectDetails
{
public:
    CDlgProjectDetails(PXCHOST host, PXCPROJECT project);

    wxCheckBox* GetNoNewTasksCtrl() const { return m_noNewTasks; }
    // The last failure of a request sent from here; empty when there was none.
    wxString GetFailureText() const;

private:
    void CreateControls() override;
    void Fill(bool opening) override;
    void FillValues(const CPXCProject& project);
    void GrowToFit();

    void OnNoNewTasks(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnDetach(wxCommandEvent& event);
    void OnProjectUpdate(CPXCProjectEvent& event);
    void OnProjectDelete(CPXCProjectEvent& event);
    void OnCommandDone(CPXCCommandEvent& event);
    void OnFailureShow(wxCommandEvent& event);
    void ShowFailureText(const wxString& text);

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
    wxCheckBox* m_noNewTasks = nullptr;
    wxButton* m_reset = nullptr;
    wxButton* m_detach = nullptr;
    wxStaticText* m_failure = nullptr;

    wxDECLARE_EVENT_TABLE();
};
