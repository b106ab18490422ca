/*
 * Tests the history writer against a real database file in a temporary folder. One test forks a
 * child that writes until it is killed with SIGKILL, then checks the file's integrity and which
 * rows survived. Another checks that a second writer on the same file is refused as locked and
 * drops its rows. The last checks that lowering the retention removes older rows at the next
 * flush. Finish times are kNow plus the row index, so sorting by finish time gives the order in
 * which rows were queued.
 */
#include <csignal>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/utils.h>

#include "app/history/HistoryStore.h"
#include "app/history/HistoryWriter.h"
#include "tests/history/HistoryTestSupport.h"

namespace
{
constexpr int64_t kNow = 1'800'000'000;
// Enough rows that the child is still writing when the parent has seen 20000 committed, so the
// kill lands while a write is under way.
constexpr int kRows = 400'000;

std::string Name(int i)
{
    return "task_" + std::to_string(i);
}

// The child: queues every row at once, tells the parent when the file is open, and goes on writing batch
// after batch until it is killed.
[[noreturn]] void WriteUntilKilled(const wxString& path, int ready)
{
    CHistoryWriter writer(path, CHistoryWriter::kDefaultRetentionDays);
    wxString message;
    // The open result is taken before queuing so that the parent can stop at once instead of
    // polling a file that never opened.
    const char opened = writer.WaitUntilOpen(message) == EHistoryResult::Success ? 'y' : 'n';
    for (int i = 0; i < kRows; ++i)
        writer.Add(TaskRow(Name(i), kNow + i));
    // This single byte on the pipe is the only synchronisation: the parent blocks on read until
    // the writer has opened the file and every row is queued. _exit skips the destructors and exit
    // handlers of the forked copy of the test process.
    if (write(ready, &opened, 1) != 1)
        _exit(3);
    writer.Flush();
    _exit(0);
}

int64_t Count(CHistoryStore& store)
{
    int64_t count = -1;
    EXPECT_EQ(EHistoryResult::Success, store.CountTasks({}, count));
    return count;
}

TEST(HistoryWriterTest, AWriterKilledMidTransactionKeepsEveryCommittedRowAndASoundFile)
{
    CTemporaryFolder folder;
    const wxString path = folder.File("history.sqlite3");
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never returns from WriteUntilKilled, so only the parent carries on past this
    // branch.
    if (child == 0)
    {
        close(pipeEnds[0]);
        WriteUntilKilled(path, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char opened = 0;
    ASSERT_EQ(1, read(pipeEnds[0], &opened, 1));
    close(pipeEnds[0]);
    ASSERT_EQ('y', opened);

    // Kill it once a few batches are in and while many are still to come: it is inside a transaction
    // nearly all the time.
    CHistoryStore reader;
    wxString message;
    ASSERT_EQ(EHistoryResult::Success, reader.Open(path, CHistoryStore::EMode::Read, message)) << message;
    int64_t seen = 0;
    // Polls about once a millisecond, for up to 30000 polls, until 20000 rows are readable; seen
    // keeps the last count for the checks after the kill.
    for (int polls = 0; polls < 30000 && (seen = Count(reader)) < 20000; ++polls)
        wxMilliSleep(1);
    ASSERT_EQ(0, kill(child, SIGKILL));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // A normal exit would mean every row was written in time, so no interrupted transaction would
    // have been observed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";
    ASSERT_GE(seen, 20000);

    CHistoryStore store;
    ASSERT_EQ(EHistoryResult::Success, store.Open(path, CHistoryStore::EMode::Write, message)) << message;
    std::string report;
    ASSERT_EQ(EHistoryResult::Success, store.CheckIntegrity(report));
    EXPECT_EQ("ok", report);
    const int64_t count = Count(store);
    // Committed rows can only grow after the last poll, and a killed writer cannot have reached
    // all 400000.
    EXPECT_GE(count, seen);
    EXPECT_LT(count, kRows);
    // Rows are committed oldest first in whole batches: what is there is every row up to the last commit.
    std::vector<CHistoryTaskRow> rows;
    // The limit is count + 1 so that an unexpected extra row would show up as a size mismatch;
    // ascending by finish time, row i must be task_i.
    ASSERT_EQ(EHistoryResult::Success, store.QueryTasks({}, EHistorySort::Finished, true, 0, count + 1, rows));
    ASSERT_EQ(size_t(count), rows.size());
    for (int64_t i = 0; i < count; ++i)
        ASSERT_EQ(Name(int(i)), rows[i].name);
}

TEST(HistoryWriterTest, AWriterThatCannotOpenSaysWhyAndDropsWhatItIsGiven)
{
    CTemporaryFolder folder;
    const wxString path = folder.File("history.sqlite3");
    CHistoryWriter first(path, CHistoryWriter::kDefaultRetentionDays);
    wxString message;
    ASSERT_EQ(EHistoryResult::Success, first.WaitUntilOpen(message)) << message;

    EHistoryResult told = EHistoryResult::Success;
    CHistoryWriter second(path, CHistoryWriter::kDefaultRetentionDays,
                          [&told](EHistoryResult result, const wxString&) { told = result; });
    // The first writer still holds the file, so the second reports Locked both through its return
    // value and through its callback.
    EXPECT_EQ(EHistoryResult::Locked, second.WaitUntilOpen(message));
    EXPECT_EQ(EHistoryResult::Locked, told);
    EXPECT_TRUE(message.Contains(path)) << message;
    // Rows given to a writer that failed to open must not reach the file: only "kept" is expected
    // below.
    second.Add(TaskRow("dropped", kNow));
    second.Flush();

    first.Add(TaskRow("kept", kNow));
    first.Flush();
    CHistoryStore reader;
    ASSERT_EQ(EHistoryResult::Success, reader.Open(path, CHistoryStore::EMode::Read, message)) << message;
    std::vector<CHistoryTaskRow> rows;
    ASSERT_EQ(EHistoryResult::Success, reader.QueryTasks({}, EHistorySort::Finished, true, 0, 10, rows));
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("kept", rows[0].name);
}

TEST(HistoryWriterTest, ANewRetentionAppliesAtOnceWhileTheWriterRuns)
{
    CTemporaryFolder folder;
    const wxString path = folder.File("history.sqlite3");
    const int64_t now = std::time(nullptr);
    constexpr int64_t day = 24 * 3600;
    CHistoryWriter writer(path, CHistoryWriter::kDefaultRetentionDays);
    writer.Add(TaskRow("hundred_days", now - 100 * day));
    writer.Add(TaskRow("ten_days", now - 10 * day));
    writer.Flush();

    // Thirty days lies between the two rows' ages, so the 100-day row must be gone and the 10-day
    // row kept once the next Flush has run.
    writer.SetRetentionDays(30);
    writer.Add(TaskRow("today", now));
    writer.Flush();
    wxString message;
    CHistoryStore reader;
    ASSERT_EQ(EHistoryResult::Success, reader.Open(path, CHistoryStore::EMode::Read, message)) << message;
    std::vector<CHistoryTaskRow> rows;
    ASSERT_EQ(EHistoryResult::Success, reader.QueryTasks({}, EHistorySort::Finished, true, 0, 10, rows));
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("ten_days", rows[0].name);
    EXPECT_EQ("today", rows[1].name);
}
} // namespace
