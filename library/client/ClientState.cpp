/*
 * Implements the host registry behind the library's handles, keeping its hosts in `m_hosts`. Reads
 * resolve a handle through a `CLiveObjects` pin and then copy a record out, and enumerations turn
 * a snapshot of a host's object list into handles appended to the caller's vector. `AddHost` finds
 * or creates the host for a name and port, then either connects at once through the RPC manager or
 * fires a connect request and returns. `PostCommand` queues a control-priority job on the state
 * manager, and that job runs the blocking exchange, logs the outcome and fires
 * `wxEVT_PXC_COMMAND_DONE`. `m_messageLimit` is shared under `m_limitLock` with host registration,
 * while the back-off pair lives in one atomic word.
 */
#include "library/client/ClientState.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "library/client/App.h"
#include "library/client/AppVersion.h"
#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/LiveObjects.h"
#include "library/client/LocalInstallation.h"
#include "library/client/Message.h"
#include "library/client/Notification.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/Project.h"
#include "library/client/ProjectAttachResult.h"
#include "library/client/ProjectListItem.h"
#include "library/client/Task.h"
#include "library/client/TaskInstance.h"
#include "library/client/Transfer.h"
#include "library/client/WipeString.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/events/PXCCommandEvent.h"
#include "library/rpc/RPCManager.h"
#include "library/state/StateManager.h"
#include "library/state/StateManagerJob.h"
#include "library/state/SyncProfile.h"

namespace
{
// The handle is checked before the record, so a dead handle with a null record gives `notFound`,
// not `PXCERR_INVALID_PARAMETER`; the copy happens while the pin is in scope.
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

// Does nothing when there is no event manager; the event carries the host's handle and a null
// payload.
void Fire(wxEventType type, CHost* host)
{
    if (CEventManager* events = CPXCClient::GetEventManager())
        events->Fire(type, ToHandle<PXCHOST>(host), nullptr);
}

// Works on a snapshot, so the list is not held while handles are built; handles are appended and
// the caller's vector is never cleared.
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
        // The comparison is strict: with sequence numbers 3, 4 and 5 and `afterSeqno` 4, only the
        // object numbered 5 is appended.
        const int32_t seqno = static_cast<Internal*>(object)->Read([](const auto& r) { return r.GetSequenceNumber(); });
        if (seqno > afterSeqno)
            handles.push_back(ToHandle<Handle>(object));
    }
}

// list(host) on a live host.
template <class List> PXCERRCODE ListOf(PXCHOST host, List list)
{
    // The lambda runs only for a live host; otherwise the caller's vector is left untouched.
    CHost* object = CClientState::FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    list(*object);
    return PXCERR_SUCCESS;
}

// Control requests overtake queued synchronizations, as connects do.
constexpr int32_t PRIORITY_CONTROL = 1;

// What went wrong with a command, and what the user can do about it.
wxString DescribeControlFailure(PXCERRCODE result)
{
    // Maps a result code to a sentence for the warning log. Any code numerically from
    // `PXCERR_APP_NOT_FOUND` to `PXCERR_TRANSFER_NOT_FOUND` reads as a vanished object.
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
    // An empty system name becomes "localhost"; other names are lowercased, because `IsLocalHost`
    // compares against lowercased input.
    return name.empty() ? wxString("localhost") : name.Lower();
}
} // namespace

CClientState::CClientState() : m_localHostName("localhost"), m_localFullHostName("localhost") {}

// Always returns true. Both names are stored lowercased for `IsLocalHost`.
bool CClientState::DetectLocalHostNames()
{
    m_localHostName = LowerOrLocalhost(wxGetHostName());
    m_localFullHostName = LowerOrLocalhost(wxGetFullHostName());
    return true;
}

bool CClientState::IsLocalHost(const wxString& name) const
{
    // Both sides are lowercase, so "LocalHost" or "MyPC.Example" match as well as the lowercase
    // forms.
    const wxString lower = name.Lower();
    return lower == "localhost" || lower == "localhost.local" || lower == "localhost.localdomain" ||
           lower == "127.0.0.1" || lower == m_localHostName || lower == m_localFullHostName;
}

