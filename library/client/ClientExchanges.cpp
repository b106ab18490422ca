#include "library/client/ClientExchanges.h"

#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/LibraryTiming.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/PXCTransfer.h"
#include "library/client/ProjectAttachResult.h"
#include "library/rpc/RPCProjectAttach.h"
#include "library/rpc/RPCProjectOperation.h"
#include "library/rpc/RPCSetModeOperation.h"
#include "library/rpc/RPCSyncHost.h"
#include "library/rpc/RPCSyncHostStatus.h"
#include "library/rpc/RPCSyncMessages.h"
#include "library/rpc/RPCSyncNotifications.h"
#include "library/rpc/RPCSyncProjectList.h"
#include "library/rpc/RPCSyncProjectStatistics.h"
#include "library/rpc/RPCSyncProjects.h"
#include "library/rpc/RPCSyncState.h"
#include "library/rpc/RPCSyncTaskInstances.h"
#include "library/rpc/RPCSyncTransfers.h"
#include "library/rpc/RPCTaskInstanceOperation.h"
#include "library/rpc/RPCTransferOperation.h"

namespace
{
using SyncExchange = PXCERRCODE (*)(CHost& host, int connection, int32_t afterSeqno);

template <class RPC> PXCERRCODE Exchange(CHost& host, int connection, int32_t)
{
    return RPC().Execute(&host, connection);
}

template <class RPC> PXCERRCODE ExchangeAfter(CHost& host, int connection, int32_t afterSeqno)
{
    return RPC(afterSeqno).Execute(&host, connection);
}

// The exchange of each synchronization kind, indexed by the kind.
constexpr SyncExchange SYNC_EXCHANGES[] = {
    nullptr,
    &Exchange<CRPCSyncHost>,
    &Exchange<CRPCSyncHostStatus>,
    &ExchangeAfter<CRPCSyncMessages>,
    &ExchangeAfter<CRPCSyncNotifications>,
    &Exchange<CRPCSyncProjectList>,
    &Exchange<CRPCSyncProjects>,
    &Exchange<CRPCSyncProjectStatistics>,
    &Exchange<CRPCSyncState>,
    &Exchange<CRPCSyncTaskInstances>,
    &Exchange<CRPCSyncTransfers>,
};
static_assert(sizeof(SYNC_EXCHANGES) / sizeof(SYNC_EXCHANGES[0]) == PXCSYNC_TRANSFERS + 1);

// Runs `request`, keeping the core client's words for a refusal.
template <class Request, class... Arguments>
PXCERRCODE Send(Request&& request, wxString* reason, CHost* host, Arguments&&... arguments)
{
    const PXCERRCODE result = request.ExecuteWith(host, CClientExchanges::CONTROL, arguments...);
    if (result != PXCERR_SUCCESS && reason)
        *reason = request.GetErrorMessage();
    return result;
}

// A control request about one task instance or transfer, whose record was copied with result `found`: sent
// with the record's project, after its host and project are checked.
template <class Record, class Request>
PXCERRCODE SendAbout(PXCERRCODE found, const Record& record, Request&& request, wxString* reason)
{
    if (found != PXCERR_SUCCESS)
        return found;
    CHost* host = CClientState::FindHost(record.GetHostHandle());
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    CPXCProject project;
    const PXCERRCODE owner = CPXCClient::GetClientState()->GetProject(record.GetProjectHandle(), &project);
    if (owner != PXCERR_SUCCESS)
        return owner;
    return Send(request, reason, host, project, record);
}

template <class Request>
PXCERRCODE SendAboutTaskInstance(const CPXCCommand& command, Request&& request, wxString* reason)
{
    CPXCTaskInstance record;
    const PXCERRCODE found = CPXCClient::GetClientState()->GetTaskInstance(
        static_cast<PXCTASKINSTANCE>(const_cast<void*>(command.GetSubject())), &record);
    return SendAbout(found, record, request, reason);
}

template <class Request> PXCERRCODE SendAboutTransfer(const CPXCCommand& command, Request&& request, wxString* reason)
{
    CPXCTransfer record;
    const PXCERRCODE found = CPXCClient::GetClientState()->GetTransfer(
        static_cast<PXCTRANSFER>(const_cast<void*>(command.GetSubject())), &record);
    return SendAbout(found, record, request, reason);
}

// A detach or reset takes tasks (and, for a detach, the project) away: then they leave the model with the next
// pass's get_state rather than an hour later.
template <class Request>
PXCERRCODE SendAboutProject(const CPXCCommand& command, Request&& request, wxString* reason, bool losesTasks = false)
{
    CPXCProject record;
    if (const PXCERRCODE found = CPXCClient::GetClientState()->GetProject(
            static_cast<PXCPROJECT>(const_cast<void*>(command.GetSubject())), &record))
        return found;
    CHost* host = CClientState::FindHost(record.GetHostHandle());
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    const PXCERRCODE result = Send(request, reason, host, record);
    if (result == PXCERR_SUCCESS && losesTasks)
        host->RequestStateSweep();
    return result;
}

// Attaches the host to a project and waits, polling once a pass, until the core client tells how the attach
// ended (for a minute at most). PXCERR_SUCCESS once attached; PXCERR_FAILURE when the client refused
// (`result.refusal`) or the attach failed or was still in progress when the wait ended (`result.errorNumber`
// and the client's messages).
PXCERRCODE AttachProject(CHost& host, const CPXCCommand& command, CProjectAttachResult& result)
{
    // A core client may keep an attach in progress while it contacts the project; a minute bounds the wait.
    constexpr int WAIT_PASSES = 60;

    {
        CRPCProjectAttach attach;
        if (const PXCERRCODE started = attach.ExecuteWith(&host, CClientExchanges::CONTROL, command.GetMasterURL(),
                                                          command.GetAccountKey(), command.GetProjectName()))
        {
            result.refusal = attach.GetErrorMessage();
            return started;
        }
    }
    const int passMs = CLibraryTiming::Get().passMs;
    for (int pass = 0;; ++pass)
    {
        CRPCProjectAttachPoll poll;
        if (const PXCERRCODE polled = poll.Execute(&host, CClientExchanges::CONTROL))
        {
            result.refusal = poll.GetErrorMessage();
            return polled;
        }
        result.errorNumber = poll.GetErrorNumber();
        result.messages = poll.GetMessages();
        if (result.errorNumber == 0)
        {
            host.RequestStateSync(); // the new project and its applications come with get_state only
            return PXCERR_SUCCESS;
        }
        if (result.errorNumber != CProjectAttachResult::IN_PROGRESS)
            return PXCERR_FAILURE;
        if (pass == WAIT_PASSES)
            return PXCERR_FAILURE;
        wxMilliSleep(passMs);
    }
}

// The client's words about an attach: its refusal, else the messages of its last poll.
wxString AttachReason(const CProjectAttachResult& result)
{
    wxString said = result.refusal;
    for (const wxString& message : result.messages)
        said += (said.empty() ? "" : " ") + message;
    return said;
}

// The activities whose mode a user sets, as the host keeps their modes from before never.
enum Activity : int
{
    COMPUTING = 0,
    GPU = 1,
    NETWORK = 2,
};

PXCERRCODE SendMode(CHost& host, int activity, int32_t mode, int32_t seconds, wxString* reason)
{
    switch (activity)
    {
    case COMPUTING:
        return Send(CRPCSetModeCPU(), reason, &host, mode, seconds);
    case GPU:
        return Send(CRPCSetModeGPU(), reason, &host, mode, seconds);
    default:
        return Send(CRPCSetModeNetwork(), reason, &host, mode, seconds);
    }
}

// The activity's permanent mode as the client last reported it; 0 before its first status. Not asked afresh: a
// silent client would hold the request back for the whole receive time-out.
int32_t ReportedPermanentMode(CHost& host, int activity)
{
    CPXCHostStatus status;
    host.GetStatus().CopyTo(status);
    switch (activity)
    {
    case COMPUTING:
        return status.GetTaskModePermanent();
    case GPU:
        return status.GetGPUModePermanent();
    default:
        return status.GetNetworkModePermanent();
    }
}

PXCERRCODE SetMode(CHost& host, int activity, const CPXCCommand& command, wxString* reason)
{
    if (command.GetMode() == PXCRUNMODE_NEVER && command.GetDuration() == 0)
    {
        // The client forgets the permanent mode that never replaces; the resume brings it back.
        const int32_t before = ReportedPermanentMode(host, activity);
        if (before != 0 && before != PXCRUNMODE_NEVER)
            host.SetModeBeforeNever(activity, before);
    }
    return SendMode(host, activity, command.GetMode(), command.GetDuration(), reason);
}

PXCERRCODE ResumeMode(CHost& host, int activity, wxString* reason)
{
    int32_t mode = ReportedPermanentMode(host, activity);
    if (mode == 0 || mode == PXCRUNMODE_NEVER)
        mode = host.GetModeBeforeNever(activity);
    // The client's own default when nothing is known.
    if (mode == 0)
        mode = PXCRUNMODE_AUTO;
    return SendMode(host, activity, mode, 0, reason);
}

PXCERRCODE RunOnHost(CHost& host, const CPXCCommand& command, wxString* reason, CProjectAttachResult* attach)
{
    switch (command.GetKind())
    {
    case CPXCCommand::SET_RUN_MODE:
        return SetMode(host, COMPUTING, command, reason);
    case CPXCCommand::SET_GPU_MODE:
        return SetMode(host, GPU, command, reason);
    case CPXCCommand::SET_NETWORK_MODE:
        return SetMode(host, NETWORK, command, reason);
    case CPXCCommand::RESUME_RUN_MODE:
        return ResumeMode(host, COMPUTING, reason);
    case CPXCCommand::RESUME_GPU_MODE:
        return ResumeMode(host, GPU, reason);
    case CPXCCommand::RESUME_NETWORK_MODE:
        return ResumeMode(host, NETWORK, reason);
    case CPXCCommand::ATTACH_PROJECT:
    {
        CProjectAttachResult result;
        const PXCERRCODE attached = AttachProject(host, command, result);
        if (attached != PXCERR_SUCCESS && reason)
            *reason = AttachReason(result);
        if (attach)
            *attach = result;
        return attached;
    }
    case CPXCCommand::LIST_PROJECTS:
        return CClientExchanges::Synchronize(command.GetHost(), PXCSYNC_PROJECTLIST, CClientExchanges::BACKGROUND);
    case CPXCCommand::REFRESH_HOSTSTATUS:
        return CClientExchanges::Synchronize(command.GetHost(), PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL);
    default:
        return PXCERR_INVALID_PARAMETER;
    }
}
} // namespace

