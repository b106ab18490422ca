#pragma once

#include <wx/string.h>

// The environment variable that names the local core client's data directory, overriding
// what the installation says.
constexpr const char* PXC_DATA_DIR_VARIABLE = "PXC_BOINC_DATA_DIR";

// The data directory of the local core client installation, or empty when there is none.
wxString GetBOINCDataDirectory();
