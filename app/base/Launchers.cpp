/*
 * Starts external programs for what a core client names: a task's graphics program, a remote
 * desktop client for a virtual machine's console, and xdg-open for a web address. Each launcher
 * first checks what it can, reports a refusal through ReportFailure and returns false. Start then
 * runs the program asynchronously with a CWatchedProcess attached, which reports a nonzero exit
 * status later to the window, if that window still exists. ConsoleAddress rewrites a loopback
 * console address into the remote host's name before a client is started.
 */
#include "app/base/Launchers.h"

#include <functional>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "app/base/DisplayFormat.h"
#include "app/base/FailureReport.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"

namespace
{
// Remote desktop clients that take the address in one argument, most common first.
struct CRemoteDesktopClient
{
    const char* program;
    const char* prefix; // glued to the address, so that no address reads as an option
};
// Tried in order; the first one found on PATH is used, and if it cannot start no later one is
// tried.
const CRemoteDesktopClient REMOTE_DESKTOP_CLIENTS[] = {
    {"xfreerdp3", "/v:"},
    {"xfreerdp", "/v:"},
    {"wlfreerdp", "/v:"},
};

// Empty when no directory of PATH holds a program of that name.
wxString FindProgram(const wxString& name)
{
    wxPathList path;
    path.AddEnvList("PATH");
    return path.FindAbsoluteValidPath(name);
}

// A client names its virtual machines' consoles by its own loopback address: for a remote host that is the host.
wxString ConsoleAddress(const CPXCTaskInstance& taskInstance)
{
    const wxString address = DecodeClientText(taskInstance.GetRemoteDesktopAddress());
    CClientState* state = CPXCClient::GetClientState();
    // An empty address or one of this computer's own tasks is used as the client gave it.
    if (address.empty() || state->IsThisComputer(taskInstance.GetHostHandle()))
        return address;
    const wxString machine = address.BeforeLast(':'); // empty when the address has no port
    const wxString lower = (machine.empty() ? address : machine).Lower();
    // A non-loopback address is kept as the client gave it.
    if (lower != "localhost" && !lower.StartsWith("127."))
        return address;
    // The name this program uses for the host's connection stands in for the loopback address.
    const wxString host = state->GetConnectionName(taskInstance.GetHostHandle());
    return machine.empty() ? host : host + ":" + address.AfterLast(':');
}

// A started program that ends in failure reports it to the window the user acted in, if that is still open.
class CWatchedProcess : public wxProcess
{
public:
    CWatchedProcess(wxWindow* where, std::function<wxString(int)> describe)
        : m_where(where), m_describe(std::move(describe))
    {
    }

    void OnTerminate(int, int status) override
    {
        // An exit status of 0 is treated as success and reported nowhere.
        if (status != 0)
            ReportFailure(m_where, m_describe(status));
        // The object is reached only through this callback once the program runs, so it deletes
        // itself here.
        delete this;
    }

private:
    // Becomes null if the window closes before the program ends; ReportFailure then only logs.
    wxWeakRef<wxWindow> m_where;
    std::function<wxString(int)> m_describe; // the failure, from the exit status
};

// `failure` tells the user what it means that the program ended with a status other than 0.
bool Start(const std::vector<wxString>& arguments, const wxString& directory, wxWindow* where,
           std::function<wxString(int)> failure)
{
    std::vector<const wxChar*> argv;
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    // wxExecute takes a null-terminated array, program first; no shell reads it, so a path with
    // spaces stays one argument.
    argv.push_back(nullptr);
    wxExecuteEnv environment;
    environment.cwd = directory; // the child's own working directory; the program's stays as it is
    auto* process = new CWatchedProcess(where, std::move(failure));
    // A positive process id means the program started; otherwise the process object was never used
    // and is deleted here.
    if (wxExecute(argv.data(), wxEXEC_ASYNC, process, &environment) > 0)
        return true;
    delete process;
    return false;
}
} // namespace

