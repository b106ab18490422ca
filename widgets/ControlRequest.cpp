#include "widgets/ControlRequest.h"

#include <wx/log.h>

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"

void SendControlRequest(PXCHOST host, const wxString& what, std::function<PXCERRCODE(CClientState&)> request)
{
    CClientState& state = *CPXCClient::GetClientState();
    if (state.PostControlRequest(host, what, std::move(request)) != PXCERR_NOT_CONNECTED)
        return;
    CPXCHost record;
    state.GetHost(host, &record);
    wxLogWarning("Could not %s on %s: the host is not connected. Wait until its tab shows it connected, then try "
                 "again.",
                 what, record.GetDomainName());
}
