/*
 * Keeps the task history in an SQLite file through SQLiteCpp. A store opened for writing first
 * takes an exclusive lock file, then turns on the write-ahead log, checks the file, brings its
 * schema up to kSchemaVersion and prepares the two insert statements that Write reuses inside one
 * transaction per batch; a damaged file is set aside and a new one started. A store opened for
 * reading accepts only a file already at kSchemaVersion. Queries share the filter SQL built by
 * Where and the matching parameters bound by Bind, and the host and project id caches are emptied
 * whenever the file is reopened or a write rolls back.
 */
#include "app/history/HistoryStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace
{
// Each step brings the schema from its index to the next version, in one transaction.
const char* const kUpgrades[] = {
    // 0 -> 1
    "CREATE TABLE host(id INTEGER PRIMARY KEY, name TEXT NOT NULL, port INTEGER NOT NULL, UNIQUE(name, port));"
    "CREATE TABLE project(id INTEGER PRIMARY KEY, url TEXT NOT NULL UNIQUE, name TEXT NOT NULL);"
    "CREATE TABLE task(id INTEGER PRIMARY KEY, host_id INTEGER NOT NULL, project_id INTEGER NOT NULL,"
    " name TEXT NOT NULL, workunit TEXT NOT NULL, application TEXT NOT NULL, version INTEGER NOT NULL,"
    " plan_class TEXT NOT NULL, outcome INTEGER NOT NULL, exit_status INTEGER NOT NULL,"
    " elapsed INTEGER NOT NULL, cpu INTEGER NOT NULL, received INTEGER NOT NULL, finished INTEGER NOT NULL,"
    " deadline INTEGER NOT NULL, UNIQUE(host_id, project_id, name));"
    "CREATE INDEX task_finished ON task(finished);"
    "CREATE INDEX task_project_outcome ON task(project_id, outcome, finished);"
    "CREATE TABLE credit(host_id INTEGER NOT NULL, project_id INTEGER NOT NULL, time INTEGER NOT NULL,"
    " user_total REAL NOT NULL, user_average REAL NOT NULL, host_total REAL NOT NULL,"
    " host_average REAL NOT NULL, PRIMARY KEY(host_id, project_id, time)) WITHOUT ROWID;"
    "CREATE INDEX credit_time ON credit(time);",
};
// Adding a schema version means raising kSchemaVersion and appending one step here; this assertion
// fails if the two disagree.
static_assert(sizeof(kUpgrades) / sizeof(kUpgrades[0]) == CHistoryStore::kSchemaVersion);

// The column order here is the order in which QueryTasks reads getColumn 0 to 15.
const char* const kTaskColumns =
    "SELECT h.name, h.port, p.url, p.name, t.application, t.version, t.plan_class, t.name, t.workunit, t.outcome,"
    " t.exit_status, t.elapsed, t.cpu, t.received, t.finished, t.deadline"
    " FROM task t JOIN host h ON h.id = t.host_id JOIN project p ON p.id = t.project_id";

// The local calendar day of a time column, in days since 1970-01-01.
std::string LocalDay(const std::string& column)
{
    // date() gives the local calendar date at midnight, whose Julian day ends in .5; subtracting
    // the epoch's 2440587.5 leaves a whole day count. For example, with local time equal to UTC, a
    // time of 90000 (one day and an hour) gives Julian day 2440588.5 and so day 1.
    return "CAST(julianday(date(" + column + ", 'unixepoch', 'localtime')) - 2440587.5 AS INTEGER)";
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

bool IsDamaged(const SQLite::Exception& error)
{
    // Only these two codes mean the file itself is bad; other errors, such as a busy or unreadable
    // file, are reported rather than answered by setting the file aside.
    return error.getErrorCode() == SQLITE_CORRUPT || error.getErrorCode() == SQLITE_NOTADB;
}

std::string OrderBy(EHistorySort sort, const std::string& direction)
{
    switch (sort)
    {
    case EHistorySort::Finished:
        // Finished, and any value the switch does not name, sort by finish time after the switch.
        break;
    case EHistorySort::Host:
        return "h.name" + direction + ", h.port" + direction;
    case EHistorySort::Project:
        return "p.name" + direction;
    case EHistorySort::Application:
        return "t.application" + direction;
    case EHistorySort::Task:
        return "t.name" + direction;
    case EHistorySort::Outcome:
        return "t.outcome" + direction;
    case EHistorySort::Elapsed:
        return "t.elapsed" + direction;
    case EHistorySort::CPUTime:
        return "t.cpu" + direction;
    case EHistorySort::DeadlineMet:
        // The comparison is 0 or 1, so ascending puts missed deadlines first.
        return "(t.deadline = 0 OR t.finished <= t.deadline)" + direction;
    }
    return "t.finished" + direction;
}

// The WHERE clause of a filter; Bind fills its parameters in the same order.
std::string Where(const CHistoryFilter& filter)
{
    // The time range is always present, so each later clause can start with AND.
    std::string where = " WHERE t.finished >= ? AND t.finished <= ?";
    if (!filter.host.name.empty())
        where += " AND t.host_id = (SELECT id FROM host WHERE name = ? AND port = ?)";
    if (!filter.projectURL.empty())
        where += " AND t.project_id = (SELECT id FROM project WHERE url = ?)";
    // 0x1E is bits 1 to 4, one per outcome; with all four set no clause is added. For example
    // outcomes 0x18 (bits 3 and 4) gives t.outcome IN (3,4).
    if ((filter.outcomes & 0x1E) != 0x1E)
    {
        std::string in;
        for (int outcome = 1; outcome <= 4; ++outcome)
            if (filter.outcomes & (1u << outcome))
                in += (in.empty() ? "" : ",") + std::to_string(outcome);
        where += " AND t.outcome IN (" + in + ")";
    }
    if (!filter.text.empty())
        where += " AND (t.name LIKE ?1000 ESCAPE '\\' OR t.workunit LIKE ?1000 ESCAPE '\\'"
                 " OR t.application LIKE ?1000 ESCAPE '\\')";
    return where;
}

void Bind(SQLite::Statement& statement, const CHistoryFilter& filter)
{
    // Indices follow the order in which Where added its marks: from and to first, then host name
    // and port, then the project URL.
    int index = 1;
    statement.bind(index++, filter.from);
    statement.bind(index++, filter.to);
    if (!filter.host.name.empty())
    {
        statement.bind(index++, filter.host.name);
        statement.bind(index++, filter.host.port);
    }
    if (!filter.projectURL.empty())
        statement.bind(index++, filter.projectURL);
    if (!filter.text.empty())
    {
        // The text is escaped for LIKE with a backslash, matching the ESCAPE clause in Where, and
        // wrapped in % so it matches anywhere: 50% becomes %50\%%.
        std::string pattern = "%";
        for (char c : filter.text)
        {
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c;
        }
        statement.bind(1000, pattern + "%");
    }
}
} // namespace

// An exclusive flock on "<file>.lock", held while the store is open for writing: the kernel drops it when
// the process ends, however it ends, so a stale lock cannot outlive a crash.
class CHistoryStore::CLockFile
{
public:
    // errno is captured in the initializer right after open, before anything else can overwrite
    // it; O_CLOEXEC keeps the descriptor, and so the lock, out of programs this process starts.
    explicit CLockFile(const wxString& path)
        : m_fd(open((path + ".lock").fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)), m_openError(m_fd < 0 ? errno : 0)
    {
    }
    ~CLockFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // 0 when taken, else the system's error number (EWOULDBLOCK: another copy holds it).
    int Take() const
    {
        if (m_fd < 0)
            return m_openError;
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
        return flock(m_fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    }

private:
    int m_fd;
    int m_openError;
};

CHistoryStore::CHistoryStore() = default;

CHistoryStore::~CHistoryStore() = default;

EHistoryResult CHistoryStore::Open(const wxString& path, EMode mode, wxString& message)
{
    // m_path is set first because every message and SetAside use it.
    m_path = path;
    message.clear();
    if (mode == EMode::Write)
    {
        const wxString folder = wxFileName(path).GetPath();
        wxLogNull quiet; // the message below says it for the user
        // An empty folder means the path has no directory part, so nothing is made; Mkdir creates
        // missing parents, readable by the user only.
        if (!folder.empty() && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        {
            message = wxString::Format(_("The task history %s cannot be created: the folder %s cannot be made. "
                                         "Check that you may write there; no history is recorded until then."),
                                       path, folder);
            return EHistoryResult::CannotOpen;
        }
        // The lock is taken before the database is opened, so a second writing copy stops here and
        // never touches the file.
        m_lock = std::make_unique<CLockFile>(path);
        const int error = m_lock->Take();
        if (error)
        {
            // The lock object is dropped at once, closing its descriptor.
            m_lock.reset();
            if (error == EWOULDBLOCK)
            {
                message = wxString::Format(_("The task history %s is in use by another running copy of the "
                                             "program. Close that copy and start this one again; until then "
                                             "this copy records no history."),
                                           path);
                return EHistoryResult::Locked;
            }
            message = wxString::Format(_("The task history %s cannot be opened (%s). Check that you may write "
                                         "in its folder; no history is recorded until then."),
                                       path, wxString(strerror(error)));
            return EHistoryResult::CannotOpen;
        }
    }

    // Recreated from OpenDatabase means damaged: the file is moved aside and opened once more, and
    // only when that second open succeeds does the caller see Recreated, with the set-aside
    // message. A failed move gives its own message and result.
    EHistoryResult result = OpenDatabase(mode, message);
    if (result == EHistoryResult::Recreated)
    {
        wxString setAside;
        result = SetAside(setAside);
        if (result != EHistoryResult::Success)
            message = setAside;
        else if ((result = OpenDatabase(mode, message)) == EHistoryResult::Success)
        {
            message = setAside;
            result = EHistoryResult::Recreated;
        }
    }
    if (!m_db)
        m_lock.reset(); // a copy that cannot write must not keep another from writing
    return result;
}

// Recreated here means "damaged": the caller sets the file aside and opens again.
EHistoryResult CHistoryStore::OpenDatabase(EMode mode, wxString& message)
{
    // Statements are dropped before the database they were prepared on, and the id caches emptied
    // because a new or reopened file may number hosts and projects differently.
    m_insertTask.reset();
    m_insertSample.reset();
    m_db.reset();
    m_hostIds.clear();
    m_projects.clear();
    try
    {
        const int flags = mode == EMode::Write ? SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE : SQLite::OPEN_READONLY;
        // The last argument is a busy timeout of 2000 ms: a locked file is retried that long
        // before an error.
        m_db = std::make_unique<SQLite::Database>(Utf8(m_path), flags, 2000);
        if (mode == EMode::Write)
        {
            m_db->exec("PRAGMA journal_mode=WAL");
            // With the write-ahead log, NORMAL keeps every commit across a killed process.
            m_db->exec("PRAGMA synchronous=NORMAL");
            // quick_check(1) returns ok or just the first problem found; anything but ok is
            // treated as damage.
            const std::string check = m_db->execAndGet("PRAGMA quick_check(1)").getString();
            if (check != "ok")
            {
                m_db.reset();
                return EHistoryResult::Recreated;
            }
            // Only the writer upgrades the schema; readers never change the file.
            const EHistoryResult upgraded = UpgradeSchema(message);
            if (upgraded != EHistoryResult::Success)
            {
                m_db.reset();
                return upgraded;
            }
            // Parameter 13 is the finish time: 0 takes the current time on the first insert and,
            // on a later conflict, keeps the finish time already stored, while a nonzero value
            // replaces it. So a task written with 0 keeps the time it was first seen however often
            // it is written again.
            m_insertTask = std::make_unique<SQLite::Statement>(
                *m_db, "INSERT INTO task(host_id, project_id, name, workunit, application, version, plan_class,"
                       " outcome, exit_status, elapsed, cpu, received, finished, deadline)"
                       " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12,"
                       " CASE WHEN ?13 = 0 THEN CAST(strftime('%s', 'now') AS INTEGER) ELSE ?13 END, ?14)"
                       " ON CONFLICT(host_id, project_id, name) DO UPDATE SET workunit = excluded.workunit,"
                       " application = excluded.application, version = excluded.version,"
                       " plan_class = excluded.plan_class, outcome = excluded.outcome,"
                       " exit_status = excluded.exit_status, elapsed = excluded.elapsed, cpu = excluded.cpu,"
                       " received = excluded.received, deadline = excluded.deadline,"
                       " finished = CASE WHEN ?13 = 0 THEN task.finished ELSE ?13 END");
            // A second sample with the same host, project and time replaces the first, by the
            // credit table's primary key.
            m_insertSample = std::make_unique<SQLite::Statement>(
                *m_db, "INSERT OR REPLACE INTO credit(host_id, project_id, time, user_total, user_average,"
                       " host_total, host_average) VALUES(?, ?, ?, ?, ?, ?, ?)");
            return EHistoryResult::Success;
        }
        // A reader demands the exact version: a lower one, such as 0 before the writer has set the
        // file up, gets the not-ready message, and a higher one means a newer program wrote it.
        const int version = m_db->execAndGet("PRAGMA user_version").getInt();
        if (version == kSchemaVersion)
            return EHistoryResult::Success;
        m_db.reset();
        message = version > kSchemaVersion
                      ? wxString::Format(_("The task history %s was written by a newer version of the program. "
                                           "Use that version, or move the file away to start a new history."),
                                         m_path)
                      : wxString::Format(_("The task history %s is not ready yet; it is set up when the program "
                                           "records its first task."),
                                         m_path);
        return version > kSchemaVersion ? EHistoryResult::TooNew : EHistoryResult::CannotOpen;
    }
    catch (const SQLite::Exception& error)
    {
        m_insertTask.reset();
        m_insertSample.reset();
        m_db.reset();
        // Only a writer sets a damaged file aside; a reader reports it as cannot-open.
        if (IsDamaged(error) && mode == EMode::Write)
            return EHistoryResult::Recreated;
        m_lastError = wxString::FromUTF8(error.what());
        message = wxString::Format(_("The task history %s cannot be opened (%s). Check that the file and its "
                                     "folder may be read and written; no history is recorded until then."),
                                   m_path, m_lastError);
        return EHistoryResult::CannotOpen;
    }
}

EHistoryResult CHistoryStore::SetAside(wxString& message)
{
    // The aside name appends the local date and time to the path, and the rename is told not to
    // overwrite an existing file.
    const wxString aside = m_path + wxDateTime::Now().Format(".damaged-%Y%m%d-%H%M%S");
    wxLogNull quiet; // the message below says it for the user
    if (!wxRenameFile(m_path, aside, false))
    {
        message = wxString::Format(_("The task history %s is damaged and cannot be moved aside. Move or delete "
                                     "it yourself to start a new history."),
                                   m_path);
        return EHistoryResult::CannotOpen;
    }
    // The log belongs to the damaged file; the shared-memory index is rebuilt from nothing.
    if (wxFileExists(m_path + "-wal"))
        wxRenameFile(m_path + "-wal", aside + "-wal", false);
    if (wxFileExists(m_path + "-shm"))
        wxRemoveFile(m_path + "-shm");
    message = wxString::Format(_("The task history %s was damaged. It was moved to %s and a new history was "
                                 "started; delete the old file once you no longer need it."),
                               m_path, aside);
    return EHistoryResult::Success;
}

EHistoryResult CHistoryStore::UpgradeSchema(wxString& message)
{
    const int version = m_db->execAndGet("PRAGMA user_version").getInt();
    if (version > kSchemaVersion)
    {
        message = wxString::Format(_("The task history %s was written by a newer version of the program. Use "
                                     "that version, or move the file away to start a new history."),
                                   m_path);
        return EHistoryResult::TooNew;
    }
    if (version == kSchemaVersion)
        return EHistoryResult::Success;
    // All steps and the new user_version commit together; an exception from any step leaves the
    // transaction uncommitted, so it rolls back and OpenDatabase's catch reports the error. For
    // example version 0 runs kUpgrades[0] and sets user_version to 1.
    SQLite::Transaction transaction(*m_db);
    for (int step = version; step < kSchemaVersion; ++step)
        m_db->exec(kUpgrades[step]);
    m_db->exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
    transaction.commit();
    return EHistoryResult::Success;
}

int64_t CHistoryStore::HostId(const CHistoryHost& host)
{
    // Cache key of name and port; the cache holds only for the open file and is emptied by
    // OpenDatabase and a failed Write.
    const std::string key = host.name + '\n' + std::to_string(host.port);
    const auto found = m_hostIds.find(key);
    if (found != m_hostIds.end())
        return found->second;
    // Insert-if-missing then select gives the id whether the host is new or already stored.
    SQLite::Statement insert(*m_db, "INSERT INTO host(name, port) VALUES(?, ?) ON CONFLICT DO NOTHING");
    insert.bind(1, host.name);
    insert.bind(2, host.port);
    insert.exec();
    SQLite::Statement select(*m_db, "SELECT id FROM host WHERE name = ? AND port = ?");
    select.bind(1, host.name);
    select.bind(2, host.port);
    select.executeStep();
    return m_hostIds[key] = select.getColumn(0).getInt64();
}

int64_t CHistoryStore::ProjectId(const std::string& url, const std::string& name)
{
    const auto found = m_projects.find(url);
    // The cache is used only while the name is unchanged; a project renamed since gets its stored
    // name updated by the upsert below and keeps its id.
    if (found != m_projects.end() && found->second.second == name)
        return found->second.first;
    SQLite::Statement upsert(*m_db, "INSERT INTO project(url, name) VALUES(?, ?)"
                                    " ON CONFLICT(url) DO UPDATE SET name = excluded.name");
    upsert.bind(1, url);
    upsert.bind(2, name);
    upsert.exec();
    SQLite::Statement select(*m_db, "SELECT id FROM project WHERE url = ?");
    select.bind(1, url);
    select.executeStep();
    const int64_t id = select.getColumn(0).getInt64();
    m_projects[url] = {id, name};
    return id;
}

EHistoryResult CHistoryStore::Fail(const std::exception& error)
{
    m_lastError = wxString::FromUTF8(error.what());
    return EHistoryResult::Failure;
}

EHistoryResult CHistoryStore::Write(const std::vector<CHistoryTaskRow>& tasks,
                                    const std::vector<CHistoryCreditSample>& samples)
{
    // The insert statements exist only after a successful open for writing, so a reader or a
    // failed writer gets Failure.
    if (!m_insertTask)
        return EHistoryResult::Failure;
    try
    {
        SQLite::Transaction transaction(*m_db);
        for (const CHistoryTaskRow& row : tasks)
        {
            SQLite::Statement& s = *m_insertTask;
            s.bind(1, HostId(row.host));
            s.bind(2, ProjectId(row.projectURL, row.projectName));
            // bindNoCopy points at the row's strings, which stay alive until exec returns within
            // this loop step.
            s.bindNoCopy(3, row.name);
            s.bindNoCopy(4, row.workunit);
            s.bindNoCopy(5, row.application);
            s.bind(6, row.versionNumber);
            s.bindNoCopy(7, row.planClass);
            s.bind(8, static_cast<int32_t>(row.outcome));
            s.bind(9, row.exitStatus);
            s.bind(10, row.elapsedSeconds);
            s.bind(11, row.cpuSeconds);
            s.bind(12, row.received);
            s.bind(13, row.finished);
            s.bind(14, row.deadline);
            s.exec();
            // reset readies the statement for the next row, which rebinds all 14 parameters.
            s.reset();
        }
        for (const CHistoryCreditSample& sample : samples)
        {
            SQLite::Statement& s = *m_insertSample;
            s.bind(1, HostId(sample.host));
            s.bind(2, ProjectId(sample.projectURL, sample.projectName));
            s.bind(3, sample.time);
            s.bind(4, sample.userTotal);
            s.bind(5, sample.userAverage);
            s.bind(6, sample.hostTotal);
            s.bind(7, sample.hostAverage);
            s.exec();
            s.reset();
        }
        transaction.commit();
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        // The rolled-back transaction may have held new hosts or projects.
        m_hostIds.clear();
        m_projects.clear();
        // The statements are reset after an exception so that the next Write can run them again.
        m_insertTask->reset();
        m_insertSample->reset();
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::ApplyRetention(int64_t now, int days)
{
    // Retention deletes rows, so like Write it needs a store opened for writing.
    if (!m_insertTask)
        return EHistoryResult::Failure;
    try
    {
        // The int64 cast keeps days * 86400 from overflowing int; for example 30 days removes rows
        // older than now - 2592000, while rows at exactly that time stay.
        const int64_t before = now - int64_t(days) * 86400;
        SQLite::Transaction transaction(*m_db);
        SQLite::Statement tasks(*m_db, "DELETE FROM task WHERE finished < ?");
        tasks.bind(1, before);
        tasks.exec();
        SQLite::Statement samples(*m_db, "DELETE FROM credit WHERE time < ?");
        samples.bind(1, before);
        samples.exec();
        transaction.commit();
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::QueryTasks(const CHistoryFilter& filter, EHistorySort sort, bool ascending,
                                         int64_t offset, int64_t limit, std::vector<CHistoryTaskRow>& rows)
{
    rows.clear();
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        const std::string direction = ascending ? " ASC" : " DESC";
        // The row id settles ties, so that pages follow each other without gaps.
        SQLite::Statement query(*m_db, std::string(kTaskColumns) + Where(filter) + " ORDER BY " +
                                           OrderBy(sort, direction) + ", t.id" + direction + " LIMIT ? OFFSET ?");
        Bind(query, filter);
        // Limit and offset come last: after the text's ?1000 when there is one.
        query.bind(query.getBindParameterCount() - 1, limit);
        query.bind(query.getBindParameterCount(), offset);
        // Rows read before an exception stay in rows while Failure is returned.
        while (query.executeStep())
        {
            CHistoryTaskRow row;
            row.host.name = query.getColumn(0).getString();
            row.host.port = query.getColumn(1).getInt();
            row.projectURL = query.getColumn(2).getString();
            row.projectName = query.getColumn(3).getString();
            row.application = query.getColumn(4).getString();
            row.versionNumber = query.getColumn(5).getUInt();
            row.planClass = query.getColumn(6).getString();
            row.name = query.getColumn(7).getString();
            row.workunit = query.getColumn(8).getString();
            row.outcome = static_cast<EHistoryOutcome>(query.getColumn(9).getInt());
            row.exitStatus = query.getColumn(10).getInt();
            row.elapsedSeconds = query.getColumn(11).getInt64();
            row.cpuSeconds = query.getColumn(12).getInt64();
            row.received = query.getColumn(13).getInt64();
            row.finished = query.getColumn(14).getInt64();
            row.deadline = query.getColumn(15).getInt64();
            rows.push_back(std::move(row));
        }
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::CountTasks(const CHistoryFilter& filter, int64_t& count)
{
    count = 0;
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        // Where names only t columns and subqueries, so counting needs no joins.
        SQLite::Statement query(*m_db, "SELECT count(*) FROM task t" + Where(filter));
        Bind(query, filter);
        query.executeStep();
        // count(*) always gives one row, so a single step suffices.
        count = query.getColumn(0).getInt64();
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::QueryCredit(const CHistoryHost& host, const std::string& projectURL, int64_t from,
                                          int64_t to, std::vector<CHistoryCreditSample>& samples)
{
    samples.clear();
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        // A host or project not in the file gives no rows, not an error; samples come back oldest
        // first.
        SQLite::Statement query(*m_db, "SELECT p.name, c.time, c.user_total, c.user_average, c.host_total,"
                                       " c.host_average FROM credit c JOIN project p ON p.id = c.project_id"
                                       " WHERE c.host_id = (SELECT id FROM host WHERE name = ? AND port = ?)"
                                       " AND p.url = ? AND c.time >= ? AND c.time <= ? ORDER BY c.time");
        query.bind(1, host.name);
        query.bind(2, host.port);
        query.bind(3, projectURL);
        query.bind(4, from);
        query.bind(5, to);
        while (query.executeStep())
        {
            CHistoryCreditSample sample;
            sample.host = host;
            sample.projectURL = projectURL;
            sample.projectName = query.getColumn(0).getString();
            sample.time = query.getColumn(1).getInt64();
            sample.userTotal = query.getColumn(2).getDouble();
            sample.userAverage = query.getColumn(3).getDouble();
            sample.hostTotal = query.getColumn(4).getDouble();
            sample.hostAverage = query.getColumn(5).getDouble();
            samples.push_back(std::move(sample));
        }
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::QueryDailyOutcomes(const CHistoryFilter& filter, std::vector<CHistoryDayCount>& days)
{
    days.clear();
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        // Outcomes 1 and 2 (ready to report, reported) count as succeeded and 3 and 4 as failed;
        // each comparison is 0 or 1, so sum counts them. Days without tasks give no entry.
        SQLite::Statement query(*m_db, "SELECT " + LocalDay("t.finished") +
                                           " AS day, sum(t.outcome <= 2), sum(t.outcome >= 3)"
                                           " FROM task t" +
                                           Where(filter) + " GROUP BY day ORDER BY day");
        Bind(query, filter);
        while (query.executeStep())
            days.push_back(
                {query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64()});
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::QueryDailyCredit(int64_t from, int64_t to, std::vector<CHistoryCreditSample>& samples)
{
    samples.clear();
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        // A bare column beside max() comes from the row that holds the maximum.
        SQLite::Statement query(*m_db,
                                "SELECT h.name, h.port, p.url, p.name, " + LocalDay("c.time") +
                                    " AS day, max(c.time), c.user_total, c.user_average,"
                                    " c.host_total, c.host_average FROM credit c"
                                    " JOIN host h ON h.id = c.host_id JOIN project p ON p.id = c.project_id"
                                    " WHERE c.time >= ? AND c.time <= ?"
                                    " GROUP BY c.host_id, c.project_id, day ORDER BY h.name, h.port, p.name, day");
        query.bind(1, from);
        query.bind(2, to);
        while (query.executeStep())
        {
            CHistoryCreditSample sample;
            sample.host.name = query.getColumn(0).getString();
            sample.host.port = query.getColumn(1).getInt();
            sample.projectURL = query.getColumn(2).getString();
            sample.projectName = query.getColumn(3).getString();
            // The time becomes the day number times 86400, the UTC midnight of the local calendar
            // day, not the sample's own time; column 5, max(c.time), only picks the row and is not
            // read.
            sample.time = query.getColumn(4).getInt64() * 86400;
            sample.userTotal = query.getColumn(6).getDouble();
            sample.userAverage = query.getColumn(7).getDouble();
            sample.hostTotal = query.getColumn(8).getDouble();
            sample.hostAverage = query.getColumn(9).getDouble();
            samples.push_back(std::move(sample));
        }
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::ListHosts(std::vector<CHistoryHost>& hosts)
{
    hosts.clear();
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        SQLite::Statement query(*m_db, "SELECT name, port FROM host ORDER BY name, port");
        while (query.executeStep())
            hosts.push_back({query.getColumn(0).getString(), query.getColumn(1).getInt()});
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::ListProjects(std::vector<CHistoryProject>& projects)
{
    projects.clear();
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        SQLite::Statement query(*m_db, "SELECT url, name FROM project ORDER BY name, url");
        // Projects sort by name, with the URL settling equal names.
        while (query.executeStep())
            projects.push_back({query.getColumn(0).getString(), query.getColumn(1).getString()});
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

EHistoryResult CHistoryStore::CheckIntegrity(std::string& report)
{
    report.clear();
    if (!m_db)
        return EHistoryResult::Failure;
    try
    {
        report = m_db->execAndGet("PRAGMA integrity_check").getString();
        return EHistoryResult::Success;
    }
    catch (const std::exception& error)
    {
        return Fail(error);
    }
}

uint64_t CHistoryStore::GetFileSize(const wxString& path)
{
    uint64_t size = 0;
    // The write-ahead log is counted because committed data may still sit there; a missing file
    // adds 0.
    for (const wxString& file : {path, path + "-wal"})
        if (wxFileExists(file))
            size += wxFileName::GetSize(file).GetValue();
    return size;
}
