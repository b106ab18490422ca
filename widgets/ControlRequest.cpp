/*
 * Posts the command through the library's client state and reports only a not-connected result: a
 * warning naming the host's domain name, looked up from the command's host handle.
 */
#include "widgets/ControlRequest.h"

#include <wx/log.h>

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHost.h"

void SendControlRequest(const CPXCCommand& command, const wxString& what)
{
    CClientState& state = *CPXCClient::GetClientState();
    if (state.PostCommand(command, what) != PXCERR_NOT_CONNECTED)
        return;
    CPXCHost record;
    state.GetHost(command.GetHost(), &record);
    wxLogWarning("Could not %s on %s: the host is not connected. Wait until its tab shows it connected, then try "
                 "again.",
                 what, record.GetDomainName());
}
