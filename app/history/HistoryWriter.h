#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "app/history/HistoryRecords.h"

// Writes the task history on a thread of its own: the thread opens the file, then writes what callers
// queue in transactions of up to a few thousand rows, and applies the retention once a day. Callers never
// wait on the file, except through WaitUntilOpen and Flush.
class CHistoryWriter
{
public:
    // Called on the writer's thread once the open is done, before WaitUntilOpen returns; on failure the
    // message names the file and what to do (a window shows it through CallAfter).
    using OpenedCallback = std::function<void(EHistoryResult result, const wxString& message)>;

    static constexpr int kDefaultRetentionDays = 365;
    // In the user's data directory.
    static constexpr const char* kFileName = "history.sqlite3";

    CHistoryWriter(const wxString& path, int retentionDays, OpenedCallback onOpened = {});
    // Writes what is queued, then stops.
    ~CHistoryWriter();
    CHistoryWriter(const CHistoryWriter&) = delete;
    CHistoryWriter& operator=(const CHistoryWriter&) = delete;

    void Add(CHistoryTaskRow row);
    void Add(CHistoryCreditSample sample);

    EHistoryResult WaitUntilOpen(wxString& message);
    // Returns once everything queued before the call is committed, or dropped when the file is not open.
    void Flush();
    const wxString& GetPath() const { return m_path; }
    // Applies a new retention at once, then once a day.
    void SetRetentionDays(int days);

private:
    static constexpr size_t kBatchRows = 5000;

    void Run(OpenedCallback onOpened);

    const wxString m_path;
    std::mutex m_lock; // guards every member below
    int m_retentionDays;
    bool m_retentionChanged = false;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::deque<CHistoryTaskRow> m_tasks;
    std::vector<CHistoryCreditSample> m_samples;
    uint64_t m_queued = 0;  // rows ever queued
    uint64_t m_handled = 0; // rows ever committed or dropped
    bool m_stopping = false;
    bool m_opened = false;
    EHistoryResult m_openResult = EHistoryResult::Failure;
    wxString m_openMessage;
    std::thread m_thread; // last: starts once everything above is set
};
