/*
 * Addresses the toolkit's file configuration by group, subgroup and key, each matched ignoring
 * letter case to the spelling the file already holds. Every public operation enters its path
 * through EnterPath, and a CRootPathRestorer returns the current path to the root when the
 * operation ends, so no call depends on where an earlier one left off. Writes are flushed at once.
 * Passwords pass through ProtectPassword on the way in and UnprotectPassword on the way out.
 */
#include "app/base/ConfigManager.h"

#include <wx/log.h>

#include "app/base/ProtectedPassword.h"
#include "app/base/UserDirectories.h"

namespace
{
constexpr const char* APPLICATION_NAME = "Paxmere-Kestrin";
constexpr const char* VENDOR_NAME = "HALCYON";

// Restores the root path however the operation ends.
class CRootPathRestorer
{
public:
    // Holds a reference, so it must not outlive the configuration it was given.
    explicit CRootPathRestorer(wxConfigBase& config) : m_config(config) {}
    ~CRootPathRestorer() { m_config.SetPath("/"); }

private:
    wxConfigBase& m_config;
};
} // namespace

CConfigManager::CConfigManager()
    : wxFileConfig(APPLICATION_NAME, VENDOR_NAME, GetSettingsFilePath(), wxEmptyString,
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE)
{
    // The settings directory is made here, before any Flush writes the file into it.
    CreateUserDirectory(GetUserSettingsDirectory());
    // The file holds saved connections: only the user may read it.
    SetUmask(0077);
    // Values are stored as given: a "$" in a password is no variable.
    SetExpandEnvVars(false);
}

wxString CConfigManager::GetSettingsFilePath()
{
    return GetUserSettingsDirectory() + "/" + APPLICATION_NAME + ".conf";
}

wxString CConfigManager::ExistingGroupName(const wxString& name) const
{
    // Returns the first group equal to `name` ignoring case, so "alpha" finds a stored "Alpha";
    // with no match the name is kept as given.
    wxString candidate;
    long cookie = 0;
    for (bool more = GetFirstGroup(candidate, cookie); more; more = GetNextGroup(candidate, cookie))
    {
        if (candidate.IsSameAs(name, false))
            return candidate;
    }
    return name;
}

wxString CConfigManager::ExistingEntryName(const wxString& name) const
{
    wxString candidate;
    long cookie = 0;
    for (bool more = GetFirstEntry(candidate, cookie); more; more = GetNextEntry(candidate, cookie))
    {
        if (candidate.IsSameAs(name, false))
            return candidate;
    }
    return name;
}

wxString CConfigManager::EnterPath(const wxString& group, const wxString& subgroup, const wxString& key)
{
    // Starts from the root each time. An empty group leaves the root current, and a subgroup is
    // used only under a group.
    SetPath("/");
    if (!group.empty())
    {
        SetPath("/" + ExistingGroupName(group) + "/");
        if (!subgroup.empty())
            SetPath(GetPath() + "/" + ExistingGroupName(subgroup) + "/");
    }
    // The key is matched against the entries of the group just entered, so this must follow the
    // SetPath calls.
    return key.empty() ? key : ExistingEntryName(key);
}

bool CConfigManager::GetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key,
                                    long defaultValue, long& value)
{
    CRootPathRestorer restorer(*this);
    // Read gives false and the default when the entry is absent; the restorer then returns the
    // path to the root.
    return Read(EnterPath(group, subgroup, key), &value, defaultValue);
}

bool CConfigManager::GetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key,
                                    const wxString& defaultValue, wxString& value)
{
    CRootPathRestorer restorer(*this);
    return Read(EnterPath(group, subgroup, key), &value, defaultValue);
}

bool CConfigManager::SetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key, long value)
{
    // Stored as decimal text, which the long overload of GetConfigValue reads back.
    return WriteEntry(group, subgroup, key, wxString::Format("%ld", value));
}

bool CConfigManager::SetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key,
                                    const wxString& value)
{
    return WriteEntry(group, subgroup, key, value);
}

bool CConfigManager::WriteEntry(const wxString& group, const wxString& subgroup, const wxString& key,
                                const wxString& value)
{
    CRootPathRestorer restorer(*this);
    // Written through at once, as a registry would, so that a crash loses no setting.
    return Write(EnterPath(group, subgroup, key), value) && Flush();
}

bool CConfigManager::EnumerateGroups(const wxString& group, const wxString& subgroup, wxArrayString& groups)
{
    CRootPathRestorer restorer(*this);
    // With an empty group, the root's groups are listed. Names are appended without clearing
    // `groups`, so the result is true whenever it holds any name, including ones the caller put
    // there.
    EnterPath(group, subgroup, wxEmptyString);
    wxString name;
    long cookie = 0;
    for (bool more = GetFirstGroup(name, cookie); more; more = GetNextGroup(name, cookie))
        groups.Add(name);
    return !groups.empty();
}

bool CConfigManager::DeleteConfigGroup(const wxString& group, const wxString& subgroup)
{
    CRootPathRestorer restorer(*this);
    EnterPath(group, subgroup, wxEmptyString);
    // The path is read while inside the group, then the root is entered so that the group removed
    // is not the current one.
    const wxString path = GetPath();
    SetPath("/");
    return DeleteGroup(path) && Flush();
}

bool CConfigManager::GetConfigPassword(const wxString& group, const wxString& subgroup, const wxString& key,
                                       const wxString& defaultValue, wxString& value)
{
    wxString stored;
    // An absent entry gives the default and false, without any decryption.
    if (!GetConfigValue(group, subgroup, key, wxEmptyString, stored))
    {
        value = defaultValue;
        return false;
    }
    // A failed decryption still returns true, with whatever value UnprotectPassword left, and logs
    // a warning.
    if (!UnprotectPassword(stored, value))
        wxLogWarning("The saved password %s of \"%s\" cannot be decrypted; it reads as empty.", key, subgroup);
    return true;
}

bool CConfigManager::SetConfigPassword(const wxString& group, const wxString& subgroup, const wxString& key,
                                       const wxString& value)
{
    wxString stored;
    // Nothing is written when protection fails, so any password stored before stays.
    if (!ProtectPassword(value, stored))
    {
        wxLogError("The password %s of \"%s\" cannot be protected and is not saved.", key, subgroup);
        return false;
    }
    return WriteEntry(group, subgroup, key, stored);
}
