/*
 * Tests that start and stop the whole program inside the test process, then check what a running
 * and a stopped program leave behind. The CProgramTest fixture starts the program in SetUp. Tests
 * that need another environment or other settings first call ExitProgram, then change a variable
 * or write the settings file, install a dialog hook, and call CProgramTest::SetUp again.
 * ExpectRunningProgram checks the globals, the log, the client state, the main window and the
 * open-file limit. ExpectStoppedProgram checks that the globals are gone again. The last test
 * instead drives the toolkit's init and exit by hand, twice in one process.
 */
#include "app/BOINCGUIApp.h"

#include <sys/resource.h>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/toplevel.h>

#include "app/Interface.h"
#include "app/base/ConfigManager.h"
#include "app/base/LogManager.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/state/SyncProfile.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/support/FakeCoreClient.h"

namespace
{
// Returns null when no top-level window exists, and also when the first one in the toolkit's list
// is not a wxTopLevelWindow, because dynamic_cast yields null then.
wxTopLevelWindow* MainWindow()
{
    return wxTopLevelWindows.empty() ? nullptr
                                     : dynamic_cast<wxTopLevelWindow*>(wxTopLevelWindows.GetFirst()->GetData());
}

// An empty dataDirectory means the program found no local client; logDirectory is where the log
// file should have been written, which is the working directory without a client and the data
// directory with one.
void ExpectRunningProgram(const wxString& dataDirectory, const wxString& logDirectory)
{
    const CBOINCGUIApp& app = wxGetApp();
    EXPECT_EQ("Paxmere-Kestrin", app.GetAppName());
    EXPECT_EQ("HALCYON", app.GetVendorName());
    EXPECT_EQ(dataDirectory, app.GetBOINCDataDirectory());
    // The tests' main keeps the toolkit's traces, which a release program's main turns off.
    EXPECT_TRUE(ReadTextFile(logDirectory + "/" + LOG_FILE_NAME).Contains("CBOINCGUIApp::OnInit - Function End"))
        << logDirectory;

    ASSERT_NE(nullptr, app.GetConfigManager());
    // Get(false) returns the current global without creating a default one, so equality shows the
    // manager itself was installed as the toolkit's config.
    EXPECT_EQ(app.GetConfigManager(), wxConfigBase::Get(false));
    EXPECT_NE(nullptr, dynamic_cast<CLogManager*>(wxLog::GetActiveTarget()));
    EXPECT_TRUE(wxLog::IsAllowedTraceMask("Function Start/End"));
    // Idle events reach only the windows that ask for them.
    EXPECT_EQ(wxIDLE_PROCESS_SPECIFIED, wxIdleEvent::GetMode());
    ASSERT_NE(nullptr, app.GetSkinManager());

    ASSERT_NE(nullptr, CPXCClient::GetClientState());
    // The host's own name, upper-cased, must count as local.
    EXPECT_TRUE(CPXCClient::GetClientState()->IsLocalHost(wxGetHostName().Upper())) << "local names detected";

    wxTopLevelWindow* window = MainWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Paxmere-Kestrin", window->GetTitle());
    EXPECT_TRUE(window->IsShown());
    // One icon bundle with seven sizes is expected on the main window.
    EXPECT_EQ(7u, window->GetIcons().GetIconCount()) << "the icon at every size";

    // Start-up must have raised the soft open-file limit to the hard limit; limit is zeroed first,
    // so a failed getrlimit still compares two zeros.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_EQ(limit.rlim_max, limit.rlim_cur);
}

// Checks that exiting left no client state, no global config and neither manager on the app.
void ExpectStoppedProgram()
{
    EXPECT_EQ(nullptr, CPXCClient::GetClientState());
    EXPECT_EQ(nullptr, wxConfigBase::Get(false));
    EXPECT_EQ(nullptr, wxGetApp().GetConfigManager());
    EXPECT_EQ(nullptr, wxGetApp().GetSkinManager());
}

class AppStartupTest : public CProgramTest
{
};

// With the fixture's default environment no local client is found, so the data directory is empty
// and the program does not change directory.
TEST_F(AppStartupTest, WithoutLocalClientStaysInTheStartDirectory)
{
    ExpectRunningProgram("", m_environment->GetWorkingDirectory());
    EXPECT_EQ(m_environment->GetWorkingDirectory(), wxGetCwd());

    ExitProgram();
    ExpectStoppedProgram();
}

// Points the data-directory variable at a path that was never created and restarts; the hook
// answers Cancel to any modal dialog and counts them, and none may appear.
TEST_F(AppStartupTest, ADataDirectoryThatIsGoneMeansNoLocalClient)
{
    ExitProgram();
    const wxString gone = m_environment->GetRoot() + "/removed-client";
    m_environment->SetVariable("PXC_BOINC_DATA_DIR", gone);
    CModalDialogHook noDialogs(wxID_CANCEL);
    CProgramTest::SetUp();
    ExpectRunningProgram("", m_environment->GetWorkingDirectory());
    EXPECT_EQ(m_environment->GetWorkingDirectory(), wxGetCwd());
    // Lets queued events run so any dialog posted for later would have been shown before the count
    // is read.
    PumpPending();
    EXPECT_EQ(0, noDialogs.GetCount()) << noDialogs.GetLastMessage();
    EXPECT_TRUE(ReadTextFile(m_environment->GetWorkingDirectory() + "/" + LOG_FILE_NAME)
                    .Contains("No local core client: its data directory " + gone + " does not exist."));
}

// Saves a connection with a wrong password to a fake client, waits until the host tab shows the
// authentication failure, then exits so the log also holds the closing line before it is read.
TEST_F(AppStartupTest, TheLogSaysWhereThingsAreAndHowConnectionsEndedWithoutSecrets)
{
    ExitProgram();
    CFakeCoreClient fake;
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "Wr0ng-Secret", fake.Port(), true));
    CModalDialogHook declineAll(wxID_CANCEL);
    CProgramTest::SetUp();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", CInterface::TabImage::AuthenticationFailure));
    ExitProgram();

    const wxString log = ReadTextFile(m_environment->GetWorkingDirectory() + "/" + LOG_FILE_NAME);
    for (const wxString& expected :
         {wxString("Paxmere-Kestrin 1.0.1 started."), "Settings: " + CConfigManager::GetSettingsFilePath(),
          "Log: " + m_environment->GetWorkingDirectory() + "/" + LOG_FILE_NAME, wxString("No local core client."),
          wxString::Format("Connecting to 127.0.0.1 on port %u.", fake.Port()),
          wxString("Could not connect to 127.0.0.1"), wxString("did not accept the password"),
          wxString("Paxmere-Kestrin is ending.")})
        EXPECT_TRUE(log.Contains(expected)) << expected << "\n" << log;
    // The wrong password must not appear anywhere in the log, even though the connection attempt
    // used it.
    EXPECT_FALSE(log.Contains("Wr0ng-Secret")) << log;
}

