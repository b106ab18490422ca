/*
 * Provides a scratch folder that deletes itself with everything in it, and a builder of task rows
 * with fixed fields. History tests can then write a database file and vary only a row's name,
 * finish time, outcome, host and project.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/string.h>

#include "app/history/HistoryRecords.h"

// A temporary folder, removed with everything in it.
class CTemporaryFolder
{
public:
    CTemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pxc-history-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so on success the pattern holds the
        // created folder's path; on failure m_path is left empty.
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CTemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CTemporaryFolder(const CTemporaryFolder&) = delete;
    CTemporaryFolder& operator=(const CTemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    wxString File(const char* name) const { return wxString::FromUTF8(m_path + "/" + name); }

private:
    std::string m_path;
};

inline CHistoryTaskRow TaskRow(const std::string& name, int64_t finished,
                               EHistoryOutcome outcome = EHistoryOutcome::ReadyToReport,
                               const std::string& host = "alpha.example", const std::string& project = "http://p1/")
{
    CHistoryTaskRow row;
    row.host = {host, 31416};
    row.projectURL = project;
    row.projectName = "Project " + project;
    row.application = "Application";
    row.versionNumber = 7;
    row.name = name;
    row.workunit = name + "_wu";
    row.outcome = outcome;
    row.elapsedSeconds = 100;
    row.cpuSeconds = 90;
    // Received and deadline sit 1000 seconds either side of finished: finished 1800000000 gives
    // received 1799999000 and deadline 1800001000.
    row.received = finished - 1000;
    row.finished = finished;
    row.deadline = finished + 1000;
    return row;
}
