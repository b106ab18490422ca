#pragma once

#include <wx/string.h>

class CPXCCommand;
class wxWindow;

// Sends a command from a button without waiting for the host: it runs on a worker of the library. `what` names
// the request in the log ("suspend task wu_a_0"). A host that is not connected cannot take it: `from`, the
// window the user clicked in, shows why and what to do. How a sent command ended reaches the host's page.
void SendControlRequest(wxWindow* from, const CPXCCommand& command, const wxString& what);
