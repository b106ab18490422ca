/*
 * Finds the core client's data directory. The environment variable wins, then a data_dir= line in
 * the installation's config file, then the first well-known directory that holds gui_rpc_auth.cfg;
 * failing all three, the result is empty.
 */
#include "library/client/LocalInstallation.h"

#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/utils.h>

namespace
{
constexpr const char* CONFIG_FILE = "/etc/boinc-client/config.properties";
const char* const WELL_KNOWN_DIRECTORIES[] = {"/var/lib/boinc-client", "/var/lib/boinc"};

wxString ReadConfiguredDirectory()
{
    if (!wxFileName::FileExists(CONFIG_FILE))
        return wxString();
    wxTextFile file;
    if (!file.Open(CONFIG_FILE, wxConvUTF8))
        return wxString();
    for (size_t i = 0; i < file.GetLineCount(); ++i)
    {
        wxString line = file[i];
        wxString value;
        // The first matching line wins. Leading blanks of the line are trimmed before matching,
        // and the value is trimmed only at its end, so "  data_dir= /x " gives " /x".
        if (line.Trim(false).StartsWith("data_dir=", &value))
            return value.Trim();
    }
    return wxString();
}
} // namespace

wxString GetBOINCDataDirectory()
{
    wxString directory;
    if (wxGetEnv(PXC_DATA_DIR_VARIABLE, &directory))
        return directory;
    directory = ReadConfiguredDirectory();
    if (!directory.empty())
        return directory;
    for (const char* candidate : WELL_KNOWN_DIRECTORIES)
    {
        if (wxFileName::FileExists(wxString(candidate) + "/gui_rpc_auth.cfg"))
            return candidate;
    }
    return wxString();
}
