#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/regex.h>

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
    explicit CTimeZoneScope(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CTimeZoneScope()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_previous;
};

CPXCHashedString Text(const wxString& text)
{
    CPXCHashedString hashed;
    hashed.Set(text);
    return hashed;
}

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
    return wxDateTime::Today().Add(wxDateSpan(0, 0, 0, days)).Format("%Y-%m-%d");
}

CPXCNotification LinklessNotice(const wxDateTime& created, const wxString& title, const wxString& text)
{
    CPXCNotification notice = Notice(created, "", "client");
    notice.SetTitle(Text(title));
    notice.SetDescription(Text(text));
    return notice;
}

// The day in local time, then a name that no link can make into a path, a second line or another group.
TEST(NotificationKeyTest, CreationDayInLocalTimeThenADigestNoLinkCanBreak)
{
    CTimeZoneScope zone("CET-1");
    const wxDateTime lastDay(31, wxDateTime::Dec, 2025, 23, 59, 59), firstDay(1, wxDateTime::Jan, 2026, 0, 0, 0);
    const struct
    {
        CPXCNotification notice;
        const char* day;
    } cases[] = {
        {Notice(lastDay, "https://a.example/news/1"), "2025-12-31"},
        {Notice(firstDay, "https://a.example/news/1"), "2026-01-01"},
        {Notice(firstDay, "https://a.example/news/2"), "2026-01-01"},
        {Notice(firstDay, "https://a.example/x\n[y]\r\nz=1"), "2026-01-01"},
        {Notice(firstDay, ".."), "2026-01-01"},
        {Notice(firstDay, "."), "2026-01-01"},
        {Notice(firstDay, "../../Connections"), "2026-01-01"},
        {LinklessNotice(firstDay, "", "You need more memory"), "2026-01-01"},
        {LinklessNotice(firstDay, "", "No Internet access"), "2026-01-01"},
    };
    std::set<wxString> keys;
    for (const auto& c : cases)
    {
        const wxString key = CNotificationManager::GetNotificationKey(c.notice);
        const wxString name = key.AfterFirst('/');
        EXPECT_EQ(c.day, key.BeforeFirst('/')) << c.notice.GetLink();
        EXPECT_TRUE(wxRegEx("^n[0-9a-f]{16}$").Matches(name)) << c.notice.GetLink() << ": " << key;
        EXPECT_TRUE(keys.insert(key).second) << "shared by two notices: " << key;
    }
}

TEST(NotificationKeyTest, TheDayIsTheLocalOneNotUtc)
{
    // 23:30 UTC on the 10th is already the 11th in Tokyo and still the 10th in New York.
    const wxDateTime created(wxLongLong(1773185400) * 1000);
    {
        CTimeZoneScope zone("JST-9");
        EXPECT_TRUE(CNotificationManager::GetNotificationKey(Notice(created, "l")).StartsWith("2026-03-11/"));
    }
    {
        CTimeZoneScope zone("EST5");
        EXPECT_TRUE(CNotificationManager::GetNotificationKey(Notice(created, "l")).StartsWith("2026-03-10/"));
    }
}

// Collects what is logged while it is the active target.
class CCapturedLog : public wxLog
{
public:
    CCapturedLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CCapturedLog() override { wxLog::SetActiveTarget(m_previous); }
    wxString text;

protected:
    void DoLogText(const wxString& message) override { text += message + "\n"; }

private:
    wxLog* m_previous;
};

// Counts the notice updates the store raises.
class CUpdateCounter : public wxEvtHandler
{
public:
    int count = 0;

private:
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
        for (const wxString& name :
             {DaysFromToday(-46), wxString("archive"), DaysFromToday(-45), DaysFromToday(-44), wxString("2026-13-01"),
              DaysFromToday(0), DaysFromToday(1), wxString("1999-01-01x")})
            text += "[NotificationsDB/" + name + "/https:--p.example-n]\nRead=1\n";
        // As the settings file spells a link with a query and a fragment.
        text +=
            "[NotificationsDB/" + DaysFromToday(-46) + "/https\\:--p.example-f.php\\?id\\=7\\&x\\=y\\#12]\nRead=1\n";
        WriteSettingsFile(*m_environment, text);
        CProgramTest::SetUp();
        ASSERT_NE(nullptr, WaitForMainWindow());
    }

    static CConfigManager& Config() { return *wxGetApp().GetConfigManager(); }
    static CNotificationManager& Store() { return *wxGetApp().GetNotificationManager(); }

    // The entry's value, -1 when there is none.
    static long Value(const CPXCNotification& notice, const wxString& name)
    {
        long value = 0;
        return Store().ReadNotificationValue(notice, name, value) ? value : -1;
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
    ExitProgram();
    const wxString file = ReadTextFile(CConfigManager::GetSettingsFilePath());
    EXPECT_FALSE(file.Contains(DaysFromToday(-46))) << file;
    EXPECT_TRUE(file.Contains("[NotificationsDB/archive/")) << file;
}

