/*
 * Drives setting pages of the running program from a frame owned by the test. Text fields are
 * typed into and check boxes toggled through their events. Each step then checks the refusal text
 * beside the field, the settings file on disk, the in-memory settings, the client library's
 * reconnect back-off and sync profiles, and the desktop alert policy. The fixture writes a
 * settings file before the program starts so that the start-up values are known, waits for the
 * main window, and creates the frame. The last test opens the Preferences window from the menu and
 * inspects its book control.
 */
#include <vector>

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "app/BOINCGUIApp.h"
#include "app/DesktopAlerts.h"
#include "app/Interface.h"
#include "app/SettingsPanel.h"
#include "app/base/ConfigManager.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/state/SyncProfile.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"

namespace
{
// The program started with settings of its own; a page of Preferences stands in a frame of the test.
class PreferencesTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        // Written before the base set-up waits for the main window, so these values are in place
        // at start. The first test expects FirstWait=0 to come back as 5, and the next test shows
        // that 0 is refused for that field.
        WriteSettingsFile(*m_environment, "[Reconnect]\nFirstWait=0\nLongestWait=120\n[History]\nRetentionDays=30\n");
        CProgramTest::SetUp();
        m_window = WaitForMainWindow();
        ASSERT_NE(nullptr, m_window);
        // A top-level frame without a parent holds every page a test shows. Pages are its children
        // and go with it.
        m_frame = new wxFrame(nullptr, wxID_ANY, "preferences page");
    }

    void TearDown() override
    {
        // The frame and its page are destroyed while the program is still running, before the base
        // teardown.
        m_frame->Destroy();
        CProgramTest::TearDown();
    }

    CSettingsPanel* ShowPage(const std::vector<ESetting>& shown)
    {
        // The panel shows only the listed settings. Being a child of m_frame, it is destroyed with
        // the frame.
        auto* panel = new CSettingsPanel(m_frame, wxGetApp().GetSettings(), "intro", shown);
        m_frame->Show();
        return panel;
    }

    static void Type(CSettingsPanel& panel, ESetting setting, const wxString& text)
    {
        // The cast assumes the control of a numeric setting is a text control. Using ChangeValue
        // instead would skip the event, and with it the panel's validation and saving.
        static_cast<wxTextCtrl*>(panel.GetControl(setting))->SetValue(text); // SetValue sends wxEVT_TEXT
    }

    static void Check(CSettingsPanel& panel, ESetting setting, bool on)
    {
        // wxCheckBox::SetValue sends no event, so a wxEVT_CHECKBOX event carrying the new state in
        // its int is built and processed to reach the panel as a click would.
        auto* box = static_cast<wxCheckBox*>(panel.GetControl(setting));
        box->SetValue(on);
        wxCommandEvent clicked(wxEVT_CHECKBOX, box->GetId());
        clicked.SetEventObject(box);
        clicked.SetInt(on ? 1 : 0);
        box->ProcessWindowEvent(clicked);
    }

    static long Saved(const wxString& path, long otherwise = -1)
    {
        // A new wxFileConfig is opened on each call, so the value read is what reached the file,
        // not anything held in memory.
        wxFileConfig file("", "", CConfigManager::GetSettingsFilePath(), "", wxCONFIG_USE_LOCAL_FILE);
        // Returns `otherwise` (-1 by default) when the key is absent from the file.
        return file.ReadLong(path, otherwise);
    }

    static uint32_t FirstWait()
    {
        uint32_t first = 0, last = 0;
        // The library reports both back-off bounds; only the first one is returned.
        CPXCClient::GetClientState()->GetReconnectBackOff(first, last);
        return first;
    }

    CInterface* m_window = nullptr;
    wxFrame* m_frame = nullptr;
};

// The first window of the class among the window's children, at any depth.
template <class Window> Window* FindChild(wxWindow* parent)
{
    // Depth-first: each child is tested before its own children are searched. The result is the
    // first match in that order, or null.
    for (wxWindow* child : parent->GetChildren())
    {
        if (auto* found = dynamic_cast<Window*>(child))
            return found;
        if (auto* found = FindChild<Window>(child))
            return found;
    }
    return nullptr;
}
} // namespace

