// Writes a task history of a few hosts and projects over the last two months, for trying out and
// photographing the History window: pxc_seed_history FILE [TASKS].
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <wx/init.h>

#include "app/history/HistoryStore.h"

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s FILE [TASKS]\n", argv[0]);
        return 2;
    }
    wxInitializer toolkit;
    // atol yields 0 for text that is not a number, so a bad TASKS argument writes no tasks;
    // without the argument 5000 are written.
    const long tasks = argc > 2 ? std::atol(argv[2]) : 5000;
    const int64_t now = std::time(nullptr);
    const int64_t days = 60;
    const std::vector<CHistoryHost> hosts = {{"workstation", 31416}, {"cruncher-01", 31416}, {"laptop", 31418}};
    struct Project
    {
        const char* url;
        const char* name;
        const char* application;
        double creditPerTask;
    };
    const std::vector<Project> projects = {
        {"https://einsteinathome.example/", "Einstein@Home", "einstein_O3AS", 693},
        {"https://www.worldcommunitygrid.example/", "World Community Grid", "mcm1_map", 120},
        {"https://milkyway.example/milkyway/", "MilkyWay@home", "milkyway_nbody", 227},
        {"https://lhcathome.example/lhcathome/", "LHC@home, \"Theory\"", "Theory_2024", 310},
    };

    // A fixed seed makes every run with the same TASKS produce the same hosts, projects, outcomes
    // and durations; only the times follow the clock.
    std::mt19937 random(20261215);
    std::vector<CHistoryTaskRow> rows;
    for (long i = 0; i < tasks; ++i)
    {
        const size_t p = random() % projects.size();
        CHistoryTaskRow row;
        row.host = hosts[random() % hosts.size()];
        row.projectURL = projects[p].url;
        row.projectName = projects[p].name;
        row.application = projects[p].application;
        // The version is 100 plus the project index, for example 102 for the third project.
        row.versionNumber = 100 + p;
        row.name = std::string(projects[p].application) + "_" + std::to_string(1000000 + i) + "_0";
        row.workunit = std::string(projects[p].application) + "_" + std::to_string(1000000 + i);
        const unsigned roll = random() % 100;
        // The roll is 0 to 99: 6 percent Failed, 3 percent Aborted, 6 percent ReadyToReport and 85
        // percent Reported.
        row.outcome = roll < 6    ? EHistoryOutcome::Failed
                      : roll < 9  ? EHistoryOutcome::Aborted
                      : roll < 15 ? EHistoryOutcome::ReadyToReport
                                  : EHistoryOutcome::Reported;
        row.exitStatus = row.outcome == EHistoryOutcome::Failed ? 197 : 0;
        row.elapsedSeconds = 600 + random() % 30000;
        // CPU time is 80 to 99 percent of elapsed time: 10000 s elapsed with a draw of 15 gives
        // 10000 * 95 / 100 = 9500 s.
        row.cpuSeconds = row.elapsedSeconds * (80 + random() % 20) / 100;
        // More work lately: the square root spreads the tasks towards the present.
        const double age = std::sqrt(double(random() % 10000) / 10000.0) * double(days * 86400);
        // With u uniform in [0,1), age is sqrt(u) times the span and finished is now minus (span -
        // age). u = 0.25 gives age half the span, about 30 days ago, and u = 0.81 gives about 6
        // days ago.
        row.finished = now - int64_t(double(days * 86400) - age);
        row.received = row.finished - row.elapsedSeconds - 3600;
        // One task in twenty gets a deadline two hours before it finished; the rest get one five
        // days after.
        row.deadline = row.finished + (random() % 20 == 0 ? -7200 : 86400 * 5);
        rows.push_back(std::move(row));
    }

    std::vector<CHistoryCreditSample> samples;
    for (size_t h = 0; h < hosts.size(); ++h)
        for (size_t p = 0; p < projects.size(); ++p)
        {
            // With 3 hosts and 4 projects the index sum is at most 5, so this skips exactly the
            // sums of 3: host 0 with project 3, host 1 with project 2 and host 2 with project 1.
            if ((h + p) % 4 == 3)
                continue; // not every host runs every project
            // Each pair starts from a different total: host 1, project 2 starts at 20000 * 3 * 2 =
            // 120000.
            double total = 20000.0 * double(p + 1) * double(h + 1);
            // One sample every six hours over 60 days gives 241 samples per host and project pair,
            // both ends included.
            for (int64_t time = now - days * 86400; time <= now; time += 6 * 3600)
            {
                // Each step adds 0, 1/4, 2/4 or 3/4 of the project's credit per task, times the
                // host's number, so totals never fall.
                total += projects[p].creditPerTask * double(random() % 4) * double(h + 1) / 4;
                CHistoryCreditSample sample;
                sample.host = hosts[h];
                sample.projectURL = projects[p].url;
                sample.projectName = projects[p].name;
                sample.time = time;
                sample.userTotal = total * 3;
                sample.userAverage = 1000;
                sample.hostTotal = total;
                sample.hostAverage = 500;
                samples.push_back(sample);
            }
        }

    CHistoryStore store;
    wxString message;
    const EHistoryResult opened = store.Open(wxString::FromUTF8(argv[1]), CHistoryStore::EMode::Write, message);
    // A file the store had to recreate is still open for writing, so seeding goes ahead.
    if (opened != EHistoryResult::Success && opened != EHistoryResult::Recreated)
    {
        std::fprintf(stderr, "%s\n", message.utf8_str().data());
        return 1;
    }
    if (store.Write(rows, samples) != EHistoryResult::Success)
    {
        std::fprintf(stderr, "%s\n", store.GetLastError().utf8_str().data());
        return 1;
    }
    std::printf("%ld tasks and %zu credit samples written to %s\n", tasks, samples.size(), argv[1]);
    return 0;
}
