#include "library/state/StateWorkerThread.h"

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

wxThread::ExitCode CStateWorkerThread::Entry()
{
    for (;;)
    {
        const std::unique_ptr<CStateManagerJob> job = m_manager.WaitForJob();
        if (job->GetType() == CStateManagerJob::END_WORKER)
            return nullptr;
        RunJob(*job);
    }
}

void CStateWorkerThread::RunJob(const CStateManagerJob& job)
{
    switch (job.GetType())
    {
    case CStateManagerJob::CONNECT:
        if (CHost* host = CClientState::FindHost(job.GetHost()))
            CPXCClient::GetRPCManager()->Connect(host);
        break;
    case CStateManagerJob::COLLECT_GARBAGE:
        if (CHost* host = CClientState::FindHost(job.GetHost()))
            CGarbageCollector().Collect(host);
        break;
    case CStateManagerJob::SYNCHRONIZE:
        Synchronize(job);
        break;
    }
}

void CStateWorkerThread::Synchronize(const CStateManagerJob& job)
{
    CClientState* state = CPXCClient::GetClientState();
    const PXCHOST host = job.GetHost();
    switch (job.GetKind())
    {
    case PXCSYNC_HOST:
    {
        CPXCHost record;
        (void)state->GetHost(host, &record, true, true);
        break;
    }
    case PXCSYNC_HOSTSTATUS:
    {
        CPXCHostStatus record;
        (void)state->GetHostStatus(host, &record, true, true);
        break;
    }
    case PXCSYNC_MESSAGES:
    {
        std::vector<PXCMESSAGE> messages;
        (void)state->EnumerateMessages(messages, host, job.GetArgument(), true, true);
        break;
    }
    case PXCSYNC_NOTIFICATIONS:
    {
        std::vector<PXCNOTIFICATION> notifications;
        (void)state->EnumerateNotifications(notifications, host, job.GetArgument(), true, true);
        break;
    }
    case PXCSYNC_PROJECTLIST:
    {
        std::vector<PXCPROJECTLISTITEM> items;
        (void)state->EnumerateProjectListItems(items, host);
        break;
    }
    case PXCSYNC_PROJECTS:
    {
        std::vector<PXCPROJECT> projects;
        (void)state->EnumerateProjects(projects, host, true, true);
        break;
    }
    case PXCSYNC_PROJECTSTATISTICS:
        (void)state->UpdateProjectStatistics(host);
        break;
    case PXCSYNC_STATE:
        (void)state->UpdateState(host);
        break;
    case PXCSYNC_TASKINSTANCES:
    {
        std::vector<PXCTASKINSTANCE> instances;
        (void)state->EnumerateTaskInstances(instances, host, true, true);
        break;
    }
    case PXCSYNC_TRANSFERS:
    {
        std::vector<PXCTRANSFER> transfers;
        (void)state->EnumerateTransfers(transfers, host, true, true);
        break;
    }
    }
}
