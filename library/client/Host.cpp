/*
 * Carries one core client's record together with its connection parameters and password, retry
 * back-off, last connect result, sync and sweep requests, and its lists. Each accessor that
 * touches guarded state takes m_lock, and host events are fired while that lock is still held.
 * Reconnection flows through four calls. A failed state in SetConnectionState, or a drop seen by
 * SetDisconnectedIfConnected, has ScheduleRetry set a monotonic deadline. A poller then claims
 * that deadline once through TakeDueRetry. Reaching the connected state, or calling ResetRetry,
 * starts the back-off over.
 */
#include "library/client/Host.h"

#include <algorithm>
#include <cmath>

#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/LibraryTiming.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/WipeString.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCConnection.h"
#include "library/rpc/RPCProfile.h"
#include "library/state/SyncProfile.h"

namespace
{
constexpr double RETRY_JITTER = 0.2;
} // namespace

// The jitter generator is seeded once per host, so hosts that failed together retry at different
// moments.
CHost::CHost() : m_jitter(std::random_device{}())
{
    // Index 0 is the background connection and index 1 the control connection. GetConnection
    // indexes this array without checking.
    m_connections[0] = std::make_unique<CRPCConnection>(0);
    m_connections[1] = std::make_unique<CRPCConnection>(1);
    SetOwnHandle(this);
    // The status slot gets its owner's handle before its own, so its chain is complete from the
    // start.
    m_status.SetHostHandle(ToHandle<PXCHOST>(this));
    m_status.SetOwnHandle(&m_status);
}

CHost::~CHost()
{
    // Clears the password's contents before the string is freed.
    WipeString(m_password);
    m_connectionName.clear();
}

CPXCHost& CHost::Assign(const CPXCHost& other)
{
    CObjectLocker lock(m_lock);
    CPXCHost::Assign(other);
    // Assign replaces the whole record, so the own handle is set again to make it name this host,
    // whatever the assignment copied.
    SetOwnHandle(this);
    Stamp();
    FireHostEvent(wxEVT_PXC_HOST_UPDATE);
    return *this;
}

bool CHost::IsEqual(const CPXCHost& other) const
{
    CObjectLocker lock(m_lock);
    return CPXCHost::IsEqual(other);
}

void CHost::CopyTo(CPXCHost& out) const
{
    // When out is another CHost, its Assign takes its own lock while this lock is held.
    CObjectLocker lock(m_lock);
    out.Assign(*this);
    // The connection state is set explicitly after the assignment.
    out.SetConnectionState(GetConnectionState());
}

bool CHost::RefreshHostInfo(const CPXCHost& fresh)
{
    CObjectLocker lock(m_lock);
    // host_info carries no platforms: compare with what the assignment would keep, or every
    // refresh after a state synchronization would count as a change.
    CPXCHost incoming(static_cast<const CPXCHost&>(*this));
    incoming.Assign(fresh);
    const bool equal = CPXCHost::IsEqual(incoming);
    if (!equal)
    {
        CPXCHost::Assign(incoming);
        SetOwnHandle(this);
        FireHostEvent(wxEVT_PXC_HOST_UPDATE);
    }
    Stamp();
    // Returns true when nothing changed. The stamp happens in both cases.
    return equal;
}

void CHost::SetConnectionParameters(const wxString& name, const wxString& password, int32_t port)
{
    CObjectLocker lock(m_lock);
    m_connectionName = name;
    m_password = password;
    m_port = port;
    // The connection name also becomes the record's domain name.
    SetDomainName(name);
}

void CHost::GetConnectionParameters(wxString& name, wxString& password, int32_t& port) const
{
    CObjectLocker lock(m_lock);
    name = m_connectionName;
    password = m_password;
    port = m_port;
}

wxString CHost::GetConnectionName() const
{
    CObjectLocker lock(m_lock);
    return m_connectionName;
}

void CHost::ReleasePassword()
{
    CObjectLocker lock(m_lock);
    // Retries need the password for every try, so it is kept while reconnecting is on.
    if (!m_reconnect)
        WipeString(m_password);
}

void CHost::SetReconnect(bool reconnect)
{
    CObjectLocker lock(m_lock);
    m_reconnect = reconnect;
    if (reconnect)
        return;
    // Turning reconnect off also cancels any try that is already scheduled. Turning it on
    // schedules nothing; a try comes only from the next failure or drop.
    m_retryAtMs = 0;
    WipeString(m_password);
}

void CHost::ResetRetry()
{
    CObjectLocker lock(m_lock);
    m_retryStep = 0;
    m_failedTries = 0;
    m_retryAtMs = 0;
}

