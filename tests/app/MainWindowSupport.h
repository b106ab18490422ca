#pragma once

#include <chrono>

#include <wx/string.h>

#include "app/Interface.h"
#include "tests/app/PrivateEnvironment.h"

// True for the tab of the host: its label, after the marks of what needs the user.
bool IsHostTabLabel(const wxString& label, const wxString& hostName);

// The running program's main window, or null.
CInterface* FindMainWindow();
// Waits until the main window has run its start-up work (the status page is its first tab).
CInterface* WaitForMainWindow();
// The host's tab picture, or -1 while the host has no tab.
int HostTabImage(const CInterface& window, const wxString& hostName);
// Pumps events until the host's tab shows the picture.
bool WaitForHostTabImage(const CInterface& window, const wxString& hostName, CInterface::TabImage image,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
// The library's host added under this name, and the port it connects to; null when there is none.
PXCHOST FindAddedHost(const wxString& name, int32_t* port = nullptr);
// Writes the settings file as a user (or scripts/demo) would, before the program starts.
void WriteSettingsFile(const CPrivateEnvironment& environment, const wxString& text);
// One saved connection in the settings file's format, with a plain password.
wxString SavedConnectionText(const wxString& host, const wxString& password, long port, bool connectOnStartup);
