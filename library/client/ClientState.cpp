#include "library/client/ClientState.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "library/client/App.h"
#include "library/client/AppVersion.h"
#include "library/client/Host.h"
#include "library/client/LibraryTiming.h"
#include "library/client/LiveObjects.h"
#include "library/client/LocalInstallation.h"
#include "library/client/Message.h"
#include "library/client/Notification.h"
#include "library/client/PXCClient.h"
#include "library/client/Project.h"
#include "library/client/ProjectAttachResult.h"
#include "library/client/ProjectListItem.h"
#include "library/client/Task.h"
#include "library/client/TaskInstance.h"
#include "library/client/Transfer.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCManager.h"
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
#include "library/state/StateManager.h"
#include "library/state/StateManagerJob.h"
#include "library/state/SyncProfile.h"

namespace
{
template <class Internal, class Record> PXCERRCODE CopyRecord(const void* handle, Record* record, PXCERRCODE notFound)
{
    CLiveObjects::CPin pin(handle);
    const Internal* object = pin.As<Internal>();
    if (!object)
        return notFound;
    if (!record)
        return PXCERR_INVALID_PARAMETER;
    object->CopyTo(*record);
    return PXCERR_SUCCESS;
}

void Fire(wxEventType type, CHost* host)
{
    if (CEventManager* events = CPXCClient::GetEventManager())
        events->Fire(type, ToHandle<PXCHOST>(host), nullptr);
}

template <class Handle> void AppendHandles(const CObjectList& list, std::vector<Handle>& handles)
{
    std::vector<CObject*> objects;
    list.Snapshot(objects);
    for (CObject* object : objects)
        handles.push_back(ToHandle<Handle>(object));
}

// Messages and notices numbered after `afterSeqno`.
template <class Internal, class Handle>
void AppendHandlesAfter(const CObjectList& list, int32_t afterSeqno, std::vector<Handle>& handles)
{
    std::vector<CObject*> objects;
    list.Snapshot(objects);
    for (CObject* object : objects)
    {
        const int32_t seqno = static_cast<Internal*>(object)->Read([](const auto& r) { return r.GetSequenceNumber(); });
        if (seqno > afterSeqno)
            handles.push_back(ToHandle<Handle>(object));
    }
}

// Runs `refresh` (when given) on the host, then list(host) unless the refresh failed.
template <class List> PXCERRCODE RefreshAndList(PXCHOST host, CRPCProtocol* refresh, int connectionIndex, List list)
{
    CHost* object = CClientState::FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (refresh)
    {
        const PXCERRCODE result = refresh->Execute(object, connectionIndex);
        if (result != PXCERR_SUCCESS)
            return result;
    }
    list(*object);
    return PXCERR_SUCCESS;
}

// A control request about one task instance or transfer, whose record was copied with result `found`: sent
// on the control connection with the record's project, after its host and project are checked.
template <class Record, class Request>
PXCERRCODE SendAbout(const CClientState& state, PXCERRCODE found, const Record& record, Request&& request)
{
    if (found != PXCERR_SUCCESS)
        return found;
    CHost* host = CClientState::FindHost(record.GetHostHandle());
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    CPXCProject project;
    const PXCERRCODE owner = state.GetProject(record.GetProjectHandle(), &project);
    if (owner != PXCERR_SUCCESS)
        return owner;
    return request.ExecuteWith(host, 1, project, record);
}

int ConnectionIndex(bool background)
{
    return background ? 0 : 1;
}

// Control requests overtake queued synchronizations, as connects do.
constexpr int32_t PRIORITY_CONTROL = 1;

// What went wrong with a control request, and what the user can do about it.
wxString DescribeControlFailure(PXCERRCODE result)
{
    switch (result)
    {
    case PXCERR_UNAUTHORIZED:
        return "the core client no longer accepts the password; connect to it again with the right password";
    case PXCERR_FAILURE:
        return "the core client refused it; the view shows what the core client reports now";
    case PXCERR_NOT_CONNECTED:
    case PXCERR_SOCKET_ERROR:
        return "the connection was lost; connect to the host again and retry";
    default:
        if (result >= PXCERR_APP_NOT_FOUND && result <= PXCERR_TRANSFER_NOT_FOUND)
            return "it is no longer on the host";
        return "it failed";
    }
}

wxString LowerOrLocalhost(const wxString& name)
{
    return name.empty() ? wxString("localhost") : name.Lower();
}
} // namespace

