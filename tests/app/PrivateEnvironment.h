#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <wx/string.h>

// A temporary folder that stands in for the user's settings, state and data directories and for the working
// directory while the object lives, on a computer without a local core client. The environment and the
// working directory are put back and the folder removed at the end.
class CPrivateEnvironment
{
public:
    CPrivateEnvironment();
    ~CPrivateEnvironment();
    CPrivateEnvironment(const CPrivateEnvironment&) = delete;
    CPrivateEnvironment& operator=(const CPrivateEnvironment&) = delete;

    const wxString& GetRoot() const { return m_root; }
    wxString GetSettingsDirectory() const { return m_root + "/config/Paxmere-Kestrin"; }
    wxString GetStateDirectory() const { return m_root + "/state/Paxmere-Kestrin"; }
    wxString GetWorkingDirectory() const { return m_root + "/work"; }

    // Sets an environment variable until the end of the object's life.
    void SetVariable(const wxString& name, const wxString& value);

private:
    wxString m_root;
    wxString m_previousWorkingDirectory;
    std::vector<std::pair<wxString, std::optional<wxString>>> m_previousVariables;
};

// The whole content of a file, empty when it cannot be read.
wxString ReadTextFile(const wxString& path);
