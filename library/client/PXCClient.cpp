/*
 * Counts the live facades under a process-wide lock, so that the first facade creates the four
 * managers and the last one destroys them. The managers sit in atomics, so the static getters read
 * them without the lock.
 */
#include "library/client/PXCClient.h"

#include <atomic>

#include <wx/thread.h>

#include "library/client/ClientState.h"
#include "library/events/EventManager.h"
#include "library/rpc/RPCManager.h"
#include "library/state/StateManager.h"

namespace
{
wxCriticalSection g_libraryLock; // guards g_facadeCount and the creation and destruction of the singletons
int32_t g_facadeCount = 0;
// Read without the library lock by every thread that fires events or runs RPCs.
std::atomic<CClientState*> g_clientState{nullptr};
std::atomic<CEventManager*> g_eventManager{nullptr};
std::atomic<CRPCManager*> g_rpcManager{nullptr};
std::atomic<CStateManager*> g_stateManager{nullptr};
} // namespace

CPXCClient::CPXCClient()
{
    wxCriticalSectionLocker lock(g_libraryLock);
    // The count is checked before it is raised, so only the facade that finds it at 0 creates
    // anything.
    if (g_facadeCount++ > 0)
        return;
    g_clientState = new CClientState();
    g_eventManager = new CEventManager();
    g_rpcManager = new CRPCManager();
    g_stateManager = new CStateManager();
}

CPXCClient::~CPXCClient()
{
    wxCriticalSectionLocker lock(g_libraryLock);
    if (--g_facadeCount > 0)
        return;
    // The event manager is told of the shutdown before any manager is deleted. Deletion then runs
    // in the reverse order of creation.
    g_eventManager.load()->SetShuttingDown();
    delete g_stateManager.exchange(nullptr);
    delete g_rpcManager.exchange(nullptr);
    delete g_eventManager.exchange(nullptr);
    delete g_clientState.exchange(nullptr);
}

// Returns null before the first facade exists and after the last one is gone.
CClientState* CPXCClient::GetClientState()
{
    return g_clientState;
}

CEventManager* CPXCClient::GetEventManager()
{
    return g_eventManager;
}

CRPCManager* CPXCClient::GetRPCManager()
{
    return g_rpcManager;
}

CStateManager* CPXCClient::GetStateManager()
{
    return g_stateManager;
}