bool CClientState::IsThisComputer(PXCHOST host) const
{
    const CHost* object = FindHost(host);
    if (!object || !IsLocalHost(object->GetConnectionName()))
        return false;
    // A tunnel on a local port may lead to another computer: the client must also name itself as this one.
    CPXCHost record;
    // The domain name is the one the core client reports in its host record, not the name the
    // connection was made by.
    object->CopyTo(record);
    return IsLocalHost(record.GetDomainName());
}

wxString CClientState::GetConnectionName(PXCHOST host) const
{
    const CHost* object = FindHost(host);
    return object ? object->GetConnectionName() : wxString();
}

int32_t CClientState::GetConnectionPort(PXCHOST host) const
{
    const CHost* object = FindHost(host);
    if (!object)
        return -1;
    wxString name, password;
    int32_t port = -1;
    object->GetConnectionParameters(name, password, port);
    // Only the port is wanted, so the password copy is wiped at once.
    WipeString(password);
    return port;
}

wxString CClientState::GetDisconnectReason(PXCHOST host) const
{
    const CHost* object = FindHost(host);
    return object ? object->GetDisconnectReason() : wxString();
}

bool CClientState::GetLocalPassword(wxString& password) const
{
    // With an empty data directory the file is looked up relative to the working directory.
    const wxString dataDir = GetBOINCDataDirectory();
    const wxString path = dataDir.empty() ? wxString("gui_rpc_auth.cfg") : dataDir + "/gui_rpc_auth.cfg";
    // A missing file, an unreadable file or a failed read all return true and leave `password`
    // unchanged.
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
    // CR and LF are removed wherever they occur, so "abc\r\n" yields "abc".
    text.Replace("\r", "");
    text.Replace("\n", "");
    password = text;
    return false;
}

PXCHOST CClientState::FindHostByConnection(const wxString& name, int32_t port) const
{
    std::vector<CObject*> hosts;
    m_hosts.Snapshot(hosts);
    const bool local = IsLocalHost(name);
    for (CObject* object : hosts)
    {
        auto* candidate = static_cast<CHost*>(object);
        wxString candidateName, password;
        int32_t candidatePort = -1;
        candidate->GetConnectionParameters(candidateName, password, candidatePort);
        WipeString(password);
        // Host names are not case-sensitive, and this computer answers to each of its names.
        const bool sameName = local ? IsLocalHost(candidateName) : candidateName.IsSameAs(name, false);
        if (sameName && candidatePort == port)
            return ToHandle<PXCHOST>(candidate);
    }
    return nullptr;
}

PXCERRCODE CClientState::AddHost(const wxString& name, wxString& password, int32_t port, bool connect, PXCHOST* host,
                                 bool reconnect)
{
    // Port 0 passes this check; only values outside 0 to 65535 and an empty name are rejected.
    if (name.empty() || port < 0 || port > 65535)
        return PXCERR_INVALID_PARAMETER;

    CHost* target = FindHost(FindHostByConnection(name, port));
    // A connected host keeps its working password. With `connect` the caller's new password is
    // wiped; without it the caller still holds it.
    if (target && target->GetConnectionState() == HOST_STATE_CONNECTED)
    {
        // A connection that works is not traded for one whose password nobody has tried yet.
        if (connect)
            WipeString(password);
        if (host)
            *host = ToHandle<PXCHOST>(target);
        return PXCERR_SUCCESS;
    }
    if (target)
    {
        // Names of one connection are equivalent: the host keeps the one it was added by.
        target->SetConnectionParameters(target->GetConnectionName(), password, port);
    }
    else
    {
        target = new CHost();
        target->SetConnectionParameters(name, password, port);
        // Registration applies the current message limit and fires `wxEVT_PXC_HOST_ADD` before any
        // connect starts.
        RegisterHost(target);
    }
    if (reconnect)
        target->SetReconnect(true);
    // Each add restarts the back-off, so a host that had been waiting long is tried on the usual
    // schedule.
    target->ResetRetry();
    if (host)
        *host = ToHandle<PXCHOST>(target);

    // Without `connect` a worker does the connecting later, and the password is not wiped here.
    if (!connect)
    {
        Fire(wxEVT_PXC_HOST_CONNECTREQUEST, target);
        return PXCERR_SUCCESS;
    }
    // Blocks until the connect ends; the caller's password is wiped afterwards, whatever the
    // result.
    const PXCERRCODE result = CPXCClient::GetRPCManager()->Connect(target);
    WipeString(password);
    return result;
}

