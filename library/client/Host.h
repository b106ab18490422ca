#pragma once

#include <memory>
#include <random>
#include <vector>

#include <wx/event.h>

#include "library/client/HostStatus.h"
#include "library/client/Object.h"
#include "library/client/ObjectList.h"
#include "library/client/PXCHost.h"

class CRPCConnection;
class CRPCProfile;
class CSyncProfile;
struct CPXCConnectionRetry;

// One core client: connection parameters and state, its two connections, its status and
// every list of its model. m_lock guards the record, the connection parameters, the
// last connect result, the disconnect reason, the retry state, the modes before never, the state-sync and
// sweep requests and the sequence numbers.
class CHost : public CObject, public CPXCHost
{
public:
    CHost();
    ~CHost() override;

    // Record assignment stamps the host and announces the change.
    CPXCHost& Assign(const CPXCHost& other) override;
    bool IsEqual(const CPXCHost& other) const override;
    void CopyTo(CPXCHost& out) const;
    // A host_info reply: assigns and fires UPDATE only when it differs; stamps either way.
    bool RefreshHostInfo(const CPXCHost& fresh);

    void SetConnectionParameters(const wxString& name, const wxString& password, int32_t port);
    void GetConnectionParameters(wxString& name, wxString& password, int32_t& port) const;
    wxString GetConnectionName() const;
    // Wipes the password unless the host connects again by itself, which needs it for every try.
    void ReleasePassword();
    // Kept connected, the host is tried again with back-off after a failed connect or a dropped connection,
    // until its password is refused. Off, its password goes too.
    void SetReconnect(bool reconnect);
    // The back-off starts again from its first step: a new password, or the user asked for a try now.
    void ResetRetry();
    // True once when a scheduled try is due at `nowMs` (library clock, monotonic); the try is then no longer
    // scheduled.
    bool TakeDueRetry(int64_t nowMs);
    void CopyRetryTo(CPXCConnectionRetry& out) const;
    // The permanent mode an activity (0 computing, 1 GPU, 2 network) had before it was set to never for good;
    // 0 when unknown.
    int32_t GetModeBeforeNever(int activity) const;
    void SetModeBeforeNever(int activity, int32_t mode);
    int32_t GetConnectionState() const;
    void SetConnectionState(int32_t state, wxEventType event);
    // Connected -> Disconnected with its event; true when the state moved. `reason` says why the library closed
    // the connection itself, empty when the client closed it or stopped answering.
    bool SetDisconnectedIfConnected(const wxString& reason);
    // Why the library closed the connection last, until the next connect starts; empty when it did not.
    wxString GetDisconnectReason() const;
    // How the last connect ended: its result code and the system's error number behind it (0 when none).
    void SetLastConnectResult(PXCERRCODE result, int systemError);
    void GetLastConnectResult(PXCERRCODE& result, int& systemError) const;
    void SetClientVersion(uint32_t major, uint32_t minor, uint32_t release);
    int32_t GetLastMessageSeqno() const;
    void SetLastMessageSeqno(int32_t seqno);
    int32_t GetLastNoticeSeqno() const;
    void SetLastNoticeSeqno(int32_t seqno);
    // From get_state: stored without an event.
    void StorePlatforms(const CPXCHashedString& name, const std::vector<wxString>& platforms);
    void RequestStateSync();
    bool IsStateSyncRequested() const;
    // Reads and clears the state-sync request.
    bool TakeStateSyncRequest();
    // Requests a state sync after which the garbage collector drops at once what its reply left out (a detach or
    // reset took it), instead of an interval later.
    void RequestStateSweep();
    // When the sweep was requested; invalid when none is due.
    wxDateTime GetStateSweepRequest() const;
    // Done with the sweep requested at `requested`; a later request stays due.
    void EndStateSweep(const wxDateTime& requested);
    // Where the task instances of the last get_results reply were in their list, in reply order; taken by the next
    // merge, which keeps its own in their place.
    std::vector<size_t> TakeResultOrder();
    void KeepResultOrder(std::vector<size_t> order);

    CRPCConnection& GetConnection(int index) { return *m_connections[index]; }
    CHostStatus& GetStatus() { return m_status; }
    CRPCProfile* FindOrCreateRPCProfile(const wxString& name);
    CRPCProfile* FindRPCProfile(const wxString& name) const;
    CSyncProfile* FindOrCreateSyncProfile(int32_t kind);
    CSyncProfile* FindSyncProfile(int32_t kind) const;

    CObjectList& GetApps() { return m_apps; }
    CObjectList& GetAppVersions() { return m_appVersions; }
    CObjectList& GetMessages() { return m_messages; }
    CObjectList& GetNotifications() { return m_notifications; }
    CObjectList& GetProjects() { return m_projects; }
    CObjectList& GetProjectListItems() { return m_projectListItems; }
    CObjectList& GetTasks() { return m_tasks; }
    CObjectList& GetTaskInstances() { return m_taskInstances; }
    CObjectList& GetTransfers() { return m_transfers; }
    CObjectList& GetRPCProfiles() { return m_rpcProfiles; }
    CObjectList& GetSyncProfiles() { return m_syncProfiles; }

private:
    void FireHostEvent(wxEventType event);
    void ScheduleRetry(); // caller holds m_lock
    // The wait before the try of back-off step `step` (0 after a drop or the first failed connect): the client
    // state's first wait (5 units unless set) doubling to its last (300), times 1 + `jitter` (-0.2 to 0.2). A unit
    // is the scheduler's pass.
    static int64_t RetryDelayMs(int32_t step, double jitter, int unitMs);

    bool m_stateSyncRequested = false;
    wxDateTime m_stateSweepRequested; // invalid: none due
    std::vector<size_t> m_resultOrder;
    wxString m_connectionName;
    wxString m_disconnectReason;
    wxString m_password;
    int32_t m_port = -1;
    PXCERRCODE m_lastConnectResult = PXCERR_SUCCESS;
    int m_lastConnectSystemError = 0;
    int32_t m_lastMessageSeqno = 0;
    int32_t m_lastNoticeSeqno = 0;
    bool m_reconnect = false;
    int32_t m_retryStep = 0; // of the back-off, from 0 after a connection or a drop
    int32_t m_failedTries = 0;
    int64_t m_retryAtMs = 0; // monotonic library clock; 0: no try scheduled
    std::minstd_rand m_jitter;
    int32_t m_modesBeforeNever[3] = {0, 0, 0};
    std::unique_ptr<CRPCConnection> m_connections[2]; // 0 background, 1 control
    CHostStatus m_status;
    CObjectList m_apps;
    CObjectList m_appVersions;
    CObjectList m_messages;
    CObjectList m_notifications;
    CObjectList m_projects;
    CObjectList m_projectListItems;
    CObjectList m_tasks;
    CObjectList m_taskInstances;
    CObjectList m_transfers;
    CObjectList m_rpcProfiles;
    CObjectList m_syncProfiles;
};
