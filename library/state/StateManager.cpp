/*
 * Implements the job queue that the scheduler thread feeds and the worker pool drains. Jobs wait
 * in a priority multimap. A worker blocked in WaitForJob takes the first job whose host
 * connections are free, notes its start in m_running and marks its connections in m_busy;
 * FinishJob releases both. ReplaceStuckWorkers reads those start times to grow the pool beyond
 * processors + 1. Teardown must stop the scheduler, queue one end job per worker, shut connections
 * down to unblock network waits, and only then join the workers.
 */
#include "library/state/StateManager.h"

#include <algorithm>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/RetiredObjects.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCConnection.h"
#include "library/state/StateManagerThread.h"
#include "library/state/StateWorkerThread.h"

namespace
{
constexpr unsigned THREAD_STACK_SIZE = 65536;
// Below the scheduler's priorities (1 and 2), so end jobs are taken ahead of any queued work.
constexpr int32_t PRIORITY_END_WORKER = 0;

// Every exchange in progress fails at once, and so does every later one.
void ShutDownConnections()
{
    CClientState* state = CPXCClient::GetClientState();
    if (!state)
        return;
    std::vector<PXCHOST> hosts;
    state->EnumerateHosts(hosts);
    for (PXCHOST handle : hosts)
    {
        if (CHost* host = CClientState::FindHost(handle))
        {
            // A worker blocked in an exchange on either connection returns from it.
            host->GetConnection(0).ShutDown();
            host->GetConnection(1).ShutDown();
        }
    }
}
} // namespace

CStateManager::CStateManager()
    : m_freeWorkers(static_cast<size_t>(wxThread::GetCPUCount() + 1)), m_queueChanged(m_queueLock)
{
    // The scheduler must exist before subscribing, since both handlers call into it.
    m_scheduler = new CStateManagerThread(*this);
    m_scheduler->Create(THREAD_STACK_SIZE);
    if (CEventManager* events = CPXCClient::GetEventManager())
    {
        events->Subscribe(wxEVT_PXC_HOST_CONNECTREQUEST, this,
                          [this](PXCHOST host, const CObject*) { m_scheduler->RequestConnect(host); });
        events->Subscribe(wxEVT_PXC_HOST_CONNECTED, this,
                          [this](PXCHOST host, const CObject*) { m_scheduler->RequestFirstSync(host); });
    }
    m_scheduler->Run();

    // The lock matters here: the scheduler is already running and may call ReplaceStuckWorkers,
    // which also starts workers.
    wxCriticalSectionLocker lock(m_workersLock);
    while (m_workers.size() < m_freeWorkers)
        StartWorker();
}

CStateManager::~CStateManager()
{
    if (CEventManager* events = CPXCClient::GetEventManager())
    {
        events->Unsubscribe(wxEVT_PXC_HOST_CONNECTREQUEST, this);
        events->Unsubscribe(wxEVT_PXC_HOST_CONNECTED, this);
    }
    // Deleting the joinable scheduler waits for its loop to end, so nothing posts jobs or adds
    // workers after this.
    m_scheduler->Delete(); // no more jobs, no more workers
    delete m_scheduler;

    std::vector<CStateWorkerThread*> workers;
    {
        wxCriticalSectionLocker lock(m_workersLock);
        // One end job per worker, and each worker exits after taking one; they need no connection,
        // so TryTake never holds them back.
        for (size_t i = 0; i < m_workers.size(); ++i)
            PostJob(PRIORITY_END_WORKER,
                    std::make_unique<CStateManagerJob>(CStateManagerJob::END_WORKER, 0, nullptr, 0));
        // Taken out under the lock so that the joins below run without holding m_workersLock.
        workers.swap(m_workers);
    }
    // Without this, a worker waiting on a silent peer would keep Wait from returning.
    ShutDownConnections();
    for (CStateWorkerThread* worker : workers)
    {
        worker->Wait();
        delete worker;
    }

    {
        wxMutexLocker lock(m_queueLock);
        // Jobs still queued behind the end jobs are destroyed unrun.
        m_queue.clear();
    }
    // Only after every worker is joined, so no running job still uses a retired object.
    CRetiredObjects::DeleteAll();
}

void CStateManager::StartWorker()
{
    auto* worker = new CStateWorkerThread(*this);
    worker->Create(THREAD_STACK_SIZE);
    worker->Run();
    m_workers.push_back(worker);
}

