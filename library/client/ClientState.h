#pragma once

#include <atomic>
#include <vector>

#include <wx/object.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "library/client/ObjectList.h"
#include "library/client/PXCTypes.h"

class CHost;
class CPXCCommand;
struct CPXCConnectionRetry;
class CPXCApp;
class CPXCAppVersion;
class CPXCHost;
class CPXCHostStatus;
class CPXCMessage;
class CPXCNotification;
class CPXCProject;
class CPXCProjectListItem;
class CPXCTask;
class CPXCTaskInstance;
class CPXCTransfer;

// The library-wide registry of hosts, with its two ports for the windows: the read side copies records out of
// the model and lists its handles, the command side posts typed commands that run on the state manager's
// workers and answer with wxEVT_PXC_COMMAND_DONE. Nothing here waits on the network but AddHost with
// `connect`; the blocking exchanges are the library's own (CClientExchanges).
class CClientState : public wxObject
{
public:
    CClientState();

    bool DetectLocalHostNames();
    bool IsLocalHost(const wxString& name) const;
    // Whether the host was connected by a name of this computer and its client names itself as this computer: a
    // remote client may call itself "localhost", and a tunnel on a local port may lead to another computer.
    bool IsThisComputer(PXCHOST host) const;
    // The name the host was added by; empty for a handle that is not a live host.
    wxString GetConnectionName(PXCHOST host) const;
    // The port the host was added with; -1 for a handle that is not a live host.
    int32_t GetConnectionPort(PXCHOST host) const;
    // Why the library closed the host's connection itself (its replies were out of step), empty when it did not.
    wxString GetDisconnectReason(PXCHOST host) const;
    // false when the password was read, true otherwise.
    bool GetLocalPassword(wxString& password) const;

    // The host added for this connection: the same port and the same name in any letter case, or any two names
    // of this computer; null when there is none.
    PXCHOST FindHostByConnection(const wxString& name, int32_t port) const;
    // Adds the host of a connection, or updates the password of the one there is unless it is connected.
    // With `reconnect` the library keeps the password and connects the host again by itself, with back-off,
    // whenever a connect fails or the connection drops, until the password is refused.
    [[nodiscard]] PXCERRCODE AddHost(const wxString& name, wxString& password, int32_t port, bool connect,
                                     PXCHOST* host = nullptr, bool reconnect = false);
    // Connects a host that is not connected in the background, starting its back-off again; does not wait.
    // PXCERR_AUTHENTICATION_FAILED, and nothing sent, when its password was refused: AddHost gives a new one.
    PXCERRCODE ReconnectNow(PXCHOST host);
    // The host is no longer connected again by the library, and its kept password goes.
    PXCERRCODE StopReconnecting(PXCHOST host);
    PXCERRCODE RegisterHost(CHost* host);
    PXCERRCODE EnumerateHosts(std::vector<PXCHOST>& hosts) const;

    PXCERRCODE GetHost(PXCHOST host, CPXCHost* record) const;
    // Why the host's last connect ended as it did: a result code and the system's error number behind it.
    PXCERRCODE GetLastConnectResult(PXCHOST host, PXCERRCODE* result, int* systemError) const;
    // When the library tries the host next and why its last try failed.
    PXCERRCODE GetConnectionRetry(PXCHOST host, CPXCConnectionRetry* record) const;
    PXCERRCODE GetHostStatus(PXCHOST host, CPXCHostStatus* record) const;
    PXCERRCODE GetProject(PXCPROJECT project, CPXCProject* record) const;
    PXCERRCODE GetProjectListItem(PXCPROJECTLISTITEM item, CPXCProjectListItem* record) const;
    PXCERRCODE GetApp(PXCAPP app, CPXCApp* record) const;
    PXCERRCODE GetAppVersion(PXCAPPVERSION appVersion, CPXCAppVersion* record) const;
    PXCERRCODE GetTask(PXCTASK task, CPXCTask* record) const;
    PXCERRCODE GetTaskInstance(PXCTASKINSTANCE taskInstance, CPXCTaskInstance* record) const;
    PXCERRCODE GetTransfer(PXCTRANSFER transfer, CPXCTransfer* record) const;
    PXCERRCODE GetMessage(PXCMESSAGE message, CPXCMessage* record) const;
    PXCERRCODE GetNotification(PXCNOTIFICATION notification, CPXCNotification* record) const;

    // Each appends the handles of the host's model to the caller's vector.
    PXCERRCODE EnumerateMessages(std::vector<PXCMESSAGE>& messages, PXCHOST host, int32_t afterSeqno) const;
    PXCERRCODE EnumerateNotifications(std::vector<PXCNOTIFICATION>& notifications, PXCHOST host,
                                      int32_t afterSeqno) const;
    PXCERRCODE EnumerateProjects(std::vector<PXCPROJECT>& projects, PXCHOST host) const;
    PXCERRCODE EnumerateTaskInstances(std::vector<PXCTASKINSTANCE>& taskInstances, PXCHOST host) const;
    PXCERRCODE EnumerateTransfers(std::vector<PXCTRANSFER>& transfers, PXCHOST host) const;
    PXCERRCODE EnumerateProjectListItems(std::vector<PXCPROJECTLISTITEM>& items, PXCHOST host) const;

    PXCERRCODE SetSyncInterval(PXCHOST host, int32_t kind, uint32_t seconds);
    // The most messages each host keeps, the oldest leaving first (0: no limit): sets the message limit of the
    // hosts there are and of those registered later.
    void SetMessageLimit(uint32_t limit);
    // The waits of the reconnect back-off, in scheduler passes (seconds in the program): the first try after a
    // drop or a first failure waits `first`, each further failure doubles it up to `last`. Applies from the next
    // try of every host. PXCERR_INVALID_PARAMETER, and nothing changed, unless 1 <= first <= last.
    PXCERRCODE SetReconnectBackOff(uint32_t first, uint32_t last);
    void GetReconnectBackOff(uint32_t& first, uint32_t& last) const;

    // Queues the command for a worker of the state manager, so that the caller (a window) never waits on the
    // network; its answer comes as wxEVT_PXC_COMMAND_DONE. A failure is also logged as a warning with the
    // host's name, `what` naming the request there ("suspend task wu_a_0"); the new state arrives through the
    // synchronization events. Gives PXCERR_NOT_CONNECTED at once for a host that is not Connected (no event),
    // else PXCERR_SUCCESS when the command is queued.
    PXCERRCODE PostCommand(const CPXCCommand& command, const wxString& what);

    // The host a handle designates, or null when the handle is not a live host. Hosts live
    // as long as the client state, so the pointer stays usable.
    static CHost* FindHost(PXCHOST host);

private:
    wxString m_localHostName;     // written once at start-up, before any other thread reads it
    wxString m_localFullHostName; // likewise
    CObjectList m_hosts;
    wxCriticalSection m_limitLock; // guards m_messageLimit; held while a host is registered
    uint32_t m_messageLimit = 0;
    // first in the high half, last in the low half: read by hosts under their own locks, so one word, no lock.
    std::atomic<uint64_t> m_backOff{(uint64_t(5) << 32) | 300};
};
