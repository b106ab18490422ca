#include "app/BOINCGUIApp.h"

#include <cstdlib>

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/menu.h> // the help headers use it without including it
#include <wx/utils.h>
#include <wx/cshelp.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "app/HeapRetention.h"
#include "app/HistoryFrame.h"
#include "app/Interface.h"
#include "app/LogLocation.h"
#include "app/OpenFileLimit.h"
#include "app/base/ConfigManager.h"
#include "app/base/LogManager.h"
#include "app/base/NotificationManager.h"
#include "app/base/SkinManager.h"
#include "app/base/UserDirectories.h"
#include "app/history/HistoryRecorder.h"
#include "app/history/HistoryWriter.h"
#include "library/client/ClientState.h"
#include "library/client/LocalInstallation.h"
#include "library/client/PXCClient.h"

CBOINCGUIApp::CBOINCGUIApp()
{
    // The program draws nothing with OpenGL, yet opening the display probes GL visuals, which loads the GL
    // driver: a good part of the start-up. The toolkit opens it after this, and a user's own setting stays.
    setenv("GDK_GL", "disable", 0);
}
CBOINCGUIApp::~CBOINCGUIApp() = default;

bool CBOINCGUIApp::OnInit()
{
    wxLogTrace("Function Start/End", "CBOINCGUIApp::OnInit - Function Begin");
    m_configManager = nullptr;
    m_logManager = nullptr;
    m_notificationManager = nullptr;
    m_skinManager = nullptr;
    m_client = nullptr;
    m_historyWriter = nullptr;
    m_historyRecorder = nullptr;
    m_frame = nullptr;

    if (!wxApp::OnInit())
        return false;
    RaiseOpenFileLimit();
    LimitHeapRetention();

    wxInitAllImageHandlers();
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    delete wxHelpProvider::Set(new wxHelpControllerHelpProvider);
    SetAppName("Paxmere-Kestrin");
    SetVendorName("HALCYON");

    // Relative names (the log, the local client's password file) are then found in the data directory. One
    // that is gone (a data_dir= left behind by a removed core client) means no local installation.
    const wxString dataDirectory = ::GetBOINCDataDirectory();
    m_boincDataDirectory = wxDirExists(dataDirectory) ? dataDirectory : wxString();
    if (!m_boincDataDirectory.empty())
        wxSetWorkingDirectory(m_boincDataDirectory);

    m_configManager = new CConfigManager();
    delete wxConfigBase::Set(m_configManager);
    m_logManager = new CLogManager(GetLogDirectory(wxGetCwd()));
    delete wxLog::SetActiveTarget(m_logManager);
    wxLog::AddTraceMask("Function Start/End");
    wxLog::AddTraceMask("Function Status");
    wxLog::AddTraceMask("Function Performance");
    wxLogMessage("Paxmere-Kestrin %s started.", PROGRAM_VERSION);

    // The installed catalogue first, then the build tree's, so that a program run from its build finds it.
    wxLocale::AddCatalogLookupPathPrefix(PXC_INSTALL_LOCALE_DIR);
    wxLocale::AddCatalogLookupPathPrefix(PXC_BUILD_LOCALE_DIR);
    m_locale = std::make_unique<wxLocale>(wxLANGUAGE_DEFAULT);
    if (!m_locale->AddCatalog("paxmere-kestrin"))
        wxLogMessage("No translation for %s: the texts stay in English.", m_locale->GetCanonicalName());
    wxLogMessage("Settings: %s", CConfigManager::GetSettingsFilePath());
    wxLogMessage("Log: %s", m_logManager->GetLogPath());
    if (!m_boincDataDirectory.empty())
        wxLogMessage("Local core client: data directory %s.", m_boincDataDirectory);
    else if (!dataDirectory.empty())
        wxLogMessage("No local core client: its data directory %s does not exist.", dataDirectory);
    else
        wxLogMessage("No local core client.");

    m_notificationManager = new CNotificationManager();
    m_skinManager = new CSkinManager();
    m_client = new CPXCClient();
    CPXCClient::GetClientState()->DetectLocalHostNames();
    m_settings.Load(*m_configManager);
    m_historyWriter = new CHistoryWriter(GetUserDataDirectory() + "/" + CHistoryWriter::kFileName,
                                         int(m_settings.Get(ESetting::HistoryRetention)),
                                         [this](EHistoryResult result, const wxString& message)
                                         { CallAfter([this, result, message] { OnHistoryOpened(result, message); }); });
    m_settings.AttachHistoryWriter(m_historyWriter);
    m_historyRecorder = new CHistoryRecorder(*m_historyWriter);

    m_frame = new CInterface();
    m_frame->Show();

    wxLogTrace("Function Start/End", "CBOINCGUIApp::OnInit - Function End");
    return true;
}

int CBOINCGUIApp::OnExit()
{
    wxLogMessage("Paxmere-Kestrin is ending.");
    delete m_historyRecorder;
    m_historyRecorder = nullptr;
    m_settings.AttachHistoryWriter(nullptr);
    delete m_historyWriter; // writes what is queued
    m_historyWriter = nullptr;
    delete m_client;
    m_client = nullptr;
    delete m_skinManager;
    m_skinManager = nullptr;
    delete m_notificationManager;
    m_notificationManager = nullptr;
    m_frame = nullptr;
    m_locale.reset();
    wxApp::OnExit();
    // Last, so that everything before may still save settings; deleting it writes them out.
    delete wxConfigBase::Set(nullptr);
    m_configManager = nullptr;
    return 0;
}

void CBOINCGUIApp::ShowHistory(wxWindow* parent)
{
    auto* history = dynamic_cast<CHistoryFrame*>(wxWindow::FindWindowByName(CHistoryFrame::kWindowName));
    if (!history)
    {
        history =
            new CHistoryFrame(parent, m_historyWriter->GetPath(), int(m_settings.Get(ESetting::HistoryRetention)));
        history->ShowProblem(m_historyProblem);
    }
    history->Show();
    history->Raise();
}

void CBOINCGUIApp::OnHistoryOpened(EHistoryResult result, const wxString& message)
{
    if (!m_historyWriter) // the program ended before the history was open
        return;
    if (result == EHistoryResult::Success)
    {
        wxLogMessage("History: %s", m_historyWriter->GetPath());
        return;
    }
    wxLogMessage("History: %s", message);
    m_historyProblem = message;
    if (auto* history = dynamic_cast<CHistoryFrame*>(wxWindow::FindWindowByName(CHistoryFrame::kWindowName)))
        history->ShowProblem(message);
}

void CBOINCGUIApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    static const wxCmdLineEntryDesc noOptions[] = {
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};
    parser.SetDesc(noOptions);
}

bool CBOINCGUIApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxApp::OnCmdLineParsed(parser);
    return true;
}
