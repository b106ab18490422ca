#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/object.h>
#include <wx/thread.h>

#include "library/state/StateManagerJob.h"

class CStateManagerThread;
class CStateWorkerThread;

// Keeps every host's model fresh off the GUI thread: a scheduler thread queues jobs, a pool
// of workers runs them.
class CStateManager : public wxObject
{
public:
    CStateManager();
    ~CStateManager() override;
    CStateManager(const CStateManager&) = delete;
    CStateManager& operator=(const CStateManager&) = delete;

    // Lower priorities run first; equal priorities in posting order.
    bool PostJob(int32_t priority, std::unique_ptr<CStateManagerJob> job);
    // Blocks until a job is queued and takes the first one.
    std::unique_ptr<CStateManagerJob> WaitForJob();
    size_t GetWorkerCount() const;
    size_t GetQueuedJobCount() const;

private:
    std::unique_ptr<CStateManagerJob> TakeJob();

    mutable wxCriticalSection m_queueLock; // guards m_queue
    std::multimap<int32_t, std::unique_ptr<CStateManagerJob>> m_queue;
    wxSemaphore m_jobCount;                  // released once per posted job
    mutable wxCriticalSection m_workersLock; // guards m_workers
    std::vector<CStateWorkerThread*> m_workers;
    CStateManagerThread* m_scheduler = nullptr;
};
