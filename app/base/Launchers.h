#pragma once

#include <wx/string.h>

class CPXCTaskInstance;

// Starting programs and the browser for what a core client names. The only platform layer for launching:
// another platform is another implementation of this file.

// Starts the task's graphics program in its slot directory, only for a task of a host that is this computer:
// a remote client's path names a file on another machine. False when nothing was started (the reason is
// logged).
bool ExecuteGraphicsApplication(const CPXCTaskInstance& taskInstance);
// Opens the console of the task's virtual machine with an installed remote desktop client. False when nothing
// was started (the reason, with the package to install when there is no client, is logged).
bool ExecuteRemoteDesktop(const CPXCTaskInstance& taskInstance);
// Opens an http or https address from a core client in the default browser; any other scheme is refused.
bool OpenClientURL(const wxString& url);
