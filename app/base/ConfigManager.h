#pragma once

#include <wx/arrstr.h>
#include <wx/fileconf.h>

// The settings store: the toolkit's file configuration in the user's settings directory, with a
// machine-wide file whose values stand in for entries the user's file lacks. Every operation is addressed
// by group, subgroup and key; groups and keys are found whatever their letter case.
class CConfigManager : public wxFileConfig
{
public:
    CConfigManager();

    // The file that holds the user's settings.
    static wxString GetSettingsFilePath();

    bool GetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key, long defaultValue,
                        long& value);
    bool GetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key,
                        const wxString& defaultValue, wxString& value);
    bool SetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key, long value);
    bool SetConfigValue(const wxString& group, const wxString& subgroup, const wxString& key, const wxString& value);
    bool EnumerateGroups(const wxString& group, const wxString& subgroup, wxArrayString& groups);
    bool DeleteConfigGroup(const wxString& group, const wxString& subgroup);

    // A secret such as a saved connection's "Password": written in protected form; a plain value is still
    // read as it stands, and one that cannot be decrypted reads as empty and is reported in the log.
    bool GetConfigPassword(const wxString& group, const wxString& subgroup, const wxString& key,
                           const wxString& defaultValue, wxString& value);
    bool SetConfigPassword(const wxString& group, const wxString& subgroup, const wxString& key, const wxString& value);

private:
    // Makes the group path current, spelt as the existing groups are, and returns the key as the
    // existing entry spells it.
    wxString EnterPath(const wxString& group, const wxString& subgroup, const wxString& key);
    wxString ExistingGroupName(const wxString& name) const;
    wxString ExistingEntryName(const wxString& name) const;
    bool WriteEntry(const wxString& group, const wxString& subgroup, const wxString& key, const wxString& value);
};
