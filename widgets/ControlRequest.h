#pragma once

#include <functional>

#include <wx/string.h>

#include "library/client/PXCTypes.h"

class CClientState;

// Sends a control request from a button without waiting for the host: `request` runs on a worker of the
// library. `what` names the request in the log ("suspend task wu_a_0"). A host that is not connected cannot
// take it: the log says so and what to do.
void SendControlRequest(PXCHOST host, const wxString& what, std::function<PXCERRCODE(CClientState&)> request);