CClientState::CClientState() : m_localHostName("localhost"), m_localFullHostName("localhost") {}

bool CClientState::DetectLocalHostNames()
{
    m_localHostName = LowerOrLocalhost(wxGetHostName());
    m_localFullHostName = LowerOrLocalhost(wxGetFullHostName());
    return true;
}

bool CClientState::IsLocalHost(const wxString& name) const
{
    const wxString lower = name.Lower();
    return lower == "localhost" || lower == "localhost.local" || lower == "localhost.localdomain" ||
           lower == "127.0.0.1" || lower == m_localHostName || lower == m_localFullHostName;
}

bool CClientState::IsThisComputer(PXCHOST host) const
{
    const CHost* object = FindHost(host);
    return object && IsLocalHost(object->GetConnectionName());
}

wxString CClientState::GetConnectionName(PXCHOST host) const
{
    const CHost* object = FindHost(host);
    return object ? object->GetConnectionName() : wxString();
}

bool CClientState::GetLocalPassword(wxString& password) const
{
    const wxString dataDir = GetBOINCDataDirectory();
    const wxString path = dataDir.empty() ? wxString("gui_rpc_auth.cfg") : dataDir + "/gui_rpc_auth.cfg";
    if (!wxFileName::FileExists(path))
        return true;
    wxFFile file;
    {
        wxLogNull quiet; // an unreadable file is an answer, not an error to show
        if (!file.Open(path, "rb"))
            return true;
    }
    wxString text;
    if (!file.ReadAll(&text, wxConvUTF8))
        return true;
    text.Replace("\r", "");
    text.Replace("\n", "");
    password = text;
    return false;
}

PXCERRCODE CClientState::AddHost(const wxString& name, wxString& password, int32_t port, bool connect, PXCHOST* host)
{
    if (name.empty() || port < 0 || port > 65535)
        return PXCERR_INVALID_PARAMETER;

    std::vector<CObject*> hosts;
    m_hosts.Snapshot(hosts);
    CHost* existing = nullptr;
    for (CObject* object : hosts)
    {
        auto* candidate = static_cast<CHost*>(object);
        CPXCHost record;
        candidate->CopyTo(record);
        if (record.GetDomainName() == name)
            existing = candidate;
    }

    CHost* target = existing;
    if (target)
    {
        target->SetConnectionParameters(name, password, port);
    }
    else
    {
        target = new CHost();
        target->SetConnectionParameters(name, password, port);
        RegisterHost(target);
    }
    if (host)
        *host = ToHandle<PXCHOST>(target);

    if (!connect)
    {
        Fire(wxEVT_PXC_HOST_CONNECTREQUEST, target);
        return PXCERR_SUCCESS;
    }
    const PXCERRCODE result = CPXCClient::GetRPCManager()->Connect(target);
    for (auto it = password.begin(); it != password.end(); ++it)
        *it = wxT('\0');
    password.clear();
    return result;
}

