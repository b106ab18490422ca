/*
 * Tests the notification features against a simulated host: the HTML preparation of notice text,
 * the news widget's counters and tab mark, the notifications dialog with its inbox and
 * deleted-items panels, the single-notice viewer, marks kept across a restart, and where the
 * dialog opens. Marks are set either through the application's notification manager or by clicking
 * the dialog's buttons. Each check then pumps the event loop until the widgets reflect the change,
 * because the counters and lists update from events rather than at once. The fixture adds its
 * notices before the program starts, so they are present at the first connection.
 */
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/image.h>
#include <wx/listctrl.h>

#include "app/BOINCGUIApp.h"
#include "app/ClientPage.h"
#include "app/Interface.h"
#include "app/base/ConfigManager.h"
#include "app/base/DisplayFormat.h"
#include "app/base/NotificationManager.h"
#include "app/base/WindowGeometry.h"
#include "dialogs/DlgNotification.h"
#include "dialogs/DlgNotifications.h"
#include "dialogs/NotificationsGarbagePanel.h"
#include "dialogs/NotificationsInboxPanel.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/events/EventTypes.h"
#include "tests/app/SimulatedClientPageTest.h"
#include "tests/app/TransferPageSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetNews.h"

namespace
{
// Scans column 2, which holds the title in these lists, and returns the first matching row. It
// returns -1 when no row matches, which the PumpUntil predicates test with >= 0 or < 0.
long FindRow(const wxListCtrl& list, const wxString& title)
{
    for (long row = 0; row < list.GetItemCount(); ++row)
    {
        if (list.GetItemText(row, 2) == title)
            return row;
    }
    return -1;
}

// Column 2 of every row in display order, used to compare a whole list and to print it when a
// check fails.
std::vector<wxString> Titles(const wxListCtrl& list)
{
    std::vector<wxString> titles;
    for (long row = 0; row < list.GetItemCount(); ++row)
        titles.push_back(list.GetItemText(row, 2));
    return titles;
}

// Unread rows are drawn bold, so this is the tests' probe for whether a row is unread.
bool IsBold(const wxListCtrl& list, long row)
{
    return list.GetItemFont(row).GetWeight() == wxFONTWEIGHT_BOLD;
}

// Pumping after the state change lets the panel's selection handler enable or swap its buttons
// before the test clicks one.
void Select(wxListCtrl& list, long row)
{
    list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpPending();
}

// Line breaks, CRLF or LF, become <BR>, and each _("...") marker is replaced by its inner text. An
// unterminated marker stays as written, so "_(\"first\") then _(\"open" yields "first then
// _(\"open". A closing quote with no opener is left alone, and an empty marker vanishes.
TEST(PrepareNotificationHtmlTest, LineBreaksAndTranslationMarkers)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"one\r\ntwo\nthree", "one<BR>two<BR>three"},
        {"_(\"Hello\") and again _(\"Hello\")!", "Hello and again Hello!"},
        {"_(\"first\") then _(\"open", "first then _(\"open"},
        {"no marker\") here", "no marker\") here"},
        {"_(\"\")x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, PrepareNotificationHtml(c.text)) << c.text;
}

// The program connected at start-up to one simulated host whose simulation is frozen; besides its own
// notices (a client one, a scheduler one and a news item per project) the host reports two of the test's.
class NotificationsTest : public CSimulatedClientPageTest
{
protected:
    // The simulation must exist before AddNotice uses m_sim, and the program starts last.
    // Maintenance is created 600 s ago and Quota 1200 s ago, so Maintenance is the newer of the
    // two.
    void SetUp() override
    {
        StartSimulation(SimulationOptions());
        const double now = double(wxDateTime::Now().GetTicks());
        m_maintenance = AddNotice("Maintenance tonight", "news", "https://alpha.example/forum/7", now - 600);
        AddNotice("Quota & limits", "Scheduler", "https://alpha.example/quota", now - 1200);
        StartProgram();
    }

