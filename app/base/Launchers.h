#pragma once

#include <wx/string.h>

class CPXCTaskInstance;
class wxWindow;

// Starting programs and the browser for what a core client names. The only platform layer for launching:
// another platform is another implementation of this file.

// Each is false when nothing was started. Why, and what to do (the package to install when a program is
// missing), is logged and shown in `where`, the window the user acted in (ReportFailure); so is a program that
// started but ended in failure.

// Starts the task's graphics program in its slot directory, only for a task of a host that is this computer:
// a remote client's path names a file on another machine.
bool ExecuteGraphicsApplication(const CPXCTaskInstance& taskInstance, wxWindow* where);
// Opens the console of the task's virtual machine with an installed remote desktop client.
bool ExecuteRemoteDesktop(const CPXCTaskInstance& taskInstance, wxWindow* where);
// Opens an http or https address from a core client in the default browser, through xdg-open; any other
// scheme is refused.
bool OpenClientURL(const wxString& url, wxWindow* where);
