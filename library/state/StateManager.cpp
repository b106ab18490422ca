#include "library/state/StateManager.h"

#include "library/client/RetiredObjects.h"
#include "library/state/StateManagerThread.h"
#include "library/state/StateWorkerThread.h"

namespace
{
constexpr unsigned THREAD_STACK_SIZE = 65536;
constexpr int32_t PRIORITY_END_WORKER = 0;
} // namespace

CStateManager::CStateManager() : m_jobCount(0, 0)
{
    m_scheduler = new CStateManagerThread(*this);
    m_scheduler->Create(THREAD_STACK_SIZE);
    m_scheduler->Run();

    wxCriticalSectionLocker lock(m_workersLock);
    const int workers = wxThread::GetCPUCount() + 1;
    for (int i = 0; i < workers; ++i)
    {
        auto* worker = new CStateWorkerThread(*this);
        worker->Create(THREAD_STACK_SIZE);
        worker->Run();
        m_workers.push_back(worker);
    }
}

CStateManager::~CStateManager()
{
    std::vector<CStateWorkerThread*> workers;
    {
        wxCriticalSectionLocker lock(m_workersLock);
        for (size_t i = 0; i < m_workers.size(); ++i)
            PostJob(PRIORITY_END_WORKER,
                    std::make_unique<CStateManagerJob>(CStateManagerJob::END_WORKER, 0, nullptr, 0));
        workers.swap(m_workers);
    }
    for (CStateWorkerThread* worker : workers)
    {
        for (int waited = 0; worker->IsAlive() && waited < 1000; waited += 100)
            wxThread::Sleep(100);
        if (worker->IsAlive())
            worker->Kill(); // cancellation is asynchronous: the join below waits for it
        worker->Wait();
        delete worker;
    }

    m_scheduler->Delete();
    delete m_scheduler;

    {
        wxCriticalSectionLocker lock(m_queueLock);
        m_queue.clear();
    }
    CRetiredObjects::DeleteAll();
}

bool CStateManager::PostJob(int32_t priority, std::unique_ptr<CStateManagerJob> job)
{
    {
        wxCriticalSectionLocker lock(m_queueLock);
        m_queue.emplace(priority, std::move(job)); // behind the jobs of equal priority
    }
    m_jobCount.Post();
    return true;
}

std::unique_ptr<CStateManagerJob> CStateManager::WaitForJob()
{
    m_jobCount.Wait();
    return TakeJob();
}

std::unique_ptr<CStateManagerJob> CStateManager::TakeJob()
{
    wxCriticalSectionLocker lock(m_queueLock);
    auto first = m_queue.begin();
    std::unique_ptr<CStateManagerJob> job = std::move(first->second);
    m_queue.erase(first);
    return job;
}

size_t CStateManager::GetWorkerCount() const
{
    wxCriticalSectionLocker lock(m_workersLock);
    return m_workers.size();
}

size_t CStateManager::GetQueuedJobCount() const
{
    wxCriticalSectionLocker lock(m_queueLock);
    return m_queue.size();
}
