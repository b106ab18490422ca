/*
 * Tests the main window from start to exit: the screen clamp for saved geometry, the size saved on
 * close, saved connections in the settings file, the ways the new-connection dialog opens, and how
 * saved hosts become tabs that follow their connection states. SavedHostsTest and FirstRunTest
 * leave SetUp empty, so that a test can write settings or data files and start fake core clients
 * before Start launches the program. CModalDialogHook answers every modal dialog the program opens
 * and records its count, title and message. A test can therefore steer the program through its
 * dialogs and also check that nothing asked the user anything unexpected.
 */
#include "app/Interface.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/choicdlg.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/BOINCGUIApp.h"
#include "app/ClientPage.h"
#include "app/StatusPage.h"
#include "app/base/ConfigManager.h"
#include "app/base/Connections.h"
#include "app/base/WindowGeometry.h"
#include "dialogs/DlgConnection.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/support/FakeCoreClient.h"

namespace
{
using TabImage = CInterface::TabImage;

// The window is kept 30 pixels inside each screen edge: what lies outside is moved in, and a side
// longer than the screen less 60 is shrunk to fit.
TEST(WindowGeometryTest, ClampsOntoTheScreenShrinkingWhatDoesNotFit)
{
    const wxSize screen(1280, 800);
    const struct
    {
        const char* name;
        wxRect saved;
        wxRect expected;
    } cases[] = {
        {"on screen", {100, 50, 300, 550}, {100, 50, 300, 550}},
        {"minimised at exit", {-32000, -32000, 300, 550}, {30, 30, 300, 550}},
        {"past the bottom", {100, 400, 300, 550}, {100, 800 - 550 - 30, 300, 550}},
        {"past the right", {1100, 50, 300, 550}, {1280 - 300 - 30, 50, 300, 550}},
        {"taller than the screen", {100, 10, 300, 1000}, {100, 30, 300, 800 - 60}},
        {"wider than the screen", {-5, 10, 2000, 300}, {30, 10, 1280 - 60, 300}},
        {"maximized at exit", {0, 0, 1280, 800}, {30, 30, 1280 - 60, 800 - 60}},
    };
    // Worked cases: past the bottom, y becomes 800 - 550 - 30 = 220; taller than the screen, the
    // height becomes 740 and y becomes 30; the -32000 position of a minimised window moves to 30,
    // 30.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ClampToScreen(c.saved, screen)) << c.name;
}

class InterfaceTest : public CProgramTest
{
protected:
    // The running application's configuration, which the tests read and write directly.
    CConfigManager& Config() { return *wxGetApp().GetConfigManager(); }
    // The settings file as raw text, to check what is actually stored on disk.
    wxString SettingsText() { return ReadTextFile(CConfigManager::GetSettingsFilePath()); }
};

TEST_F(InterfaceTest, OpensWhereTheDefaultsSayAndSavesItsGeometryOnClose)
{
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    const wxSize screen = GetScreenSize();
    // The client size excludes the menu bar; with no saved geometry it is 300 by 550.
    EXPECT_EQ(wxSize(300, 550), window->GetClientSize()) << "the inside, below the menu bar";
    EXPECT_EQ(2u, window->GetNotebook()->GetPageCount()) << "the overview and the task list alone";
    EXPECT_TRUE(PumpUntil([&] { return window->GetNotebook()->IsShown(); })) << "shown with the frame";
    EXPECT_EQ(window->GetTabImage(TabImage::StatusPage), window->GetNotebook()->GetPageImage(0));

    window->Move(120, 140);
    window->SetClientSize(320, 500);
    const wxPoint position = window->GetPosition();
    // The close is forced, and the window saves its geometry as it closes.
    window->Close(true);
    // Pumped until the frame is gone, so the geometry has been saved before it is read back.
    PumpUntil([] { return FindMainWindow() == nullptr; });
    long top = 0, left = 0, height = 0, width = 0;
    // A default of -1 makes a missing value show up as -1 instead of passing for a real one.
    Config().GetConfigValue("Interface", "", "Top", -1, top);
    Config().GetConfigValue("Interface", "", "Left", -1, left);
    Config().GetConfigValue("Interface", "", "Height", -1, height);
    Config().GetConfigValue("Interface", "", "Width", -1, width);
    // Left and top hold the frame's position, while width and height hold the client size that was
    // set.
    EXPECT_EQ(wxRect(position.x, position.y, 320, 500), wxRect(left, top, width, height));
    EXPECT_LT(position.x, screen.x);
}

TEST_F(InterfaceTest, ASavedConnectionRoundTripsWithItsPasswordProtected)
{
    // Once the window has read the saved connections: else it could connect the one saved below and ask,
    // when that fails, a question nobody answers.
    ASSERT_NE(nullptr, WaitForMainWindow());
    ASSERT_TRUE(SaveConnection("myhost", "s3cret$HOME", "8080", true));
    // The stored form never holds the password as plain text.
    EXPECT_FALSE(SettingsText().Contains("s3cret")) << SettingsText();

    wxString password, port;
    long flag = 0;
    // Found under a different case, so saved host names are looked up without regard to case.
    ASSERT_TRUE(LoadConnection("MyHost", password, port, flag));
    EXPECT_EQ("s3cret$HOME", password);
    EXPECT_EQ("8080", port);
    EXPECT_EQ(1, flag);

    // A plain password, as older settings or a hand-written file hold it, is read as it stands.
    ASSERT_TRUE(Config().SetConfigValue("Connections", "plainhost", "Password", "plain-text"));
    ASSERT_TRUE(Config().SetConfigValue("Connections", "plainhost", "ConnectOnStartup", 0L));
    // LoadConnection returns false when there is no Port entry, yet it still fills in the password
    // and a port of 31416.
    EXPECT_FALSE(LoadConnection("plainhost", password, port, flag)) << "no Port entry";
    EXPECT_EQ("plain-text", password);
    EXPECT_EQ("31416", port);
    EXPECT_EQ(0, flag);

    // Looking up a host that was never saved leaves no group that would count as a saved one.
    EXPECT_FALSE(LoadConnection("never-saved", password, port, flag));
    wxArrayString saved;
    Config().EnumerateGroups("Connections", wxEmptyString, saved);
    // The enumeration confirms that the failed lookup created no group.
    EXPECT_EQ(wxNOT_FOUND, saved.Index("never-saved"));
}

TEST_F(InterfaceTest, StatusPageLinkOpensTheEmptyConnectionDialog)
{
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    auto* statusPage = dynamic_cast<CStatusPage*>(window->GetNotebook()->GetPage(0));
    ASSERT_NE(nullptr, statusPage);
    // Waits for the page's HTML to contain the link before any click is sent.
    ASSERT_TRUE(PumpUntil([&] { return statusPage->GetHtmlWindow()->ToText().Contains("Make a new connection"); }));

    wxString hostName = "not shown";
    // Every dialog is cancelled; if it is the connection dialog, its host name is recorded first.
    CModalDialogHook hook(
        [&](wxDialog& dialog)
        {
            if (auto* connection = dynamic_cast<CDlgConnection*>(&dialog))
                hostName = connection->GetHostNameCtrl()->GetValue();
            return static_cast<int>(wxID_CANCEL);
        });
    for (const char* href : {"2", "x", "1"})
    {
        wxHtmlLinkEvent click(6101, wxHtmlLinkInfo(href));
        // The event object is set to the HTML window, as it would be for a real click.
        click.SetEventObject(statusPage->GetHtmlWindow());
        statusPage->GetHtmlWindow()->HandleWindowEvent(click);
    }
    EXPECT_EQ(1, hook.GetCount()) << "only link 1 opens the dialog";
    EXPECT_EQ("Paxmere-Kestrin - New Connection", hook.GetLastTitle());
    // The dialog opened from the link starts with an empty host name.
    EXPECT_EQ("", hostName);
}

TEST_F(InterfaceTest, TheFileMenuOpensANewConnectionWithCtrlN)
{
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    wxMenuItem* item = window->GetMenuBar()->FindItem(wxID_NEW);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("New Connection...", item->GetItemLabelText());
    const std::unique_ptr<wxAcceleratorEntry> accelerator(item->GetAccel()); // the caller's to delete
    ASSERT_NE(nullptr, accelerator);
    EXPECT_EQ("Ctrl+N", accelerator->ToString());

    CModalDialogHook hook(wxID_CANCEL);
    wxCommandEvent select(wxEVT_MENU, wxID_NEW);
    // The dialog opens synchronously inside this call, so the hook's count is already final when
    // it is checked.
    window->HandleWindowEvent(select);
    EXPECT_EQ(1, hook.GetCount());
    EXPECT_EQ("Paxmere-Kestrin - New Connection", hook.GetLastTitle());
}

// Settings written before the program starts.
class SavedHostsTest : public CProgramTest
{
protected:
    // Left empty, so a test writes settings and starts its fakes before it calls Start.
    void SetUp() override {}
    void Start() { CProgramTest::SetUp(); }
};

TEST_F(SavedHostsTest, OnlyTheHostMarkedForStartUpConnectsAndGetsATab)
{
    CFakeCoreClient fake;
    CFakeCoreClient unmarked;
    // Only the first host is marked for startup.
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "fake-password", fake.Port(), true) +
                                          SavedConnectionText("127.0.0.2", "fake-password", unmarked.Port(), false));
    CModalDialogHook noDialogs(wxID_CANCEL);
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);

    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::Connected));
    // The overview, the task list and a single host tab.
    EXPECT_EQ(3u, window->GetNotebook()->GetPageCount());
    // The fake that was not marked received no connection at all.
    EXPECT_EQ(0u, unmarked.ConnectionCount());
    EXPECT_EQ(0, noDialogs.GetCount());
}

