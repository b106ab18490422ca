#pragma once

#include <vector>

#include <wx/listbase.h>
#include <wx/panel.h>

#include "app/FrontPageReload.h"
#include "app/TaskTable.h"
#include "app/base/LibrarySubscription.h"
#include "library/events/PXCEvent.h"

class CFailureBar;
class CPXCCommandEvent;
class CVirtualList;
class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

// Every task of every connected host in one list that sorts, filters, and suspends, resumes or aborts the
// selection. It reads only the tasks that changed, a few times a second at most.
class CAllTasksPage : public wxPanel
{
public:
    explicit CAllTasksPage(wxWindow* parent);

    CVirtualList* GetList() const { return m_list; }
    const CTaskTable& GetTable() const { return m_table; }
    wxTextCtrl* GetFilterText() const { return m_filterText; }
    wxChoice* GetHostChoice() const { return m_hostChoice; }
    wxChoice* GetProjectChoice() const { return m_projectChoice; }
    wxChoice* GetStateChoice() const { return m_stateChoice; }
    wxStaticText* GetCountLine() const { return m_countLine; }
    CFailureBar* GetFailureBar() const { return m_failureBar; }

    // The tasks the user selected, the actions act on.
    std::vector<const CTaskRow*> GetSelectedRows() const;
    void SuspendSelected(bool suspend);
    void AbortSelected();
    void ShowDetails();
    void FocusFilter();
    // Orders the rows by a column of the table, as a click on its header does.
    void SortBy(int column, bool ascending);

    // Reads the library again if events came while another tab was in front.
    void RefreshIfStale();

private:
    void CreateControls();
    void ScheduleReload();
    void Reload();
    // Each true when the choice's entries changed.
    bool FillHostChoice();
    bool FillProjectChoice();
    void ApplyFilter();
    void ShowCounts();
    // The selected tasks and the focused one, by handle, so that they keep their marks when the rows move.
    struct Marks
    {
        std::vector<PXCTASKINSTANCE> selected;
        PXCTASKINSTANCE focused = nullptr;
    };
    Marks GetMarks() const;
    void ShowRows(const Marks& marks);
    wxListItemAttr* RowAttr(long row);

    void OnInit(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnSuspend(wxCommandEvent& event);
    void OnResume(wxCommandEvent& event);
    void OnAbort(wxCommandEvent& event);
    void OnDetails(wxCommandEvent& event);
    void OnFocusFilter(wxCommandEvent& event);
    void OnListKey(wxListEvent& event);
    void OnHostEvent(CPXCHostEvent& event);
    void OnHostStatusEvent(CPXCHostStatusEvent& event);
    void OnProjectEvent(CPXCProjectEvent& event);
    void OnTaskInstanceEvent(CPXCTaskInstanceEvent& event);
    void OnCommandDone(CPXCCommandEvent& event);
    void OnFailureShow(wxCommandEvent& event);
    void OnFailureClose(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    CTaskTable m_table;
    CFailureBar* m_failureBar = nullptr;
    CVirtualList* m_list = nullptr;
    wxTextCtrl* m_filterText = nullptr;
    wxChoice* m_hostChoice = nullptr;
    wxChoice* m_projectChoice = nullptr;
    wxChoice* m_stateChoice = nullptr;
    wxButton* m_suspend = nullptr;
    wxButton* m_resume = nullptr;
    wxButton* m_abort = nullptr;
    wxButton* m_details = nullptr;
    wxStaticText* m_countLine = nullptr;
    wxListItemAttr m_failedAttr;
    wxListItemAttr m_atRiskAttr;
    std::vector<PXCHOST> m_hosts; // of the host choice, after its first entry
    bool m_hostsChanged = false;  // a host event came since the host choice was filled
    CFrontPageReload m_reload{*this, [this] { Reload(); }};
    CLibrarySubscription m_subscription;

    wxDECLARE_EVENT_TABLE();
};
