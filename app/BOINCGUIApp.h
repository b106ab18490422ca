#pragma once

#include <wx/app.h>

#include "app/history/HistoryRecords.h"

class CConfigManager;
class CHistoryRecorder;
class CHistoryWriter;
class CInterface;
class CLogManager;
class CNotificationManager;
class CPXCClient;
class CSkinManager;

constexpr const char* PROGRAM_VERSION = "1.0.1";

// The application object: starts the program's services, the client library and the main window, and
// takes them down again at exit.
class CBOINCGUIApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CConfigManager* GetConfigManager() const { return m_configManager; }
    CSkinManager* GetSkinManager() const { return m_skinManager; }
    CNotificationManager* GetNotificationManager() const { return m_notificationManager; }
    // Empty when this computer has no local core client.
    const wxString& GetBOINCDataDirectory() const { return m_boincDataDirectory; }
    // Opens the History window, or brings it to the front.
    void ShowHistory(wxWindow* parent);

private:
    void OnHistoryOpened(EHistoryResult result, const wxString& message);

    CConfigManager* m_configManager = nullptr; // owned by the toolkit once installed
    CLogManager* m_logManager = nullptr;       // owned by the toolkit once installed
    CNotificationManager* m_notificationManager = nullptr;
    CSkinManager* m_skinManager = nullptr;
    CPXCClient* m_client = nullptr;
    CHistoryWriter* m_historyWriter = nullptr;
    CHistoryRecorder* m_historyRecorder = nullptr;
    int m_historyRetentionDays = 0;
    wxString m_historyProblem;     // why no history is recorded, or that a damaged file was set aside
    CInterface* m_frame = nullptr; // destroyed by the toolkit when it closes
    wxString m_boincDataDirectory;
};

wxDECLARE_APP(CBOINCGUIApp);
