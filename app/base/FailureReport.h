#pragma once

#include <wx/event.h>
#include <wx/string.h>

class CPXCCommandEvent;
class wxWindow;

// A failure the user met after acting in a window, travelling up from that window to the first parent that
// shows failures (a host page, a dialog); its string is the message. Sent on the GUI thread only.
wxDECLARE_EVENT(wxEVT_FAILURE_SHOW, wxCommandEvent);

// Logs the message and shows it where the user acted: in `where` or the first of its parents that shows
// failures. Without a window it is only logged.
void ReportFailure(wxWindow* where, const wxString& message);
// Shows a failure that the library has logged already.
void ShowFailure(wxWindow* where, const wxString& message);
// What failed, why, and what to do, for a command the core client did not carry out.
wxString DescribeCommandFailure(const CPXCCommandEvent& answer);
// True for the commands that a host page's buttons send; the add-project dialog shows how its own ended, a
// window that named itself the sender shows its own, and the page's background requests are no user's action.
bool IsPageCommand(const CPXCCommandEvent& answer);