PXCERRCODE CClientState::RegisterHost(CHost* host)
{
    if (!host)
        return PXCERR_INVALID_PARAMETER;
    {
        wxCriticalSectionLocker lock(m_limitLock);
        if (m_messageLimit != 0)
            host->FindOrCreateSyncProfile(PXCSYNC_MESSAGES_LIMIT)->SetInterval(m_messageLimit);
        m_hosts.Append(host);
    }
    Fire(wxEVT_PXC_HOST_ADD, host);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::EnumerateHosts(std::vector<PXCHOST>& hosts) const
{
    std::vector<CObject*> snapshot;
    m_hosts.Snapshot(snapshot);
    for (CObject* object : snapshot)
        hosts.push_back(ToHandle<PXCHOST>(object));
    return PXCERR_SUCCESS;
}

CHost* CClientState::FindHost(PXCHOST host)
{
    CLiveObjects::CPin pin(host);
    return pin.As<CHost>();
}

PXCERRCODE CClientState::GetHost(PXCHOST host, CPXCHost* record, bool refresh, bool background)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (!record)
        return PXCERR_INVALID_PARAMETER;
    if (refresh)
    {
        const PXCERRCODE result = CRPCSyncHost().Execute(object, background ? 0 : 1);
        if (result != PXCERR_SUCCESS)
            return result;
    }
    object->CopyTo(*record);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::GetLastConnectResult(PXCHOST host, PXCERRCODE* result, int* systemError) const
{
    const CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (!result || !systemError)
        return PXCERR_INVALID_PARAMETER;
    object->GetLastConnectResult(*result, *systemError);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::GetHostStatus(PXCHOST host, CPXCHostStatus* record, bool refresh, bool background)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (!record)
        return PXCERR_INVALID_PARAMETER;
    if (refresh)
    {
        const PXCERRCODE result = CRPCSyncHostStatus().Execute(object, background ? 0 : 1);
        if (result != PXCERR_SUCCESS)
            return result;
    }
    object->GetStatus().CopyTo(*record);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::GetProject(PXCPROJECT project, CPXCProject* record) const
{
    return CopyRecord<CProject>(project, record, PXCERR_PROJECT_NOT_FOUND);
}

PXCERRCODE CClientState::GetProjectListItem(PXCPROJECTLISTITEM item, CPXCProjectListItem* record) const
{
    return CopyRecord<CProjectListItem>(item, record, PXCERR_PROJECTLISTITEM_NOT_FOUND);
}

PXCERRCODE CClientState::GetApp(PXCAPP app, CPXCApp* record) const
{
    return CopyRecord<CApp>(app, record, PXCERR_APP_NOT_FOUND);
}

PXCERRCODE CClientState::GetAppVersion(PXCAPPVERSION appVersion, CPXCAppVersion* record) const
{
    return CopyRecord<CAppVersion>(appVersion, record, PXCERR_APPVERSION_NOT_FOUND);
}

PXCERRCODE CClientState::GetTask(PXCTASK task, CPXCTask* record) const
{
    return CopyRecord<CTask>(task, record, PXCERR_TASK_NOT_FOUND);
}

PXCERRCODE CClientState::GetTaskInstance(PXCTASKINSTANCE taskInstance, CPXCTaskInstance* record) const
{
    return CopyRecord<CTaskInstance>(taskInstance, record, PXCERR_TASKINSTANCE_NOT_FOUND);
}

PXCERRCODE CClientState::GetTransfer(PXCTRANSFER transfer, CPXCTransfer* record) const
{
    return CopyRecord<CTransfer>(transfer, record, PXCERR_TRANSFER_NOT_FOUND);
}

PXCERRCODE CClientState::GetMessage(PXCMESSAGE message, CPXCMessage* record) const
{
    return CopyRecord<CMessage>(message, record, PXCERR_MESSAGE_NOT_FOUND);
}

PXCERRCODE CClientState::GetNotification(PXCNOTIFICATION notification, CPXCNotification* record) const
{
    return CopyRecord<CNotification>(notification, record, PXCERR_NOTIFICATION_NOT_FOUND);
}

PXCERRCODE CClientState::SetSyncInterval(PXCHOST host, int32_t kind, uint32_t seconds)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    object->FindOrCreateSyncProfile(kind)->SetInterval(seconds);
    return PXCERR_SUCCESS;
}

void CClientState::SetMessageLimit(uint32_t limit)
{
    wxCriticalSectionLocker lock(m_limitLock);
    m_messageLimit = limit;
    std::vector<CObject*> hosts;
    m_hosts.Snapshot(hosts);
    for (CObject* host : hosts)
        static_cast<CHost*>(host)->FindOrCreateSyncProfile(PXCSYNC_MESSAGES_LIMIT)->SetInterval(limit);
}

PXCERRCODE CClientState::EnumerateMessages(std::vector<PXCMESSAGE>& messages, PXCHOST host, int32_t afterSeqno,
                                           bool refresh, bool background)
{
    CRPCSyncMessages rpc(afterSeqno);
    return RefreshAndList(host, refresh ? &rpc : nullptr, ConnectionIndex(background),
                          [&](CHost& h) { AppendHandlesAfter<CMessage>(h.GetMessages(), afterSeqno, messages); });
}

PXCERRCODE CClientState::EnumerateNotifications(std::vector<PXCNOTIFICATION>& notifications, PXCHOST host,
                                                int32_t afterSeqno, bool refresh, bool background)
{
    CRPCSyncNotifications rpc(afterSeqno);
    return RefreshAndList(host, refresh ? &rpc : nullptr, ConnectionIndex(background),
                          [&](CHost& h)
                          { AppendHandlesAfter<CNotification>(h.GetNotifications(), afterSeqno, notifications); });
}

PXCERRCODE CClientState::EnumerateProjects(std::vector<PXCPROJECT>& projects, PXCHOST host, bool refresh,
                                           bool background)
{
    CRPCSyncProjects rpc;
    return RefreshAndList(host, refresh ? &rpc : nullptr, ConnectionIndex(background),
                          [&](CHost& h) { AppendHandles(h.GetProjects(), projects); });
}

PXCERRCODE CClientState::EnumerateTaskInstances(std::vector<PXCTASKINSTANCE>& taskInstances, PXCHOST host, bool refresh,
                                                bool background)
{
    CRPCSyncTaskInstances rpc;
    return RefreshAndList(host, refresh ? &rpc : nullptr, ConnectionIndex(background),
                          [&](CHost& h) { AppendHandles(h.GetTaskInstances(), taskInstances); });
}

PXCERRCODE CClientState::EnumerateTransfers(std::vector<PXCTRANSFER>& transfers, PXCHOST host, bool refresh,
                                            bool background)
{
    CRPCSyncTransfers rpc;
    return RefreshAndList(host, refresh ? &rpc : nullptr, ConnectionIndex(background),
                          [&](CHost& h) { AppendHandles(h.GetTransfers(), transfers); });
}

PXCERRCODE CClientState::EnumerateProjectListItems(std::vector<PXCPROJECTLISTITEM>& items, PXCHOST host)
{
    CRPCSyncProjectList rpc;
    return RefreshAndList(host, &rpc, 0, [&](CHost& h) { AppendHandles(h.GetProjectListItems(), items); });
}

PXCERRCODE CClientState::UpdateProjectStatistics(PXCHOST host)
{
    CRPCSyncProjectStatistics rpc;
    return RefreshAndList(host, &rpc, 0, [](CHost&) {});
}

PXCERRCODE CClientState::UpdateState(PXCHOST host)
{
    CRPCSyncState rpc;
    return RefreshAndList(host, &rpc, 0, [](CHost&) {});
}

PXCERRCODE CClientState::SetRunMode(PXCHOST host, int32_t mode)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    return CRPCSetModeCPU().ExecuteWith(object, 1, mode, 0);
}

