/*
 * Finds the program's settings, state and data folders under the XDG base directories, falling
 * back below home, and creates them for the user alone.
 */
#include "app/base/UserDirectories.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
constexpr const char* PROGRAM_FOLDER = "Paxmere-Kestrin";

// A relative or empty value is invalid and ignored, as the XDG base directory rules ask.
wxString BaseDirectory(const char* variable, const char* fallbackBelowHome)
{
    wxString directory;
    // Example: XDG_CONFIG_HOME unset or "cfg" gives $HOME/.config/Paxmere-Kestrin.
    if (wxGetEnv(variable, &directory) && wxFileName(directory).IsAbsolute())
        return directory;
    return wxGetHomeDir() + "/" + fallbackBelowHome;
}
} // namespace

wxString GetUserSettingsDirectory()
{
    return BaseDirectory("XDG_CONFIG_HOME", ".config") + "/" + PROGRAM_FOLDER;
}

wxString GetUserStateDirectory()
{
    return BaseDirectory("XDG_STATE_HOME", ".local/state") + "/" + PROGRAM_FOLDER;
}

wxString GetUserDataDirectory()
{
    return BaseDirectory("XDG_DATA_HOME", ".local/share") + "/" + PROGRAM_FOLDER;
}

bool CreateUserDirectory(const wxString& directory)
{
    // Creates all missing parents with mode 0700; an existing directory counts as success and
    // keeps its mode.
    return wxFileName::DirExists(directory) || wxFileName::Mkdir(directory, 0700, wxPATH_MKDIR_FULL);
}
