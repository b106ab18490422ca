/*
 * Tests CHistoryStore on a real SQLite file in a temporary folder. Writes update a task seen
 * again, keyed by task name, host and project. Queries filter, sort and page, and retention drops
 * old rows. Open tells apart a newer schema, a damaged file, a second writer and a path that
 * cannot be made, each with its own result and a message naming the file. The fixture opens the
 * store for writing in SetUp, while Sql and SqlInt reach the same file through a connection of
 * their own.
 */
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/history/HistoryStore.h"
#include "tests/history/HistoryTestSupport.h"

namespace
{
// A fixed present time so that the day offsets in the tests are exact.
constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kDay = 86400;

class HistoryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxString message;
        ASSERT_EQ(EHistoryResult::Success, m_store.Open(Path(), CHistoryStore::EMode::Write, message)) << message;
    }

    wxString Path() const { return m_folder.File("history.sqlite3"); }

    // By default the newest finished rows come first, at most 100 of them.
    std::vector<CHistoryTaskRow> Query(const CHistoryFilter& filter, EHistorySort sort = EHistorySort::Finished,
                                       bool ascending = false, int64_t offset = 0, int64_t limit = 100)
    {
        std::vector<CHistoryTaskRow> rows;
        EXPECT_EQ(EHistoryResult::Success, m_store.QueryTasks(filter, sort, ascending, offset, limit, rows));
        return rows;
    }

    static std::vector<std::string> Names(const std::vector<CHistoryTaskRow>& rows)
    {
        std::vector<std::string> names;
        for (const CHistoryTaskRow& row : rows)
            names.push_back(row.name);
        return names;
    }

    CTemporaryFolder m_folder;
    CHistoryStore m_store;
};

// Runs SQL on the file beside the store under test, as another program would.
void Sql(const wxString& path, const char* statement)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.utf8_str(), &db));
    // Waits up to 5000 ms for the store's connection to release its locks rather than failing at
    // once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, statement, nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives the first column of the first row, or -1 if opening, preparing or stepping fails.
int64_t SqlInt(const wxString& path, const char* query)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int64_t value = -1;
    if (sqlite3_open(path.utf8_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Reads the whole file as raw bytes, to compare a file set aside with what was written.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(HistoryStoreTest, ATaskSeenAgainIsUpdatedNeverDoubled)
{
    CHistoryTaskRow first = TaskRow("r1", kNow, EHistoryOutcome::ReadyToReport);
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({first}, {}));
    // The same task name on another host, or in another project, is another task.
    ASSERT_EQ(EHistoryResult::Success,
              m_store.Write({TaskRow("r1", kNow, EHistoryOutcome::Failed, "beta.example"),
                             TaskRow("r1", kNow, EHistoryOutcome::Failed, "alpha.example", "http://p2/")},
                            {}));
    // The same task with a new outcome and project name. Written twice in one transaction and once
    // in another, it must leave the count at 3, with the last values stored.
    CHistoryTaskRow again = first;
    again.outcome = EHistoryOutcome::Reported;
    again.projectName = "Renamed";
    // Twice in one transaction and once more in another.
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({again, again}, {}));
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({again}, {}));

    CHistoryFilter mine;
    mine.host = first.host;
    mine.projectURL = first.projectURL;
    const auto rows = Query(mine);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(EHistoryOutcome::Reported, rows[0].outcome);
    EXPECT_EQ("Renamed", rows[0].projectName);
    int64_t count = 0;
    ASSERT_EQ(EHistoryResult::Success, m_store.CountTasks({}, count));
    EXPECT_EQ(3, count);
}

