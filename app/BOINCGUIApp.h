#pragma once

#include <memory>

#include <wx/app.h>

class CConfigManager;
class CInterface;
class CLogManager;
class CNotificationManager;
class CPXCClient;
class CSkinManager;
class wxLocale;

constexpr const char* PROGRAM_VERSION = "1.0.1";

// The application object: starts the program's services, the client library and the main window, and
// takes them down again at exit.
class CBOINCGUIApp : public wxApp
{
public:
    CBOINCGUIApp();
    ~CBOINCGUIApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CConfigManager* GetConfigManager() const { return m_configManager; }
    CSkinManager* GetSkinManager() const { return m_skinManager; }
    CNotificationManager* GetNotificationManager() const { return m_notificationManager; }
    // Empty when this computer has no local core client.
    const wxString& GetBOINCDataDirectory() const { return m_boincDataDirectory; }

private:
    std::unique_ptr<wxLocale> m_locale;        // the user's language, from start to exit
    CConfigManager* m_configManager = nullptr; // owned by the toolkit once installed
    CLogManager* m_logManager = nullptr;       // owned by the toolkit once installed
    CNotificationManager* m_notificationManager = nullptr;
    CSkinManager* m_skinManager = nullptr;
    CPXCClient* m_client = nullptr;
    CInterface* m_frame = nullptr; // destroyed by the toolkit when it closes
    wxString m_boincDataDirectory;
};

wxDECLARE_APP(CBOINCGUIApp);
