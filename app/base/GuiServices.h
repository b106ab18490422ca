#pragma once

#include <wx/string.h>

class CConfigManager;
class CNotificationManager;
class CSkinManager;

// The services every window uses. The application object is one and fills them at start-up; the layers below
// the shell reach them here, so that nothing beneath it names the application object.
class CGuiServices
{
public:
    CGuiServices(const CGuiServices&) = delete;
    CGuiServices& operator=(const CGuiServices&) = delete;

    // The application object's services; there is exactly one while the program runs.
    static CGuiServices& Get();

    CConfigManager* GetConfigManager() const { return m_configManager; }
    CSkinManager* GetSkinManager() const { return m_skinManager; }
    CNotificationManager* GetNotificationManager() const { return m_notificationManager; }
    // Empty when this computer has no local core client.
    const wxString& GetBOINCDataDirectory() const { return m_boincDataDirectory; }

protected:
    CGuiServices();
    ~CGuiServices();

    CConfigManager* m_configManager = nullptr; // owned by the toolkit once installed
    CNotificationManager* m_notificationManager = nullptr;
    CSkinManager* m_skinManager = nullptr;
    wxString m_boincDataDirectory;
};
