/*
 * Renders history rows as CSV text: FormatCsvRow turns one task into a line of 17 fields in the
 * order of FormatCsvHeader, passing each through FormatCsvField for quoting, with times made local
 * text and outcomes made fixed keys.
 */
#include "app/history/HistoryCsv.h"

#include <ctime>
#include <iterator>

namespace
{
std::string FormatCsvTime(int64_t time)
{
    // An unknown time (0) becomes an empty field rather than the epoch.
    if (time == 0)
        return std::string();
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&value, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
} // namespace

std::string FormatCsvField(const std::string& text)
{
    // Only text holding a comma, quote, CR or LF is quoted: for example say "hi" becomes "say
    // ""hi""", its quotes doubled and the whole wrapped in quotes.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

const char* GetOutcomeKey(EHistoryOutcome outcome)
{
    switch (outcome)
    {
    case EHistoryOutcome::ReadyToReport:
        return "Ready to report";
    case EHistoryOutcome::Reported:
        return "Reported";
    case EHistoryOutcome::Failed:
        return "Failed";
    case EHistoryOutcome::Aborted:
        return "Aborted";
    }
    // Reached for a number outside the four, such as one cast back from the file; it gives an
    // empty field.
    return "";
}

std::string FormatCsvHeader()
{
    return "Host,Port,Project,Project URL,Application,Version,Plan class,Task,Workunit,Outcome,Exit status,"
           "Elapsed (s),CPU time (s),Received,Finished,Deadline,Deadline met\r\n";
}

std::string FormatCsvRow(const CHistoryTaskRow& row)
{
    // The order must match FormatCsvHeader column for column.
    const std::string fields[] = {
        row.host.name,
        std::to_string(row.host.port),
        row.projectName,
        row.projectURL,
        row.application,
        std::to_string(row.versionNumber),
        row.planClass,
        row.name,
        row.workunit,
        GetOutcomeKey(row.outcome),
        std::to_string(row.exitStatus),
        std::to_string(row.elapsedSeconds),
        std::to_string(row.cpuSeconds),
        FormatCsvTime(row.received),
        FormatCsvTime(row.finished),
        FormatCsvTime(row.deadline),
        row.IsDeadlineMet() ? "yes" : "no",
    };
    std::string line = FormatCsvField(fields[0]);
    for (size_t i = 1; i < std::size(fields); ++i)
        line += ',' + FormatCsvField(fields[i]);
    return line + "\r\n";
}
