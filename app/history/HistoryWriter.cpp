/*
 * Runs the history store on its own thread: the constructor starts Run, which opens the file for
 * writing, publishes the result under the mutex for WaitUntilOpen, then loops taking queued rows
 * in batches. Add counts each row into m_queued and Run adds each handled batch to m_handled,
 * which is what Flush waits on. Retention runs right after a usable open, a day after each run,
 * and at once after SetRetentionDays. The loop returns only once stopping is set and both queues
 * are empty, so the destructor's join drains them.
 */
#include "app/history/HistoryWriter.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <wx/log.h>

#include "app/history/HistoryStore.h"

CHistoryWriter::CHistoryWriter(const wxString& path, int retentionDays, OpenedCallback onOpened)
    : m_path(path), m_retentionDays(retentionDays), m_thread(&CHistoryWriter::Run, this, std::move(onOpened))
{
}

CHistoryWriter::~CHistoryWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void CHistoryWriter::Add(CHistoryTaskRow row)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_tasks.push_back(std::move(row));
        ++m_queued;
    }
    m_wake.notify_one();
}

void CHistoryWriter::Add(CHistoryCreditSample sample)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_samples.push_back(std::move(sample));
        ++m_queued;
    }
    m_wake.notify_one();
}

EHistoryResult CHistoryWriter::WaitUntilOpen(wxString& message)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Returns only after Run has finished the open and the callback, then set m_opened.
    m_progress.wait(lock, [this] { return m_opened; });
    message = m_openMessage;
    return m_openResult;
}

void CHistoryWriter::Flush()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Rows queued after this point do not lengthen the wait. Rows count as handled even when the
    // file never opened, so Flush still returns.
    const uint64_t target = m_queued;
    m_progress.wait(lock, [this, target] { return m_handled >= target; });
}

void CHistoryWriter::SetRetentionDays(int days)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_retentionDays = days;
        m_retentionChanged = true;
    }
    m_wake.notify_all();
}

void CHistoryWriter::Run(OpenedCallback onOpened)
{
    CHistoryStore store;
    wxString message;
    const EHistoryResult opened = store.Open(m_path, CHistoryStore::EMode::Write, message);
    const bool usable = store.IsOpen();
    if (!usable)
        wxLogError("%s", message);
    else if (!message.empty())
        wxLogWarning("%s", message);
    // Runs before m_opened is set, so it has finished before any WaitUntilOpen returns.
    if (onOpened)
        onOpened(opened, message);
    auto nextRetention = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_opened = true;
        m_openResult = opened;
        m_openMessage = message;
    }
    m_progress.notify_all();

    std::vector<CHistoryTaskRow> tasks;
    std::vector<CHistoryCreditSample> samples;
    int retentionDays = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            const auto due = [&] { return m_stopping || m_retentionChanged || !m_tasks.empty() || !m_samples.empty(); };
            // Without an open file there is no retention timer, so the thread sleeps until rows, a
            // retention change or the stop arrive. Those rows are then counted without being
            // written.
            if (usable)
                m_wake.wait_until(lock, nextRetention, due);
            else
                m_wake.wait(lock, due);
            if (m_tasks.empty() && m_samples.empty() && m_stopping)
                return;
            // A batch takes the oldest rows, so that one commit never waits on a long queue.
            const size_t count = std::min(m_tasks.size(), kBatchRows);
            tasks.assign(std::make_move_iterator(m_tasks.begin()), std::make_move_iterator(m_tasks.begin() + count));
            m_tasks.erase(m_tasks.begin(), m_tasks.begin() + count);
            samples.swap(m_samples);
            if (m_retentionChanged)
                nextRetention = std::chrono::steady_clock::now();
            m_retentionChanged = false;
            retentionDays = m_retentionDays;
        }
        if (usable && std::chrono::steady_clock::now() >= nextRetention)
        {
            if (store.ApplyRetention(std::time(nullptr), retentionDays) != EHistoryResult::Success)
                wxLogWarning("The task history %s could not drop its old rows: %s", m_path, store.GetLastError());
            nextRetention = std::chrono::steady_clock::now() + std::chrono::hours(24);
        }
        if (usable && (!tasks.empty() || !samples.empty()) && store.Write(tasks, samples) != EHistoryResult::Success)
            wxLogWarning("The task history %s could not record %zu rows: %s", m_path, tasks.size() + samples.size(),
                         store.GetLastError());
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Counted whether Write succeeded or failed, so Flush waits for an attempt, not a
            // success.
            m_handled += tasks.size() + samples.size();
        }
        m_progress.notify_all();
        tasks.clear();
        samples.clear();
    }
}
