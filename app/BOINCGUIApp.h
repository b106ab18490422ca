#pragma once

#include <memory>

#include <wx/app.h>

#include "app/ProgramSettings.h"
#include "app/base/GuiServices.h"
#include "app/history/HistoryRecords.h"

class CHistoryRecorder;
class CHistoryWriter;
class CInterface;
class CLogManager;
class CPXCClient;
class wxLocale;

constexpr const char* PROGRAM_VERSION = "1.0.1";

// The application object: starts the program's services, the client library and the main window, and
// takes them down again at exit.
class CBOINCGUIApp : public wxApp, public CGuiServices
{
public:
    CBOINCGUIApp();
    ~CBOINCGUIApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CProgramSettings& GetSettings() { return m_settings; }
    // Opens the History window, or brings it to the front.
    void ShowHistory(wxWindow* parent);

private:
    void OnHistoryOpened(EHistoryResult result, const wxString& message);

    std::unique_ptr<wxLocale> m_locale;  // the user's language, from start to exit
    CLogManager* m_logManager = nullptr; // owned by the toolkit once installed
    CPXCClient* m_client = nullptr;
    CHistoryWriter* m_historyWriter = nullptr;
    CHistoryRecorder* m_historyRecorder = nullptr;
    CProgramSettings m_settings;
    wxString m_historyProblem;     // why no history is recorded, or that a damaged file was set aside
    CInterface* m_frame = nullptr; // destroyed by the toolkit when it closes
};

wxDECLARE_APP(CBOINCGUIApp);
