#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

#include "app/history/HistoryRecords.h"

namespace SQLite
{
class Database;
class Statement;
} // namespace SQLite

// The task history file: finished tasks and credit samples of every monitored host, in SQLite with a
// write-ahead log. The writing copy holds an exclusive lock on a side file for as long as it is open,
// so that a second running copy of the program is told, not blocked. Not thread-safe: one thread
// uses one store.
class CHistoryStore
{
public:
    enum class EMode
    {
        Write, // takes the lock, checks the file, creates or upgrades the schema
        Read,  // for the view's queries beside a writing copy
    };
    static constexpr int kSchemaVersion = 1;

    CHistoryStore();
    ~CHistoryStore();
    CHistoryStore(const CHistoryStore&) = delete;
    CHistoryStore& operator=(const CHistoryStore&) = delete;

    // On failure `message` names the file and says what to do; on Recreated the store is open on a new
    // file and `message` names where the damaged one went.
    [[nodiscard]] EHistoryResult Open(const wxString& path, EMode mode, wxString& message);
    bool IsOpen() const { return m_db != nullptr; }
    const wxString& GetPath() const { return m_path; }

    // One transaction for the lot: a task seen again is updated, never doubled.
    [[nodiscard]] EHistoryResult Write(const std::vector<CHistoryTaskRow>& tasks,
                                       const std::vector<CHistoryCreditSample>& samples);
    // Drops tasks finished and samples taken more than `days` days before `now`.
    [[nodiscard]] EHistoryResult ApplyRetention(int64_t now, int days);

    [[nodiscard]] EHistoryResult QueryTasks(const CHistoryFilter& filter, EHistorySort sort, bool ascending,
                                            int64_t offset, int64_t limit, std::vector<CHistoryTaskRow>& rows);
    [[nodiscard]] EHistoryResult CountTasks(const CHistoryFilter& filter, int64_t& count);
    // One project's samples on one host, oldest first.
    [[nodiscard]] EHistoryResult QueryCredit(const CHistoryHost& host, const std::string& projectURL, int64_t from,
                                             int64_t to, std::vector<CHistoryCreditSample>& samples);
    // The filtered tasks counted per local day of their finish, oldest first.
    [[nodiscard]] EHistoryResult QueryDailyOutcomes(const CHistoryFilter& filter, std::vector<CHistoryDayCount>& days);
    // The last sample of each host, project and local day, its time the day's start in days since the epoch
    // times 86400; ordered by host, project and time.
    [[nodiscard]] EHistoryResult QueryDailyCredit(int64_t from, int64_t to, std::vector<CHistoryCreditSample>& samples);
    [[nodiscard]] EHistoryResult ListHosts(std::vector<CHistoryHost>& hosts);
    [[nodiscard]] EHistoryResult ListProjects(std::vector<CHistoryProject>& projects);
    // "ok" when the file is sound, else what SQLite found.
    [[nodiscard]] EHistoryResult CheckIntegrity(std::string& report);

    // The file and its write-ahead log together, in bytes.
    static uint64_t GetFileSize(const wxString& path);
    // The last failure's text, for the log.
    const wxString& GetLastError() const { return m_lastError; }

private:
    class CLockFile;

    EHistoryResult OpenDatabase(EMode mode, wxString& message);
    EHistoryResult SetAside(wxString& message);
    EHistoryResult UpgradeSchema(wxString& message);
    int64_t HostId(const CHistoryHost& host);
    int64_t ProjectId(const std::string& url, const std::string& name);
    EHistoryResult Fail(const std::exception& error);

    wxString m_path;
    std::unique_ptr<CLockFile> m_lock;
    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<SQLite::Statement> m_insertTask;
    std::unique_ptr<SQLite::Statement> m_insertSample;
    std::unordered_map<std::string, int64_t> m_hostIds;                          // "name\nport"
    std::unordered_map<std::string, std::pair<int64_t, std::string>> m_projects; // url -> id, name
    wxString m_lastError;
};
