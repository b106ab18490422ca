#pragma once

#include <wx/string.h>

// The program's folders in the user's XDG base directories: $XDG_CONFIG_HOME or ~/.config for the
// settings and the password key, $XDG_STATE_HOME or ~/.local/state for a log that has no better place,
// $XDG_DATA_HOME or ~/.local/share for the task history. No folder is created here.
wxString GetUserSettingsDirectory();
wxString GetUserStateDirectory();
wxString GetUserDataDirectory();

// Creates the folder and its parents, readable by the user only; true when it exists afterwards.
bool CreateUserDirectory(const wxString& directory);
