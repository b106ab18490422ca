/*
 * Helpers for GUI tests that find the program's main window among the top-level windows and pump
 * events until it, or a host's tab, reaches an expected state. They also write the settings file
 * before the program starts and look up hosts in the library's client state. Tabs are matched by
 * label: the text after the last space must be the host name alone or the name followed by
 * ":port".
 */
#include "tests/app/MainWindowSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

#include "app/ClientPage.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "tests/app/GuiTestHarness.h"

CInterface* FindMainWindow()
{
    // Returns the first top-level window that is a CInterface; other top-level windows, such as
    // dialogs, are skipped.
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* frame = dynamic_cast<CInterface*>(window))
            return frame;
    }
    return nullptr;
}

CInterface* WaitForMainWindow()
{
    CInterface* window = nullptr;
    PumpUntil(
        [&]
        {
            window = FindMainWindow();
            // A page count above zero marks start-up work as done; if waiting ends unmet, the
            // returned window may be null or still empty.
            return window && window->GetNotebook()->GetPageCount() > 0;
        });
    return window;
}

bool IsHostTabLabel(const wxString& label, const wxString& hostName)
{
    // Marks stand before the name, parted from it by a space; two clients of one computer are told apart by their
    // ports: "name:port".
    const wxString name = label.AfterLast(' ');
    return name == hostName || name.StartsWith(hostName + ":");
}

int HostTabImage(const CInterface& window, const wxString& hostName)
{
    const wxNotebook* notebook = window.GetNotebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        // Pages that are not client pages are skipped even when their label matches.
        const auto* clientPage = dynamic_cast<const CClientPage*>(notebook->GetPage(page));
        if (clientPage && IsHostTabLabel(notebook->GetPageText(page), hostName))
            return notebook->GetPageImage(page);
    }
    return -1;
}

bool WaitForHostTabImage(const CInterface& window, const wxString& hostName, CInterface::TabImage image,
                         std::chrono::milliseconds timeout)
{
    // Compares the tab's image index with the index the window uses for that kind of picture.
    return PumpUntil([&] { return HostTabImage(window, hostName) == window.GetTabImage(image); }, timeout);
}

void WriteSettingsFile(const CPrivateEnvironment& environment, const wxString& text)
{
    // The settings directory and its parents are created owner-only before the file is opened.
    wxFileName::Mkdir(environment.GetSettingsDirectory(), 0700, wxPATH_MKDIR_FULL);
    wxFFile file(environment.GetSettingsDirectory() + "/Paxmere-Kestrin.conf", "w");
    file.Write(text, wxConvUTF8);
}

wxString SavedConnectionText(const wxString& host, const wxString& password, long port, bool connectOnStartup)
{
    // Example: ("h", "pw", 31416, true) gives
    // "[Connections/h]\nPassword=pw\nPort=31416\nConnectOnStartup=1\n".
    return wxString::Format("[Connections/%s]\nPassword=%s\nPort=%ld\nConnectOnStartup=%d\n", host, password, port,
                            connectOnStartup ? 1 : 0);
}

PXCHOST FindAddedHost(const wxString& name, int32_t* port)
{
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    for (PXCHOST host : hosts)
    {
        wxString hostName, password;
        int32_t hostPort = 0;
        // The first host whose connection name matches wins; the port is written only on a match
        // and only when the pointer is not null.
        CClientState::FindHost(host)->GetConnectionParameters(hostName, password, hostPort);
        if (hostName == name)
        {
            if (port)
                *port = hostPort;
            return host;
        }
    }
    return nullptr;
}
