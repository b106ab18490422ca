#pragma once

#include <memory>

class CProgramSettings;
class wxPreferencesEditor;
class wxWindow;

// The Preferences window: pages of the program's settings, each change applied and saved at once, without an
// OK button. One window, shown again and brought forward when asked for again.
class CPreferences
{
public:
    explicit CPreferences(CProgramSettings& settings);
    ~CPreferences();
    CPreferences(const CPreferences&) = delete;
    CPreferences& operator=(const CPreferences&) = delete;

    void Show(wxWindow* parent);
    void Dismiss();

private:
    std::unique_ptr<wxPreferencesEditor> m_editor;
};
