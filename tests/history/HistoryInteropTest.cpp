/*
 * Runs the history chain against a real core client. A PXC library connects, one state
 * synchronization is recorded through the recorder and the writer into a SQLite file, and a store
 * opened for reading then checks the task rows and credit samples. The client starts once for the
 * whole suite with a populated layout. Each RunOnce builds a fresh library, writer and recorder on
 * the same temporary file, so calling it twice checks what a restart does to the rows.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/history/HistoryRecorder.h"
#include "app/history/HistoryStore.h"
#include "app/history/HistoryWriter.h"
#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/RealCoreClient.h"

namespace
{
using Layout = CCoreClientLayout;

// The recorder with the events it was sent run, as the GUI thread's loop would run them.
class CDrainedRecorder : public CHistoryRecorder
{
public:
    using CHistoryRecorder::CHistoryRecorder;

    // Loops until the queue is empty because handlers run by ProcessPendingEvents may queue
    // further events. The queue is only checked under the lock, and the lock is released before
    // ProcessPendingEvents, which takes it itself. A null queue means nothing was ever queued.
    void Drain()
    {
        for (;;)
        {
            {
                wxCriticalSectionLocker lock(m_pendingEventsLock);
                if (!m_pendingEvents || m_pendingEvents->IsEmpty())
                    return;
            }
            ProcessPendingEvents();
        }
    }
};

class HistoryInteropTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_client = std::make_unique<CRealCoreClient>(CRealCoreClient::ELayout::Populated);
        s_client->Start();
    }
    static void TearDownTestSuite() { s_client.reset(); }

    // One run of the program: a library connected to the client, one state synchronization recorded.
    std::vector<CHistoryTaskRow> RunOnce()
    {
        CPXCClient library;
        CHistoryWriter writer(m_folder.File("history.sqlite3"), CHistoryWriter::kDefaultRetentionDays);
        wxString message;
        EXPECT_EQ(EHistoryResult::Success, writer.WaitUntilOpen(message)) << message;
        // The recorder is fed by the library's synchronization below; its events wait in its own
        // queue until Drain runs them.
        CDrainedRecorder recorder(writer);
        wxString password = wxString::FromUTF8(s_client->Password());
        PXCHOST host = nullptr;
        CClientState& state = *CPXCClient::GetClientState();
        EXPECT_EQ(PXCERR_SUCCESS, state.AddHost("127.0.0.1", password, s_client->Port(), true, &host));
        EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(host, PXCSYNC_STATE));
        // Without Drain the events from the synchronization would never run, because no GUI loop
        // is turning here, and nothing would reach the writer.
        recorder.Drain();
        // Flush comes before the read-only store opens, so the rows and samples are in the file it
        // reads.
        writer.Flush();

        CHistoryStore reader;
        EXPECT_EQ(EHistoryResult::Success, reader.Open(writer.GetPath(), CHistoryStore::EMode::Read, message))
            << message;
        std::vector<CHistoryTaskRow> rows;
        // Sorted by task name ascending, the first 100 rows; the expected table below follows this
        // order.
        EXPECT_EQ(EHistoryResult::Success, reader.QueryTasks({}, EHistorySort::Task, true, 0, 100, rows));
        std::vector<CHistoryCreditSample> samples;
        // The time range 0 to INT64_MAX takes every sample for this host and project.
        EXPECT_EQ(EHistoryResult::Success,
                  reader.QueryCredit({"127.0.0.1", s_client->Port()}, s_client->ProjectURL(), 0, INT64_MAX, samples));
        EXPECT_FALSE(samples.empty()) << "the project's credit was not sampled";
        return rows;
    }

    static inline std::unique_ptr<CRealCoreClient> s_client;
    CTemporaryFolder m_folder;
};

TEST_F(HistoryInteropTest, FinishedFailedAndAbortedTasksAreRecordedOnceAcrossRestarts)
{
    const std::vector<CHistoryTaskRow> first = RunOnce();
    const struct
    {
        const char* name;
        EHistoryOutcome outcome;
        int32_t exitStatus;
    } expected[] = {
        // By task name.
        {Layout::kAbortedTask, EHistoryOutcome::Aborted, Layout::kAbortedExitStatus},
        {Layout::kErrorTask, EHistoryOutcome::Failed, Layout::kErrorExitStatus},
        {Layout::kReadyToReportTask, EHistoryOutcome::ReadyToReport, 0},
    };
    // Only these three tasks of the populated layout produce rows.
    ASSERT_EQ(std::size(expected), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        const CHistoryTaskRow& row = first[i];
        EXPECT_EQ(expected[i].name, row.name);
        EXPECT_EQ(expected[i].outcome, row.outcome) << row.name;
        EXPECT_EQ(expected[i].exitStatus, row.exitStatus) << row.name;
        EXPECT_EQ("127.0.0.1", row.host.name) << row.name;
        EXPECT_EQ(s_client->Port(), row.host.port) << row.name;
        EXPECT_EQ(s_client->ProjectURL(), row.projectURL) << row.name;
        EXPECT_EQ(Layout::kProjectName, row.projectName) << row.name;
        EXPECT_EQ(Layout::kAppFriendlyName, row.application) << row.name;
        EXPECT_EQ(Layout::kVersionNumber, row.versionNumber) << row.name;
        EXPECT_EQ(Layout::WorkunitOf(row.name), row.workunit) << row.name;
        // Each recorded task must have a finish time after its receive time and must have met its
        // deadline.
        EXPECT_GT(row.finished, row.received) << row.name;
        EXPECT_TRUE(row.IsDeadlineMet()) << row.name;
    }

    // The program starts again on the same file and sees the same tasks: nothing doubled, nothing changed.
    const std::vector<CHistoryTaskRow> second = RunOnce();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].outcome, second[i].outcome) << first[i].name;
        EXPECT_EQ(first[i].finished, second[i].finished) << first[i].name;
        EXPECT_EQ(first[i].received, second[i].received) << first[i].name;
        EXPECT_EQ(first[i].deadline, second[i].deadline) << first[i].name;
        EXPECT_EQ(first[i].elapsedSeconds, second[i].elapsedSeconds) << first[i].name;
    }
}
} // namespace