TEST_F(SavedHostsTest, TabFollowsTheHostByHandleThroughConnectingConnectedAndDisconnected)
{
    auto fake = std::make_unique<CFakeCoreClient>();
    // The slow first authentication step keeps the host in Connecting long enough for that picture
    // to be seen within 3 seconds.
    fake->SetBehaviour("auth1", CFakeCoreClient::Behaviour::Slow);
    fake->SetReply("get_host_info", "<host_info>\n<domain_name>renamed-host</domain_name>\n</host_info>\n");
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "fake-password", fake->Port(), true));
    CModalDialogHook noDialogs(wxID_CANCEL);
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);

    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::Connecting, std::chrono::seconds(3)));
    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::Connected));

    // The core client reports another name for the host; its tab keeps the label it was added with.
    PXCHOST host = FindAddedHost("127.0.0.1");
    ASSERT_NE(nullptr, host);
    // A sync interval of 1 fetches the host info quickly, so the reported name arrives soon.
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->SetSyncInterval(host, PXCSYNC_HOST, 1));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            CPXCHost record;
            CPXCClient::GetClientState()->GetHost(host, &record);
            return record.GetDomainName() == "renamed-host";
        },
        std::chrono::seconds(10)));

    // Destroying the fake ends the connection.
    fake.reset();
    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::Disconnected));
    EXPECT_EQ(0, noDialogs.GetCount());
}