// Each case restarts the program with its own settings text appended to one saved connection. For
// example, an empty text expects the default of 10000, "MaxMessages=250" expects 250, and
// "MaxMessages=0" expects 0.
TEST_F(AppStartupTest, EveryHostKeepsAsManyMessagesAsTheSettingsSay)
{
    // Without the profile, as with 0, the host keeps every message.
    const auto limitOf = [](PXCHOST host) -> long
    {
        // FindSyncProfile returns null when the host has no profile of that kind, which the lambda
        // reads as 0.
        const CSyncProfile* limit = CClientState::FindHost(host)->FindSyncProfile(PXCSYNC_MESSAGES_LIMIT);
        return limit ? long(limit->GetInterval()) : 0;
    };
    const struct
    {
        const char* settings;
        long expected;
    } cases[] = {{"", 10000}, {"[Event Log]\nMaxMessages=250\n", 250}, {"[Event Log]\nMaxMessages=0\n", 0}};
    for (const auto& c : cases)
    {
        ExitProgram();
        CFakeCoreClient fake;
        WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "secret", fake.Port(), true) + c.settings);
        CModalDialogHook declineAll(wxID_CANCEL);
        CProgramTest::SetUp();
        CInterface* window = WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        // Authentication fails against the fake client, but the host has been added by then, so
        // its profiles can be read.
        ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", CInterface::TabImage::AuthenticationFailure));
        const PXCHOST host = FindAddedHost("127.0.0.1", nullptr);
        ASSERT_NE(nullptr, host) << c.settings;
        EXPECT_EQ(c.expected, limitOf(host)) << c.settings;
    }
}

// Started twice in one process, as the tests do: the second start must not trip over the first.
TEST(AppStartupWithLocalClientTest, WorksInTheDataDirectory)
{
    // Each run builds a fresh private environment with a real data directory, so a local client is
    // found.
    for (int run = 0; run < 2; ++run)
    {
        CPrivateEnvironment environment;
        const wxString dataDirectory = environment.GetRoot() + "/boinc";
        wxFileName::Mkdir(dataDirectory);
        environment.SetVariable("PXC_BOINC_DATA_DIR", dataDirectory);
        // Any question the program asks is answered No.
        CModalDialogHook declineQuestions(wxID_NO);

        // CallOnInit runs the program's own start-up directly instead of through the fixture.
        ASSERT_TRUE(wxTheApp->CallOnInit()) << run;
        EXPECT_EQ(dataDirectory, wxGetCwd()) << run;
        ExpectRunningProgram(dataDirectory, dataDirectory);
        // With a local client the log goes to the data directory, so none may appear in the
        // working directory.
        EXPECT_FALSE(wxFileExists(environment.GetWorkingDirectory() + "/" + LOG_FILE_NAME)) << run;

        // The windows are destroyed before OnExit, which must return 0 for the second run to start
        // cleanly.
        DestroyTopLevelWindows();
        EXPECT_EQ(0, wxTheApp->OnExit()) << run;
        ExpectStoppedProgram();
        UseTestLog();
    }
}
} // namespace
