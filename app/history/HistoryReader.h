#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <wx/string.h>

class CHistoryStore;

// Reads the task history on a thread of its own, so that a window never waits on the file: jobs run in the
// order they were posted, each with the read-only store. The store is opened before the first job and again
// after a failed open, so that a file the writer creates later is found.
class CHistoryReader
{
public:
    // `problem` is empty when the store is open, else why it is not (naming the file and what to do).
    using Job = std::function<void(CHistoryStore& store, const wxString& problem)>;

    explicit CHistoryReader(const wxString& path);
    // Drops the jobs not started and waits for the running one.
    ~CHistoryReader();
    CHistoryReader(const CHistoryReader&) = delete;
    CHistoryReader& operator=(const CHistoryReader&) = delete;

    void Post(Job job);

private:
    void Run();

    const wxString m_path;
    std::mutex m_lock; // guards m_jobs and m_stopping
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above is set
};