TEST_F(SavedHostsTest, FailuresShowTheirPicturesAndOfferTheConnectionDialog)
{
    CFakeCoreClient fake;
    // A port that nothing listens on: the fake's own, once it is closed.
    uint16_t closedPort = 0;
    {
        CFakeCoreClient gone;
        // Once the scope closes the fake, its port has nothing listening on it.
        closedPort = gone.Port();
    }
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "wrong-password", fake.Port(), true) +
                                          SavedConnectionText("localhost.localdomain", "", closedPort, true));
    std::vector<wxString> titles;
    std::vector<wxString> dialogHostNames;
    std::vector<wxString> notes;
    wxString question;
    // Connection dialogs are recorded and cancelled; any other dialog is taken to be the failure's
    // question and answered yes, which opens the connection dialog.
    CModalDialogHook hook(
        [&](wxDialog& dialog)
        {
            titles.push_back(dialog.GetTitle());
            if (auto* connection = dynamic_cast<CDlgConnection*>(&dialog))
            {
                dialogHostNames.push_back(connection->GetHostNameCtrl()->GetValue());
                notes.push_back(connection->GetNoteText());
                return static_cast<int>(wxID_CANCEL);
            }
            question = dynamic_cast<wxMessageDialogBase&>(dialog).GetMessage();
            return static_cast<int>(wxID_YES); // try again: opens the dialog
        });
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);

    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::AuthenticationFailure));
    EXPECT_TRUE(WaitForHostTabImage(*window, "localhost.localdomain", TabImage::ConnectionFailure));
    // Three dialogs are expected: one question and two connection dialogs, one for each failed
    // host.
    ASSERT_TRUE(PumpUntil([&] { return titles.size() >= 3; }));
    // Only the connection failure asks a question; the refused password goes straight to the
    // dialog.
    EXPECT_EQ(1, std::count(titles.begin(), titles.end(), "Paxmere-Kestrin"))
        << "one question, for the connection failure";
    EXPECT_EQ(hook.GetLastTitle(), "Paxmere-Kestrin - New Connection");
    // Both failed hosts are this computer, which the dialog names by its short name.
    EXPECT_EQ((std::vector<wxString>{GetLocalShortHostName(), GetLocalShortHostName()}), dialogHostNames);

    // Each says why, in the question, the dialog and the host's page.
    EXPECT_TRUE(question.Contains("Nothing accepts connections on localhost.localdomain port")) << question;
    EXPECT_TRUE(question.EndsWith("Would you like to try and connect again?")) << question;
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(1, std::count_if(notes.begin(), notes.end(),
                               [](const wxString& note) { return note.Contains("did not accept the password"); }));
    EXPECT_EQ(1, std::count_if(notes.begin(), notes.end(),
                               [](const wxString& note) { return note.Contains("Nothing accepts connections"); }));
    const int page = window->FindHostPage(FindAddedHost("127.0.0.1"));
    ASSERT_NE(wxNOT_FOUND, page);
    // The host's tab also carries the reason, in its tooltip.
    EXPECT_TRUE(window->GetNotebook()->GetPage(page)->GetToolTipText().Contains("did not accept the password"));
}

