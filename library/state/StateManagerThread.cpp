#include "library/state/StateManagerThread.h"

#include <memory>
#include <vector>

#include <wx/stopwatch.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/RetiredObjects.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCProfile.h"
#include "library/state/StateManager.h"
#include "library/state/SyncKinds.h"
#include "library/state/SyncProfile.h"

namespace
{
constexpr int32_t PRIORITY_CONNECT = 1;
constexpr int32_t PRIORITY_OTHER = 2;

std::unique_ptr<CStateManagerJob> MakeJob(int32_t type, int32_t kind, CHost* host, int32_t argument = 0)
{
    return std::make_unique<CStateManagerJob>(type, kind, ToHandle<PXCHOST>(host), argument);
}
} // namespace

wxThread::ExitCode CStateManagerThread::Entry()
{
    wxStopWatch stopwatch;
    while (!TestDestroy())
    {
        ProcessFiredEvents();
        if (stopwatch.Time() >= 1000)
        {
            stopwatch.Start(0);
            RunOneSecondPass();
        }
        Sleep(100);
    }
    return nullptr;
}

void CStateManagerThread::ProcessFiredEvents()
{
    CEventManager* events = CPXCClient::GetEventManager();
    if (!events)
        return;
    for (const CEventManager::CFiredEvent& fired : events->TakeFiredEvents())
    {
        if (fired.type == wxEVT_PXC_HOST_CONNECTREQUEST)
            m_manager.PostJob(PRIORITY_CONNECT,
                              std::make_unique<CStateManagerJob>(CStateManagerJob::CONNECT, 0, fired.host, 0));
    }
}

void CStateManagerThread::RunOneSecondPass()
{
    m_now = wxDateTime::UNow();
    CClientState* state = CPXCClient::GetClientState();
    std::vector<PXCHOST> hosts;
    state->EnumerateHosts(hosts);
    for (PXCHOST handle : hosts)
    {
        CHost* host = CClientState::FindHost(handle);
        if (!host)
            continue;
        ScheduleSynchronizations(host);
    }
    for (PXCHOST handle : hosts)
        m_manager.PostJob(PRIORITY_OTHER,
                          std::make_unique<CStateManagerJob>(CStateManagerJob::COLLECT_GARBAGE, 0, handle, 0));
    CRetiredObjects::Purge(m_now);
}

void CStateManagerThread::ScheduleSynchronizations(CHost* host)
{
    std::vector<CObject*> profiles;
    host->GetSyncProfiles().Snapshot(profiles);
    for (CObject* object : profiles)
    {
        auto* profile = static_cast<CSyncProfile*>(object);
        const int32_t kind = profile->GetKind();
        const char* rpcName = SyncRPCName(kind);
        const uint32_t interval = profile->GetInterval();
        if (!rpcName || interval == 0)
            continue;

        if (kind == PXCSYNC_STATE && host->TakeStateSyncRequest())
        {
            m_manager.PostJob(PRIORITY_OTHER, MakeJob(CStateManagerJob::SYNCHRONIZE, kind, host));
            profile->SetLastQueued(m_now);
            continue;
        }

        if (const CRPCProfile* rpc = host->FindRPCProfile(rpcName))
        {
            const wxDateTime start = rpc->GetLastStart();
            if (!start.IsValid())
                continue; // its first exchange is still running
            const wxDateTime queued = profile->GetLastQueued();
            if (queued.IsValid() && start.IsEarlierThan(queued))
                continue; // the job queued last has not finished yet
            if (!m_now.IsLaterThan(start + wxTimeSpan::Seconds(interval)))
                continue;
        }

        int32_t argument = 0;
        if (kind == PXCSYNC_MESSAGES)
            argument = host->GetLastMessageSeqno();
        else if (kind == PXCSYNC_NOTIFICATIONS)
            argument = host->GetLastNoticeSeqno();
        m_manager.PostJob(PRIORITY_OTHER, MakeJob(CStateManagerJob::SYNCHRONIZE, kind, host, argument));
        profile->SetLastQueued(m_now);
    }
}