    // Also called after ExitProgram in the restart test. The return is needed because an ASSERT
    // failure inside the base call only leaves that call.
    void StartProgram()
    {
        CSimulatedClientPageTest::StartProgram();
        if (HasFatalFailure())
            return;
        m_news = m_page->GetNews();
        ASSERT_NE(nullptr, m_news);
    }

    // Every notice goes to host 0 under project "Alpha". Without a description, the title wrapped
    // in a paragraph is used, so the viewer's text equals the title. Returns the simulator's id,
    // which RemoveNotice takes.
    int AddNotice(const std::string& title, const std::string& category, const std::string& link, double created,
                  const std::string& description = "")
    {
        CSimulatedHost::Notice notice;
        notice.title = title;
        notice.category = category;
        notice.link = link;
        notice.projectName = "Alpha";
        notice.description = description.empty() ? "<p>" + title + "</p>" : description;
        notice.createTime = created;
        return m_sim->AddNotice(0, notice);
    }

    // True once both counters match together. It is false if PumpUntil gives up first.
    bool WaitForCounts(int notices, int news)
    {
        return PumpUntil([&] { return m_news->GetNoticesCount() == notices && m_news->GetNewsCount() == news; });
    }

    // The library's record of the host's notice with this title.
    CPXCNotification FindNotice(const wxString& title) const
    {
        // Looks through the library's notifications for this page's host and compares decoded
        // titles, so an escaped title such as "Quota & limits" still matches.
        CClientState* state = CPXCClient::GetClientState();
        std::vector<PXCNOTIFICATION> handles;
        state->EnumerateNotifications(handles, m_page->GetHost(), 0);
        for (PXCNOTIFICATION handle : handles)
        {
            CPXCNotification notice;
            if (state->GetNotification(handle, &notice) == PXCERR_SUCCESS &&
                DecodeClientText(notice.GetTitle()) == title)
                return notice;
        }
        // The failure is non-fatal: the test goes on with a default-constructed notice.
        ADD_FAILURE() << "no notice " << title;
        return {};
    }

    // The application-wide manager that stores read and deleted marks.
    static CNotificationManager& Store() { return *wxGetApp().GetNotificationManager(); }

    CWidgetNews* m_news = nullptr;
    int m_maintenance = 0;
};

// At start there are two notices, the client's "Notice from BOINC" and the scheduler one. News is
// 5: the two added here plus three from the host's projects.
TEST_F(NotificationsTest, NewsCountersFollowTheNoticesAndTheMarks)
{
    // Client and scheduler notices; the rest, "Scheduler" with a capital among them, is news.
    ASSERT_TRUE(WaitForCounts(2, 5)) << m_news->GetNoticesCount() << " " << m_news->GetNewsCount();

    const CPXCNotification maintenance = FindNotice("Maintenance tonight");
    // Each mark that hides or reads a news item takes one off the news count, and undoing the mark
    // restores it.
    Store().MarkNotificationRead(maintenance, true);
    EXPECT_TRUE(WaitForCounts(2, 4));
    Store().MarkNotificationRead(maintenance, false);
    EXPECT_TRUE(WaitForCounts(2, 5));
    Store().MarkNotificationDeleted(maintenance, true);
    EXPECT_TRUE(WaitForCounts(2, 4));

    // The client's own notices count until they are read, and while the client reports them.
    Store().MarkNotificationRead(FindNotice("Notice from BOINC"), true);
    EXPECT_TRUE(WaitForCounts(1, 4));
    // An unread client notice added while the program runs raises the notice count again. Removing
    // it from the host drops the count, even though it was never read.
    const int added = AddNotice("Internet access needed", "client", "", double(wxDateTime::Now().GetTicks()));
    EXPECT_TRUE(WaitForCounts(2, 4));
    m_sim->RemoveNotice(0, added);
    EXPECT_TRUE(WaitForCounts(1, 4));

    // The hook answers the modal notifications dialog with OK. Its title is the host name followed
    // by " - Notifications".
    CModalDialogHook hook(wxID_OK);
    ClickButton(*m_news->GetViewDetailsButton());
    EXPECT_EQ(1, hook.GetCount());
    EXPECT_EQ("Paxmere-Kestrin - Notifications", hook.GetLastTitle());
}