PXCERRCODE CClientExchanges::Synchronize(PXCHOST host, int32_t kind, int connection, int32_t afterSeqno)
{
    CHost* object = CClientState::FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (kind < PXCSYNC_HOST || kind > PXCSYNC_TRANSFERS)
        return PXCERR_INVALID_PARAMETER;
    return SYNC_EXCHANGES[kind](*object, connection, afterSeqno);
}

PXCERRCODE CClientExchanges::Run(const CPXCCommand& command, wxString* reason, CProjectAttachResult* attach)
{
    // Commands about one object find their host through the object's own handle chain.
    switch (command.GetKind())
    {
    case CPXCCommand::ABORT_TASKINSTANCE:
        return SendAboutTaskInstance(command, CRPCTaskInstanceAbort(), reason);
    case CPXCCommand::SUSPEND_TASKINSTANCE:
        return SendAboutTaskInstance(command, CRPCTaskInstanceSuspend(), reason);
    case CPXCCommand::RESUME_TASKINSTANCE:
        return SendAboutTaskInstance(command, CRPCTaskInstanceResume(), reason);
    case CPXCCommand::ABORT_TRANSFER:
        return SendAboutTransfer(command, CRPCTransferAbort(), reason);
    case CPXCCommand::RETRY_TRANSFER:
        return SendAboutTransfer(command, CRPCTransferRetry(), reason);
    case CPXCCommand::UPDATE_PROJECT:
        return SendAboutProject(command, CRPCProjectUpdate(), reason);
    case CPXCCommand::SUSPEND_PROJECT:
        return SendAboutProject(command, CRPCProjectSuspend(), reason);
    case CPXCCommand::RESUME_PROJECT:
        return SendAboutProject(command, CRPCProjectResume(), reason);
    case CPXCCommand::DETACH_PROJECT:
        return SendAboutProject(command, CRPCProjectDetach(), reason, true);
    case CPXCCommand::RESET_PROJECT:
        return SendAboutProject(command, CRPCProjectReset(), reason, true);
    case CPXCCommand::NO_NEW_TASKS_PROJECT:
        return SendAboutProject(command, CRPCProjectNoMoreWork(), reason);
    case CPXCCommand::ALLOW_NEW_TASKS_PROJECT:
        return SendAboutProject(command, CRPCProjectAllowMoreWork(), reason);
    default:
        break;
    }
    CHost* host = CClientState::FindHost(command.GetHost());
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    return RunOnHost(*host, command, reason, attach);
}
