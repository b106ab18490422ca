/*
 * Measures the task-history store by writing a synthetic year of finished tasks through a
 * CHistoryWriter, one chunk at a time. The file is then reopened for writing to time the open with
 * its check. A reader then times the two queries the History view runs, one for the last month and
 * one for failed tasks of one project. Task builds every row from its index alone, so each run
 * writes the same rows relative to the current time. Rates and timings go to stderr, a one-line
 * summary goes to stdout, and the temporary folder is removed at the end.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <wx/init.h>

#include "app/history/HistoryStore.h"
#include "app/history/HistoryWriter.h"

namespace
{
using Clock = std::chrono::steady_clock;

// TaskCount rounds the task count to a multiple of this, so the inner loop of main never runs past
// the last task.
constexpr int kChunk = 50'000; // queued at once, so that the queue never holds the whole million
constexpr int kHosts = 10;
constexpr int kProjects = 20;
constexpr int64_t kDay = 86400;
constexpr int kScreenful = 50;
constexpr int kQueryRuns = 5;

// A million; PXC_HISTORY_BENCH_TASKS changes it.
int TaskCount()
{
    const char* tasks = std::getenv("PXC_HISTORY_BENCH_TASKS");
    // Rounds down to a whole number of chunks, with one chunk at least: 123456 gives 100000, and
    // 10 or a non-number gives 0, which becomes 50000.
    return tasks ? std::max(kChunk, std::atoi(tasks) / kChunk * kChunk) : 1'000'000;
}

double ProcessorSeconds()
{
    rusage usage{};
    // RUSAGE_SELF counts the user and system time of every thread in the process, not only this
    // one.
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

std::string ProjectURL(int project)
{
    return "https://project" + std::to_string(project) + ".example.org/";
}

// A year of work on ten hosts: mostly good, one in seven failed, one in twenty aborted.
CHistoryTaskRow Task(int i, int tasks, int64_t now)
{
    CHistoryTaskRow row;
    // Consecutive indices rotate over the ten hosts, all on the same port.
    row.host = {"host" + std::to_string(i % kHosts), 31416};
    // The project advances every ten tasks and cycles through twenty: indices 0 to 9 get project
    // 0, 10 to 19 get project 1, and 200 wraps back to project 0.
    const int project = (i / kHosts) % kProjects;
    row.projectURL = ProjectURL(project);
    row.projectName = "Project " + std::to_string(project);
    row.application = "Application " + std::to_string(project % 4);
    row.versionNumber = 700 + project;
    row.name = "wu_" + std::to_string(i) + "_0";
    row.workunit = "wu_" + std::to_string(i);
    // The order of the tests decides overlaps: 140 is a multiple of both 20 and 7 and is Aborted,
    // 14 is Failed, 16 is Reported and 15 is ReadyToReport.
    row.outcome = i % 20 == 0  ? EHistoryOutcome::Aborted
                  : i % 7 == 0 ? EHistoryOutcome::Failed
                  : i % 2 == 0 ? EHistoryOutcome::Reported
                               : EHistoryOutcome::ReadyToReport;
    row.exitStatus = row.outcome == EHistoryOutcome::Failed ? 1 : 0;
    row.elapsedSeconds = 3600 + i % 7200;
    row.cpuSeconds = row.elapsedSeconds - i % 600;
    // Spreads the finish times evenly over the year before now: index 0 finishes now and index
    // tasks/2 about half a year back. The int64 cast keeps i * 365 * 86400 from overflowing int,
    // which it would from i = 69 on.
    row.finished = now - int64_t(i) * 365 * kDay / tasks;
    row.received = row.finished - 2 * kDay;
    row.deadline = row.received + 7 * kDay;
    return row;
}

// The slowest of a few runs of what the History view does for one filter: count the rows, then read the
// first screenful.
double QueryMilliseconds(CHistoryStore& store, const CHistoryFilter& filter)
{
    double slowest = 0;
    for (int run = 0; run < kQueryRuns; ++run)
    {
        const auto start = Clock::now();
        int64_t count = 0;
        std::vector<CHistoryTaskRow> rows;
        // The screenful must hold min(count, 50) rows, and an empty result also counts as a
        // failure, so both filters must match some rows.
        if (store.CountTasks(filter, count) != EHistoryResult::Success ||
            store.QueryTasks(filter, EHistorySort::Finished, false, 0, kScreenful, rows) != EHistoryResult::Success ||
            rows.size() != size_t(std::min<int64_t>(count, kScreenful)) || count == 0)
        {
            std::fprintf(stderr, "history bench: query failed: %s\n",
                         static_cast<const char*>(store.GetLastError().utf8_str()));
            std::exit(1);
        }
        // Each run counts and reads anew, and the slowest of the runs is kept.
        slowest = std::max(slowest, Milliseconds(Clock::now() - start));
    }
    return slowest;
}
} // namespace

int main()
{
    wxInitializer toolkit;
    // mkdtemp replaces the trailing XXXXXX in place, which the writable buffer from string::data
    // allows.
    std::string folder = (std::filesystem::temp_directory_path() / "pxc-history-bench-XXXXXX").string();
    if (!toolkit.IsOk() || !mkdtemp(folder.data()))
        return 1;
    const wxString path = wxString::FromUTF8(folder + "/history.sqlite3");
    const int tasks = TaskCount();
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();

    double insertSeconds = 0;
    double insertProcessorSeconds = 0;
    {
        // The writer lives only in this block, so the store below is reopened after the writer is
        // gone.
        CHistoryWriter writer(path, CHistoryWriter::kDefaultRetentionDays);
        wxString message;
        if (writer.WaitUntilOpen(message) != EHistoryResult::Success)
        {
            std::fprintf(stderr, "history bench: %s\n", static_cast<const char*>(message.utf8_str()));
            return 1;
        }
        const auto start = Clock::now();
        const double processorStart = ProcessorSeconds();
        for (int chunk = 0; chunk < tasks; chunk += kChunk)
        {
            for (int i = chunk; i < chunk + kChunk; ++i)
                writer.Add(Task(i, tasks, now));
            writer.Flush();
        }
        // The insert time includes building the rows in Task as well as adding and flushing them.
        insertSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        insertProcessorSeconds = ProcessorSeconds() - processorStart;
    }

    // Times opening in Write mode, which the stderr line reports as opening with its check.
    const auto reopenStart = Clock::now();
    CHistoryStore checked;
    wxString message;
    if (checked.Open(path, CHistoryStore::EMode::Write, message) != EHistoryResult::Success)
        return 1;
    const double reopenMs = Milliseconds(Clock::now() - reopenStart);

    CHistoryStore reader;
    if (reader.Open(path, CHistoryStore::EMode::Read, message) != EHistoryResult::Success)
        return 1;
    CHistoryFilter month;
    // With finish times spread over a year, about 30/365 of the rows fall in this window.
    month.from = now - 30 * kDay;
    CHistoryFilter failedInOneProject;
    failedInOneProject.projectURL = ProjectURL(3);
    // outcomes is a bit mask indexed by the outcome's enum value.
    failedInOneProject.outcomes = 1u << int(EHistoryOutcome::Failed);
    const double defaultMs = QueryMilliseconds(reader, month);
    const double filteredMs = QueryMilliseconds(reader, failedInOneProject);
    const double megabytes = double(CHistoryStore::GetFileSize(path)) / 1e6;

    // The wall-clock rate depends on the machine's load; the processor's rate does much less.
    std::fprintf(stderr,
                 "history bench: insert %.0f rows per processor second, default query %.1f ms, filtered %.1f ms, "
                 "opening with its check %.0f ms\n",
                 tasks / insertProcessorSeconds, defaultMs, filteredMs, reopenMs);
    // Only the slower of the two query times goes into the summary line.
    std::printf("history %d tasks: insert %.0f rows/s, query %.1f ms, file %.0f MB\n", tasks, tasks / insertSeconds,
                std::max(defaultMs, filteredMs), megabytes);
    std::filesystem::remove_all(folder);
    return 0;
}
