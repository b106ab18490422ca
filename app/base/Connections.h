#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Saved connections live in the settings group "Connections", one subgroup per connection: named by the host
// name, or by "name:port" (with an entry "Host") when the name already holds a connection on another port. The
// functions below that take `host` take such a subgroup name.

// The core client's GUI RPC port unless it was told otherwise.
constexpr long DEFAULT_PORT = 31416;
// The environment variable that names the local core client's port, for a client started with another one.
constexpr const char* PXC_LOCAL_PORT_VARIABLE = "PXC_BOINC_GUI_RPC_PORT";

// true only when "Password", "Port" and "ConnectOnStartup" all exist; missing ones read as "", "31416" and 0.
bool LoadConnection(const wxString& host, wxString& password, wxString& port, long& connectOnStartup);
// Saves the connection to the host name on the port, under the subgroup that already holds it or a new one;
// true only when all writes succeed; all are attempted.
bool SaveConnection(const wxString& host, const wxString& password, const wxString& port, bool connectOnStartup);
// The subgroup that holds the connection to the host name on the port, or empty.
wxString FindSavedConnection(const wxString& host, long port);
// The host name a saved connection connects to.
wxString GetSavedConnectionHost(const wxString& savedName);
// Removes the saved connection; true when there was one.
bool ForgetConnection(const wxString& host);
// The saved host names, in the store's order.
wxArrayString GetSavedConnections();
// Adds the host to the library, which connects it in the background and again by itself whenever the
// connection is lost; true when the library accepted it.
bool ConnectHost(const wxString& host, const wxString& password, long port);

// The number of a port text, or 0 when it is not a whole number from 1 to 65535.
long ParsePortNumber(const wxString& port);
// The local core client's port: DEFAULT_PORT unless the environment names another.
long GetLocalPort();
// The computer's short name as the library compares it: lower case, "localhost" when unknown.
wxString GetLocalShortHostName();
