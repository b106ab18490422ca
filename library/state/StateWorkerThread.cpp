/*
 * Runs each worker's loop: take a job from the manager, dispatch it by type, then hand it back
 * through FinishJob, which frees the host's connections for the next job.
 */
#include "library/state/StateWorkerThread.h"

#include <memory>

#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/rpc/RPCManager.h"
#include "library/state/GarbageCollector.h"
#include "library/state/StateManager.h"
#include "library/state/StateManagerJob.h"
#include "library/state/SyncProfile.h"

wxThread::ExitCode CStateWorkerThread::Entry()
{
    for (;;)
    {
        const std::unique_ptr<CStateManagerJob> job = m_manager.WaitForJob(*this);
        if (job->GetType() != CStateManagerJob::END_WORKER)
            RunJob(*job);
        // Also called for the end job, so its m_running entry is gone before the thread exits.
        m_manager.FinishJob(*this, *job);
        if (job->GetType() == CStateManagerJob::END_WORKER)
            return nullptr;
    }
}

void CStateWorkerThread::RunJob(const CStateManagerJob& job)
{
    // A host removed since the job was queued is skipped, and FinishJob still releases the job.
    CHost* host = CClientState::FindHost(job.GetHost());
    if (!host)
        return;
    switch (job.GetType())
    {
    case CStateManagerJob::CONNECT:
        CPXCClient::GetRPCManager()->Connect(host);
        break;
    case CStateManagerJob::COLLECT_GARBAGE:
        // A new collector for each job, so no sweep state carries over between hosts or jobs.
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
    (void)CClientExchanges::Synchronize(job.GetHost(), job.GetKind(), CClientExchanges::BACKGROUND, job.GetArgument());
    if (CSyncProfile* profile = host.FindSyncProfile(job.GetKind()))
        profile->SetFinished();
}
