#include "library/client/Host.h"

#include "library/client/PXCClient.h"
#include "library/client/WipeString.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCConnection.h"
#include "library/rpc/RPCProfile.h"
#include "library/state/SyncProfile.h"

CHost::CHost()
{
    m_connections[0] = std::make_unique<CRPCConnection>(0);
    m_connections[1] = std::make_unique<CRPCConnection>(1);
    SetOwnHandle(this);
    m_status.SetHostHandle(ToHandle<PXCHOST>(this));
    m_status.SetOwnHandle(&m_status);
}

CHost::~CHost()
{
    WipeString(m_password);
    m_connectionName.clear();
}

CPXCHost& CHost::Assign(const CPXCHost& other)
{
    CObjectLocker lock(m_lock);
    CPXCHost::Assign(other);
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
    CObjectLocker lock(m_lock);
    out.Assign(*this);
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
    return equal;
}

void CHost::SetConnectionParameters(const wxString& name, const wxString& password, int32_t port)
{
    CObjectLocker lock(m_lock);
    m_connectionName = name;
    m_password = password;
    m_port = port;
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

void CHost::WipePassword()
{
    CObjectLocker lock(m_lock);
    WipeString(m_password);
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
    if (state == HOST_STATE_CONNECTING)
        m_disconnectReason.clear();
    CPXCHost::SetConnectionState(state);
    FireHostEvent(event);
}

bool CHost::SetDisconnectedIfConnected(const wxString& reason)
{
    CObjectLocker lock(m_lock);
    if (CPXCHost::GetConnectionState() != HOST_STATE_CONNECTED)
        return false;
    m_disconnectReason = reason;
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
    SetPlatforms(CPXCHashedString(name), platforms); // a copy: the name may still point into the reply
}

void CHost::RequestStateSync()
{
    CObjectLocker lock(m_lock);
    m_stateSyncRequested = true;
}

bool CHost::IsStateSyncRequested() const
{
    CObjectLocker lock(m_lock);
    return m_stateSyncRequested;
}

bool CHost::TakeStateSyncRequest()
{
    CObjectLocker lock(m_lock);
    const bool requested = m_stateSyncRequested;
    m_stateSyncRequested = false;
    return requested;
}

CRPCProfile* CHost::FindRPCProfile(const wxString& name) const
{
    return m_rpcProfiles.Find<CRPCProfile>([&](const CRPCProfile& p) { return p.GetName() == name; });
}

CRPCProfile* CHost::FindOrCreateRPCProfile(const wxString& name)
{
    return m_rpcProfiles.FindOrAppend<CRPCProfile>([&](const CRPCProfile& p) { return p.GetName() == name; },
                                                   [&] { return new CRPCProfile(name); });
}

CSyncProfile* CHost::FindSyncProfile(int32_t kind) const
{
    return m_syncProfiles.Find<CSyncProfile>([&](const CSyncProfile& p) { return p.GetKind() == kind; });
}

CSyncProfile* CHost::FindOrCreateSyncProfile(int32_t kind)
{
    return m_syncProfiles.FindOrAppend<CSyncProfile>([&](const CSyncProfile& p) { return p.GetKind() == kind; },
                                                     [&] { return new CSyncProfile(kind); });
}

void CHost::FireHostEvent(wxEventType event) // caller holds m_lock
{
    if (CEventManager* events = CPXCClient::GetEventManager())
        events->Fire(event, ToHandle<PXCHOST>(this), nullptr);
}
