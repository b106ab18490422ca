#pragma once

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/thread.h>

constexpr const char* LOG_FILE_NAME = "Paxmere-Kestrin.log";
constexpr const char* LOG_BACKUP_NAME = "Paxmere-Kestrin.bak";
// A log longer than this is moved to the backup before the next line.
constexpr wxFileOffset LOG_ROTATION_SIZE = 8 * 1024 * 1024;

// The log file writer: each run starts a fresh log and keeps the previous one as the backup.
class CLogManager : public wxLogStderr
{
public:
    explicit CLogManager(const wxString& directory);
    ~CLogManager() override;

    const wxString& GetLogPath() const { return m_logPath; }

protected:
    // Every level, traces included, goes to the file.
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { DoLogText(message); }
    void DoLogText(const wxString& message) override;

private:
    void OpenLogFile();
    void MoveLogToBackup() const;

    const wxString m_logPath;
    const wxString m_backupPath;
    wxCriticalSection m_lock; // guards m_file and the log file on disk
    wxFFile m_file;
};
