#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/object.h>
#include <wx/thread.h>

#include "library/state/StateManagerJob.h"

class CStateManagerThread;
class CStateWorkerThread;

// Keeps every host's model fresh off the GUI thread: a scheduler thread queues jobs, a pool of workers runs
// them. A job never waits on a connection that another job of its host holds, and a worker stuck on a silent
// peer is replaced, so that one host cannot stall the others.
class CStateManager : public wxObject
{
public:
    CStateManager();
    // Wakes workers blocked on the network by shutting every host's connections down, then joins them.
    ~CStateManager() override;
    CStateManager(const CStateManager&) = delete;
    CStateManager& operator=(const CStateManager&) = delete;

    // Lower priorities run first; equal priorities in posting order.
    bool PostJob(int32_t priority, std::unique_ptr<CStateManagerJob> job);
    // Posts `jobs` in their order, behind the queued jobs of equal priority, and empties it: a pass's jobs go in
    // at once, waking the idle workers once.
    void PostJobs(int32_t priority, std::vector<std::unique_ptr<CStateManagerJob>>& jobs);
    // Blocks until a job whose connections are free is queued, takes the first such job and holds its
    // connections until FinishJob.
    std::unique_ptr<CStateManagerJob> WaitForJob(const CStateWorkerThread& worker);
    void FinishJob(const CStateWorkerThread& worker, const CStateManagerJob& job);
    size_t GetWorkerCount() const;
    // Starts workers until (processors + 1) of them are not stuck: running one job for longer than `stuckMs`.
    void ReplaceStuckWorkers(int stuckMs);
    // Scheduler passes run so far, and whether no job is queued or running: what a test that drives the
    // clock waits for.
    unsigned GetPassCount() const;
    bool IsIdle() const;

private:
    void StartWorker(); // caller holds m_workersLock
    // Takes the job if its connections are free; caller holds m_queueLock.
    bool TryTake(const CStateManagerJob& job);

    const size_t m_freeWorkers;  // processors + 1
    mutable wxMutex m_queueLock; // guards m_queue, m_busy, m_running and m_waiting
    wxCondition m_queueChanged;  // a job was posted or released its connections
    std::multimap<int32_t, std::unique_ptr<CStateManagerJob>> m_queue;
    // One entry per running job at most, so short lists searched in place: no allocation per job.
    std::vector<std::pair<PXCHOST, unsigned>> m_busy;                     // connections held by running jobs, by host
    std::vector<std::pair<const CStateWorkerThread*, int64_t>> m_running; // when each busy worker took its job
                                                                          // (monotonic ms)
    unsigned m_waiting = 0;                                               // workers waiting on m_queueChanged
    mutable wxCriticalSection m_workersLock;                              // guards m_workers
    std::vector<CStateWorkerThread*> m_workers;
    CStateManagerThread* m_scheduler = nullptr;
};
