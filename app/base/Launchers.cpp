#include "app/base/Launchers.h"

#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "app/base/DisplayFormat.h"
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
const CRemoteDesktopClient REMOTE_DESKTOP_CLIENTS[] = {
    {"xfreerdp3", "/v:"},
    {"xfreerdp", "/v:"},
    {"wlfreerdp", "/v:"},
};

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
    if (address.empty() || state->IsThisComputer(taskInstance.GetHostHandle()))
        return address;
    const wxString machine = address.BeforeLast(':'); // empty when the address has no port
    const wxString lower = (machine.empty() ? address : machine).Lower();
    if (lower != "localhost" && !lower.StartsWith("127."))
        return address;
    const wxString host = state->GetConnectionName(taskInstance.GetHostHandle());
    return machine.empty() ? host : host + ":" + address.AfterLast(':');
}

bool Start(const std::vector<wxString>& arguments, const wxString& directory)
{
    std::vector<const wxChar*> argv;
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    wxExecuteEnv environment;
    environment.cwd = directory; // the child's own working directory; the program's stays as it is
    return wxExecute(argv.data(), wxEXEC_ASYNC, nullptr, &environment) > 0;
}
} // namespace

bool ExecuteGraphicsApplication(const CPXCTaskInstance& taskInstance)
{
    const wxString program = DecodeClientText(taskInstance.GetGraphicsExecPath());
    if (program.empty())
        return false;
    const wxString task = DecodeClientText(taskInstance.GetName());
    if (!CPXCClient::GetClientState()->IsThisComputer(taskInstance.GetHostHandle()))
    {
        wxLogWarning("The graphics of task %s run on the computer that runs it, not here: open them there.", task);
        return false;
    }
    if (Start({program}, DecodeClientText(taskInstance.GetSlotPath())))
        return true;
    wxLogError("Could not start the graphics program %s of task %s. Check that the program exists and may be run "
               "by you, or ask the project about it.",
               program, task);
    return false;
}

bool ExecuteRemoteDesktop(const CPXCTaskInstance& taskInstance)
{
    const wxString address = ConsoleAddress(taskInstance);
    if (address.empty())
        return false;
    for (const CRemoteDesktopClient& client : REMOTE_DESKTOP_CLIENTS)
    {
        const wxString program = FindProgram(client.program);
        if (program.empty())
            continue;
        if (Start({program, client.prefix + address}, wxString()))
            return true;
        wxLogError("Could not start the remote desktop client %s for %s.", program, address);
        return false;
    }
    wxLogError("No remote desktop client is installed to open the console of task %s at %s. Install the package "
               "freerdp2-x11, then try again.",
               DecodeClientText(taskInstance.GetName()), address);
    return false;
}

bool OpenClientURL(const wxString& url)
{
    const wxString lower = url.Lower();
    if (!lower.StartsWith("http://") && !lower.StartsWith("https://"))
    {
        wxLogWarning("Did not open the address %s from the core client: only web addresses (http or https) are "
                     "opened.",
                     url);
        return false;
    }
    if (wxLaunchDefaultBrowser(url))
        return true;
    wxLogError("Could not open %s in the web browser. Check that a default web browser is set.", url);
    return false;
}
