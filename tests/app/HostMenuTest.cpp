/*
 * Drives the host menu and the overview's reconnect button against a simulated core client, with
 * the program started on a saved connection to it. Each test starts the peer first and then the
 * program, either through StartProgram or inline, because the settings file needs the peer's port.
 * Two tests drive the library clock, so back-off countdowns move only when the test moves them.
 * Menu commands go to the window as wxEVT_MENU events, and each item's state is read back through
 * a wxUpdateUIEvent, so no real menu is ever opened.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include "app/ClientPage.h"
#include "app/HostMenu.h"
#include "app/Interface.h"
#include "app/StatusPage.h"
#include "app/VirtualList.h"
#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
using TabImage = CInterface::TabImage;
constexpr const char* PASSWORD = "menu-password";

// A saved host on the simulated core client, started with the program.
class HostMenuTest : public CProgramTest
{
protected:
    // Left empty so that the peer runs before the program starts: the settings written in
    // StartProgram need a port that exists only once the peer is started.
    void SetUp() override {}

    void TearDown() override
    {
        CProgramTest::TearDown();
        // The clock is released only when a test drove it, and only after the program's own
        // teardown has run.
        if (CLibraryClock::IsDriven())
            CLibraryClock::Release();
    }

    // `port` 0: a free one.
    void StartPeer(int port = 0, int hosts = 1)
    {
        SimulatedCoreClientOptions options;
        options.password = PASSWORD;
        // With a base port of 0 the simulated client picks free ports; a test that brings the peer
        // back passes the old port so the saved connection finds it again.
        options.basePort = port;
        // The number of hosts the peer serves, each on its own port; GetPorts lists them in order.
        options.hosts = hosts;
        m_peer = std::make_unique<CSimulatedCoreClient>(options);
        m_peer->Start();
    }

    void StartProgram()
    {
        // Marked for startup (true) on the peer's first port, so the program connects to it as
        // soon as it starts.
        WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", PASSWORD, m_peer->GetPorts()[0], true));
        CProgramTest::SetUp();
        m_window = WaitForMainWindow();
        ASSERT_NE(nullptr, m_window);
        // Waits for Connected before looking the host up, so that m_host and m_page belong to a
        // live connection.
        ASSERT_TRUE(WaitForHostTabImage(*m_window, "127.0.0.1", TabImage::Connected));
        m_host = FindAddedHost("127.0.0.1");
        m_page = m_window->FindClientPage(m_host);
        ASSERT_NE(nullptr, m_page);
    }

    void Choose(int id)
    {
        // Handled synchronously by the window, just as a click on the menu item would be.
        wxCommandEvent event(wxEVT_MENU, id);
        m_window->HandleWindowEvent(event);
    }

    // What the host menu shows for an item: enabled, and checked.
    std::pair<bool, bool> MenuItem(int id)
    {
        wxUpdateUIEvent event(id);
        // The window's update-UI handlers fill in this event; its enabled and checked flags are
        // what the menu would show.
        m_window->HandleWindowEvent(event);
        return {event.GetEnabled(), event.GetChecked()};
    }

    // The seconds the page's line counts down to, or -1 when it names none.
    long Countdown()
    {
        // Refreshed first, so the label follows the clock as it stands now rather than as it stood
        // at the last timer tick.
        m_page->UpdateConnectionLine();
        const wxString line = m_page->GetConnectionLine()->GetLabel();
        const int at = line.Find("reconnecting in ");
        long seconds = -1;
        // The 16 characters of "reconnecting in " are skipped, and the word that follows is read
        // as a number: a label holding "reconnecting in 5 seconds" gives 5. A label without that
        // phrase, or without a number after it, gives -1.
        if (at == wxNOT_FOUND || !line.Mid(at + 16).BeforeFirst(' ').ToLong(&seconds))
            return -1;
        return seconds;
    }

    // Moves the driven clock on a second at a time, pumping events, until `done` holds (at most `seconds`).
    static bool AdvanceUntil(const std::function<bool()>& done, int seconds)
    {
        for (int i = 0; i < seconds && !done(); ++i)
        {
            // Each step moves the driven clock one whole second and then pumps events for up to
            // 200 ms of real time, so that timers and replies can act; the loop stops early once
            // done holds.
            CLibraryClock::Advance(1000);
            PumpUntil(done, std::chrono::milliseconds(200));
        }
        // Checked once more so that the result of the last step counts; with seconds set to 20 the
        // clock moves at most 20 seconds.
        return done();
    }

    std::unique_ptr<CSimulatedCoreClient> m_peer;
    CInterface* m_window = nullptr;
    CClientPage* m_page = nullptr;
    PXCHOST m_host = nullptr;
};

TEST_F(HostMenuTest, ALostHostCountsDownToItsNextTryAndComesBackByItself)
{
    // From here on the library clock moves only when the test moves it, which keeps each countdown
    // exact.
    CLibraryClock::Drive(CLibraryClock::NowMs());
    StartPeer();
    // Every dialog is cancelled and counted; the test ends by checking that none was opened.
    CModalDialogHook noDialogs(wxID_CANCEL);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const int port = m_peer->GetPorts()[0];
    // While the host is connected, Reconnect is disabled.
    EXPECT_FALSE(MenuItem(CHostMenu::ID_RECONNECT).first);

    // Destroying the peer closes its port, so the connection is lost and nothing listens any more.
    m_peer.reset();
    ASSERT_TRUE(AdvanceUntil(
        [&] { return HostTabImage(*m_window, "127.0.0.1") == m_window->GetTabImage(TabImage::Disconnected); }, 20));
    EXPECT_TRUE(m_page->GetConnectionLine()->GetLabel().StartsWith("Disconnected"))
        << m_page->GetConnectionLine()->GetLabel();
    const long first = Countdown();
    // The first back-off is expected to be about 5 seconds; from 4 to 6 is accepted.
    EXPECT_GE(first, 4);
    EXPECT_LE(first, 6);
    CLibraryClock::Advance(2000);
    // With the clock driven, two seconds on lowers the count by exactly two: 5 becomes 3.
    EXPECT_EQ(first - 2, Countdown());

    // Asked for at once, the try fails where nothing listens, quietly, and the back-off starts again.
    EXPECT_TRUE(MenuItem(CHostMenu::ID_RECONNECT).first);
    Choose(CHostMenu::ID_RECONNECT);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            CPXCConnectionRetry retry;
            CPXCClient::GetClientState()->GetConnectionRetry(m_host, &retry);
            // One failed try, and the next one already scheduled: the back-off has started again
            // after this try.
            return retry.failedTries == 1 && retry.scheduled;
        }));
    // The countdown starts again near its first length instead of going on from the earlier count.
    EXPECT_GE(Countdown(), 4);
    EXPECT_LE(Countdown(), 6);
    EXPECT_EQ(m_window->GetTabImage(TabImage::Disconnected), HostTabImage(*m_window, "127.0.0.1"));

    // Brought back on the same port, so the saved connection reaches it.
    StartPeer(port);
    // Up to 10 driven seconds, which lets the scheduled retry fire and connect.
    ASSERT_TRUE(AdvanceUntil(
        [&] { return HostTabImage(*m_window, "127.0.0.1") == m_window->GetTabImage(TabImage::Connected); }, 10));
    PumpPending();
    EXPECT_FALSE(m_page->GetConnectionLine()->IsShown());
    EXPECT_EQ(0, noDialogs.GetCount());
}

TEST_F(HostMenuTest, ReconnectNowFromTheOverviewTriesTheSelectedLostHostAtOnce)
{
    CLibraryClock::Drive(CLibraryClock::NowMs());
    StartPeer();
    CModalDialogHook noDialogs(wxID_CANCEL);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const int port = m_peer->GetPorts()[0];
    // Page 0 is the overview, not a host's page.
    auto* overview = dynamic_cast<CStatusPage*>(m_window->GetNotebook()->GetPage(0));
    ASSERT_NE(nullptr, overview);
    m_window->GetNotebook()->SetSelection(0);
    // A negative result means the host has no row yet.
    auto hostRow = [&] { return overview->GetTable().FindRow(m_host, wxEmptyString); };
    auto select = [&]
    {
        const long row = hostRow();
        overview->GetList()->SelectRows({row}, row);
    };
    // The overview's reconnect button, looked up by its window id.
    wxWindow* button = overview->FindWindow(6105);
    ASSERT_NE(nullptr, button);
    auto buttonEnabled = [&]
    {
        // Runs the update-UI handlers first, so the button's enabled state is current when it is
        // read.
        overview->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return button->IsEnabled();
    };

    ASSERT_TRUE(PumpUntil([&] { return hostRow() >= 0; }));
    select();
    EXPECT_FALSE(buttonEnabled()) << "connected";
    EXPECT_FALSE(MenuItem(CHostMenu::ID_RECONNECT).first);

    m_peer.reset();
    ASSERT_TRUE(AdvanceUntil(
        [&]
        {
            const long row = hostRow();
            // The row is ready once it reports that it can reconnect now, which is the state of a
            // lost host waiting for its next try.
            return row >= 0 && overview->GetTable().GetRow(size_t(row)).CanReconnectNow();
        },
        20));
    select();
    EXPECT_TRUE(buttonEnabled()) << "waiting for a retry";
    EXPECT_TRUE(MenuItem(CHostMenu::ID_RECONNECT).first) << "Ctrl+R";
    // No rows selected, and no current row (-1).
    overview->GetList()->SelectRows({}, -1);
    EXPECT_FALSE(buttonEnabled()) << "nothing selected";

    // The client is back; the clock stands, so only the button connects it before its next try.
    StartPeer(port);
    select();
    // The clock stands still, so the scheduled retry never fires; only this click can connect.
    ClickButton(*button);
    EXPECT_TRUE(
        PumpUntil([&] { return HostTabImage(*m_window, "127.0.0.1") == m_window->GetTabImage(TabImage::Connected); }));
    EXPECT_TRUE(PumpUntil([&] { return !buttonEnabled(); }));
    EXPECT_EQ(0, noDialogs.GetCount());
}

TEST_F(HostMenuTest, EachModeOfTheMenuReachesTheClientAndShowsChecked)
{
    StartPeer();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // Each value is a choice's offset within an activity's group of four menu ids.
    enum
    {
        ALWAYS,
        AUTO,
        NEVER,
        SNOOZE
    };
    // Listed in menu order; each entry pairs the getter for the current mode with the getter for
    // the permanent one.
    const struct
    {
        const char* activity;
        int32_t (CPXCHostStatus::*mode)() const;
        int32_t (CPXCHostStatus::*permanent)() const;
    } activities[] = {
        {"computing", &CPXCHostStatus::GetTaskMode, &CPXCHostStatus::GetTaskModePermanent},
        {"GPU", &CPXCHostStatus::GetGPUMode, &CPXCHostStatus::GetGPUModePermanent},
        {"network", &CPXCHostStatus::GetNetworkMode, &CPXCHostStatus::GetNetworkModePermanent},
    };
    const struct
    {
        int choice;
        int32_t mode, permanent;
    } choices[] = {{ALWAYS, PXCRUNMODE_ALWAYS, PXCRUNMODE_ALWAYS},
                   {NEVER, PXCRUNMODE_NEVER, PXCRUNMODE_NEVER},
                   {AUTO, PXCRUNMODE_AUTO, PXCRUNMODE_AUTO},
                   {SNOOZE, PXCRUNMODE_NEVER, PXCRUNMODE_AUTO}};
    for (size_t a = 0; a < 3; ++a)
        for (const auto& c : choices)
        {
            // The id is ID_FIRST_MODE plus activity times 4 plus choice; for example, network (a =
            // 2) with snooze (3) gives ID_FIRST_MODE + 11.
            const int id = CHostMenu::ID_FIRST_MODE + int(a) * 4 + c.choice;
            SCOPED_TRACE(testing::Message() << activities[a].activity << " choice " << c.choice);
            Choose(id);
            // The status widget refreshes the status every second.
            EXPECT_TRUE(PumpUntil(
                [&]
                {
                    CPXCHostStatus status;
                    CPXCClient::GetClientState()->GetHostStatus(m_host, &status);
                    return (status.*activities[a].mode)() == c.mode &&
                           (status.*activities[a].permanent)() == c.permanent;
                },
                std::chrono::seconds(10)));
            // Once the client reports the mode, the item shows enabled and checked.
            EXPECT_EQ(std::make_pair(true, true), MenuItem(id));
        }
}

// On the overview the menu acts on every selected host, and checks a mode only when they all report it.
TEST_F(HostMenuTest, TheOverviewSetsTheModeOfEverySelectedHost)
{
    // One peer serves two hosts, each on its own port; they are saved under two names.
    StartPeer(0, 2);
    const std::vector<int> ports = m_peer->GetPorts();
    // The settings are written here, before SetUp, because this test does not go through
    // StartProgram.
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", PASSWORD, ports[0], true) +
                                          SavedConnectionText("localhost", PASSWORD, ports[1], true));
    CProgramTest::SetUp();
    m_window = WaitForMainWindow();
    ASSERT_NE(nullptr, m_window);
    PXCHOST hosts[2] = {};
    auto connected = [](PXCHOST host)
    {
        CPXCHost record;
        return host && CPXCClient::GetClientState()->GetHost(host, &record) == PXCERR_SUCCESS &&
               record.GetConnectionState() == HOST_STATE_CONNECTED;
    };
    // Polled, because both handles exist only once the hosts are added; 20 seconds allows for two
    // connections.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            hosts[0] = FindAddedHost("127.0.0.1");
            hosts[1] = FindAddedHost("localhost");
            return connected(hosts[0]) && connected(hosts[1]);
        },
        std::chrono::seconds(20)));
    auto* overview = dynamic_cast<CStatusPage*>(m_window->GetNotebook()->GetPage(0));
    ASSERT_NE(nullptr, overview);
    m_window->GetNotebook()->SetSelection(0);
    auto select = [&](std::vector<PXCHOST> selected)
    {
        std::vector<long> rows;
        for (PXCHOST host : selected)
            rows.push_back(overview->GetTable().FindRow(host, wxEmptyString));
        // The first row given becomes the current row; an empty selection passes -1.
        overview->GetList()->SelectRows(rows, rows.empty() ? -1 : rows.front());
    };
    auto permanentMode = [](PXCHOST host)
    {
        CPXCHostStatus status;
        CPXCClient::GetClientState()->GetHostStatus(host, &status);
        return status.GetTaskModePermanent();
    };
    // The computing activity's ids: always, auto and never sit at offsets 0, 1 and 2.
    const int always = CHostMenu::ID_FIRST_MODE, automatic = always + 1, never = always + 2;
    ASSERT_TRUE(PumpUntil([&] { return overview->GetTable().FindRow(hosts[1], wxEmptyString) >= 0; }));

    select({});
    // With nothing selected on the overview, the mode items are disabled.
    EXPECT_FALSE(MenuItem(never).first) << "nothing selected";
    select({hosts[0], hosts[1]});
    for (const auto& [id, mode] : {std::pair{never, PXCRUNMODE_NEVER}, std::pair{automatic, PXCRUNMODE_AUTO}})
    {
        Choose(id);
        EXPECT_TRUE(PumpUntil([&] { return permanentMode(hosts[0]) == mode && permanentMode(hosts[1]) == mode; },
                              std::chrono::seconds(10)))
            << mode;
        EXPECT_EQ(std::make_pair(true, true), MenuItem(id)) << mode;
    }

    select({hosts[1]});
    Choose(always);
    ASSERT_TRUE(PumpUntil([&] { return permanentMode(hosts[1]) == PXCRUNMODE_ALWAYS; }, std::chrono::seconds(10)));
    // Host 0 still holds auto, the last mode the loop set for both hosts.
    EXPECT_EQ(PXCRUNMODE_AUTO, permanentMode(hosts[0])) << "only the selected host";
    select({hosts[0], hosts[1]});
    // One selected host reports always and the other auto, so both items stay enabled but neither
    // is checked.
    EXPECT_EQ(std::make_pair(true, false), MenuItem(always)) << "the hosts differ";
    EXPECT_EQ(std::make_pair(true, false), MenuItem(automatic)) << "the hosts differ";
}
} // namespace
