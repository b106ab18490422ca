#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/frame.h>

#include "app/history/HistoryRecords.h"

class CHistoryChart;
class CHistoryList;
class CHistoryReader;
class wxBookCtrlEvent;
class wxChoice;
class wxDateEvent;
class wxDatePickerCtrl;
class wxListEvent;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

// The History window: the finished tasks of every monitored host from the history file, filtered, sorted
// and exported as CSV, and charts of credit and of tasks per day. It reads the file through a reader
// thread of its own; nothing here waits on the file.
class CHistoryFrame : public wxFrame
{
public:
    static constexpr const char* kWindowName = "historyFrame";

    CHistoryFrame(wxWindow* parent, const wxString& path, int retentionDays);
    ~CHistoryFrame() override;

    // Why the history is not recorded or could not be read, naming the file and what to do; empty hides it.
    void ShowProblem(const wxString& message);
    const wxString& GetProblem() const { return m_problem; }
    // Writes the filtered rows, in the list's order, to `file`; the outcome shows in the window.
    void ExportTo(const wxString& file);
    // Reads the filter controls and asks for the rows, the counts and the charts again.
    void Requery();

private:
    void CreateControls();
    CHistoryFilter ReadFilter() const;
    void RequestPage(int64_t offset);
    void RequestChoices();
    void RequestCharts();
    void ShowCount(int64_t count, uint64_t fileSize);
    void ReportRead(const wxString& problem);

    void OnFilterText(wxCommandEvent& event);
    void OnFilterChoice(wxCommandEvent& event);
    void OnFilterDate(wxDateEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    const wxString m_path;
    const int m_retentionDays;
    wxStaticText* m_problemText = nullptr;
    wxTextCtrl* m_search = nullptr;
    wxChoice* m_host = nullptr;
    wxChoice* m_project = nullptr;
    wxChoice* m_outcome = nullptr;
    wxDatePickerCtrl* m_from = nullptr;
    wxDatePickerCtrl* m_to = nullptr;
    wxNotebook* m_pages = nullptr;
    CHistoryList* m_list = nullptr;
    CHistoryChart* m_projectCredit = nullptr;
    CHistoryChart* m_hostCredit = nullptr;
    CHistoryChart* m_daily = nullptr;
    wxStaticText* m_status = nullptr;
    wxString m_problem;
    std::vector<CHistoryHost> m_hosts;       // the host choice's entries after "All hosts"
    std::vector<CHistoryProject> m_projects; // the project choice's entries after "All projects"
    CHistoryFilter m_filter;
    EHistorySort m_sort = EHistorySort::Finished;
    bool m_ascending = false;
    // Read on the reader's thread too: a job for an older question is skipped, and its answer dropped.
    std::atomic<uint64_t> m_generation{0};
    bool m_chartsStale = true;
    std::unique_ptr<CHistoryReader> m_reader; // last: its thread stops before the controls go

    wxDECLARE_EVENT_TABLE();
};