TEST_F(NotificationStoreTest, MarksAreStoredByKeyAndRaiseOneUpdateEach)
{
    CUpdateCounter counter;
    const PXCHOST host = reinterpret_cast<PXCHOST>(&counter); // only compared, never followed
    CPXCClient::GetEventManager()->Register(&counter, wxEVT_PXC_NOTIFICATION_UPDATE, host);

    // The client's and the schedulers' own notices keep their marks like every other.
    const wxDateTime morning(3, wxDateTime::Mar, 2026, 8, 0, 0);
    for (const char* category : {"client", "scheduler"})
    {
        CPXCNotification notice = Notice(morning, "https://p.example/c", category);
        notice.SetHostHandle(host);
        EXPECT_TRUE(Store().MarkNotificationRead(notice, true));
        EXPECT_TRUE(Store().MarkNotificationDeleted(notice, true));
        EXPECT_EQ(1, Value(notice, "Read")) << category;
        EXPECT_TRUE(Store().IsNotificationDeleted(notice)) << category;
        Store().MarkNotificationDeleted(notice, false);
    }
    PumpPending();
    EXPECT_EQ(6, counter.count);
    counter.count = 0;

    // Notices without a link are told apart by their text.
    CPXCNotification memory = LinklessNotice(morning, "", "You need more memory");
    memory.SetHostHandle(host);
    Store().MarkNotificationRead(memory, true);
    EXPECT_EQ(1, Value(memory, "Read"));
    EXPECT_EQ(-1, Value(LinklessNotice(morning, "", "No Internet access"), "Read"));

    CPXCNotification news = Notice(morning, "https://p.example/forum/1");
    news.SetHostHandle(host);
    EXPECT_TRUE(Store().MarkNotificationRead(news, true));
    EXPECT_EQ(1, Value(news, "Read"));
    wxArrayString links;
    Config().EnumerateGroups("NotificationsDB", "2026-03-03", links);
    EXPECT_NE(wxNOT_FOUND, links.Index(CNotificationManager::GetNotificationKey(news).AfterFirst('/')));

    EXPECT_TRUE(Store().MarkNotificationRead(news, false));
    EXPECT_EQ(0, Value(news, "Read")) << "unread is stored, not removed";

    // The same link on the same day is the same notice for the store.
    CPXCNotification evening = Notice(wxDateTime(3, wxDateTime::Mar, 2026, 21, 0, 0), news.GetLink());
    evening.SetHostHandle(host);
    EXPECT_TRUE(Store().MarkNotificationDeleted(evening, true));
    EXPECT_TRUE(Store().IsNotificationDeleted(news));
    EXPECT_FALSE(Store().IsNotificationDeleted(Notice(morning, "https://p.example/forum/2")));
    PumpPending();
    EXPECT_EQ(4, counter.count) << "every mark raises its update, changed or not";

    CPXCClient::GetEventManager()->Unregister(&counter, wxEVT_PXC_NOTIFICATION_UPDATE, host);
}

TEST_F(NotificationStoreTest, MarksOfEveryLinkSurviveInTheSettingsFileOnTheirOwnNotice)
{
    const wxDateTime created = wxDateTime::Now(); // young enough to outlive the start's pruning
    const wxString links[] = {"https://p.example/forum_thread.php?id=7&nowrap=true#12",
                              "https://p.example/[a] b;c",
                              "https://p.example/%41=1",
                              "https://p.example/line\nbreak]\n[NotificationsDB",
                              "..",
                              "."};
    for (const wxString& link : links)
        Store().MarkNotificationRead(Notice(created, link), true);
    ExitProgram();
    const wxString file = ReadTextFile(CConfigManager::GetSettingsFilePath());
    {
        CCapturedLog log;
        wxFileConfig reread(wxEmptyString, wxEmptyString, CConfigManager::GetSettingsFilePath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ("", log.text) << file;
    }
    CProgramTest::SetUp();
    for (const wxString& link : links)
        EXPECT_EQ(1, Value(Notice(created, link), "Read")) << link;
    EXPECT_EQ(-1, Value(Notice(created, "https://p.example/line"), "Read"));
    EXPECT_EQ(-1, Value(Notice(created, ""), "Read"));
    Config().SetPath("/NotificationsDB");
    EXPECT_EQ(0u, Config().GetNumberOfEntries()) << "the store's own group holds only days\n" << file;
    Config().SetPath("/");
}

TEST_F(NotificationStoreTest, MarksOfEarlierVersionsAreReadAndMoveAtTheNextMark)
{
    // SetUp saved today's "https://p.example/n" read as earlier versions kept it.
    const CPXCNotification notice = Notice(wxDateTime::Now(), "https://p.example/n");
    EXPECT_EQ(1, Value(notice, "Read"));
    EXPECT_FALSE(Store().IsNotificationDeleted(notice));

    Store().MarkNotificationDeleted(notice, true);
    EXPECT_EQ(1, Value(notice, "Read"));
    EXPECT_TRUE(Store().IsNotificationDeleted(notice));
    Config().Flush();
    const wxString file = ReadTextFile(CConfigManager::GetSettingsFilePath());
    EXPECT_FALSE(file.Contains("[NotificationsDB/" + DaysFromToday(0) + "/https")) << file;
    EXPECT_TRUE(file.Contains("[NotificationsDB/" + CNotificationManager::GetNotificationKey(notice) + "]")) << file;
}
} // namespace