TEST_F(HistoryStoreTest, AnUnknownFinishTimeIsTakenOnceAndKept)
{
    // A finish time of 0 means unknown; the store takes its own clock time for it.
    CHistoryTaskRow row = TaskRow("r1", 0);
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({row}, {}));
    auto rows = Query({});
    ASSERT_EQ(1u, rows.size());
    const int64_t taken = rows[0].finished;
    EXPECT_GT(taken, 1'600'000'000);

    // Sql returns nothing, so the comma expression lets ASSERT_EQ wrap it. Setting finished to 5
    // by hand then shows that writing the row again with 0 keeps 5 rather than taking the time
    // anew, while an explicit 42 replaces it.
    ASSERT_EQ(EHistoryResult::Success, (Sql(Path(), "UPDATE task SET finished = 5"), EHistoryResult::Success));
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({row}, {}));
    EXPECT_EQ(5, Query({})[0].finished);
    row.finished = 42;
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({row}, {}));
    EXPECT_EQ(42, Query({})[0].finished);
}

TEST_F(HistoryStoreTest, TheViewsQueriesFilterSortAndPage)
{
    const std::vector<CHistoryTaskRow> rows = {
        TaskRow("old", kNow - 40 * kDay),
        TaskRow("a_1", kNow - 3 * kDay, EHistoryOutcome::Failed),
        TaskRow("ab1", kNow - 2 * kDay, EHistoryOutcome::Aborted),
        TaskRow("b", kNow - 1 * kDay, EHistoryOutcome::Failed, "alpha.example", "http://p2/"),
        TaskRow("c", kNow, EHistoryOutcome::Reported, "beta.example"),
    };
    ASSERT_EQ(EHistoryResult::Success, m_store.Write(rows, {}));

    CHistoryFilter month;
    month.from = kNow - 30 * kDay;
    CHistoryFilter failedInP1;
    failedInP1.projectURL = "http://p1/";
    // Outcomes are a bit mask with one bit per enum value, and a row matches when its bit is set;
    // b is also Failed but belongs to another project.
    failedInP1.outcomes = 1u << int(EHistoryOutcome::Failed);
    CHistoryFilter underscore; // a wildcard of LIKE is a plain character here
    // Only a_1 matches "a_", so the underscore is matched literally and does not match "ab1" as a
    // one-character wildcard.
    underscore.text = "a_";
    CHistoryFilter beta;
    beta.host = {"beta.example", 31416};
    CHistoryFilter otherPort;
    otherPort.host = {"beta.example", 1};
    CHistoryFilter badOrAborted;
    badOrAborted.outcomes = (1u << int(EHistoryOutcome::Failed)) | (1u << int(EHistoryOutcome::Aborted));
    const struct
    {
        const char* label;
        CHistoryFilter filter;
        std::vector<std::string> expected; // newest first
    } cases[] = {
        {"everything", {}, {"c", "b", "ab1", "a_1", "old"}},
        {"last 30 days", month, {"c", "b", "ab1", "a_1"}},
        {"failed in one project", failedInP1, {"a_1"}},
        {"text", underscore, {"a_1"}},
        {"host", beta, {"c"}},
        {"host on another port", otherPort, {}},
        {"two outcomes", badOrAborted, {"b", "ab1", "a_1"}},
    };
    // For each filter, the count must equal the number of rows that the query returns.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, Names(Query(c.filter))) << c.label;
        int64_t count = -1;
        EXPECT_EQ(EHistoryResult::Success, m_store.CountTasks(c.filter, count)) << c.label;
        EXPECT_EQ(int64_t(c.expected.size()), count) << c.label;
    }

    // Ties in the sort column keep a stable order, so that pages neither skip nor repeat rows.
    std::vector<std::string> paged;
    // Pages of 2 at offsets 0, 2 and 4, put together, must equal the single unpaged query. A tie
    // order that changed between queries would skip or repeat names across the pages.
    for (int64_t offset = 0; offset < 6; offset += 2)
        for (const std::string& name : Names(Query({}, EHistorySort::Elapsed, true, offset, 2)))
            paged.push_back(name);
    EXPECT_EQ(Names(Query({}, EHistorySort::Elapsed, true)), paged);
    EXPECT_EQ(5u, paged.size());
    // Sorted by host descending, beta.example comes before alpha.example. Ties within alpha come
    // out newest first.
    EXPECT_EQ((std::vector<std::string>{"c", "b", "ab1", "a_1", "old"}), Names(Query({}, EHistorySort::Host, false)));

    // a_1 read back must match the row that was written, column by column.
    const CHistoryTaskRow read = Query(failedInP1)[0];
    const CHistoryTaskRow& written = rows[1];
    EXPECT_EQ(written.host.name, read.host.name);
    EXPECT_EQ(written.host.port, read.host.port);
    EXPECT_EQ(written.projectName, read.projectName);
    EXPECT_EQ(written.application, read.application);
    EXPECT_EQ(written.versionNumber, read.versionNumber);
    EXPECT_EQ(written.workunit, read.workunit);
    EXPECT_EQ(written.elapsedSeconds, read.elapsedSeconds);
    EXPECT_EQ(written.cpuSeconds, read.cpuSeconds);
    EXPECT_EQ(written.received, read.received);
    EXPECT_EQ(written.deadline, read.deadline);
    EXPECT_TRUE(read.IsDeadlineMet());
}