// The Read mark is written straight into the "NotificationsDB" config group, so the widget only
// learns of it by recounting.
TEST_F(NotificationsTest, ABurstOfNoticeEventsIsCountedOnceAfterIt)
{
    ASSERT_TRUE(WaitForCounts(2, 5));
    // A mark the counter has not heard of yet, then the events of a whole synchronization at once.
    wxGetApp().GetConfigManager()->SetConfigValue(
        "NotificationsDB", CNotificationManager::GetNotificationKey(FindNotice("Maintenance tonight")), "Read", 1);
    // Fifty update events are processed synchronously. The count must stay at 5 during them,
    // proving the recount is deferred rather than done per event.
    for (int i = 0; i < 50; ++i)
    {
        CPXCNotificationEvent update(wxEVT_PXC_NOTIFICATION_UPDATE);
        m_news->ProcessWindowEvent(update);
    }
    EXPECT_EQ(5, m_news->GetNewsCount()) << "recounted inside the burst";
    PumpPending();
    // A single deferred recount after the burst picks up the mark: 5 becomes 4.
    EXPECT_EQ(4, m_news->GetNewsCount());
}

TEST_F(NotificationsTest, UnreadNoticesMarkTheTabAndAMarkThatIsNotSavedIsTold)
{
    ASSERT_TRUE(WaitForCounts(2, 5));
    // The tab's label starts with a bullet while there are unread notices; only the text before
    // the first space is checked.
    auto* notebook = wxDynamicCast(m_page->GetParent(), wxBookCtrlBase);
    ASSERT_NE(nullptr, notebook);
    EXPECT_TRUE(PumpUntil(
        [&] { return notebook->GetPageText(notebook->FindPage(m_page)).BeforeFirst(' ').Contains(wxS("\u2022")); }))
        << notebook->GetPageText(notebook->FindPage(m_page));

    // A folder where the settings file was: not even root can replace it with the file.
    const wxString settings = CConfigManager::GetSettingsFilePath();
    // Replacing the settings file with a directory makes every save fail, whatever the user's
    // permissions.
    wxRemoveFile(settings);
    ASSERT_TRUE(wxMkdir(settings));
    CDlgNotifications dialog(m_page->GetHost());
    wxListCtrl& inboxList = *dialog.GetInbox()->GetList();
    Select(inboxList, FindRow(inboxList, "Maintenance tonight"));
    {
        CModalDialogHook told(wxID_OK);
        ClickButton(*dialog.GetInbox()->GetMarkReadButton());
        // A failed save is reported with a message naming the settings path. The row still loses
        // its bold font, because the mark is kept in memory.
        EXPECT_TRUE(told.GetLastMessage().StartsWith("The mark could not be saved in " + settings))
            << told.GetLastMessage();
    }
    EXPECT_TRUE(PumpUntil([&] { return !IsBold(inboxList, FindRow(inboxList, "Maintenance tonight")); }))
        << "the mark holds until the program ends";
    // Removes the directory so later tests can write settings again.
    wxRmdir(settings);
}

