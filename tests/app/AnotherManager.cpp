/*
 * Detaches a project through the program's own control connection: looks up the project's record
 * in the client state, returns that lookup's error if it fails, and otherwise runs a detach
 * operation against the record's host and returns its result.
 */
#include "tests/app/AnotherManager.h"

#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/rpc/RPCProjectOperation.h"

PXCERRCODE DetachProjectElsewhere(PXCPROJECT project)
{
    CPXCProject record;
    if (const PXCERRCODE found = CPXCClient::GetClientState()->GetProject(project, &record))
        return found;
    CRPCProjectDetach detach;
    return detach.ExecuteWith(CClientState::FindHost(record.GetHostHandle()), CClientExchanges::CONTROL, record);
}