PXCERRCODE CClientState::ReconnectNow(PXCHOST host)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    const int32_t state = object->GetConnectionState();
    // Connected and connecting hosts are left alone and the call still reports success.
    if (state == HOST_STATE_CONNECTED || state == HOST_STATE_CONNECTING)
        return PXCERR_SUCCESS;
    if (state == HOST_STATE_AUTHENTICATIONFAILURE)
        return PXCERR_AUTHENTICATION_FAILED;
    object->ResetRetry();
    Fire(wxEVT_PXC_HOST_CONNECTREQUEST, object);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::StopReconnecting(PXCHOST host)
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    object->SetReconnect(false);
    return PXCERR_SUCCESS;
}

// Applying the limit and appending happen under the same lock that `SetMessageLimit` holds across
// its loop. A host registered concurrently therefore either is in that loop's snapshot or sees the
// new limit here. A limit of 0 leaves the new host's profile as created.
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
    // Fired after the lock is released.
    Fire(wxEVT_PXC_HOST_ADD, host);
    return PXCERR_SUCCESS;
}

// Appends to the caller's vector and always succeeds.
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

PXCERRCODE CClientState::GetHost(PXCHOST host, CPXCHost* record) const
{
    const CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (!record)
        return PXCERR_INVALID_PARAMETER;
    object->CopyTo(*record);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::GetLastConnectResult(PXCHOST host, PXCERRCODE* result, int* systemError) const
{
    const CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    // Both out pointers must be non-null; neither is written otherwise.
    if (!result || !systemError)
        return PXCERR_INVALID_PARAMETER;
    object->GetLastConnectResult(*result, *systemError);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::GetConnectionRetry(PXCHOST host, CPXCConnectionRetry* record) const
{
    const CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (!record)
        return PXCERR_INVALID_PARAMETER;
    object->CopyRetryTo(*record);
    return PXCERR_SUCCESS;
}

PXCERRCODE CClientState::GetHostStatus(PXCHOST host, CPXCHostStatus* record) const
{
    CHost* object = FindHost(host);
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    if (!record)
        return PXCERR_INVALID_PARAMETER;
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
    // `kind` is not validated here; a missing profile is created.
    object->FindOrCreateSyncProfile(kind)->SetInterval(seconds);
    return PXCERR_SUCCESS;
}

void CClientState::SetMessageLimit(uint32_t limit)
{
    // The lock is held for the whole loop to pair with `RegisterHost`. A limit of 0 is also
    // written to every host's profile as interval 0.
    wxCriticalSectionLocker lock(m_limitLock);
    m_messageLimit = limit;
    std::vector<CObject*> hosts;
    m_hosts.Snapshot(hosts);
    for (CObject* host : hosts)
        static_cast<CHost*>(host)->FindOrCreateSyncProfile(PXCSYNC_MESSAGES_LIMIT)->SetInterval(limit);
}

PXCERRCODE CClientState::SetReconnectBackOff(uint32_t first, uint32_t last)
{
    if (first < 1 || last < first)
        return PXCERR_INVALID_PARAMETER;
    // With `first` 5 and `last` 300, the high half holds 5 and the low half holds 300. The pair is
    // stored in one atomic write, so a reader never mixes halves from two calls.
    m_backOff = (uint64_t(first) << 32) | last;
    return PXCERR_SUCCESS;
}

void CClientState::GetReconnectBackOff(uint32_t& first, uint32_t& last) const
{
    // A single atomic load, split afterwards, so both values come from the same call.
    const uint64_t backOff = m_backOff;
    first = uint32_t(backOff >> 32);
    last = uint32_t(backOff);
}

PXCERRCODE CClientState::EnumerateMessages(std::vector<PXCMESSAGE>& messages, PXCHOST host, int32_t afterSeqno) const
{
    return ListOf(host, [&](CHost& h) { AppendHandlesAfter<CMessage>(h.GetMessages(), afterSeqno, messages); });
}

PXCERRCODE CClientState::EnumerateNotifications(std::vector<PXCNOTIFICATION>& notifications, PXCHOST host,
                                                int32_t afterSeqno) const
{
    return ListOf(host, [&](CHost& h)
                  { AppendHandlesAfter<CNotification>(h.GetNotifications(), afterSeqno, notifications); });
}

PXCERRCODE CClientState::EnumerateProjects(std::vector<PXCPROJECT>& projects, PXCHOST host) const
{
    return ListOf(host, [&](CHost& h) { AppendHandles(h.GetProjects(), projects); });
}

PXCERRCODE CClientState::EnumerateTaskInstances(std::vector<PXCTASKINSTANCE>& taskInstances, PXCHOST host) const
{
    return ListOf(host, [&](CHost& h) { AppendHandles(h.GetTaskInstances(), taskInstances); });
}

PXCERRCODE CClientState::EnumerateTransfers(std::vector<PXCTRANSFER>& transfers, PXCHOST host) const
{
    return ListOf(host, [&](CHost& h) { AppendHandles(h.GetTransfers(), transfers); });
}

PXCERRCODE CClientState::EnumerateProjectListItems(std::vector<PXCPROJECTLISTITEM>& items, PXCHOST host) const
{
    return ListOf(host, [&](CHost& h) { AppendHandles(h.GetProjectListItems(), items); });
}

PXCERRCODE CClientState::PostCommand(const CPXCCommand& command, const wxString& what)
{
    // The host is checked for a connection only now. If it drops before the job runs, the failure
    // arrives through the command-done event.
    CHost* object = FindHost(command.GetHost());
    if (!object)
        return PXCERR_HOST_NOT_FOUND;
    CStateManager* manager = CPXCClient::GetStateManager();
    if (!manager || object->GetConnectionState() != HOST_STATE_CONNECTED)
        return PXCERR_NOT_CONNECTED;
    // The command and `what` are copied into the job, because it runs on a worker after this call
    // returns; `object` stays usable because hosts live as long as the client state.
    auto run = [object, command, what]
    {
        wxString reason;
        CProjectAttachResult attach;
        // Runs on the worker thread and waits for the whole exchange.
        const PXCERRCODE result = CClientExchanges::Run(command, &reason, &attach);
        CPXCHost record;
        // The record is copied only to name the host by its domain name in the log lines.
        object->CopyTo(record);
        if (result != PXCERR_SUCCESS)
            wxLogWarning("Could not %s on %s: %s (error %d).%s", what, record.GetDomainName(),
                         DescribeControlFailure(result), result,
                         reason.empty() ? wxString() : " The core client said: " + reason);
        else if (command.GetKind() == CPXCCommand::ATTACH_PROJECT)
            wxLogMessage("%s attached to the project at %s.", record.GetDomainName(), command.GetMasterURL());
        // Fired for success and failure alike, carrying the result, the core client's reason and
        // the attach outcome.
        CPXCCommandEvent answer(wxEVT_PXC_COMMAND_DONE, command, what);
        answer.SetAnswer(result, reason, attach);
        if (CEventManager* events = CPXCClient::GetEventManager())
            events->FireCommandDone(answer);
    };
    // Priority 1 lets the command overtake queued synchronizations; the job carries the host's
    // handle.
    manager->PostJob(PRIORITY_CONTROL, std::make_unique<CStateManagerJob>(command.GetHost(), std::move(run)));
    return PXCERR_SUCCESS;
}