TEST_F(NotificationsTest, MarksMoveRowsBetweenTheInboxAndTheDeletedItems)
{
    ASSERT_TRUE(WaitForCounts(2, 5));
    CDlgNotifications dialog(m_page->GetHost());
    EXPECT_EQ("Paxmere-Kestrin - Notifications", dialog.GetTitle());
    CNotificationsInboxPanel& inbox = *dialog.GetInbox();
    CNotificationsGarbagePanel& deleted = *dialog.GetDeletedItems();
    wxListCtrl& inboxList = *inbox.GetList();
    wxListCtrl& deletedList = *deleted.GetList();
    // Seven rows: the 2 notices plus the 5 news items. With nothing deleted, Open and Undelete
    // stay disabled.
    ASSERT_EQ(7, inboxList.GetItemCount());
    EXPECT_EQ(0, deletedList.GetItemCount());
    EXPECT_FALSE(deleted.GetOpenButton()->IsEnabled());
    EXPECT_FALSE(deleted.GetUndeleteButton()->IsEnabled());

    // Newest first; client and scheduler notices red, all bold while unread.
    wxLongLong previous = wxLongLong(std::numeric_limits<long long>::max());
    for (long row = 0; row < inboxList.GetItemCount(); ++row)
    {
        const CPXCNotification notice = FindNotice(inboxList.GetItemText(row, 2));
        EXPECT_LE(notice.GetCreateTime().GetValue(), previous) << row;
        previous = notice.GetCreateTime().GetValue();
        // Only the exact lower-case categories are red, so the "Scheduler" notice stays black,
        // just as it counts as news.
        const bool red = notice.GetCategory() == "client" || notice.GetCategory() == "scheduler";
        EXPECT_EQ(red ? *wxRED : *wxBLACK, inboxList.GetItemTextColour(row)) << notice.GetTitle();
        EXPECT_TRUE(IsBold(inboxList, row)) << notice.GetTitle();
    }
    // Checks that the title containing an ampersand is found and shown unchanged.
    EXPECT_EQ("Quota & limits", inboxList.GetItemText(FindRow(inboxList, "Quota & limits"), 2));

    // Read and unread swap the font and the buttons.
    Select(inboxList, FindRow(inboxList, "Maintenance tonight"));
    EXPECT_TRUE(inbox.GetMarkReadButton()->IsShown());
    EXPECT_FALSE(inbox.GetMarkUnreadButton()->IsShown());
    ClickButton(*inbox.GetMarkReadButton());
    ASSERT_TRUE(PumpUntil([&] { return !IsBold(inboxList, FindRow(inboxList, "Maintenance tonight")); }));
    EXPECT_FALSE(inbox.GetMarkReadButton()->IsShown());
    EXPECT_TRUE(inbox.GetMarkUnreadButton()->IsShown() && inbox.GetMarkUnreadButton()->IsEnabled());
    ClickButton(*inbox.GetMarkUnreadButton());
    ASSERT_TRUE(PumpUntil([&] { return IsBold(inboxList, FindRow(inboxList, "Maintenance tonight")); }));
    EXPECT_TRUE(inbox.GetMarkReadButton()->IsShown());

    // Delete moves the row to the deleted items, Undelete back.
    ClickButton(*inbox.GetDeleteButton());
    ASSERT_TRUE(PumpUntil([&] { return FindRow(deletedList, "Maintenance tonight") >= 0; }));
    EXPECT_EQ(-1, FindRow(inboxList, "Maintenance tonight"));
    // One row moved out: 7 becomes 6.
    EXPECT_EQ(6, inboxList.GetItemCount());
    Select(deletedList, FindRow(deletedList, "Maintenance tonight"));
    EXPECT_TRUE(deleted.GetUndeleteButton()->IsEnabled());
    ClickButton(*deleted.GetUndeleteButton());
    ASSERT_TRUE(PumpUntil([&] { return FindRow(inboxList, "Maintenance tonight") >= 0; }));
    EXPECT_EQ(0, deletedList.GetItemCount());

    // The client's notices are read and deleted like the others.
    Select(inboxList, FindRow(inboxList, "Notice from BOINC"));
    ClickButton(*inbox.GetMarkReadButton());
    ASSERT_TRUE(PumpUntil([&] { return !IsBold(inboxList, FindRow(inboxList, "Notice from BOINC")); }));
    ClickButton(*inbox.GetDeleteButton());
    ASSERT_TRUE(PumpUntil([&] { return FindRow(deletedList, "Notice from BOINC") >= 0; }));
    EXPECT_EQ(-1, FindRow(inboxList, "Notice from BOINC"));
    Select(deletedList, FindRow(deletedList, "Notice from BOINC"));
    ClickButton(*deleted.GetUndeleteButton());
    ASSERT_TRUE(PumpUntil([&] { return deletedList.GetItemCount() == 0; }));

    // Notices the client adds and removes come and go; when it renumbers them, every row is replaced once, on
    // its page.
    Store().MarkNotificationDeleted(FindNotice("Quota & limits"), true);
    ASSERT_TRUE(PumpUntil([&] { return FindRow(deletedList, "Quota & limits") >= 0; }));
    const int added =
        AddNotice("Fresh news", "news", "https://alpha.example/fresh", double(wxDateTime::Now().GetTicks()));
    ASSERT_TRUE(PumpUntil([&] { return FindRow(inboxList, "Fresh news") >= 0; }));
    EXPECT_EQ(7, inboxList.GetItemCount());
    m_sim->RemoveNotice(0, added);
    ASSERT_TRUE(PumpUntil([&] { return FindRow(inboxList, "Fresh news") < 0 && inboxList.GetItemCount() == 6; }))
        << ::testing::PrintToString(Titles(inboxList));
    // Extra pumping checks that no late refresh brings back a row or duplicates one.
    PumpPending();
    EXPECT_EQ(6, inboxList.GetItemCount()) << ::testing::PrintToString(Titles(inboxList));
    EXPECT_EQ(std::vector<wxString>{"Quota & limits"}, Titles(deletedList));
}

