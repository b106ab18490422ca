#pragma once

#include <functional>
#include <vector>

#include <wx/object.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "library/client/ObjectList.h"
#include "library/client/PXCTypes.h"

class CHost;
struct CProjectAttachResult;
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

// The library-wide registry of hosts and the operations the GUI and the state manager use.
class CClientState : public wxObject
{
public:
    CClientState();

    bool DetectLocalHostNames();
    bool IsLocalHost(const wxString& name) const;
    // Whether the host was connected by a name of this computer. A remote host's own report of its name is not
    // trusted for that: it may call itself "localhost".
    bool IsThisComputer(PXCHOST host) const;
    // The name the host was added by; empty for a handle that is not a live host.
    wxString GetConnectionName(PXCHOST host) const;
    // false when the password was read, true otherwise.
    bool GetLocalPassword(wxString& password) const;

    [[nodiscard]] PXCERRCODE AddHost(const wxString& name, wxString& password, int32_t port, bool connect,
                                     PXCHOST* host = nullptr);
    PXCERRCODE RegisterHost(CHost* host);
    PXCERRCODE EnumerateHosts(std::vector<PXCHOST>& hosts) const;

    PXCERRCODE GetHost(PXCHOST host, CPXCHost* record, bool refresh = false, bool background = false);
    // Why the host's last connect ended as it did: a result code and the system's error number behind it.
    PXCERRCODE GetLastConnectResult(PXCHOST host, PXCERRCODE* result, int* systemError) const;
    PXCERRCODE GetHostStatus(PXCHOST host, CPXCHostStatus* record, bool refresh = false, bool background = false);
    PXCERRCODE GetProject(PXCPROJECT project, CPXCProject* record) const;
    PXCERRCODE GetProjectListItem(PXCPROJECTLISTITEM item, CPXCProjectListItem* record) const;
    PXCERRCODE GetApp(PXCAPP app, CPXCApp* record) const;
    PXCERRCODE GetAppVersion(PXCAPPVERSION appVersion, CPXCAppVersion* record) const;
    PXCERRCODE GetTask(PXCTASK task, CPXCTask* record) const;
    PXCERRCODE GetTaskInstance(PXCTASKINSTANCE taskInstance, CPXCTaskInstance* record) const;
    PXCERRCODE GetTransfer(PXCTRANSFER transfer, CPXCTransfer* record) const;
    PXCERRCODE GetMessage(PXCMESSAGE message, CPXCMessage* record) const;
    PXCERRCODE GetNotification(PXCNOTIFICATION notification, CPXCNotification* record) const;

    // Each appends to the caller's vector; with `refresh` the family's synchronization runs first,
    // on the background connection when `background` is set, else on the control connection.
    PXCERRCODE EnumerateMessages(std::vector<PXCMESSAGE>& messages, PXCHOST host, int32_t afterSeqno,
                                 bool refresh = false, bool background = false);
    PXCERRCODE EnumerateNotifications(std::vector<PXCNOTIFICATION>& notifications, PXCHOST host, int32_t afterSeqno,
                                      bool refresh = false, bool background = false);
    PXCERRCODE EnumerateProjects(std::vector<PXCPROJECT>& projects, PXCHOST host, bool refresh = false,
                                 bool background = false);
    PXCERRCODE EnumerateTaskInstances(std::vector<PXCTASKINSTANCE>& taskInstances, PXCHOST host, bool refresh = false,
                                      bool background = false);
    PXCERRCODE EnumerateTransfers(std::vector<PXCTRANSFER>& transfers, PXCHOST host, bool refresh = false,
                                  bool background = false);
    PXCERRCODE EnumerateProjectListItems(std::vector<PXCPROJECTLISTITEM>& items, PXCHOST host);
    PXCERRCODE UpdateProjectStatistics(PXCHOST host);
    PXCERRCODE UpdateState(PXCHOST host);

    PXCERRCODE SetSyncInterval(PXCHOST host, int32_t kind, uint32_t seconds);
    // The most messages each host keeps, the oldest leaving first (0: no limit): sets the message limit of the
    // hosts there are and of those registered later.
    void SetMessageLimit(uint32_t limit);
    PXCERRCODE SetRunMode(PXCHOST host, int32_t mode);
    PXCERRCODE SetNetworkMode(PXCHOST host, int32_t mode);
    PXCERRCODE AbortTaskInstance(PXCTASKINSTANCE taskInstance);
    // Suspends, or resumes when `suspend` is false.
    PXCERRCODE SuspendTaskInstance(PXCTASKINSTANCE taskInstance, bool suspend);
    PXCERRCODE AbortTransfer(PXCTRANSFER transfer);
    PXCERRCODE RetryTransfer(PXCTRANSFER transfer);
    PXCERRCODE UpdateProject(PXCPROJECT project);
    // Suspends, or resumes when `suspend` is false.
    PXCERRCODE SuspendProject(PXCPROJECT project, bool suspend);
    // Attaches the host to a project and waits, polling once a pass, until the core client tells how the attach
    // ended (for a minute at most). PXCERR_SUCCESS once attached; PXCERR_FAILURE when the client refused
    // (`result.refusal`) or the attach failed or was still in progress when the wait ended (`result.errorNumber`
    // and the client's messages). The account key is a secret: it goes into the request only.
    PXCERRCODE AttachProject(PXCHOST host, const wxString& masterURL, const wxString& accountKey,
                             const wxString& projectName, CProjectAttachResult& result);

    // Runs one of the control requests above on a worker of the state manager, so that the caller (a window)
    // never waits on the network: `request` makes the call on this client state. A failure is logged as a
    // warning with the host's name and `what` names the request there ("suspend task wu_a_0"); the new state
    // arrives through the synchronization events. Gives PXCERR_NOT_CONNECTED at once for a host that is not
    // Connected, else PXCERR_SUCCESS when the request is queued.
    PXCERRCODE PostControlRequest(PXCHOST host, const wxString& what, std::function<PXCERRCODE(CClientState&)> request);

    // The host a handle designates, or null when the handle is not a live host. Hosts live
    // as long as the client state, so the pointer stays usable.
    static CHost* FindHost(PXCHOST host);

private:
    wxString m_localHostName;     // written once at start-up, before any other thread reads it
    wxString m_localFullHostName; // likewise
    CObjectList m_hosts;
    wxCriticalSection m_limitLock; // guards m_messageLimit; held while a host is registered
    uint32_t m_messageLimit = 0;
};