bool CHost::TakeDueRetry(int64_t nowMs)
{
    CObjectLocker lock(m_lock);
    if (m_retryAtMs == 0 || nowMs < m_retryAtMs)
        return false;
    // The deadline is used up even when this returns false, so a try scheduled before a connect
    // started never fires later. Example: with retryAt 1000, now 999 gives false and leaves the
    // deadline set; now 1000 clears it.
    m_retryAtMs = 0;
    const int32_t state = CPXCHost::GetConnectionState();
    return state != HOST_STATE_CONNECTED && state != HOST_STATE_CONNECTING;
}

void CHost::CopyRetryTo(CPXCConnectionRetry& out) const
{
    CObjectLocker lock(m_lock);
    out.reconnects = m_reconnect;
    out.scheduled = m_retryAtMs != 0;
    // Scheduled on the monotonic clock, shown on the wall clock.
    out.nextTry = out.scheduled
                      ? wxDateTime(wxLongLong(CLibraryClock::NowMs() + m_retryAtMs - CLibraryClock::MonotonicMs()))
                      : wxDateTime();
    out.failedTries = m_failedTries;
    out.lastFailure = m_lastConnectResult;
    out.systemError = m_lastConnectSystemError;
    out.passwordRefused = m_lastConnectResult == PXCERR_AUTHENTICATION_FAILED;
}

int64_t CHost::RetryDelayMs(int32_t step, double jitter, int unitMs)
{
    uint32_t first = 5;
    uint32_t last = 300;
    if (const CClientState* state = CPXCClient::GetClientState())
        state->GetReconnectBackOff(first, last);
    int64_t units = first;
    // Doubling stops once the cap is reached, which also keeps large steps from overflowing.
    // Example with the defaults 5 and 300: step 3 gives 40; step 7 goes 5, 10, 20, 40, 80, 160,
    // 320, then min gives 300.
    for (int32_t doubled = 0; doubled < step && units < last; ++doubled)
        units *= 2;
    units = std::min<int64_t>(units, last);
    // The jitter is clamped again so direct callers stay within ±20%. Example: 300 units × 1000 ms
    // with jitter 0.1 gives 330000.
    return std::llround(static_cast<double>(units * unitMs) * (1.0 + std::clamp(jitter, -RETRY_JITTER, RETRY_JITTER)));
}

void CHost::ScheduleRetry() // caller holds m_lock
{
    if (!m_reconnect)
        return;
    // A uniform draw in [-0.2, 0.2) spreads the wait by up to a fifth either way.
    const double jitter = std::uniform_real_distribution<double>(-RETRY_JITTER, RETRY_JITTER)(m_jitter);
    m_retryAtMs = CLibraryClock::MonotonicMs() + RetryDelayMs(m_retryStep, jitter, CLibraryTiming::Get().passMs);
    // The step goes up after the deadline is set, so the next failure waits about twice as long.
    ++m_retryStep;
}

int32_t CHost::GetModeBeforeNever(int activity) const
{
    CObjectLocker lock(m_lock);
    // activity must be 0, 1 or 2; it indexes the three-entry array directly.
    return m_modesBeforeNever[activity];
}

void CHost::SetModeBeforeNever(int activity, int32_t mode)
{
    CObjectLocker lock(m_lock);
    m_modesBeforeNever[activity] = mode;
}

void CHost::SetLastConnectResult(PXCERRCODE result, int systemError)
{
    CObjectLocker lock(m_lock);
    m_lastConnectResult = result;
    m_lastConnectSystemError = systemError;
}

void CHost::GetLastConnectResult(PXCERRCODE& result, int& systemError) const
{
    CObjectLocker lock(m_lock);
    result = m_lastConnectResult;
    systemError = m_lastConnectSystemError;
}

int32_t CHost::GetConnectionState() const
{
    CObjectLocker lock(m_lock);
    return CPXCHost::GetConnectionState();
}

void CHost::SetConnectionState(int32_t state, wxEventType event)
{
    CObjectLocker lock(m_lock);
    switch (state)
    {
    case HOST_STATE_CONNECTING:
        // A new connect clears the last disconnect reason and cancels the pending try, so no retry
        // fires while the connect is under way.
        m_disconnectReason.clear();
        m_retryAtMs = 0;
        break;
    case HOST_STATE_CONNECTED:
        m_retryStep = 0;
        m_failedTries = 0;
        break;
    // This counts the failure but schedules no retry, so the host waits until a new password
    // arrives.
    case HOST_STATE_AUTHENTICATIONFAILURE:
        // Trying the same password again cannot help: the user must give another.
        ++m_failedTries;
        WipeString(m_password);
        break;
    // Any other state, such as disconnected, counts as a failed try and schedules the next one
    // with back-off.
    default:
        ++m_failedTries;
        ScheduleRetry();
        break;
    }
    CPXCHost::SetConnectionState(state);
    // The event fires after the new state is stored, so handlers read the state it announces.
    FireHostEvent(event);
}