TEST_F(NotificationsTest, OpeningADeletedNoticeShowsItAndMarksItReadWhereItIs)
{
    ASSERT_TRUE(WaitForCounts(2, 5));
    // Deleting Maintenance takes one news item off: 5 becomes 4.
    Store().MarkNotificationDeleted(FindNotice("Maintenance tonight"), true);
    ASSERT_TRUE(WaitForCounts(2, 4));
    CDlgNotifications dialog(m_page->GetHost());
    wxListCtrl& deletedList = *dialog.GetDeletedItems()->GetList();
    ASSERT_EQ(std::vector<wxString>{"Maintenance tonight"}, Titles(deletedList));
    EXPECT_TRUE(deletedList.GetItemState(0, wxLIST_STATE_SELECTED)) << "the first row is selected";

    wxString project, subject, link, text;
    // The callback runs while the viewer is shown, so its fields are read before the hook closes
    // it.
    CModalDialogHook hook(CModalDialogHook::ShowAndRun(
        [&](wxDialog& shown)
        {
            auto& viewer = dynamic_cast<CDlgNotification&>(shown);
            EXPECT_EQ("Paxmere-Kestrin - Notification", viewer.GetTitle());
            project = DialogValue(viewer, "Project:");
            subject = DialogValue(viewer, "Subject:");
            link = viewer.GetLink()->GetURL();
            text = viewer.GetHtmlWindow()->ToText();
        }));
    ClickButton(*dialog.GetDeletedItems()->GetOpenButton());
    EXPECT_EQ(1, hook.GetCount());
    EXPECT_EQ("Alpha", project);
    EXPECT_EQ("Maintenance tonight", subject);
    EXPECT_EQ("https://alpha.example/forum/7", link);
    EXPECT_EQ("Maintenance tonight", text.Strip(wxString::both));

    long read = 0;
    // Opening a notice stores Read = 1 for it.
    Store().ReadNotificationValue(FindNotice("Maintenance tonight"), "Read", read);
    EXPECT_EQ(1, read);
    PumpPending();
    // The notice stays among the deleted items after being read; reading does not undelete it.
    EXPECT_EQ(std::vector<wxString>{"Maintenance tonight"}, Titles(deletedList));
}