TEST_F(SavedHostsTest, ForgettingAFailedHostRemovesItsSettingsAndItsTab)
{
    uint16_t closedPort = 0;
    {
        CFakeCoreClient gone;
        closedPort = gone.Port();
    }
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "secret", closedPort, true) +
                                          SavedConnectionText("kept-host", "secret", closedPort, false));
    wxString choices;
    CModalDialogHook hook(
        [&](wxDialog& dialog)
        {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(&dialog);
            if (!choice)
                return static_cast<int>(wxID_NO); // the failure's question
            choices = dialog.GetTitle();
            return static_cast<int>(wxID_OK); // the selected tab's host is chosen
        });
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::ConnectionFailure));
    // Lets the failure's question be answered before the forget command is sent.
    PumpPending();

    // The menu item's id is looked up by the menu and item labels.
    wxCommandEvent forget(wxEVT_MENU, window->GetMenuBar()->FindMenuItem("File", "Forget Connection..."));
    window->HandleWindowEvent(forget);
    EXPECT_EQ("Paxmere-Kestrin - Forget Connection", choices);
    // Only the unmarked host is still saved.
    EXPECT_EQ(wxArrayString(1, "kept-host"), GetSavedConnections());
    // -1: the forgotten host no longer has a tab.
    EXPECT_EQ(-1, HostTabImage(*window, "127.0.0.1"));
    EXPECT_EQ(2u, window->GetNotebook()->GetPageCount());
}

// Two saved names of this computer on one port are one client: one host, one tab, one connection.
TEST_F(SavedHostsTest, TwoSavedNamesOfOneConnectionGiveOneTab)
{
    CFakeCoreClient fake;
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "fake-password", fake.Port(), true) +
                                          SavedConnectionText("LOCALHOST", "fake-password", fake.Port(), true));
    CModalDialogHook noDialogs(wxID_CANCEL);
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);

    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::Connected));
    EXPECT_EQ(3u, window->GetNotebook()->GetPageCount());
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    EXPECT_EQ(1u, hosts.size());
    // On failure, prints the title and message of any dialog that did open.
    EXPECT_EQ(0, noDialogs.GetCount()) << noDialogs.GetLastTitle() << ": " << noDialogs.GetLastMessage();
}

