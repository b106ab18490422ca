#pragma once

#include <wx/string.h>

// Where the log file goes: the working directory, unless the user cannot write there (a core client's
// data directory belongs to the service's account); then the user's state directory, created on demand.
wxString GetLogDirectory(const wxString& workingDirectory);
