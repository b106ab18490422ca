/*
 * Chooses the log file's folder: the working directory if writable, else the user's state
 * directory, created first.
 */
#include "app/LogLocation.h"

#include <wx/filename.h>

#include "app/base/UserDirectories.h"

wxString GetLogDirectory(const wxString& workingDirectory)
{
    if (wxFileName::IsDirWritable(workingDirectory))
        return workingDirectory;
    const wxString stateDirectory = GetUserStateDirectory();
    CreateUserDirectory(stateDirectory);
    return stateDirectory;
}
