/*
 * Tests the client page of a program connected at start-up to one simulated core client. SetUp
 * starts the simulator with a password, 12 tasks and a speed-up of 10, then saves a connection to
 * its first port and starts the program. It then waits for the main window, the client page and a
 * "Connected" status. The tests check the page's column layout and scrolling, the sync profiles
 * that live and die with the page, the status lines, and the host details dialog. The last test
 * checks that a host that stops answering never freezes the window. TearDown stops the program
 * before the simulator.
 */
#include "app/ClientPage.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>

#include "app/Interface.h"
#include "dialogs/DlgHostDetails.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/state/SyncProfile.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetStatus.h"
#include "widgets/WidgetUsage.h"

namespace
{
constexpr const char* PASSWORD = "page-password";
constexpr wxWindowID ID_USAGE_DETAILS = 7301;

// Returns 0 when the host has no profile of that kind, so a missing profile reads the same as a
// zero interval.
uint32_t SyncInterval(PXCHOST host, int32_t kind)
{
    const CSyncProfile* profile = CClientState::FindHost(host)->FindSyncProfile(kind);
    return profile ? profile->GetInterval() : 0;
}

// The program connected at start-up to one simulated core client.
class ClientPageTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        SimulatedCoreClientOptions options;
        options.password = PASSWORD;
        options.hostName = "simulated-page";
        options.tasks = 12;
        options.speedUp = 10;
        m_sim = std::make_unique<CSimulatedCoreClient>(options);
        m_sim->Start();
        WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", PASSWORD, m_sim->GetPorts()[0], true));
        CProgramTest::SetUp();
        m_window = WaitForMainWindow();
        ASSERT_NE(nullptr, m_window);
        // The page is added to the notebook later than the window, so the test pumps until it is
        // found.
        ASSERT_TRUE(PumpUntil([&] { return (m_page = FindPage()) != nullptr; }));
        m_host = m_page->GetHost();
        ASSERT_TRUE(PumpUntil([&] { return m_page->GetStatus()->GetConnectionText().StartsWith("Connected"); },
                              std::chrono::seconds(15)))
            << m_page->GetStatus()->GetConnectionText() << " / " << m_page->GetStatus()->GetActivityText();
    }

    // The program is torn down while the simulator is still running, and only then is the
    // simulator released.
    void TearDown() override
    {
        CProgramTest::TearDown();
        m_sim.reset();
    }

    CClientPage* FindPage() const
    {
        wxNotebook* notebook = m_window->GetNotebook();
        // Returns the first notebook page that is a CClientPage.
        for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        {
            if (auto* clientPage = dynamic_cast<CClientPage*>(notebook->GetPage(page)))
                return clientPage;
        }
        return nullptr;
    }

    std::unique_ptr<CSimulatedCoreClient> m_sim;
    CInterface* m_window = nullptr;
    CClientPage* m_page = nullptr;
    PXCHOST m_host = nullptr;
};

TEST_F(ClientPageTest, TheWidgetsStandInOrderInOneColumn)
{
    wxSizer* sizer = m_page->GetSizer();
    std::vector<wxWindowID> ids;
    for (const wxSizerItem* item : sizer->GetChildren())
    {
        // Spacers, 2 by 2 pixels, stand at both ends. Every window item must have a 3-pixel border
        // on its left and right and must expand.
        if (item->IsSpacer())
        {
            EXPECT_EQ(wxSize(2, 2), item->GetSpacer());
            ids.push_back(wxID_NONE);
            continue;
        }
        EXPECT_EQ(3, item->GetBorder());
        // Masking with wxEXPAND | wxALL compares only the expand and border-side bits and ignores
        // alignment flags.
        EXPECT_EQ(wxEXPAND | wxLEFT | wxRIGHT, item->GetFlag() & (wxEXPAND | wxALL));
        ids.push_back(item->GetWindow()->GetId());
    }
    ASSERT_GE(ids.size(), 7u);
    EXPECT_EQ(wxID_NONE, ids.front());
    EXPECT_EQ(wxID_NONE, ids.back());
    // Status, news, then the tasks and transfers lists, projects, usage, event log.
    const std::vector<wxWindowID> order = {7200, 6900, 7000, 7300, 6800};
    std::vector<wxWindowID> seen;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(seen),
                 [&](wxWindowID id) { return std::find(order.begin(), order.end(), id) != order.end(); });
    EXPECT_EQ(order, seen);
    EXPECT_EQ(wxColour(176, 196, 222), m_page->GetBackgroundColour());
}

TEST_F(ClientPageTest, ThePageScrollsVerticallyOnlyAndFollowsItsWidgets)
{
    int x = -1, y = -1;
    m_page->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(25, y);
    // A busy host's lists stand taller than the page.
    m_page->GetSizer()->Insert(1, 10, 2000);
    m_page->GetStatus()->Expand(true);
    PumpPending();
    const int expandedHeight = m_page->GetVirtualSize().y;
    EXPECT_GE(expandedHeight, m_page->GetSizer()->GetMinSize().y);
    EXPECT_GT(expandedHeight, m_page->GetClientSize().y);

    m_page->GetStatus()->Expand(false);
    PumpPending();
    EXPECT_LT(m_page->GetVirtualSize().y, expandedHeight) << "collapsing the status shrinks the scrolled area";
    m_page->GetStatus()->Expand(true);
    PumpPending();
    // Expanding again must restore exactly the earlier height, so collapsing and expanding are
    // symmetric.
    EXPECT_EQ(expandedHeight, m_page->GetVirtualSize().y);

    // Content wider than the page stays inside its card; every card keeps the page's width.
    m_page->GetSizer()->Insert(1, 5000, 2);
    m_page->GetStatus()->Expand(false);
    PumpPending();
    const int width = m_page->GetClientSize().x;
    EXPECT_EQ(width, m_page->GetVirtualSize().x);
    // The 3-pixel border on each side makes the card 6 pixels narrower than the page, for example
    // 394 on a 400-pixel page.
    EXPECT_EQ(width - 6, m_page->GetStatus()->GetSize().x) << "3 pixels on either side";
}

