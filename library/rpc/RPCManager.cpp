/*
 * Connects a host in a fixed order: it opens the control connection and then the background one,
 * authorizes them in the same order, and exchanges versions on control, stopping at the first
 * failure. Each helper holds a connection's lock only for its own step. Whatever the result, the
 * password is released and wiped; on failure both connections are closed. The final host state and
 * event follow from the result code.
 */
#include "library/rpc/RPCManager.h"

#include <wx/thread.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/WipeString.h"
#include "library/events/EventTypes.h"
#include "library/rpc/RPCAuthorize.h"
#include "library/rpc/RPCConnection.h"
#include "library/rpc/RPCExchangeVersions.h"

namespace
{
constexpr int BACKGROUND = 0;
constexpr int CONTROL = 1;

// CreateFailed, and any status not listed, maps to PXCERR_SOCKET_CREATE.
PXCERRCODE OpenFailure(SocketStatus status)
{
    switch (status)
    {
    case SocketStatus::Unresolved:
        return PXCERR_HOSTNAME_UNRESOLVED;
    case SocketStatus::InvalidPort:
        return PXCERR_INVALID_PORT;
    case SocketStatus::TimedOut:
        return PXCERR_CONNECT_TIMEOUT;
    case SocketStatus::Failed:
        return PXCERR_SOCKET_ERROR;
    default:
        return PXCERR_SOCKET_CREATE;
    }
}

PXCERRCODE Open(CRPCConnection& connection, const wxString& name, int32_t port)
{
    wxMutexLocker lock(connection.GetLock());
    return connection.Open(name, port) ? PXCERR_SUCCESS : OpenFailure(connection.GetSocketStatus());
}

int SystemError(CRPCConnection& connection)
{
    // Read under the exchange lock, which guards the connection's fields.
    wxMutexLocker lock(connection.GetLock());
    return connection.GetSystemError();
}

void CloseBoth(CHost* host)
{
    for (int index : {CONTROL, BACKGROUND})
    {
        CRPCConnection& connection = host->GetConnection(index);
        wxMutexLocker lock(connection.GetLock());
        connection.Close();
    }
}

void SetFinalState(CHost* host, PXCERRCODE result)
{
    switch (result)
    {
    case PXCERR_SUCCESS:
        host->SetConnectionState(HOST_STATE_CONNECTED, wxEVT_PXC_HOST_CONNECTED);
        break;
    case PXCERR_AUTHENTICATION_FAILED:
        host->SetConnectionState(HOST_STATE_AUTHENTICATIONFAILURE, wxEVT_PXC_HOST_AUTHENTICATIONFAILURE);
        break;
    case PXCERR_CLIENT_TOO_OLD:
        host->SetConnectionState(HOST_STATE_VERSIONFAILURE, wxEVT_PXC_HOST_VERSIONFAILURE);
        break;
    default:
        host->SetConnectionState(HOST_STATE_CONNECTIONFAILURE, wxEVT_PXC_HOST_CONNECTIONFAILURE);
        break;
    }
}
} // namespace

PXCERRCODE CRPCManager::Connect(CHost* host)
{
    if (!host)
        return PXCERR_HOST_NOT_FOUND;
    host->SetConnectionState(HOST_STATE_CONNECTING, wxEVT_PXC_HOST_CONNECTING);

    wxString name, password;
    int32_t port = 0;
    host->GetConnectionParameters(name, password, port);
    const CClientState* clientState = CPXCClient::GetClientState();
    // A name the client state calls local is replaced so that Resolve takes its loopback path
    // without a lookup.
    if (clientState && clientState->IsLocalHost(name))
        name = wxS("127.0.0.1");

    // The connection of the step that failed tells why.
    int step = CONTROL;
    PXCERRCODE result = Open(host->GetConnection(CONTROL), name, port);
    if (result == PXCERR_SUCCESS)
        result = Open(host->GetConnection(step = BACKGROUND), name, port);
    if (result == PXCERR_SUCCESS)
        result = CRPCAuthorize().Authorize(host, step = CONTROL, password);
    if (result == PXCERR_SUCCESS)
        result = CRPCAuthorize().Authorize(host, step = BACKGROUND, password);
    if (result == PXCERR_SUCCESS)
        result = CRPCExchangeVersions().Execute(host, step = CONTROL);
    // This is 0 on success; otherwise it is the failed step's system error, for example the
    // background connection's when its Open failed.
    host->SetLastConnectResult(result, result == PXCERR_SUCCESS ? 0 : SystemError(host->GetConnection(step)));

    host->ReleasePassword();
    WipeString(password);
    // On failure neither connection stays open, even one that succeeded.
    if (result != PXCERR_SUCCESS)
        CloseBoth(host);
    SetFinalState(host, result);
    return result;
}
