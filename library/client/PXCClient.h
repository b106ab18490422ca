#pragma once

#include <wx/object.h>

class CClientState;
class CEventManager;
class CRPCManager;
class CStateManager;

// The library's public face: the first instance creates the process-wide singletons, the
// last one destroys them.
class CPXCClient : public wxObject
{
public:
    CPXCClient();
    ~CPXCClient() override;
    CPXCClient(const CPXCClient&) = delete;
    CPXCClient& operator=(const CPXCClient&) = delete;

    static CClientState* GetClientState();
    static CEventManager* GetEventManager();
    static CRPCManager* GetRPCManager();
    static CStateManager* GetStateManager();
};
