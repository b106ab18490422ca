/*
 * Tests CNotificationManager's store of per-notice marks, kept under "NotificationsDB/<local
 * creation day>/<link with slashes turned into dashes>". The key tests fix the time zone for their
 * duration. The store tests first write a settings file with day groups of several ages, then
 * start the program. They check that start-up prunes days 45 or more days old, and that marks on
 * "client" and "scheduler" notices are not stored and raise no update, though the calls return
 * true. Other marks store a value and raise an update event each. Links with special characters
 * must survive exiting and restarting.
 */
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <wx/datetime.h>

#include "app/BOINCGUIApp.h"
#include "app/base/ConfigManager.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/NotificationManager.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"

namespace
{
// The process's time zone for the life of the object.
class CTimeZoneScope
{
public:
    // The previous TZ is kept so the destructor can restore it; tzset makes the local-time
    // functions pick up the change.
    explicit CTimeZoneScope(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CTimeZoneScope()
    {
        // TZ is unset again when it was absent at construction, rather than left with the test's
        // zone.
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was unset at construction.
    std::optional<std::string> m_previous;
};

// Notices hold links and categories as CPXCHashedString, so plain text is wrapped first.
CPXCHashedString Text(const wxString& text)
{
    CPXCHashedString hashed;
    hashed.Set(text);
    return hashed;
}

// The default category "news" keeps the notice out of the client and scheduler categories, whose
// marks are not stored.
CPXCNotification Notice(const wxDateTime& created, const wxString& link, const wxString& category = "news")
{
    CPXCNotification notice;
    notice.SetCreateTime(created);
    notice.SetLink(Text(link));
    notice.SetCategory(Text(category));
    return notice;
}

wxString DaysFromToday(int days)
{
    // wxDateSpan takes years, months, weeks, days; -46 gives the day 46 days before today in the
    // same form as the group names.
    return wxDateTime::Today().Add(wxDateSpan(0, 0, 0, days)).Format("%Y-%m-%d");
}

TEST(NotificationKeyTest, CreationDayInLocalTimeThenTheLinkWithDashes)
{
    CTimeZoneScope zone("CET-1");
    const struct
    {
        wxDateTime created;
        const char* link;
        const char* expected;
    } cases[] = {
        {wxDateTime(31, wxDateTime::Dec, 2025, 23, 59, 59), "https://a.example/news/1",
         "2025-12-31/https:--a.example-news-1"},
        {wxDateTime(1, wxDateTime::Jan, 2026, 0, 0, 0), "https://a.example/news/1",
         "2026-01-01/https:--a.example-news-1"},
        {wxDateTime(5, wxDateTime::Jul, 2026, 12, 0, 0), "", "2026-07-05/"},
        {wxDateTime(5, wxDateTime::Jul, 2026, 12, 0, 0), "no-slashes?id=3&x=y", "2026-07-05/no-slashes?id=3&x=y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CNotificationManager::GetNotificationKey(Notice(c.created, c.link))) << c.expected;
}

TEST(NotificationKeyTest, TheDayIsTheLocalOneNotUtc)
{
    // 23:30 UTC on the 10th is already the 11th in Tokyo and still the 10th in New York.
    const wxDateTime created(wxLongLong(1773185400) * 1000);
    {
        // "JST-9" is nine hours east of UTC and "EST5" five hours west, so one instant falls on
        // two different local days.
        CTimeZoneScope zone("JST-9");
        EXPECT_EQ("2026-03-11/l", CNotificationManager::GetNotificationKey(Notice(created, "l")));
    }
    {
        CTimeZoneScope zone("EST5");
        EXPECT_EQ("2026-03-10/l", CNotificationManager::GetNotificationKey(Notice(created, "l")));
    }
}

// Counts the notice updates the store raises.
class CUpdateCounter : public wxEvtHandler
{
public:
    int count = 0;

private:
    // Counts each update event that reaches this handler.
    void OnUpdate(CPXCNotificationEvent&) { ++count; }
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(CUpdateCounter, wxEvtHandler)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_UPDATE, CUpdateCounter::OnUpdate)
wxEND_EVENT_TABLE()

// The program started on settings that hold marks of notices of several ages and groups that are no dates.
class NotificationStoreTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        wxString text;
        // The names mix dates 46, 45 and 44 days ago, today and tomorrow with names that only look
        // like dates ("2026-13-01" has month 13, "1999-01-01x" has trailing text) or do not
        // ("archive"); each gets one link marked read.
        for (const wxString& name :
             {DaysFromToday(-46), wxString("archive"), DaysFromToday(-45), DaysFromToday(-44), wxString("2026-13-01"),
              DaysFromToday(0), DaysFromToday(1), wxString("1999-01-01x")})
            text += "[NotificationsDB/" + name + "/https:--p.example-n]\nRead=1\n";
        // As the settings file spells a link with a query and a fragment.
        text +=
            "[NotificationsDB/" + DaysFromToday(-46) + "/https\\:--p.example-f.php\\?id\\=7\\&x\\=y\\#12]\nRead=1\n";
        // Written before the program starts, so start-up reads and prunes these groups.
        WriteSettingsFile(*m_environment, text);
        CProgramTest::SetUp();
        // Tests run only after the main window has finished its start-up work.
        ASSERT_NE(nullptr, WaitForMainWindow());
    }

    static CConfigManager& Config() { return *wxGetApp().GetConfigManager(); }
    static CNotificationManager& Store() { return *wxGetApp().GetNotificationManager(); }

    static bool HasEntry(const wxString& key, const wxString& name)
    {
        long value = 0;
        // Only whether the entry exists matters; the value is dropped.
        return Store().ReadNotificationValue(key, name, value);
    }
};

TEST_F(NotificationStoreTest, StartPrunesDatesOlderThan45DaysAndLeavesOtherNamesAlone)
{
    const struct
    {
        wxString name;
        bool kept;
    } cases[] = {
        {DaysFromToday(-46), false}, {DaysFromToday(-45), false}, {DaysFromToday(-44), true}, {DaysFromToday(0), true},
        {DaysFromToday(1), true},    {"archive", true},           {"2026-13-01", true},       {"1999-01-01x", true},
    };
    wxArrayString groups;
    Config().EnumerateGroups("NotificationsDB", "", groups);
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, groups.Index(c.name) != wxNOT_FOUND) << c.name;
    // Exiting writes the settings file, so the pruning shows on disk: the 46-day-old group,
    // including its escaped query link, is gone and "archive" is kept.
    ExitProgram();
    const wxString file = ReadTextFile(CConfigManager::GetSettingsFilePath());
    EXPECT_FALSE(file.Contains(DaysFromToday(-46))) << file;
    EXPECT_TRUE(file.Contains("[NotificationsDB/archive/")) << file;
}

TEST_F(NotificationStoreTest, MarksAreStoredByKeyAndRaiseOneUpdateExceptForClientAndScheduler)
{
    CUpdateCounter counter;
    // The counter's address serves as a host handle distinct from any real host.
    const PXCHOST host = reinterpret_cast<PXCHOST>(&counter); // only compared, never followed
    // The counter hears update events for this host only.
    CPXCClient::GetEventManager()->Register(&counter, wxEVT_PXC_NOTIFICATION_UPDATE, host);

    const wxDateTime morning(3, wxDateTime::Mar, 2026, 8, 0, 0);
    for (const char* category : {"client", "scheduler"})
    {
        CPXCNotification notice = Notice(morning, "https://p.example/c", category);
        notice.SetHostHandle(host);
        EXPECT_TRUE(Store().MarkNotificationRead(notice, true));
        EXPECT_TRUE(Store().MarkNotificationDeleted(notice, true));
        EXPECT_FALSE(HasEntry(CNotificationManager::GetNotificationKey(notice), "Read")) << category;
        EXPECT_FALSE(Store().IsNotificationDeleted(notice)) << category;
    }
    // Queued events are delivered before counting, so zero means the client and scheduler marks
    // queued none.
    PumpPending();
    EXPECT_EQ(0, counter.count);

    // The category compare is case-sensitive: "Scheduler" is stored like any other notice.
    CPXCNotification news = Notice(morning, "https://p.example/forum/1", "Scheduler"); // not the client's category
    news.SetHostHandle(host);
    const wxString key = CNotificationManager::GetNotificationKey(news);
    EXPECT_TRUE(Store().MarkNotificationRead(news, true));
    PumpPending();
    EXPECT_EQ(1, counter.count);
    long value = 0;
    EXPECT_TRUE(Store().ReadNotificationValue(key, "Read", value));
    EXPECT_EQ(1, value);
    wxArrayString links;
    // 08:00 on 3 March is that local day in any zone, so the link is a subgroup of "2026-03-03".
    Config().EnumerateGroups("NotificationsDB", "2026-03-03", links);
    EXPECT_NE(wxNOT_FOUND, links.Index("https:--p.example-forum-1"));

    // The second update: the mark is set back to 0 rather than removed.
    EXPECT_TRUE(Store().MarkNotificationRead(news, false));
    EXPECT_TRUE(Store().ReadNotificationValue(key, "Read", value)) << "unread is stored, not removed";
    EXPECT_EQ(0, value);

    // The same link on the same day is the same notice for the store.
    CPXCNotification evening = Notice(wxDateTime(3, wxDateTime::Mar, 2026, 21, 0, 0), news.GetLink());
    evening.SetHostHandle(host);
    // Same link, same local day, so this is the same key as news, and the third update.
    EXPECT_TRUE(Store().MarkNotificationDeleted(evening, true));
    EXPECT_TRUE(Store().IsNotificationDeleted(news));
    // A different link on the same day is a different key, so it stays undeleted.
    EXPECT_FALSE(Store().IsNotificationDeleted(Notice(morning, "https://p.example/forum/2")));
    PumpPending();
    EXPECT_EQ(3, counter.count) << "every mark raises its update, changed or not";

    // Unregistered before the counter is destroyed at the end of the test, so the manager keeps no
    // registration for it.
    CPXCClient::GetEventManager()->Unregister(&counter, wxEVT_PXC_NOTIFICATION_UPDATE, host);
}

TEST_F(NotificationStoreTest, MarksOfLinksWithQueriesAndFragmentsSurviveInTheSettingsFile)
{
    const wxDateTime created = wxDateTime::Now(); // young enough to outlive the start's pruning
    const wxString links[] = {"https://p.example/forum_thread.php?id=7&nowrap=true#12", "https://p.example/[a] b;c",
                              "https://p.example/%41=1"};
    for (const wxString& link : links)
        Store().MarkNotificationRead(Notice(created, link), true);
    // Exiting writes the settings file, and SetUp starts the program again from it; the marks must
    // be found under the same keys, although the links carry '?', '&', '#', '=', brackets, a
    // space, ';' and '%'.
    ExitProgram();
    CProgramTest::SetUp();
    for (const wxString& link : links)
    {
        long read = 0;
        EXPECT_TRUE(Store().ReadNotificationValue(CNotificationManager::GetNotificationKey(Notice(created, link)),
                                                  "Read", read))
            << link;
        EXPECT_EQ(1, read) << link;
    }
}
} // namespace