TEST_F(HistoryStoreTest, RetentionDropsOnlyRowsOlderThanItsDays)
{
    CHistoryCreditSample oldSample;
    oldSample.host = {"alpha.example", 31416};
    oldSample.projectURL = "http://p1/";
    oldSample.time = kNow - 366 * kDay;
    oldSample.hostTotal = 1;
    CHistoryCreditSample newSample = oldSample;
    newSample.time = kNow - 364 * kDay;
    newSample.hostTotal = 2;
    ASSERT_EQ(EHistoryResult::Success,
              m_store.Write({TaskRow("older", kNow - 366 * kDay), TaskRow("younger", kNow - 364 * kDay)},
                            {oldSample, newSample}));

    // With 365 days kept at kNow, the task and the sample at 366 days old are dropped, and those
    // at 364 days stay.
    ASSERT_EQ(EHistoryResult::Success, m_store.ApplyRetention(kNow, 365));
    EXPECT_EQ(std::vector<std::string>{"younger"}, Names(Query({})));
    std::vector<CHistoryCreditSample> samples;
    ASSERT_EQ(EHistoryResult::Success, m_store.QueryCredit(oldSample.host, oldSample.projectURL, 0, kNow, samples));
    ASSERT_EQ(1u, samples.size());
    EXPECT_EQ(2, samples[0].hostTotal);
    EXPECT_GT(CHistoryStore::GetFileSize(Path()), 0u);
}

TEST(HistoryStoreOpenTest, AFileOfANewerSchemaIsRefusedAndLeftAlone)
{
    CTemporaryFolder folder;
    const wxString path = folder.File("history.sqlite3");
    {
        CHistoryStore store;
        wxString message;
        ASSERT_EQ(EHistoryResult::Success, store.Open(path, CHistoryStore::EMode::Write, message)) << message;
        ASSERT_EQ(EHistoryResult::Success, store.Write({TaskRow("kept", kNow)}, {}));
    }
    // A schema version above the store's own marks the file as newer.
    Sql(path, "PRAGMA user_version = 99");
    // A refused copy does not keep the file from the next one: that one is told the same, not "in use".
    CHistoryStore refused;
    wxString refusal;
    ASSERT_EQ(EHistoryResult::TooNew, refused.Open(path, CHistoryStore::EMode::Write, refusal));
    // The refused store holds nothing open, so each later Open, in either mode, is told TooNew and
    // not Locked.
    for (auto mode : {CHistoryStore::EMode::Write, CHistoryStore::EMode::Read})
    {
        CHistoryStore store;
        wxString message;
        EXPECT_EQ(EHistoryResult::TooNew, store.Open(path, mode, message));
        EXPECT_TRUE(message.Contains(path)) << message;
        EXPECT_TRUE(message.Contains("newer version")) << message;
        EXPECT_FALSE(store.IsOpen());
    }
    // The file is left untouched: its version and its one task are still there.
    EXPECT_EQ(99, SqlInt(path, "PRAGMA user_version"));
    EXPECT_EQ(1, SqlInt(path, "SELECT count(*) FROM task"));
}

