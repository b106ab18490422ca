/*
 * Builds the Preferences window as a wxPreferencesEditor with three pages: Notifications,
 * Connections and Keeping. Each page is a CSettingsPage that holds its list name, an intro line
 * and the settings it shows, in order. It makes a CSettingsPanel for them when the editor asks for
 * its window. Show and Dismiss pass straight to the editor, which this object owns. Every page
 * edits the same CProgramSettings, so a change on one page is what the others read.
 */
#include "app/Preferences.h"

#include <utility>
#include <vector>

#include <wx/intl.h>
#include <wx/preferences.h>

#include "app/SettingsPanel.h"

namespace
{
// A page: its name in the list of pages, a line that says what it is about, and its settings.
class CSettingsPage : public wxPreferencesPage
{
public:
    CSettingsPage(CProgramSettings& settings, wxString name, wxString intro, std::vector<ESetting> shown)
        : m_settings(settings), m_name(std::move(name)), m_intro(std::move(intro)), m_shown(std::move(shown))
    {
    }

    wxString GetName() const override { return m_name; }
    // Called by the editor when it needs the page's window, so the panel shows the settings'
    // values as they are at that moment.
    wxWindow* CreateWindow(wxWindow* parent) override
    {
        return new CSettingsPanel(parent, m_settings, m_intro, m_shown);
    }

private:
    // Held by reference: the settings must outlive this page and the editor that keeps it.
    CProgramSettings& m_settings;
    wxString m_name;
    wxString m_intro;
    std::vector<ESetting> m_shown;
};
} // namespace

CPreferences::CPreferences(CProgramSettings& settings)
    : m_editor(std::make_unique<wxPreferencesEditor>(_("Paxmere-Kestrin - Preferences")))
{
    // The editor takes over each page; the list gives the settings it shows, from top to bottom.
    m_editor->AddPage(new CSettingsPage(
        settings, _("Notifications"), _("Show a desktop notification when:"),
        {ESetting::FailedTasksAlert, ESetting::HostLostAlert, ESetting::HostBackAlert, ESetting::NewNoticesAlert}));
    m_editor->AddPage(new CSettingsPage(
        settings, _("Connections"),
        _("When a saved host cannot be reached, Paxmere-Kestrin tries again: first after the first wait, then "
          "after twice as long each time, up to the longest wait. A change counts from the next try."),
        {ESetting::ReconnectFirstWait, ESetting::ReconnectLongestWait}));
    m_editor->AddPage(new CSettingsPage(settings, _("Keeping"),
                                        _("How much of the past Paxmere-Kestrin keeps. Fewer messages take less "
                                          "memory; a history older than its days is removed."),
                                        {ESetting::EventLogLimit, ESetting::HistoryRetention}));
}

CPreferences::~CPreferences() = default;

void CPreferences::Show(wxWindow* parent)
{
    m_editor->Show(parent);
}

void CPreferences::Dismiss()
{
    m_editor->Dismiss();
}
