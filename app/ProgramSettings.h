#pragma once

#include <array>

#include <wx/string.h>

class CAlertPolicy;
class CConfigManager;
class CHistoryWriter;

// The choices the user makes in Preferences.
enum class ESetting
{
    FailedTasksAlert,
    HostLostAlert,
    HostBackAlert,
    NewNoticesAlert,
    ReconnectFirstWait, // seconds
    ReconnectLongestWait,
    EventLogLimit,    // messages per host, 0: no limit
    HistoryRetention, // days
    Count,
};

// Where a setting is kept and which values it takes.
struct CSettingSpec
{
    const char* group;
    const char* subgroup;
    const char* key;
    long defaultValue;
    long min;
    long max;
};

// The settings the program keeps for the user, read at start-up and changed from Preferences: each change is
// checked, written to the settings store and handed at once to the part of the program it steers.
class CProgramSettings
{
public:
    CProgramSettings();

    static const CSettingSpec& GetSpec(ESetting setting);
    // Reads every setting; a saved value out of its range reads as the default, and the log says so.
    void Load(CConfigManager& config);
    long Get(ESetting setting) const { return m_values[Index(setting)]; }
    // Refuses a value out of range, or that does not fit with the others, saying why, and changes nothing; else
    // applies it, then saves it. False, saying why, when it could not be saved (it still applies for this run).
    [[nodiscard]] bool Set(ESetting setting, long value, wxString& why);
    // The parts steered that come later than the settings; each takes the settings at once.
    void AttachHistoryWriter(CHistoryWriter* writer);
    void AttachAlertPolicy(CAlertPolicy* policy);

private:
    static size_t Index(ESetting setting) { return static_cast<size_t>(setting); }
    // Whether the value may be set, else why not.
    bool Check(ESetting setting, long value, wxString& why) const;
    void Apply(ESetting setting);

    std::array<long, static_cast<size_t>(ESetting::Count)> m_values{};
    CConfigManager* m_config = nullptr;
    CHistoryWriter* m_historyWriter = nullptr;
    CAlertPolicy* m_alertPolicy = nullptr;
};