PXCERRCODE CClientState::SetNetworkMode(PXCHOST host, int32_t mode)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    return CRPCSetModeNetwork().ExecuteWith(object, 1, mode, 0);
}

PXCERRCODE CClientState::AbortTaskInstance(PXCTASKINSTANCE taskInstance)
{
    CPXCTaskInstance record;
    const PXCERRCODE found = GetTaskInstance(taskInstance, &record);
    return SendAbout(*this, found, record, CRPCTaskInstanceAbort());
}

PXCERRCODE CClientState::SuspendTaskInstance(PXCTASKINSTANCE taskInstance, bool suspend)
{
    CPXCTaskInstance record;
    const PXCERRCODE found = GetTaskInstance(taskInstance, &record);
    if (suspend)
        return SendAbout(*this, found, record, CRPCTaskInstanceSuspend());
    return SendAbout(*this, found, record, CRPCTaskInstanceResume());
}

PXCERRCODE CClientState::AbortTransfer(PXCTRANSFER transfer)
{
    CPXCTransfer record;
    const PXCERRCODE found = GetTransfer(transfer, &record);
    return SendAbout(*this, found, record, CRPCTransferAbort());
}

PXCERRCODE CClientState::RetryTransfer(PXCTRANSFER transfer)
{
    CPXCTransfer record;
    const PXCERRCODE found = GetTransfer(transfer, &record);
    return SendAbout(*this, found, record, CRPCTransferRetry());
}

