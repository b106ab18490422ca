/*
 * Runs posted jobs one at a time on a worker thread that holds its own read-only store, so the
 * store is created, used and destroyed only on that thread.
 */
#include "app/history/HistoryReader.h"

#include "app/history/HistoryStore.h"

CHistoryReader::CHistoryReader(const wxString& path) : m_path(path), m_thread(&CHistoryReader::Run, this) {}

CHistoryReader::~CHistoryReader()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_one();
    m_thread.join();
}

void CHistoryReader::Post(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CHistoryReader::Run()
{
    CHistoryStore store;
    wxString problem;
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Checked before a job is taken, so jobs still queued when stopping is set never run.
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // A failed open leaves Open's message in problem; the next job tries again.
        if (!store.IsOpen() && store.Open(m_path, CHistoryStore::EMode::Read, problem) == EHistoryResult::Success)
            problem.clear();
        job(store, problem);
    }
}
