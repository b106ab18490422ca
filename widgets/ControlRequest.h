#pragma once

#include <wx/string.h>

class CPXCCommand;

// Sends a command from a button without waiting for the host: it runs on a worker of the library. `what` names
// the request in the log ("suspend task wu_a_0"). A host that is not connected cannot take it: the log says so
// and what to do.
void SendControlRequest(const CPXCCommand& command, const wxString& what);
