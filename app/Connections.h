#pragma once

#include <wx/string.h>

// Saved connections live in the settings group "Connections", one subgroup per host name.

// true only when "Password", "Port" and "ConnectOnStartup" all exist; missing ones read as "", "31416" and 0.
bool LoadConnection(const wxString& host, wxString& password, wxString& port, long& connectOnStartup);
// true only when all three writes succeed; all three are attempted.
bool SaveConnection(const wxString& host, const wxString& password, const wxString& port, bool connectOnStartup);
// Adds the host to the library, which connects it in the background; true when the library accepted it.
bool ConnectHost(const wxString& host, const wxString& password, long port);

// The leading number of a port text ("8080x" gives 8080); 0 when it has none.
long ParsePortNumber(const wxString& port);
// The computer's short name as the library compares it: lower case, "localhost" when unknown.
wxString GetLocalShortHostName();