TEST_F(HistoryStoreTest, ADamagedFileIsSetAsideWithADateAndANewOneStarted)
{
    const std::string damaged = m_folder.Path() + "/damaged.sqlite3";
    // 8192 bytes that are not a SQLite file.
    const std::string garbage(8192, 'x');
    std::ofstream(damaged, std::ios::binary) << garbage;

    CHistoryStore store;
    wxString message;
    ASSERT_EQ(EHistoryResult::Recreated, store.Open(wxString::FromUTF8(damaged), CHistoryStore::EMode::Write, message));
    EXPECT_TRUE(message.Contains(wxString::FromUTF8(damaged))) << message;

    std::vector<std::string> aside;
    // The damaged file is renamed with a suffix of eight date digits and six time digits. Exactly
    // one such file must hold the original bytes.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        if (std::regex_match(entry.path().filename().string(), std::regex(R"(damaged\.sqlite3\.damaged-\d{8}-\d{6})")))
            aside.push_back(entry.path().string());
    ASSERT_EQ(1u, aside.size());
    EXPECT_EQ(garbage, Contents(aside[0]));
    EXPECT_TRUE(message.Contains(wxString::FromUTF8(aside[0]))) << message;

    // The fresh file that replaced it takes writes and queries normally.
    ASSERT_EQ(EHistoryResult::Success, store.Write({TaskRow("new", kNow)}, {}));
    std::vector<CHistoryTaskRow> rows;
    ASSERT_EQ(EHistoryResult::Success, store.QueryTasks({}, EHistorySort::Finished, false, 0, 10, rows));
    EXPECT_EQ(1u, rows.size());
}

TEST_F(HistoryStoreTest, ASecondRunningCopyIsToldAndTheFirstLosesNothing)
{
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({TaskRow("before", kNow)}, {}));
    {
        CHistoryStore second;
        wxString message;
        // The fixture's store already holds the file open for writing, so a second writer is
        // refused with Locked.
        ASSERT_EQ(EHistoryResult::Locked, second.Open(Path(), CHistoryStore::EMode::Write, message));
        EXPECT_TRUE(message.Contains(Path())) << message;
        EXPECT_TRUE(message.Contains("another running copy")) << message;
        EXPECT_FALSE(second.IsOpen());
        // A store that failed to open refuses writes with Failure.
        EXPECT_EQ(EHistoryResult::Failure, second.Write({TaskRow("refused", kNow)}, {}));
    }
    // The first store still writes after the refusal, and an integrity check of "ok" shows that
    // the attempt did not damage the file.
    ASSERT_EQ(EHistoryResult::Success, m_store.Write({TaskRow("after", kNow + 1)}, {}));
    EXPECT_EQ((std::vector<std::string>{"after", "before"}), Names(Query({})));
    std::string report;
    ASSERT_EQ(EHistoryResult::Success, m_store.CheckIntegrity(report));
    EXPECT_EQ("ok", report);
}

TEST(HistoryStoreOpenTest, AFileThatCannotBeMadeIsNamedWithWhatToDo)
{
    CTemporaryFolder folder;
    std::ofstream(folder.Path() + "/plain") << "a file, not a folder";
    // The parent of this path is a regular file, so the database cannot be created there.
    const wxString path = folder.File("plain/history.sqlite3");
    CHistoryStore store;
    wxString message;
    EXPECT_EQ(EHistoryResult::CannotOpen, store.Open(path, CHistoryStore::EMode::Write, message));
    EXPECT_TRUE(message.Contains(path)) << message;
    EXPECT_FALSE(store.IsOpen());
}
} // namespace