TEST_F(PreferencesTest, SavedValuesReachTheLibraryAtStartAndOneOutOfRangeReadsAsItsDefault)
{
    uint32_t first = 0, last = 0;
    CPXCClient::GetClientState()->GetReconnectBackOff(first, last);
    // 5 although the file says 0: the out-of-range value was replaced by its default.
    EXPECT_EQ(5u, first);
    // 120 came from the file unchanged and reached the library at start.
    EXPECT_EQ(120u, last);
    // HistoryRetention is listed only so that its start value of 30 can be checked on the page.
    CSettingsPanel* page = ShowPage({ESetting::ReconnectFirstWait, ESetting::HistoryRetention});
    EXPECT_EQ("5", static_cast<wxTextCtrl*>(page->GetControl(ESetting::ReconnectFirstWait))->GetValue());
    EXPECT_EQ("30", static_cast<wxTextCtrl*>(page->GetControl(ESetting::HistoryRetention))->GetValue());
}

TEST_F(PreferencesTest, ANumberIsTakenSavedAndAppliedAtOnceOrRefusedBesideItsFieldAndNotApplied)
{
    CSettingsPanel* page = ShowPage({ESetting::ReconnectFirstWait, ESetting::ReconnectLongestWait,
                                     ESetting::EventLogLimit, ESetting::HistoryRetention});
    // The cases run in order, and each depends on the state the previous ones left. "121" is
    // refused because LongestWait is still 120. "11" is refused because FirstWait is 12 by then. A
    // refused entry leaves the saved column at the last accepted value.
    const struct
    {
        ESetting setting;
        const char* text;
        bool taken;
        const char* path;
        long saved;
    } cases[] = {
        {ESetting::ReconnectFirstWait, "12", true, "/Reconnect/FirstWait", 12},
        {ESetting::ReconnectFirstWait, "0", false, "/Reconnect/FirstWait", 12},
        {ESetting::ReconnectFirstWait, "121", false, "/Reconnect/FirstWait", 12}, // longer than the longest
        {ESetting::ReconnectFirstWait, "twelve", false, "/Reconnect/FirstWait", 12},
        {ESetting::ReconnectLongestWait, "11", false, "/Reconnect/LongestWait", 120}, // shorter than the first
        {ESetting::ReconnectLongestWait, "600", true, "/Reconnect/LongestWait", 600},
        {ESetting::EventLogLimit, "2500", true, "/Event Log/MaxMessages", 2500},
        {ESetting::EventLogLimit, "1000001", false, "/Event Log/MaxMessages", 2500},
        {ESetting::HistoryRetention, "-3", false, "/History/RetentionDays", 30},
        {ESetting::HistoryRetention, "90", true, "/History/RetentionDays", 90},
    };
    for (const auto& c : cases)
    {
        Type(*page, c.setting, c.text);
        // Accepted means the refusal text beside the field is empty. The text is printed when a
        // case fails.
        EXPECT_EQ(c.taken, page->GetRefusal(c.setting).empty()) << c.text << ": " << page->GetRefusal(c.setting);
        EXPECT_EQ(c.saved, Saved(c.path)) << c.text;
        // The in-memory settings must agree with the file after every case, whether the entry was
        // accepted or refused.
        EXPECT_EQ(c.saved, wxGetApp().GetSettings().Get(c.setting)) << c.text;
        // No case is expected to fail on saving; only validation refuses here.
        EXPECT_TRUE(page->GetSaveProblem().empty()) << c.text;
    }
    uint32_t first = 0, last = 0;
    CPXCClient::GetClientState()->GetReconnectBackOff(first, last);
    // 12 and 600 are the last accepted values, so each accepted number reached the library as soon
    // as it was typed.
    EXPECT_EQ(12u, first);
    EXPECT_EQ(600u, last);

    // A host added now keeps the new number of messages.
    wxString password = "x";
    PXCHOST host = nullptr;
    // The host is added only after the limit changed. Its message-limit sync profile must already
    // carry the new interval of 2500.
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->AddHost("limit-host", password, 1, false, &host));
    EXPECT_EQ(2500u, CClientState::FindHost(host)->FindSyncProfile(PXCSYNC_MESSAGES_LIMIT)->GetInterval());
}