bool CStateManager::PostJob(int32_t priority, std::unique_ptr<CStateManagerJob> job)
{
    wxMutexLocker lock(m_queueLock);
    m_queue.emplace(priority, std::move(job)); // behind the jobs of equal priority
    if (m_waiting > 0)
        m_queueChanged.Signal();
    return true;
}

void CStateManager::PostJobs(int32_t priority, std::vector<std::unique_ptr<CStateManagerJob>>& jobs)
{
    if (jobs.empty())
        return;
    wxMutexLocker lock(m_queueLock);
    for (auto& job : jobs)
        m_queue.emplace_hint(m_queue.end(), priority, std::move(job));
    jobs.clear();
    if (m_waiting > 0)
        m_queueChanged.Broadcast();
}

bool CStateManager::TryTake(const CStateManagerJob& job)
{
    const unsigned connections = job.GetConnections();
    // Garbage collection and end jobs use no connection and are never blocked.
    if (connections == CStateManagerJob::NO_CONNECTION)
        return true;
    const PXCHOST host = job.GetHost();
    // Example: a host's SYNCHRONIZE job holds 1; a CONTROL job (2) gives 1 & 2 == 0 and is taken,
    // making 3; a further SYNCHRONIZE (1) or CONNECT (3) job is skipped.
    const auto busy = std::find_if(m_busy.begin(), m_busy.end(), [&](const auto& b) { return b.first == host; });
    if (busy == m_busy.end())
        m_busy.emplace_back(host, connections);
    else if (busy->second & connections)
        return false;
    else
        busy->second |= connections;
    return true;
}

std::unique_ptr<CStateManagerJob> CStateManager::WaitForJob(const CStateWorkerThread& worker)
{
    wxMutexLocker lock(m_queueLock);
    for (;;)
    {
        // Blocked jobs are skipped rather than waited on, so a busy host does not hold up later
        // jobs of other hosts.
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
        {
            if (!TryTake(*it->second))
                continue;
            m_running.emplace_back(&worker, CLibraryClock::MonotonicMs());
            std::unique_ptr<CStateManagerJob> job = std::move(it->second);
            m_queue.erase(it);
            return job;
        }
        ++m_waiting;
        // Wait releases m_queueLock; once woken, the scan starts again from the highest priority.
        m_queueChanged.Wait();
        --m_waiting;
    }
}

void CStateManager::FinishJob(const CStateWorkerThread& worker, const CStateManagerJob& job)
{
    wxMutexLocker lock(m_queueLock);
    // WaitForJob added exactly one entry for this worker when it handed out the job.
    m_running.erase(
        std::find_if(m_running.begin(), m_running.end(), [&](const auto& r) { return r.first == &worker; }));
    const PXCHOST host = job.GetHost();
    const auto busy = std::find_if(m_busy.begin(), m_busy.end(), [&](const auto& b) { return b.first == host; });
    if (busy == m_busy.end())
        return;
    busy->second &= ~job.GetConnections();
    if (busy->second == 0)
        m_busy.erase(busy);
    // A queued job of this host may now be free to run; the finishing worker takes one itself.
    if (m_waiting > 0 && !m_queue.empty())
        m_queueChanged.Signal();
}

size_t CStateManager::GetWorkerCount() const
{
    wxCriticalSectionLocker lock(m_workersLock);
    return m_workers.size();
}

void CStateManager::ReplaceStuckWorkers(int stuckMs)
{
    size_t stuck = 0;
    {
        // Released before m_workersLock is taken, so the two locks are never held together.
        wxMutexLocker lock(m_queueLock);
        const int64_t now = CLibraryClock::MonotonicMs();
        for (const auto& running : m_running)
            stuck += now - running.second > stuckMs;
    }
    wxCriticalSectionLocker lock(m_workersLock);
    while (m_workers.size() < m_freeWorkers + stuck)
        StartWorker();
}

unsigned CStateManager::GetPassCount() const
{
    return m_scheduler->GetPassCount();
}

bool CStateManager::IsIdle() const
{
    wxMutexLocker lock(m_queueLock);
    // A job enters m_running under the same lock that removes it from m_queue, so a taken job is
    // never missing from both.
    return m_queue.empty() && m_running.empty();
}