bool CHost::SetDisconnectedIfConnected(const wxString& reason)
{
    CObjectLocker lock(m_lock);
    if (CPXCHost::GetConnectionState() != HOST_STATE_CONNECTED)
        return false;
    m_disconnectReason = reason;
    // A drop starts from the first wait and does not count as a failed try.
    m_retryStep = 0;
    ScheduleRetry();
    CPXCHost::SetConnectionState(HOST_STATE_DISCONNECTED);
    FireHostEvent(wxEVT_PXC_HOST_DISCONNECTED);
    return true;
}

wxString CHost::GetDisconnectReason() const
{
    CObjectLocker lock(m_lock);
    return m_disconnectReason;
}

void CHost::SetClientVersion(uint32_t major, uint32_t minor, uint32_t release)
{
    CObjectLocker lock(m_lock);
    CPXCHost::SetClientVersion(major, minor, release);
}

int32_t CHost::GetLastMessageSeqno() const
{
    CObjectLocker lock(m_lock);
    return m_lastMessageSeqno;
}

void CHost::SetLastMessageSeqno(int32_t seqno)
{
    CObjectLocker lock(m_lock);
    m_lastMessageSeqno = seqno;
}

int32_t CHost::GetLastNoticeSeqno() const
{
    CObjectLocker lock(m_lock);
    return m_lastNoticeSeqno;
}

void CHost::SetLastNoticeSeqno(int32_t seqno)
{
    CObjectLocker lock(m_lock);
    m_lastNoticeSeqno = seqno;
}

void CHost::StorePlatforms(const CPXCHashedString& name, const std::vector<wxString>& platforms)
{
    CObjectLocker lock(m_lock);
    // The copy keeps the name from depending on the reply buffer after this returns.
    SetPlatforms(CPXCHashedString(name), platforms); // a copy: the name may still point into the reply
}

void CHost::RequestStateSync()
{
    CObjectLocker lock(m_lock);
    m_stateSyncRequested = true;
}

void CHost::RequestStateSweep()
{
    CObjectLocker lock(m_lock);
    m_stateSyncRequested = true;
    // The timestamp identifies this request, and EndStateSweep compares against it.
    m_stateSweepRequested = CLibraryTiming::Now();
}

wxDateTime CHost::GetStateSweepRequest() const
{
    CObjectLocker lock(m_lock);
    return m_stateSweepRequested;
}

void CHost::EndStateSweep(const wxDateTime& requested)
{
    CObjectLocker lock(m_lock);
    // A request made during the sweep has a newer time, so it does not match and stays due.
    if (m_stateSweepRequested == requested)
        m_stateSweepRequested = wxDateTime();
}

bool CHost::IsStateSyncRequested() const
{
    CObjectLocker lock(m_lock);
    return m_stateSyncRequested;
}

bool CHost::TakeStateSyncRequest()
{
    CObjectLocker lock(m_lock);
    // Reading and clearing under one lock means a request made at the same moment is either taken
    // now or kept for the next call.
    const bool requested = m_stateSyncRequested;
    m_stateSyncRequested = false;
    return requested;
}

std::vector<size_t> CHost::TakeResultOrder()
{
    CObjectLocker lock(m_lock);
    // Moving out hands the vector to the caller and leaves the member moved-from until
    // KeepResultOrder stores the next order.
    return std::move(m_resultOrder);
}

void CHost::KeepResultOrder(std::vector<size_t> order)
{
    CObjectLocker lock(m_lock);
    m_resultOrder = std::move(order);
}

CRPCProfile* CHost::FindRPCProfile(const wxString& name) const
{
    // Returns the first profile whose name matches, or whatever Find yields when none does.
    return m_rpcProfiles.Find<CRPCProfile>([&](const CRPCProfile& p) { return p.GetName() == name; });
}

CRPCProfile* CHost::FindOrCreateRPCProfile(const wxString& name)
{
    // A new profile is built only when no existing one has this name, so each name keeps one
    // profile.
    return m_rpcProfiles.FindOrAppend<CRPCProfile>([&](const CRPCProfile& p) { return p.GetName() == name; },
                                                   [&] { return new CRPCProfile(name); });
}

CSyncProfile* CHost::FindSyncProfile(int32_t kind) const
{
    return m_syncProfiles.Find<CSyncProfile>([&](const CSyncProfile& p) { return p.GetKind() == kind; });
}

CSyncProfile* CHost::FindOrCreateSyncProfile(int32_t kind)
{
    // Same pattern as the RPC profiles, keyed by kind instead of name.
    return m_syncProfiles.FindOrAppend<CSyncProfile>([&](const CSyncProfile& p) { return p.GetKind() == kind; },
                                                     [&] { return new CSyncProfile(kind); });
}

void CHost::FireHostEvent(wxEventType event) // caller holds m_lock
{
    // Nothing fires when no event manager is present. Otherwise the event carries only the host's
    // handle and no extra data.
    if (CEventManager* events = CPXCClient::GetEventManager())
        events->Fire(event, ToHandle<PXCHOST>(this), nullptr);
}