TEST_F(NotificationsTest, MarksSurviveARestartOfTheProgram)
{
    ASSERT_TRUE(WaitForCounts(2, 5));
    Store().MarkNotificationRead(FindNotice("Maintenance tonight"), true);
    Store().MarkNotificationDeleted(FindNotice("Quota & limits"), true);
    // Each mark removes one news item: 5 minus 2 leaves 3.
    ASSERT_TRUE(WaitForCounts(2, 3));

    ExitProgram();
    StartProgram();
    // The same counts after a fresh start show that both marks were read back from the saved
    // settings.
    ASSERT_TRUE(WaitForCounts(2, 3));
    CDlgNotifications dialog(m_page->GetHost());
    wxListCtrl& inboxList = *dialog.GetInbox()->GetList();
    const long maintenance = FindRow(inboxList, "Maintenance tonight");
    ASSERT_GE(maintenance, 0);
    EXPECT_FALSE(IsBold(inboxList, maintenance));
    EXPECT_EQ(-1, FindRow(inboxList, "Quota & limits"));
    EXPECT_EQ(std::vector<wxString>{"Quota & limits"}, Titles(*dialog.GetDeletedItems()->GetList()));
}

TEST_F(NotificationsTest, TheViewerLoadsNothingTheNoticeNamesAndOpensOnlyWebLinks)
{
    // A browser that records what it was asked to open.
    const wxString bin = m_environment->GetRoot() + "/bin";
    const wxString record = m_environment->GetRoot() + "/record";
    // The script appends its arguments to the record file. The restricted PATH makes it the
    // xdg-open the program finds.
    wxFileName::Mkdir(bin, 0700, wxPATH_MKDIR_FULL);
    {
        wxFFile script(bin + "/xdg-open", "w");
        script.Write("#!/bin/sh\necho \"$@\" >> '" + record + "'\n");
    }
    wxFileName(bin + "/xdg-open").SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    m_environment->SetVariable("PATH", bin + ":/usr/bin:/bin");

    const wxString picture = m_environment->GetRoot() + "/picture.png";
    // A 400×400 picture. A plain HTML window shows it at full height, which proves the file can
    // load; a shorter viewer therefore means the viewer refused it.
    ASSERT_TRUE(wxImage(400, 400).SaveFile(picture, wxBITMAP_TYPE_PNG));
    const std::string html =
        "First line\r\nSecond line\nThird <img src=\"file://" + picture.ToStdString() +
        "\"> <a href=\"file:///etc/passwd\">local</a> <a href=\"https://alpha.example/read\">web</a>";
    // The notice's own link is a local file too, so both the body link and the link control can be
    // tested.
    AddNotice("Links", "news", "file:///etc/hosts", double(wxDateTime::Now().GetTicks()), html);
    // The new news item raises news from 5 to 6.
    ASSERT_TRUE(WaitForCounts(2, 6));
    const CPXCNotification notice = FindNotice("Links");

    // The picture is there to be loaded: a plain view shows it.
    {
        wxHtmlWindow plain(m_page);
        plain.SetPage(PrepareNotificationHtml(notice.GetDescription()));
        ASSERT_GE(plain.GetInternalRepresentation()->GetHeight(), 400);
    }

    CDlgNotification viewer(m_page->GetHost(), notice.GetNotificationHandle());
    wxHtmlWindow& view = *viewer.GetHtmlWindow();
    EXPECT_LT(view.GetInternalRepresentation()->GetHeight(), 400) << "the local picture was loaded";
    EXPECT_TRUE(view.ToText().StartsWith("First line\nSecond line\nThird")) << view.ToText();

    const wxString shown = view.ToText();
    {
        CModalDialogHook told(wxID_OK);
        // A file link in the body is refused with a message. The link control's file address is
        // refused the same way, giving two messages in total.
        view.OnLinkClicked(wxHtmlLinkInfo("file:///etc/passwd"));
        EXPECT_TRUE(told.GetLastMessage().StartsWith("The address file:///etc/passwd was not opened:"))
            << told.GetLastMessage();
        viewer.GetLink()->SendEvent(); // the link control's own address
        EXPECT_TRUE(told.GetLastMessage().StartsWith("The address file:///etc/hosts was not opened:"));
        EXPECT_EQ(2, told.GetCount());
        PumpPending();
    }
    // The view's text is unchanged and no page was opened inside it, so the viewer did not
    // navigate. No record file exists, so xdg-open was never run.
    EXPECT_EQ(shown, view.ToText()) << "the view followed a link";
    EXPECT_TRUE(view.GetOpenedPage().empty());
    EXPECT_FALSE(wxFileExists(record));

    // Both the https and the http link open through the script.
    view.OnLinkClicked(wxHtmlLinkInfo("https://alpha.example/read"));
    viewer.GetLink()->SetURL("http://alpha.example/news");
    viewer.GetLink()->SendEvent();
    // Each opens on its own: in either order.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const wxString opened = ReadTextFile(record);
            // The length check makes sure the record holds exactly these two lines and nothing
            // more.
            return opened.length() == wxString("https://alpha.example/read\nhttp://alpha.example/news\n").length() &&
                   opened.Contains("https://alpha.example/read\n") && opened.Contains("http://alpha.example/news\n");
        },
        std::chrono::seconds(10)))
        << ReadTextFile(record);
    EXPECT_EQ(shown, view.ToText());
}

