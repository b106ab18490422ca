/*
 * Tests the event log dialog against a simulated host. Set-up starts a simulation with 200
 * messages and waits until the library holds all of them. AddMessage injects more through the
 * simulator and can pump until the new message is the last body the library holds. The tests cover
 * order and following new messages, pruning to a limit while the reader keeps their place and
 * selection, the project filter by name or URL, copying selected rows, saved window geometry, and
 * Escape. Each test works inside the modal loop via WithEventLog and pumps events until the list
 * catches up.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dialog.h>

#include "app/BOINCGUIApp.h"
#include "app/ClientPage.h"
#include "app/Interface.h"
#include "app/base/ConfigManager.h"
#include "app/base/WindowGeometry.h"
#include "dialogs/EventLogList.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/state/SyncProfile.h"
#include "tests/app/EventLogSupport.h"
#include "tests/app/SimulatedClientPageTest.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
// The program connected to one simulated host with a few hundred messages, the simulation frozen so that only
// the test's messages arrive. The library's pass is shortened: one-second kinds run every 100 ms.
class EventLogTest : public CSimulatedClientPageTest
{
protected:
    void SetUp() override
    {
        SimulatedCoreClientOptions options = SimulationOptions();
        options.load.messages = 200;
        StartSimulation(options);
        StartProgram();
        // Stops if program start-up already failed, since m_page cannot be used then.
        if (HasFatalFailure())
            return;
        // Waits for all 200 so each test starts from the full list.
        ASSERT_TRUE(PumpUntil([&] { return HostMessageBodies(m_page->GetHost()).size() >= 200; }));
    }

    // Adds a message on the simulated host; with `wait`, until the library holds it.
    void AddMessage(const wxString& project, const wxString& body, int priority = 1, bool wait = true)
    {
        m_sim->AddMessage(0, project.utf8_string(), priority, body.utf8_string());
        if (wait)
        {
            // Only works for a body that is unique and last; bursts pass wait false and wait on
            // the list instead.
            ASSERT_TRUE(PumpUntil([&] { return LastOf(HostMessageBodies(m_page->GetHost())) == body; })) << body;
        }
    }

    // Project records of the page's host. A record whose GetProject call fails stays
    // default-constructed.
    std::vector<CPXCProject> Projects() const
    {
        CClientState* state = CPXCClient::GetClientState();
        std::vector<PXCPROJECT> handles;
        state->EnumerateProjects(handles, m_page->GetHost());
        std::vector<CPXCProject> projects(handles.size());
        for (size_t i = 0; i < handles.size(); ++i)
            state->GetProject(handles[i], &projects[i]);
        return projects;
    }

    static bool LastRowVisible(const CEventLogList& list)
    {
        // True when the top row plus one page reaches the end. For example, top 190 with 12 rows
        // per page and 202 rows gives 202 >= 202.
        return list.GetTopItem() + list.GetCountPerPage() >= list.GetItemCount();
    }

    static wxString LastOf(const std::vector<wxString>& texts) { return texts.empty() ? wxString() : texts.back(); }

    static bool Contains(const std::vector<wxString>& texts, const wxString& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(EventLogTest, ShowsTheHostsMessagesInOrderAndFollowsNewOnesUnlessTheUserScrolledUp)
{
    const CSyncProfile* sync = CClientState::FindHost(m_page->GetHost())->FindSyncProfile(PXCSYNC_MESSAGES);
    ASSERT_NE(nullptr, sync);
    // Confirms the messages kind is a one-second kind, which the fixture's shortened pass relies
    // on.
    EXPECT_EQ(1u, sync->GetInterval());
    AddMessage("", "Before the dialog opens");

    WithEventLog(*m_page,
                 [&](wxDialog& dialog)
                 {
                     CEventLogList& list = *EventLogList(dialog);
                     EXPECT_GE(list.GetItemCount(), 200);
                     EXPECT_EQ(HostMessageBodies(m_page->GetHost()), ColumnTexts(list, 2));
                     EXPECT_TRUE(LastRowVisible(list));
                     // Copy starts disabled because no row is selected.
                     EXPECT_FALSE(EventLogCopyButton(dialog)->IsEnabled());

                     // A burst arrives in order, and the last row stays in view.
                     for (const char* body : {"Live 1", "Live 2", "Live 3"})
                         AddMessage("", body, 1, false);
                     // The burst is added without waiting, so the wait is on the list's last row.
                     ASSERT_TRUE(PumpUntil([&] { return LastOf(ColumnTexts(list, 2)) == "Live 3"; }));
                     EXPECT_EQ(HostMessageBodies(m_page->GetHost()), ColumnTexts(list, 2));
                     EXPECT_TRUE(LastRowVisible(list));

                     // A user reading older messages is left where they are.
                     list.EnsureVisible(0);
                     // Lets the scroll take effect before the top row is read.
                     PumpPending();
                     ASSERT_EQ(0, list.GetTopItem());
                     AddMessage("", "While reading", 1, false);
                     ASSERT_TRUE(PumpUntil([&] { return LastOf(ColumnTexts(list, 2)) == "While reading"; }));
                     // The new row arrived, but the view stayed at the top.
                     EXPECT_EQ(0, list.GetTopItem());

                     // Back at the bottom, the list follows again.
                     list.EnsureVisible(list.GetItemCount() - 1);
                     PumpPending();
                     AddMessage("", "Following again", 1, false);
                     ASSERT_TRUE(PumpUntil([&] { return LastOf(ColumnTexts(list, 2)) == "Following again"; }));
                     EXPECT_TRUE(LastRowVisible(list));
                 });
}

// The library drops messages when the message limit is lowered, and the list must follow. A
// reader's top row and selection must stay on the same messages even though their indexes shift.
TEST_F(EventLogTest, MessagesTheLibraryDropsLeaveTheListAndAReaderKeepsTheirSelectionAndPlace)
{
    WithEventLog(*m_page,
                 [&](wxDialog& dialog)
                 {
                     CEventLogList& list = *EventLogList(dialog);
                     ASSERT_GT(list.GetItemCount(), 100);
                     // The tenth row from the end stays among the newest 50 after pruning.
                     const long selected = list.GetItemCount() - 10;
                     const wxString body = list.GetItemText(selected, 2);
                     list.SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                     // The user reads a few pages up, within the newest 50.
                     const long top = list.GetItemCount() - 1 - list.GetCountPerPage() - 5;
                     list.EnsureVisible(top);
                     PumpPending();
                     ASSERT_EQ(top, list.GetTopItem());
                     const wxString topBody = list.GetItemText(top, 2);

                     // The oldest go, the newest 50 stay.
                     CPXCClient::GetClientState()->SetSyncInterval(m_page->GetHost(), PXCSYNC_MESSAGES_LIMIT, 50);
                     ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 50; })) << list.GetItemCount();
                     PumpPending();
                     EXPECT_EQ(HostMessageBodies(m_page->GetHost()), ColumnTexts(list, 2));
                     // The same message is still at the top, though its index moved down.
                     EXPECT_EQ(topBody, list.GetItemText(list.GetTopItem(), 2));
                     EXPECT_EQ(1, list.GetSelectedItemCount());
                     EXPECT_EQ(body, list.GetItemText(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2));
                     // Copy stays enabled because the selection survived pruning.
                     EXPECT_TRUE(EventLogCopyButton(dialog)->IsEnabled());
                 });
}

TEST_F(EventLogTest, TheProjectFilterKeepsThatProjectsMessagesByNameOrURLAndThoseWithoutAProject)
{
    ASSERT_TRUE(PumpUntil([&] { return Projects().size() >= 2; }));
    const std::vector<CPXCProject> projects = Projects();
    // Two projects are needed: the first is filtered for, and the second must be hidden.
    const CPXCProject& chosen = projects[0];
    const CPXCProject& other = projects[1];
    // Messages may name their project by name or by master URL; both must pass the filter for the
    // chosen project.
    AddMessage(chosen.GetProjectName(), "By name");
    AddMessage(chosen.GetMasterURL(), "By URL");
    AddMessage(other.GetProjectName(), "Another project's");
    AddMessage("", "Without a project");

    WithEventLog(
        *m_page,
        [&](wxDialog& dialog)
        {
            CEventLogList& list = *EventLogList(dialog);
            wxComboBox& filter = *EventLogFilter(dialog);
            // The filter starts at <None>, which shows every message.
            EXPECT_EQ("<None>", filter.GetValue());
            const wxArrayString strings = filter.GetStrings();
            std::vector<wxString> entries(strings.begin(), strings.end());
            std::vector<wxString> expected = {"<None>"};
            for (const CPXCProject& project : projects)
                expected.push_back(project.GetProjectName());
            // Sorted because only which entries exist matters, not their order.
            std::sort(entries.begin(), entries.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, entries);

            ASSERT_TRUE(SelectFilter(filter, chosen.GetProjectName()));
            std::vector<wxString> bodies = ColumnTexts(list, 2);
            for (const char* body : {"By name", "By URL", "Without a project"})
                EXPECT_TRUE(Contains(bodies, body)) << body;
            EXPECT_FALSE(Contains(bodies, "Another project's"));
            for (const wxString& project : ColumnTexts(list, 1))
                EXPECT_TRUE(project.empty() || project == chosen.GetProjectName() || project == chosen.GetMasterURL())
                    << project;

            // New messages pass the same filter.
            AddMessage(other.GetProjectName(), "Another project's, live", 1, false);
            AddMessage(chosen.GetMasterURL(), "By URL, live", 1, false);
            AddMessage("", "Without a project, live", 1, false);
            ASSERT_TRUE(PumpUntil([&] { return LastOf(ColumnTexts(list, 2)) == "Without a project, live"; }));
            bodies = ColumnTexts(list, 2);
            EXPECT_TRUE(Contains(bodies, "By URL, live"));
            EXPECT_FALSE(Contains(bodies, "Another project's, live"));

            // Going back to <None> shows every message the library holds.
            ASSERT_TRUE(SelectFilter(filter, "<None>"));
            EXPECT_EQ(HostMessageBodies(m_page->GetHost()), ColumnTexts(list, 2));
        });
}

TEST_F(EventLogTest, CopyPutsTheSelectedRowsOnTheClipboardInListOrderAndNeedsASelection)
{
    // Priority 2 makes this a user alert, so its row is drawn in red.
    AddMessage("", "Disk is full", 2);
    WithEventLog(*m_page,
                 [&](wxDialog& dialog)
                 {
                     CEventLogList& list = *EventLogList(dialog);
                     wxWindow& copy = *EventLogCopyButton(dialog);
                     const long last = list.GetItemCount() - 1;
                     EXPECT_EQ(*wxRED, list.GetItemTextColour(last)) << "a user alert";
                     EXPECT_NE(*wxRED, list.GetItemTextColour(last - 1));

                     EXPECT_FALSE(copy.IsEnabled());
                     // Selected out of order; the clipboard must still follow list order 1, 3,
                     // last.
                     for (long row : {last, 1L, 3L})
                         list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                     EXPECT_TRUE(copy.IsEnabled());
                     ClickButton(copy);

                     wxString expected;
                     for (long row : {1L, 3L, last})
                         expected += list.GetItemText(row, 0) + " | " + list.GetItemText(row, 1) + " | " +
                                     list.GetItemText(row, 2) + "\r\n";
                     wxTextDataObject text;
                     ASSERT_TRUE(wxTheClipboard->Open());
                     EXPECT_TRUE(wxTheClipboard->GetData(text));
                     wxTheClipboard->Close();
                     EXPECT_EQ(expected, text.GetText());
                     EXPECT_EQ(3u, text.GetText().Freq('\n'));

                     // Clearing every selection disables Copy again.
                     for (long row : {1L, 3L, last})
                         list.SetItemState(row, 0, wxLIST_STATE_SELECTED);
                     EXPECT_FALSE(copy.IsEnabled());
                 });
}

// The dialog opens at its saved geometry, or at a default, clamped onto the screen; the geometry
// it has when closed is saved. The default is 800 by 600, placed 30 pixels from the right edge and
// 30 from the top. A width wider than the screen shrinks to leave 30 pixels on each side, with
// left moved to 30.
TEST_F(EventLogTest, OpensWhereItWasClampedOntoTheScreenAndSavesWhereItIs)
{
    const wxSize screen = GetScreenSize();
    struct
    {
        const char* name;
        long left, top, width, height; // saved; 0 width: nothing saved
        wxRect expected;
    } const cases[] = {
        {"defaults", 0, 0, 0, 0, wxRect(screen.x - 830, 30, 800, 600)},
        {"wider than the screen", 100, 50, screen.x + 200, 400, wxRect(30, 50, screen.x - 60, 400)},
        {"saved", 120, 80, 640, 480, wxRect(120, 80, 640, 480)},
    };
    CConfigManager& config = *wxGetApp().GetConfigManager();
    for (const auto& c : cases)
    {
        // Each case starts with no saved geometry.
        config.DeleteConfigGroup("Event Log", "");
        if (c.width > 0)
        {
            config.SetConfigValue("Event Log", "", "Left", c.left);
            config.SetConfigValue("Event Log", "", "Top", c.top);
            config.SetConfigValue("Event Log", "", "Width", c.width);
            config.SetConfigValue("Event Log", "", "Height", c.height);
        }
        WithEventLog(*m_page,
                     [&](wxDialog& dialog)
                     {
                         // Where the toolkit first puts a modal dialog is not where it stays.
                         auto geometry = [&] { return wxRect(dialog.GetPosition(), dialog.GetClientSize()); };
                         // The result is ignored; the expectation below reports a mismatch once
                         // two seconds have passed.
                         PumpUntil([&] { return geometry() == c.expected; }, std::chrono::seconds(2));
                         EXPECT_EQ(c.expected, geometry()) << c.name;
                         // Moved and resized before closing, so the values read back after
                         // WithEventLog are the ones saved on close.
                         dialog.SetClientSize(700, 500);
                         dialog.Move(40, 60);
                     });
        long left = 0, top = 0, width = 0, height = 0;
        config.GetConfigValue("Event Log", "", "Left", -1, left);
        config.GetConfigValue("Event Log", "", "Top", -1, top);
        config.GetConfigValue("Event Log", "", "Width", -1, width);
        config.GetConfigValue("Event Log", "", "Height", -1, height);
        EXPECT_EQ(wxRect(40, 60, 700, 500), wxRect(left, top, width, height)) << c.name;
    }
}
// Escape arrives as a char-hook event; the dialog must end its modal loop with wxID_OK, the same
// code its OK button gives.
TEST_F(EventLogTest, EscapeClosesItAsOKDoes)
{
    WithEventLog(*m_page,
                 [&](wxDialog& dialog)
                 {
                     wxKeyEvent escape(wxEVT_CHAR_HOOK);
                     escape.m_keyCode = WXK_ESCAPE;
                     escape.SetEventObject(&dialog);
                     dialog.HandleWindowEvent(escape);
                     EXPECT_FALSE(dialog.IsModal());
                     EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
                 });
}
} // namespace
