/*
 * Keeps the user's settings as one long per ESetting, with a table giving each one's store
 * location, default and range. Load reads every value from the config store, replacing
 * out-of-range values with the default, and then pushes all of them out through Apply. Set checks
 * a new value, stores and applies it, and then writes it to the store. The history writer and the
 * alert policy are attached after loading and get their current values at once. Apply skips any
 * consumer that is not there yet, so the order of Load and the Attach calls does not matter.
 */
#include "app/ProgramSettings.h"

#include <iterator>

#include <wx/intl.h>
#include <wx/log.h>

#include "app/base/AlertPolicy.h"
#include "app/base/ConfigManager.h"
#include "app/history/HistoryWriter.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"

namespace
{
// In the order of ESetting.
const CSettingSpec SPECS[] = {
    {"Notifications", "Desktop", "FailedTasks", 1, 0, 1},
    {"Notifications", "Desktop", "HostLost", 1, 0, 1},
    {"Notifications", "Desktop", "HostBack", 1, 0, 1},
    {"Notifications", "Desktop", "NewNotices", 1, 0, 1},
    {"Reconnect", "", "FirstWait", 5, 1, 3600},
    {"Reconnect", "", "LongestWait", 300, 1, 86400},
    {"Event Log", "", "MaxMessages", 10000, 0, 1000000},
    {"History", "", "RetentionDays", CHistoryWriter::kDefaultRetentionDays, 1, 36500},
};
// SPECS is indexed by ESetting's value, so a setting added to the enum without a row here would
// read its neighbour's spec; this stops the build instead.
static_assert(std::size(SPECS) == static_cast<size_t>(ESetting::Count));

// Meant for the four alert settings only; any other setting falls to FailedTasks, like
// FailedTasksAlert itself.
EAlertKind AlertKindOf(ESetting setting)
{
    switch (setting)
    {
    case ESetting::HostLostAlert:
        return EAlertKind::HostLost;
    case ESetting::HostBackAlert:
        return EAlertKind::HostBack;
    case ESetting::NewNoticesAlert:
        return EAlertKind::NewNotices;
    default:
        return EAlertKind::FailedTasks;
    }
}
} // namespace

// Defaults until Load runs, so Get already gives usable values before the config is read.
CProgramSettings::CProgramSettings()
{
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = SPECS[i].defaultValue;
}

const CSettingSpec& CProgramSettings::GetSpec(ESetting setting)
{
    return SPECS[Index(setting)];
}

void CProgramSettings::Load(CConfigManager& config)
{
    // Set saves only once this is set; before Load, every Set returns false with the save message,
    // although the value still applies.
    m_config = &config;
    for (size_t i = 0; i < m_values.size(); ++i)
    {
        const CSettingSpec& spec = SPECS[i];
        long value = spec.defaultValue;
        config.GetConfigValue(spec.group, spec.subgroup, spec.key, spec.defaultValue, value);
        // For example, a saved FirstWait of 0 is below its minimum of 1, so 5 is used and a
        // warning is logged.
        if (value < spec.min || value > spec.max)
        {
            wxLogWarning("The setting %s/%s of %ld is not between %ld and %ld: %ld is used instead.", spec.group,
                         spec.key, value, spec.min, spec.max, spec.defaultValue);
            value = spec.defaultValue;
        }
        m_values[i] = value;
    }
    // Saved by hand the wrong way round: the longest wait cannot be shorter than the first.
    if (Get(ESetting::ReconnectLongestWait) < Get(ESetting::ReconnectFirstWait))
        m_values[Index(ESetting::ReconnectLongestWait)] = Get(ESetting::ReconnectFirstWait);
    // Applied only after all values are final, so the back-off pair goes out with both waits
    // already corrected.
    for (size_t i = 0; i < m_values.size(); ++i)
        Apply(static_cast<ESetting>(i));
}

// The range comes first, then the order of the two waits against the other's current value. With a
// longest wait of 300, a first wait of 400 is refused, so the pair never crosses through Set.
bool CProgramSettings::Check(ESetting setting, long value, wxString& why) const
{
    const CSettingSpec& spec = GetSpec(setting);
    if (value < spec.min || value > spec.max)
    {
        why = wxString::Format(_("Enter a whole number from %ld to %ld."), spec.min, spec.max);
        return false;
    }
    if (setting == ESetting::ReconnectFirstWait && value > Get(ESetting::ReconnectLongestWait))
    {
        why = _("The first wait cannot be longer than the longest wait.");
        return false;
    }
    if (setting == ESetting::ReconnectLongestWait && value < Get(ESetting::ReconnectFirstWait))
    {
        why = _("The longest wait cannot be shorter than the first wait.");
        return false;
    }
    return true;
}

// Returns false in two cases the caller must tell apart: Check refused, and nothing changed; or
// the save failed after the value was stored and applied. Reading Get back separates them.
bool CProgramSettings::Set(ESetting setting, long value, wxString& why)
{
    if (!Check(setting, value, why))
        return false;
    m_values[Index(setting)] = value;
    Apply(setting);
    const CSettingSpec& spec = GetSpec(setting);
    // With no config yet, or when the store refuses the write, the same message is given.
    if (m_config && m_config->SetConfigValue(spec.group, spec.subgroup, spec.key, value))
        return true;
    why = wxString::Format(_("The change applies until Paxmere-Kestrin ends, but it could not be saved in\n%s\nCheck "
                             "that you may write that file and its folder."),
                           CConfigManager::GetSettingsFilePath());
    wxLogWarning("The setting %s/%s could not be saved as %ld in %s.", spec.group, spec.key, value,
                 CConfigManager::GetSettingsFilePath());
    return false;
}

// The writer gets the current retention at once; passing null stops later changes from reaching
// any writer.
void CProgramSettings::AttachHistoryWriter(CHistoryWriter* writer)
{
    m_historyWriter = writer;
    Apply(ESetting::HistoryRetention);
}

// Each of the four alert switches is applied to the new policy at once.
void CProgramSettings::AttachAlertPolicy(CAlertPolicy* policy)
{
    m_alertPolicy = policy;
    for (ESetting alert :
         {ESetting::FailedTasksAlert, ESetting::HostLostAlert, ESetting::HostBackAlert, ESetting::NewNoticesAlert})
        Apply(alert);
}

// Hands the current value to the part it steers. A part that is absent, such as a client state not
// yet created, is skipped without error.
void CProgramSettings::Apply(ESetting setting)
{
    CClientState* state = CPXCClient::GetClientState();
    switch (setting)
    {
    case ESetting::FailedTasksAlert:
    case ESetting::HostLostAlert:
    case ESetting::HostBackAlert:
    case ESetting::NewNoticesAlert:
        if (m_alertPolicy)
            m_alertPolicy->Enable(AlertKindOf(setting), Get(setting) != 0);
        break;
    // Either wait re-sends both, since the back-off needs the pair together; Load therefore sends
    // it twice.
    case ESetting::ReconnectFirstWait:
    case ESetting::ReconnectLongestWait:
        if (state)
            state->SetReconnectBackOff(uint32_t(Get(ESetting::ReconnectFirstWait)),
                                       uint32_t(Get(ESetting::ReconnectLongestWait)));
        break;
    case ESetting::EventLogLimit:
        if (state)
            state->SetMessageLimit(uint32_t(Get(setting)));
        break;
    case ESetting::HistoryRetention:
        if (m_historyWriter)
            m_historyWriter->SetRetentionDays(int(Get(setting)));
        break;
    // Not a real setting; only there to size the arrays.
    case ESetting::Count:
        break;
    }
}