bool ExecuteGraphicsApplication(const CPXCTaskInstance& taskInstance, wxWindow* where)
{
    const wxString program = DecodeClientText(taskInstance.GetGraphicsExecPath());
    // A task without a graphics program returns false and reports nothing.
    if (program.empty())
        return false;
    const wxString task = DecodeClientText(taskInstance.GetName());
    if (!CPXCClient::GetClientState()->IsThisComputer(taskInstance.GetHostHandle()))
    {
        ReportFailure(where, wxString::Format(_("The graphics of task %s run on the computer that runs the task, not "
                                                "here: open them there."),
                                              task));
        return false;
    }
    const wxString failed = wxString::Format(_("The graphics program %s of task %s could not start. Check that the "
                                               "program exists and may be run by you, or ask the project about it."),
                                             program, task);
    // The child starts in the task's slot directory, and its nonzero exit adds the status to the
    // failure sentence.
    if (Start({program}, DecodeClientText(taskInstance.GetSlotPath()), where,
              [failed](int status) { return failed + " " + wxString::Format(_("It ended with status %d."), status); }))
        return true;
    ReportFailure(where, failed);
    return false;
}

bool ExecuteRemoteDesktop(const CPXCTaskInstance& taskInstance, wxWindow* where)
{
    const wxString address = ConsoleAddress(taskInstance);
    // A task without a console address returns false and reports nothing.
    if (address.empty())
        return false;
    for (const CRemoteDesktopClient& client : REMOTE_DESKTOP_CLIENTS)
    {
        const wxString program = FindProgram(client.program);
        if (program.empty())
            continue;
        const wxString failed =
            wxString::Format(_("The remote desktop client %s could not open the console at %s."), program, address);
        const auto ended = [failed](int status)
        {
            return failed + " " +
                   wxString::Format(_("It ended with status %d. Check that the task's virtual machine runs and that "
                                      "this computer may reach it."),
                                    status);
        };
        // The prefix and the address form one argument, for example "/v:" followed by the host and
        // port.
        if (Start({program, client.prefix + address}, wxString(), where, ended))
            return true;
        // A client that was found but could not start ends the search.
        ReportFailure(where, failed + " " +
                                 _("Check that the program may be run by you, or install the package "
                                   "freerdp2-x11 again."));
        return false;
    }
    // Reached only when none of the listed clients is on PATH.
    ReportFailure(where, wxString::Format(_("No remote desktop client is installed to open the console of task %s at "
                                            "%s. Install the package freerdp2-x11, then try again."),
                                          DecodeClientText(taskInstance.GetName()), address));
    return false;
}

bool OpenClientURL(const wxString& url, wxWindow* where)
{
    const wxString lower = url.Lower();
    if (!lower.StartsWith("http://") && !lower.StartsWith("https://"))
    {
        ReportFailure(where, wxString::Format(_("The address %s was not opened: only web addresses (http and https) "
                                                "are opened, in the web browser."),
                                              url));
        return false;
    }
    // xdg-open, not the toolkit's own launch: only its exit status tells that no browser took the address.
    const wxString opener = FindProgram("xdg-open");
    if (opener.empty())
    {
        ReportFailure(where, wxString::Format(_("%s was not opened: no program to open web pages with is installed. "
                                                "Install the package xdg-utils, then try again."),
                                              url));
        return false;
    }
    const wxString failed = wxString::Format(_("The web browser did not open %s."), url);
    const auto ended = [failed](int status)
    {
        return failed + " " +
               wxString::Format(_("xdg-open ended with status %d. Check that a default web browser is set, for "
                                  "example with \"xdg-settings set default-web-browser\"."),
                                status);
    };
    // The address goes to xdg-open as one argument, never through a shell.
    if (Start({opener, url}, wxString(), where, ended))
        return true;
    ReportFailure(where, failed + " " + _("xdg-open could not be started."));
    return false;
}