// The page keeps a host-status profile every 1 s and a state profile every 3600 s. Deleting the
// page must drop both to 0.
TEST_F(ClientPageTest, TheStatusWidgetSynchronizesWhileThePageLives)
{
    EXPECT_EQ(1u, SyncInterval(m_host, PXCSYNC_HOSTSTATUS));
    EXPECT_EQ(3600u, SyncInterval(m_host, PXCSYNC_STATE));
    wxNotebook* notebook = m_window->GetNotebook();
    notebook->DeletePage(notebook->FindPage(m_page));
    EXPECT_EQ(0u, SyncInterval(m_host, PXCSYNC_HOSTSTATUS));
    EXPECT_EQ(0u, SyncInterval(m_host, PXCSYNC_STATE));
}

TEST_F(ClientPageTest, TheStatusLinesFollowTheHost)
{
    CWidgetStatus* status = m_page->GetStatus();
    EXPECT_TRUE(PumpUntil([&] { return status->GetConnectionText().StartsWith("Connected, BOINC 7.20.5, "); }))
        << status->GetConnectionText();
    EXPECT_TRUE(PumpUntil([&] { return status->GetConnectionText().Contains("tasks running"); }))
        << status->GetConnectionText();
    EXPECT_TRUE(PumpUntil([&] { return status->GetActivityText() == "Computing: auto. Network: auto"; }))
        << status->GetActivityText();

    CClientState* state = CPXCClient::GetClientState();
    // PostCommand only queues the command, so the new activity text is waited for afterwards.
    ASSERT_EQ(PXCERR_SUCCESS,
              state->PostCommand(CPXCCommand::SetRunMode(m_host, PXCRUNMODE_NEVER), "suspend computing"));
    EXPECT_TRUE(PumpUntil([&]
                          { return status->GetActivityText() == "Computing: suspended (user request). Network: auto"; },
                          std::chrono::seconds(10)))
        << status->GetActivityText();

    // After the simulator stops, the status must turn to "Disconnected" within 30 s.
    m_sim->Stop();
    EXPECT_TRUE(
        PumpUntil([&] { return status->GetConnectionText().StartsWith("Disconnected"); }, std::chrono::seconds(30)))
        << status->GetConnectionText();
}

TEST_F(ClientPageTest, TheUsageButtonShowsTheHostsComputer)
{
    // Waits until the host reports processors, so the dialog has values to show.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            CPXCHost host;
            CPXCClient::GetClientState()->GetHost(m_host, &host);
            return host.GetProcessorCount() > 0;
        }));
    wxString name, processors, version, coprocessors;
    CModalDialogHook hook(
        [&](wxDialog& dialog)
        {
            auto& details = dynamic_cast<CDlgHostDetails&>(dialog);
            name = details.GetRowValue("Name:");
            processors = details.GetRowValue("Processors:");
            version = details.GetRowValue("Core client:");
            coprocessors = details.GetRowValue("Coprocessors:");
            return static_cast<int>(wxID_OK);
        });
    ClickButton(*m_page->GetUsage()->FindWindow(ID_USAGE_DETAILS));
    EXPECT_EQ(1, hook.GetCount());
    EXPECT_EQ("Paxmere-Kestrin - Host Details - simulated-page", hook.GetLastTitle());
    EXPECT_EQ("simulated-page", name);
    long count = 0;
    // At least 4 processors are expected from the simulated host.
    EXPECT_TRUE(processors.ToLong(&count) && count >= 4) << processors;
    EXPECT_EQ("7.20.5", version);
    EXPECT_EQ("none", coprocessors);
}

TEST_F(ClientPageTest, ASilentHostNeverBlocksTheWindow)
{
    // The simulated client stops answering while the loop below keeps the window busy.
    m_sim->SetSilent(0, true);
    CWidgetStatus* status = m_page->GetStatus();
    CModalDialogHook answer(wxID_OK);
    // Longer than the library's 10 s receive time-out: its synchronizations give up on the host meanwhile.
    wxStopWatch total;
    long longest = 0;
    // For 12 s each step toggles the status widget, opens the details dialog (answered OK by the
    // hook) and pumps events, recording the slowest step.
    while (total.Time() < 12000)
    {
        wxStopWatch step;
        PumpPending();
        status->Expand(!status->IsExpanded());
        ClickButton(*m_page->GetUsage()->FindWindow(ID_USAGE_DETAILS));
        PumpPending();
        longest = std::max(longest, step.Time());
        wxMilliSleep(20);
    }
    // A wait on the network would block for the whole time-out; the bar is loose for a loaded machine.
    EXPECT_LT(longest, 3000);
    // More than 10 dialogs in 12 s shows the loop kept running the whole time.
    EXPECT_GT(answer.GetCount(), 10);
}
} // namespace