TEST_F(PreferencesTest, AChangeThatCannotBeSavedAppliesAndTheFootOfThePageSaysSo)
{
    CSettingsPanel* page = ShowPage({ESetting::ReconnectFirstWait, ESetting::HostLostAlert});
    const wxString settings = CConfigManager::GetSettingsFilePath();
    // The file is removed so that wxMkdir can create a directory at its exact path.
    wxRemoveFile(settings);
    ASSERT_TRUE(wxMkdir(settings)); // a folder where the file was: not even root can replace it
    Type(*page, ESetting::ReconnectFirstWait, "7");
    // Read right after the failed save and before the check box is changed, so it describes the
    // failure of the typed number.
    const wxString problem = page->GetSaveProblem();
    // Still blocked, so this change cannot be saved either, although it is still applied to the
    // alert policy.
    Check(*page, ESetting::HostLostAlert, false);
    // The directory is removed before the assertions, so a failing check does not leave the path
    // blocked.
    wxRmdir(settings);

    EXPECT_TRUE(problem.Contains("could not be saved in\n" + settings + "\n")) << problem;
    EXPECT_TRUE(page->GetRefusal(ESetting::ReconnectFirstWait).empty());
    // The value was applied even though it could not be saved.
    EXPECT_EQ(7u, FirstWait());
    EXPECT_FALSE(m_window->GetDesktopAlerts()->GetPolicy().IsEnabled(EAlertKind::HostLost));

    // Saved again: the foot clears.
    Check(*page, ESetting::HostLostAlert, true);
    EXPECT_TRUE(page->GetSaveProblem().empty()) << page->GetSaveProblem();
    EXPECT_EQ(1, Saved("/Notifications/Desktop/HostLost"));
}

TEST_F(PreferencesTest, EachNotificationSwitchIsSavedAndTurnsItsKindOffAndOn)
{
    CSettingsPanel* page = ShowPage(
        {ESetting::FailedTasksAlert, ESetting::HostLostAlert, ESetting::HostBackAlert, ESetting::NewNoticesAlert});
    // Held by reference, so each check below sees the policy as it stands after that step.
    const CAlertPolicy& policy = m_window->GetDesktopAlerts()->GetPolicy();
    const struct
    {
        ESetting setting;
        EAlertKind kind;
        const char* path;
    } cases[] = {
        {ESetting::FailedTasksAlert, EAlertKind::FailedTasks, "/Notifications/Desktop/FailedTasks"},
        {ESetting::HostLostAlert, EAlertKind::HostLost, "/Notifications/Desktop/HostLost"},
        {ESetting::HostBackAlert, EAlertKind::HostBack, "/Notifications/Desktop/HostBack"},
        {ESetting::NewNoticesAlert, EAlertKind::NewNotices, "/Notifications/Desktop/NewNotices"},
    };
    for (const auto& c : cases)
    {
        // Every switch starts on, so the first toggle turns its kind off.
        EXPECT_TRUE(static_cast<wxCheckBox*>(page->GetControl(c.setting))->GetValue()) << c.path;
        Check(*page, c.setting, false);
        EXPECT_FALSE(policy.IsEnabled(c.kind)) << c.path;
        // The file stores the switch as 0 or 1.
        EXPECT_EQ(0, Saved(c.path)) << c.path;
        Check(*page, c.setting, true);
        EXPECT_TRUE(policy.IsEnabled(c.kind)) << c.path;
        EXPECT_EQ(1, Saved(c.path)) << c.path;
    }
}

TEST_F(PreferencesTest, TheMenuOpensOnePreferencesWindowWithItsThreePages)
{
    // Collects the visible top-level windows titled as the Preferences window.
    const auto shown = []
    {
        std::vector<wxWindow*> windows;
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (window->GetLabel() == "Paxmere-Kestrin - Preferences" && window->IsShown())
                windows.push_back(window);
        }
        return windows;
    };
    // The menu command is sent twice, with pending events pumped in between. The second choice
    // must not open another window.
    for (int time = 0; time < 2; ++time)
    {
        wxCommandEvent chosen(wxEVT_MENU, wxID_PREFERENCES);
        m_window->ProcessWindowEvent(chosen);
        PumpPending();
    }
    // The window may appear only after further events, so the test waits for it before counting.
    ASSERT_TRUE(PumpUntil([&] { return !shown().empty(); }));
    // Exactly one is shown despite the two menu choices.
    ASSERT_EQ(1u, shown().size());
    // The first book control found depth-first; its three pages must appear in this order.
    auto* book = FindChild<wxBookCtrlBase>(shown().front());
    ASSERT_NE(nullptr, book);
    ASSERT_EQ(3u, book->GetPageCount());
    EXPECT_EQ("Notifications", book->GetPageText(0));
    EXPECT_EQ("Connections", book->GetPageText(1));
    EXPECT_EQ("Keeping", book->GetPageText(2));
}