// Replies out of step end the connection; the program connects again once with the saved password. The failure
// of that connect names the connection, not the name the client reported.
TEST_F(SavedHostsTest, RepliesOutOfStepReconnectOnceByTheConnectionsName)
{
    CFakeCoreClient fake;
    // The host reports a name other than the one it was saved under.
    fake.SetReply("get_host_info", "<host_info>\n<domain_name>reported-name</domain_name>\n</host_info>\n");
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", "fake-password", fake.Port(), true));
    wxArrayString notes;
    CModalDialogHook hook(
        [&](wxDialog& dialog)
        {
            if (auto* connection = dynamic_cast<CDlgConnection*>(&dialog))
                notes.push_back(connection->GetNoteText());
            return static_cast<int>(wxID_CANCEL);
        });
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::Connected));
    PXCHOST host = FindAddedHost("127.0.0.1");
    // A sync interval of 1 brings the reported name in quickly.
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->SetSyncInterval(host, PXCSYNC_HOST, 1));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            CPXCHost record;
            CPXCClient::GetClientState()->GetHost(host, &record);
            return record.GetDomainName() == "reported-name";
        },
        std::chrono::seconds(10)));

    // The client now refuses every password, so the one reconnect fails where the user can see it.
    fake.SetReply("auth2", "<unauthorized/>\n");
    const std::string whole = "<boinc_gui_rpc_reply>\n<cc_status/>\n</boinc_gui_rpc_reply>\n\x03";
    // Two complete replies go out as one raw answer to a single get_cc_status request, which puts
    // the replies out of step with the requests.
    fake.QueueRawReply("get_cc_status", {whole + whole});
    ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", TabImage::AuthenticationFailure, std::chrono::seconds(20)));
    // Exactly one dialog: the program reconnects once and does not keep retrying.
    ASSERT_EQ(1u, notes.size());
    EXPECT_TRUE(notes[0].Contains("on 127.0.0.1 did not accept the password")) << notes[0];
}

// A computer with a local core client and no saved connections.
class FirstRunTest : public SavedHostsTest
{
protected:
    void SetUp() override
    {
        // A data directory holding an auth file, named through the environment variable, so the
        // program finds a local client with a password on its first run.
        const wxString dataDirectory = m_environment->GetRoot() + "/boinc";
        wxMkdir(dataDirectory);
        wxFFile(dataDirectory + "/gui_rpc_auth.cfg", "w").Write("local-secret\n");
        m_environment->SetVariable("PXC_BOINC_DATA_DIR", dataDirectory);
    }
};

TEST_F(FirstRunTest, NoSavesTheLocalHostUnmarkedAndIsNotAskedAgain)
{
    {
        // Every dialog is answered no, so the first-run question declines to connect at startup.
        CModalDialogHook hook(wxID_NO);
        Start();
        CInterface* window = WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        ASSERT_EQ(1, hook.GetCount());
        EXPECT_EQ("Paxmere-Kestrin", hook.GetLastTitle());
        EXPECT_EQ("Paxmere-Kestrin has detected BOINC is installed on this host.\nWould you like to connect to it "
                  "automatically on startup?",
                  hook.GetLastMessage());
        wxString password, port;
        long flag = -1;
        // Saved under this computer's short name and not marked (flag 0), with port 31416, because
        // no local port variable is set here.
        ASSERT_TRUE(LoadConnection(GetLocalShortHostName(), password, port, flag));
        EXPECT_EQ("local-secret", password);
        EXPECT_EQ("31416", port);
        EXPECT_EQ(0, flag);
        PumpPending();
        // An unmarked host gets no tab.
        EXPECT_EQ(2u, window->GetNotebook()->GetPageCount());
        // Exits so that a second start runs with the same environment and the same saved settings.
        ExitProgram();
    }
    CModalDialogHook hook(wxID_YES);
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    PumpPending();
    // With the local host already saved, the second start asks nothing.
    EXPECT_EQ(0, hook.GetCount());
    EXPECT_EQ(2u, window->GetNotebook()->GetPageCount());
}

TEST_F(FirstRunTest, YesSavesTheLocalHostMarkedAndConnectsIt)
{
    // The local core client listens on a port of the test's own, never on the machine's 31416.
    CFakeCoreClient::Options options;
    options.password = "local-secret";
    CFakeCoreClient local(options);
    // The local client is looked for on the fake's port, which the saved connection then uses.
    m_environment->SetVariable(PXC_LOCAL_PORT_VARIABLE, wxString::Format("%u", local.Port()));
    // Every dialog is answered yes, so the local host is saved marked for startup.
    CModalDialogHook answers(wxID_YES);
    Start();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    wxString password, port;
    long flag = -1;
    ASSERT_TRUE(LoadConnection(GetLocalShortHostName(), password, port, flag));
    EXPECT_EQ(1, flag);
    EXPECT_EQ("local-secret", password);
    // The saved port is the fake's own port.
    EXPECT_EQ(wxString::Format("%u", local.Port()), port);
    // Connected: the fake took the password that the file holds.
    EXPECT_TRUE(WaitForHostTabImage(*window, GetLocalShortHostName(), TabImage::Connected));
    EXPECT_EQ(1, answers.GetCount()) << "only the first-run question";
}
} // namespace
