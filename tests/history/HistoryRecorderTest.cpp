/*
 * Tests the parts of CHistoryRecorder that need no client. OutcomeOf turns an instance's state,
 * ready and acknowledged flags and exit status into an outcome, or into none while the task is
 * unfinished. MakeTaskRow copies the host, project, application and instance into a row.
 * SampleCredit limits credit samples per host and project to one an hour.
 */
#include <optional>

#include <gtest/gtest.h>

#include "app/history/HistoryRecorder.h"
#include "app/history/HistoryWriter.h"
#include "library/client/PXCApp.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "tests/history/HistoryTestSupport.h"

namespace
{
CPXCHashedString Text(const char* text)
{
    CPXCHashedString hashed;
    hashed.Set(wxString::FromUTF8(text));
    return hashed;
}

// Builds an instance with only the four fields that OutcomeOf reads.
CPXCTaskInstance Instance(int32_t state, bool readyToReport, bool acknowledged, int32_t exitStatus)
{
    CPXCTaskInstance instance;
    instance.SetState(state);
    instance.SetReadyToReport(readyToReport);
    instance.SetServerAcknowledged(acknowledged);
    instance.SetExitStatus(exitStatus);
    return instance;
}

TEST(HistoryRecorderTest, FinishedAndOutcomeFollowTheTaskInstancesState)
{
    using O = EHistoryOutcome;
    // The cases show the precedence: the aborted state beats reporting, a nonzero exit status
    // gives Failed even after upload and reporting, and the acknowledged flag gives Reported
    // without the ready flag.
    const struct
    {
        const char* label;
        int32_t state;
        bool readyToReport, acknowledged;
        int32_t exitStatus;
        std::optional<O> expected;
    } cases[] = {
        {"downloading", 1, false, false, 0, std::nullopt},
        {"ready to run", 2, false, false, 0, std::nullopt},
        {"uploading", 4, false, false, 0, std::nullopt},
        {"uploaded, not yet ready to report", 5, false, false, 0, std::nullopt},
        {"ready to report", 5, true, false, 0, O::ReadyToReport},
        {"reported", 5, true, true, 0, O::Reported},
        {"acknowledged without the ready flag", 5, false, true, 0, O::Reported},
        {"computation error", 3, false, false, 1, O::Failed},
        {"computation error reported", 3, true, true, 1, O::Failed},
        {"upload failed (state kept as 0)", 8, true, false, -161, O::Failed},
        {"uploaded with an error exit", 5, true, false, 194, O::Failed},
        {"aborted", 6, false, false, -221, O::Aborted},
        {"aborted and reported", 6, true, true, -221, O::Aborted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected,
                  CHistoryRecorder::OutcomeOf(Instance(c.state, c.readyToReport, c.acknowledged, c.exitStatus)))
            << c.label;
}

TEST(HistoryRecorderTest, ARowCarriesTheTaskItsProjectAndApplication)
{
    // A computation-error instance with exit status 1, so the row's outcome is Failed.
    CPXCTaskInstance instance = Instance(3, true, false, 1);
    instance.SetProjectURL(Text("http://p1/"));
    instance.SetName(Text("wu_7_0"));
    instance.SetTaskName(Text("wu_7"));
    instance.SetVersionNumber(105);
    instance.SetPlanClass(Text("cuda"));
    instance.SetReceivedTime(wxDateTime(time_t(1000)));
    instance.SetCompletedTime(wxDateTime(time_t(5000)));
    instance.SetReportDeadline(wxDateTime(time_t(4000)));
    instance.SetFinalCPUTime(wxTimeSpan::Seconds(300));
    // Stopped while it ran: no final elapsed time, only the active task's.
    instance.SetElapsedTime(wxTimeSpan::Seconds(400));
    CPXCProject project;
    project.SetMasterURL(Text("http://p1/"));
    project.SetProjectName(Text("Project One"));
    CPXCApp app;
    app.SetName(Text("app_name"));
    app.SetUserFriendlyName(Text("Friendly"));

    // The elapsed time comes from the active task's 400 seconds, because no final elapsed time is
    // set. The finish at 5000 falls after the deadline at 4000, so the deadline is missed.
    const auto row = CHistoryRecorder::MakeTaskRow({"host.example", 31416}, project, &app, instance);
    ASSERT_TRUE(row);
    EXPECT_EQ("host.example", row->host.name);
    EXPECT_EQ(31416, row->host.port);
    EXPECT_EQ("http://p1/", row->projectURL);
    EXPECT_EQ("Project One", row->projectName);
    EXPECT_EQ("Friendly", row->application);
    EXPECT_EQ(105u, row->versionNumber);
    EXPECT_EQ("cuda", row->planClass);
    EXPECT_EQ("wu_7_0", row->name);
    EXPECT_EQ("wu_7", row->workunit);
    EXPECT_EQ(EHistoryOutcome::Failed, row->outcome);
    EXPECT_EQ(1, row->exitStatus);
    EXPECT_EQ(400, row->elapsedSeconds);
    EXPECT_EQ(300, row->cpuSeconds);
    EXPECT_EQ(1000, row->received);
    EXPECT_EQ(5000, row->finished);
    EXPECT_EQ(4000, row->deadline);
    EXPECT_FALSE(row->IsDeadlineMet());

    // With an empty friendly name the row falls back to the application's name. A null application
    // gives an empty name, and an unfinished instance gives no row at all.
    app.SetUserFriendlyName(Text(""));
    EXPECT_EQ("app_name", CHistoryRecorder::MakeTaskRow({"h", 1}, project, &app, instance)->application);
    EXPECT_EQ("", CHistoryRecorder::MakeTaskRow({"h", 1}, project, nullptr, instance)->application);
    EXPECT_FALSE(CHistoryRecorder::MakeTaskRow({"h", 1}, project, &app, Instance(2, false, false, 0)));
}

TEST(HistoryRecorderTest, CreditIsSampledAtMostOnceAnHourPerHostAndProject)
{
    CTemporaryFolder folder;
    CPXCClient library;
    CHistoryWriter writer(folder.File("history.sqlite3"), CHistoryWriter::kDefaultRetentionDays);
    CHistoryRecorder recorder(writer);
    CPXCProject p1, p2;
    p1.SetMasterURL(Text("http://p1/"));
    p1.SetProjectName(Text("One"));
    p1.SetUserTotalCredit(10);
    p1.SetUserAverageCredit(1);
    p1.SetHostTotalCredit(5);
    p1.SetHostAverageCredit(0.5);
    p2.SetMasterURL(Text("http://p2/"));
    const CHistoryHost a{"a", 31416}, b{"b", 31416}, aOtherPort{"a", 1};
    constexpr int64_t t0 = 1'800'000'000;
    // Sampling needs a full 3600 seconds since the last sample of the same host, port and project.
    // The case at t0+3599 is refused and does not restart the clock, so t0+3600 is sampled. That
    // sample moves the clock, so t0+3700 is refused and t0+7200 passes.
    const struct
    {
        const char* label;
        const CHistoryHost& host;
        const CPXCProject& project;
        int64_t now;
        bool sampled;
    } cases[] = {
        {"first", a, p1, t0, true},
        {"within the hour", a, p1, t0 + 3599, false},
        {"another project", a, p2, t0 + 10, true},
        {"another host", b, p1, t0 + 10, true},
        {"another port", aOtherPort, p1, t0 + 10, true},
        {"an hour later", a, p1, t0 + 3600, true},
        {"within the next hour", a, p1, t0 + 3700, false},
    };
    for (const auto& c : cases)
    {
        const auto sample = recorder.SampleCredit(c.host, c.project, c.now);
        ASSERT_EQ(c.sampled, sample.has_value()) << c.label;
        if (sample)
            EXPECT_EQ(c.now, sample->time) << c.label;
    }
    // The final sample carries the project's credit values as they were set on p1.
    const auto sample = recorder.SampleCredit(a, p1, t0 + 7200);
    ASSERT_TRUE(sample);
    EXPECT_EQ("http://p1/", sample->projectURL);
    EXPECT_EQ("One", sample->projectName);
    EXPECT_EQ(10, sample->userTotal);
    EXPECT_EQ(1, sample->userAverage);
    EXPECT_EQ(5, sample->hostTotal);
    EXPECT_EQ(0.5, sample->hostAverage);
}
} // namespace