PXCERRCODE CClientState::UpdateProject(PXCPROJECT project)
{
    CPXCProject record;
    if (const PXCERRCODE found = GetProject(project, &record))
        return found;
    CHost* host = FindHost(record.GetHostHandle());
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    return CRPCProjectUpdate().ExecuteWith(host, 1, record);
}

PXCERRCODE CClientState::SuspendProject(PXCPROJECT project, bool suspend)
{
    CPXCProject record;
    if (const PXCERRCODE found = GetProject(project, &record))
        return found;
    CHost* host = FindHost(record.GetHostHandle());
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    if (suspend)
        return CRPCProjectSuspend().ExecuteWith(host, 1, record);
    return CRPCProjectResume().ExecuteWith(host, 1, record);
}

PXCERRCODE CClientState::AttachProject(PXCHOST host, const wxString& masterURL, const wxString& accountKey,
                                       const wxString& projectName, CProjectAttachResult& result)
{
    // A core client may keep an attach in progress while it contacts the project; a minute bounds the wait.
    constexpr int WAIT_PASSES = 60;

    result = CProjectAttachResult();
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    {
        CRPCProjectAttach attach;
        if (const PXCERRCODE started = attach.ExecuteWith(object, 1, masterURL, accountKey, projectName))
        {
            result.refusal = attach.GetErrorMessage();
            return started;
        }
    }
    const int passMs = CLibraryTiming::Get().passMs;
    for (int pass = 0;; ++pass)
    {
        CRPCProjectAttachPoll poll;
        if (const PXCERRCODE polled = poll.Execute(object, 1))
        {
            result.refusal = poll.GetErrorMessage();
            return polled;
        }
        result.errorNumber = poll.GetErrorNumber();
        result.messages = poll.GetMessages();
        if (result.errorNumber == 0)
        {
            object->RequestStateSync(); // the new project and its applications come with get_state only
            return PXCERR_SUCCESS;
        }
        if (result.errorNumber != CProjectAttachResult::IN_PROGRESS)
            return PXCERR_FAILURE;
        if (pass == WAIT_PASSES)
            return PXCERR_FAILURE;
        wxMilliSleep(passMs);
    }
}

PXCERRCODE CClientState::PostControlRequest(PXCHOST host, const wxString& what,
                                            std::function<PXCERRCODE(CClientState&)> request)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (!request)
        return PXCERR_INVALID_PARAMETER;
    CStateManager* manager = CPXCClient::GetStateManager();
    if (!manager || object->GetConnectionState() != HOST_STATE_CONNECTED)
        return PXCERR_NOT_CONNECTED;
    auto send = [this, object, what, request = std::move(request)]
    {
        const PXCERRCODE result = request(*this);
        if (result == PXCERR_SUCCESS)
            return;
        CPXCHost record;
        object->CopyTo(record);
        wxLogWarning("Could not %s on %s: %s (error %d).", what, record.GetDomainName(), DescribeControlFailure(result),
                     result);
    };
    manager->PostJob(PRIORITY_CONTROL, std::make_unique<CStateManagerJob>(host, std::move(send)));
    return PXCERR_SUCCESS;
}
