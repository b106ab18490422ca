#include "library/state/StateManagerThread.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/log.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/LibraryClock.h"
#include "library/client/LibraryTiming.h"
#include "library/client/PXCClient.h"
#include "library/client/RetiredObjects.h"
#include "library/state/StateManager.h"
#include "library/state/SyncKinds.h"
#include "library/state/SyncProfile.h"

namespace
{
constexpr int32_t PRIORITY_CONNECT = 1;
constexpr int32_t PRIORITY_OTHER = 2;
constexpr int TICKS_PER_PASS = 10;
constexpr size_t JOB_BATCH = 64;
// A driven clock moves without waking anyone: look at it again soon.
constexpr long DRIVEN_WAIT_MS = 1;

void LogStateBackoff(const CHost& host)
{
    CPXCHost record;
    host.CopyTo(record);
    wxLogWarning("The core client on %s keeps answering in ways that need its whole state again, and get_state "
                 "does not settle it. The library now asks for the state less and less often; if this goes on, "
                 "restart that core client.",
                 record.GetDomainName());
}
} // namespace

void CStateManagerThread::RequestConnect(PXCHOST host)
{
    wxMutexLocker lock(m_connectLock);
    m_connectHosts.push_back(host);
    m_connectRequested.Signal();
}

void CStateManagerThread::RequestFirstSync(PXCHOST host)
{
    wxMutexLocker lock(m_connectLock);
    m_connectedHosts.push_back(host);
    m_connectRequested.Signal();
}

unsigned CStateManagerThread::GetPassCount() const
{
    wxMutexLocker lock(m_connectLock);
    return m_passes;
}

wxThread::ExitCode CStateManagerThread::Entry()
{
    const int passMs = CLibraryTiming::Get().passMs;
    int64_t nextPassMs = CLibraryClock::MonotonicMs() + passMs;
    while (!TestDestroy())
    {
        PostRequestedJobs();
        // A job running for half a pass most likely waits on a silent peer.
        m_manager.ReplaceStuckWorkers(passMs / 2);
        int64_t nowMs = CLibraryClock::MonotonicMs();
        if (nowMs >= nextPassMs)
        {
            RunOnePass();
            // Passes keep to a grid, so that a late one does not delay the ones after it; a scheduler held up
            // for more than a pass starts a new grid rather than running the missed passes back to back.
            nextPassMs += passMs;
            nowMs = CLibraryClock::MonotonicMs();
            if (nowMs >= nextPassMs)
                nextPassMs = nowMs + passMs;
        }
        WaitForRequest(static_cast<long>(std::min<int64_t>(passMs / TICKS_PER_PASS, nextPassMs - nowMs)));
    }
    return nullptr;
}

void CStateManagerThread::PostRequestedJobs()
{
    std::vector<PXCHOST> connect, connected;
    {
        wxMutexLocker lock(m_connectLock);
        connect.swap(m_connectHosts);
        connected.swap(m_connectedHosts);
    }
    for (PXCHOST host : connect)
        m_manager.PostJob(PRIORITY_CONNECT, std::make_unique<CStateManagerJob>(CStateManagerJob::CONNECT, 0, host, 0));
    if (connected.empty())
        return;
    // Only the client state's hosts: they stay allocated for a while after they leave it, where a host that
    // its owner connected by itself may be gone at once.
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    std::sort(hosts.begin(), hosts.end());
    for (PXCHOST handle : connected)
    {
        CHost* host = std::binary_search(hosts.begin(), hosts.end(), handle) ? CClientState::FindHost(handle) : nullptr;
        if (host && host->GetConnectionState() == HOST_STATE_CONNECTED)
            ScheduleSynchronizations(host, CLibraryTiming::Now(), true);
    }
    m_manager.PostJobs(PRIORITY_OTHER, m_jobs);
}

void CStateManagerThread::WaitForRequest(long ms)
{
    if (CLibraryClock::IsDriven())
        ms = std::min(ms, DRIVEN_WAIT_MS);
    wxMutexLocker lock(m_connectLock);
    if (m_connectHosts.empty() && m_connectedHosts.empty())
        m_connectRequested.WaitTimeout(static_cast<unsigned long>(std::max(ms, 1L)));
}

void CStateManagerThread::RunOnePass()
{
    m_now = CLibraryTiming::Now();
    CClientState* state = CPXCClient::GetClientState();
    std::vector<PXCHOST> hosts;
    state->EnumerateHosts(hosts);
    const int64_t nowMs = CLibraryClock::MonotonicMs();
    for (PXCHOST handle : hosts)
    {
        CHost* host = CClientState::FindHost(handle);
        if (host && host->GetConnectionState() == HOST_STATE_CONNECTED)
        {
            ScheduleSynchronizations(host, m_now, false);
            // In batches, so that the workers start on the first hosts while the later ones are looked at.
            if (m_jobs.size() >= JOB_BATCH)
                m_manager.PostJobs(PRIORITY_OTHER, m_jobs);
        }
        else if (host && host->TakeDueRetry(nowMs))
            m_manager.PostJob(PRIORITY_CONNECT,
                              std::make_unique<CStateManagerJob>(CStateManagerJob::CONNECT, 0, handle, 0));
    }
    for (PXCHOST handle : hosts)
        m_jobs.push_back(std::make_unique<CStateManagerJob>(CStateManagerJob::COLLECT_GARBAGE, 0, handle, 0));
    m_manager.PostJobs(PRIORITY_OTHER, m_jobs);
    CRetiredObjects::Purge(m_now);
    wxMutexLocker lock(m_connectLock);
    ++m_passes;
}

void CStateManagerThread::ScheduleSynchronizations(CHost* host, const wxDateTime& now, bool connected)
{
    const int unitMs = CLibraryTiming::Get().passMs;
    std::vector<CObject*> profiles;
    host->GetSyncProfiles().Snapshot(profiles);
    for (CObject* object : profiles)
    {
        auto* profile = static_cast<CSyncProfile*>(object);
        const int32_t kind = profile->GetKind();
        if (!SyncRPCName(kind) || profile->GetInterval() == 0)
            continue;
        // The request stays with the host until a state job can be queued for it.
        const bool requested = kind == PXCSYNC_STATE && host->IsStateSyncRequested();
        // Just connected, the model may be stale whatever the intervals say.
        if (connected ? profile->IsQueued() : !profile->IsDue(now, requested, unitMs))
            continue;
        if (requested)
            host->TakeStateSyncRequest();

        int32_t argument = 0;
        if (kind == PXCSYNC_MESSAGES)
            argument = host->GetLastMessageSeqno();
        else if (kind == PXCSYNC_NOTIFICATIONS)
            argument = host->GetLastNoticeSeqno();
        if (profile->SetQueued(now, requested, unitMs))
            LogStateBackoff(*host);
        m_jobs.push_back(
            std::make_unique<CStateManagerJob>(CStateManagerJob::SYNCHRONIZE, kind, ToHandle<PXCHOST>(host), argument));
    }
}