TEST_F(NotificationsTest, TheDialogOpensWhereTheUserLeftItKeptOnTheScreen)
{
    // The dialog keeps a 30-pixel margin from each screen edge. By default it is 800×600 at x =
    // screen width − 830, y = 30. A saved left of −5 becomes 30, a top of −8 becomes 30, and a
    // bottom or right that runs off the screen is pulled back to screen size − extent − 30.
    const wxSize screen = GetScreenSize();
    const struct
    {
        const char* name;
        wxRect saved; // empty: nothing saved
        wxRect expected;
    } cases[] = {
        {"defaults", wxRect(), wxRect(screen.x - 830, 30, 800, 600)},
        {"saved", wxRect(100, 120, 900, 600), wxRect(100, 120, 900, 600)},
        {"left of the screen", wxRect(-5, 40, 900, 600), wxRect(30, 40, 900, 600)},
        {"below the screen", wxRect(100, screen.y - 300, 900, 600), wxRect(100, screen.y - 600 - 30, 900, 600)},
        {"right of the screen", wxRect(screen.x - 100, -8, 900, 600), wxRect(screen.x - 900 - 30, 30, 900, 600)},
    };
    CConfigManager& config = *wxGetApp().GetConfigManager();
    for (const auto& c : cases)
    {
        // Clears any geometry saved by an earlier case or by closing the dialog.
        config.DeleteConfigGroup("Notifications", "");
        if (!c.saved.IsEmpty())
        {
            config.SetConfigValue("Notifications", "", "Left", long(c.saved.x));
            config.SetConfigValue("Notifications", "", "Top", long(c.saved.y));
            config.SetConfigValue("Notifications", "", "Width", long(c.saved.width));
            config.SetConfigValue("Notifications", "", "Height", long(c.saved.height));
        }
        wxRect shown;
        // PumpUntil's result is ignored here; the geometry reached within 2 s is recorded and
        // compared after the dialog closes.
        CModalDialogHook hook(CModalDialogHook::ShowAndRun(
            [&](wxDialog& dialog)
            {
                // Shown modally, the toolkit first centres it on the main window; it goes back to its place.
                auto geometry = [&] { return wxRect(dialog.GetPosition(), dialog.GetClientSize()); };
                PumpUntil([&] { return geometry() == c.expected; }, std::chrono::seconds(2));
                shown = geometry();
            }));
        ClickButton(*m_news->GetViewDetailsButton());
        ASSERT_EQ(1, hook.GetCount()) << c.name;
        EXPECT_EQ(c.expected, shown) << c.name;
        // The saved position is the corrected one, not the value that was stored before.
        long left = 0, top = 0;
        config.GetConfigValue("Notifications", "", "Left", 0, left);
        config.GetConfigValue("Notifications", "", "Top", 0, top);
        EXPECT_EQ(c.expected.GetPosition(), wxPoint(left, top)) << c.name << ": written back where it was shown";
    }
}
} // namespace
