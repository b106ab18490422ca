/*
 * Creates a unique temporary root with mkdtemp, makes a work directory inside it and makes that
 * the current directory, and points the XDG config, state and data variables into the root. Each
 * variable set through SetVariable records its earlier value, or its absence. The destructor
 * replays those records newest first, restores the working directory and removes the root
 * recursively. ReadTextFile returns a file's whole content decoded as UTF-8.
 */
#include "tests/app/PrivateEnvironment.h"

#include <cstdlib>
#include <stdexcept>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

CPrivateEnvironment::CPrivateEnvironment()
{
    // mkdtemp replaces the six X's in place, so the pattern must be a writable array rather than a
    // literal.
    char pattern[] = "/tmp/pxc-app-XXXXXX";
    // Throwing here leaves no root behind and nothing to clean up.
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot create a temporary directory");
    m_root = pattern;
    wxFileName::Mkdir(GetWorkingDirectory());
    // Saved only after the work directory exists, just before switching into it.
    m_previousWorkingDirectory = wxGetCwd();
    wxSetWorkingDirectory(GetWorkingDirectory());
    SetVariable("XDG_CONFIG_HOME", m_root + "/config");
    SetVariable("XDG_STATE_HOME", m_root + "/state");
    SetVariable("XDG_DATA_HOME", m_root + "/data");
    // Set to an empty value rather than removed; the destructor puts back its earlier state.
    SetVariable("PXC_BOINC_DATA_DIR", wxEmptyString);
}

CPrivateEnvironment::~CPrivateEnvironment()
{
    // Newest first matters when a name was set more than once. For example, XDG_CONFIG_HOME set
    // here and then three times by a test ends with its value from before construction.
    for (auto it = m_previousVariables.rbegin(); it != m_previousVariables.rend(); ++it)
    {
        if (it->second)
            wxSetEnv(it->first, *it->second);
        else
            wxUnsetEnv(it->first);
    }
    // Restored before the removal, so the process no longer sits inside the directory being
    // deleted.
    wxSetWorkingDirectory(m_previousWorkingDirectory);
    wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
}

void CPrivateEnvironment::SetVariable(const wxString& name, const wxString& value)
{
    wxString previous;
    const bool existed = wxGetEnv(name, &previous);
    // A variable that did not exist is stored as nullopt, so it is unset at the end rather than
    // left set to an empty string.
    m_previousVariables.emplace_back(name, existed ? std::optional<wxString>(previous) : std::nullopt);
    wxSetEnv(name, value);
}

wxString ReadTextFile(const wxString& path)
{
    wxFFile file;
    wxString text;
    // A missing file or one that cannot be opened yields an empty string. The file is opened in
    // binary and converted from UTF-8.
    if (wxFileExists(path) && file.Open(path, "rb"))
        file.ReadAll(&text, wxConvUTF8);
    return text;
}
