#include "library/state/StateWorkerThread.h"

#include <memory>
#include <vector>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "library/rpc/RPCManager.h"
#include "library/state/GarbageCollector.h"
#include "library/state/StateManager.h"
#include "library/state/StateManagerJob.h"
#include "library/state/SyncProfile.h"

namespace
{
// The facade's refresh of one kind on the background connection; handles and records are dropped.
PXCERRCODE Refresh(CClientState& state, PXCHOST host, int32_t kind, int32_t argument)
{
    switch (kind)
    {
    case PXCSYNC_HOST:
    {
        CPXCHost record;
        return state.GetHost(host, &record, true, true);
    }
    case PXCSYNC_HOSTSTATUS:
    {
        CPXCHostStatus record;
        return state.GetHostStatus(host, &record, true, true);
    }
    case PXCSYNC_MESSAGES:
    {
        std::vector<PXCMESSAGE> messages;
        return state.EnumerateMessages(messages, host, argument, true, true);
    }
    case PXCSYNC_NOTIFICATIONS:
    {
        std::vector<PXCNOTIFICATION> notifications;
        return state.EnumerateNotifications(notifications, host, argument, true, true);
    }
    case PXCSYNC_PROJECTLIST:
    {
        std::vector<PXCPROJECTLISTITEM> items;
        return state.EnumerateProjectListItems(items, host);
    }
    case PXCSYNC_PROJECTS:
    {
        std::vector<PXCPROJECT> projects;
        return state.EnumerateProjects(projects, host, true, true);
    }
    case PXCSYNC_PROJECTSTATISTICS:
        return state.UpdateProjectStatistics(host);
    case PXCSYNC_STATE:
        return state.UpdateState(host);
    case PXCSYNC_TASKINSTANCES:
    {
        std::vector<PXCTASKINSTANCE> instances;
        return state.EnumerateTaskInstances(instances, host, true, true);
    }
    case PXCSYNC_TRANSFERS:
    {
        std::vector<PXCTRANSFER> transfers;
        return state.EnumerateTransfers(transfers, host, true, true);
    }
    }
    return PXCERR_INVALID_PARAMETER;
}
} // namespace

wxThread::ExitCode CStateWorkerThread::Entry()
{
    for (;;)
    {
        const std::unique_ptr<CStateManagerJob> job = m_manager.WaitForJob(*this);
        if (job->GetType() != CStateManagerJob::END_WORKER)
            RunJob(*job);
        m_manager.FinishJob(*this, *job);
        if (job->GetType() == CStateManagerJob::END_WORKER)
            return nullptr;
    }
}

void CStateWorkerThread::RunJob(const CStateManagerJob& job)
{
    CHost* host = CClientState::FindHost(job.GetHost());
    if (!host)
        return;
    switch (job.GetType())
    {
    case CStateManagerJob::CONNECT:
        CPXCClient::GetRPCManager()->Connect(host);
        break;
    case CStateManagerJob::COLLECT_GARBAGE:
        CGarbageCollector().Collect(host);
        break;
    case CStateManagerJob::SYNCHRONIZE:
        Synchronize(*host, job);
        break;
    case CStateManagerJob::CONTROL:
        job.GetRequest()();
        break;
    }
}

void CStateWorkerThread::Synchronize(CHost& host, const CStateManagerJob& job)
{
    (void)Refresh(*CPXCClient::GetClientState(), job.GetHost(), job.GetKind(), job.GetArgument());
    if (CSyncProfile* profile = host.FindSyncProfile(job.GetKind()))
        profile->SetFinished();
}
