#pragma once

#include <cstdint>
#include <limits>
#include <string>

// How a finished task ended. The numbers are stored in the history file: never renumber them.
enum class EHistoryOutcome : int32_t
{
    ReadyToReport = 1,
    Reported = 2,
    Failed = 3,
    Aborted = 4,
};

// What opening or using the history file gave.
enum class EHistoryResult
{
    Success,
    Recreated, // the file was damaged, set aside with a date, and a new one started
    Locked,    // another running copy holds the file
    CannotOpen,
    TooNew, // written by a newer version of the program
    Failure,
};

// A host is its connection: the name and the port the user gave.
struct CHistoryHost
{
    std::string name; // UTF-8
    int32_t port = 0;
};

// One finished task of one host. Texts are UTF-8, times whole seconds since the epoch (0 when unknown).
struct CHistoryTaskRow
{
    CHistoryHost host;
    std::string projectURL;
    std::string projectName;
    std::string application;
    uint32_t versionNumber = 0;
    std::string planClass;
    std::string name;     // the task instance (result)
    std::string workunit; // its task (workunit)
    EHistoryOutcome outcome = EHistoryOutcome::ReadyToReport;
    int32_t exitStatus = 0;
    int64_t elapsedSeconds = 0;
    int64_t cpuSeconds = 0;
    int64_t received = 0;
    int64_t finished = 0; // 0 when written: the store takes the time it first records the task
    int64_t deadline = 0;

    bool IsDeadlineMet() const { return deadline == 0 || finished <= deadline; }
};

// A project's credit totals on one host at one time.
struct CHistoryCreditSample
{
    CHistoryHost host;
    std::string projectURL;
    std::string projectName;
    int64_t time = 0;
    double userTotal = 0;
    double userAverage = 0;
    double hostTotal = 0;
    double hostAverage = 0;
};

// Which rows the History view asks for; empty texts and a zero port match everything.
struct CHistoryFilter
{
    std::string text; // part of the task, workunit or application name
    CHistoryHost host;
    std::string projectURL;
    uint32_t outcomes = ~0u; // bit (1 << outcome) for each outcome shown
    int64_t from = 0;
    int64_t to = std::numeric_limits<int64_t>::max();
};

// One local day's finished tasks, for the charts. `day` counts days since 1970-01-01.
struct CHistoryDayCount
{
    int64_t day = 0;
    int64_t succeeded = 0; // ready to report or reported
    int64_t failed = 0;    // failed or aborted
};

struct CHistoryProject
{
    std::string url;
    std::string name;
};

enum class EHistorySort
{
    Finished,
    Host,
    Project,
    Application,
    Task,
    Outcome,
    Elapsed,
    CPUTime,
    DeadlineMet,
};
