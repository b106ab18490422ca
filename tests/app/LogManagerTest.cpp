/*
 * Tests CLogManager writing to a log file in a private working directory. Each line must match
 * LINE: time of day with milliseconds, the writing thread's kernel id, then the message. Lines
 * written from several threads at once must stay whole. The tests also cover moving the previous
 * log to the backup at start and rotating once the file exceeds 8 MiB. They check that lines are
 * dropped when the log cannot be created, and that the bare message is echoed to standard error
 * when the debug variable asks for it.
 */
#include "app/base/LogManager.h"

#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include "app/base/DebugOutput.h"
#include "tests/app/PrivateEnvironment.h"

namespace
{
class LogManagerTest : public ::testing::Test
{
protected:
    wxString Directory() const { return m_environment.GetWorkingDirectory(); }
    wxString LogPath() const { return Directory() + "/" + LOG_FILE_NAME; }
    wxString BackupPath() const { return Directory() + "/" + LOG_BACKUP_NAME; }
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        // The escape character '\0' turns escaping off, so a backslash in a message cannot join
        // two lines.
        for (const wxString& line : wxSplit(ReadTextFile(LogPath()), '\n', '\0'))
            lines.emplace_back(line.utf8_str());
        // The final newline leaves an empty last piece; dropping it makes the count equal the
        // lines written.
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }

    CPrivateEnvironment m_environment;
};

// The groups are hours, minutes, seconds, milliseconds, thread id and message; regex_match needs
// the whole line, so two merged lines or a stray prefix fail.
const std::regex LINE(R"((\d\d):(\d\d):(\d\d)\.(\d{3}): (\d+): (.*))");

TEST_F(LogManagerTest, LineHoldsTimeThreadIdentifierAndMessage)
{
    CLogManager log(Directory());
    log.LogText(wxString::FromUTF8("Grüße aus dem Hauptthread"));
    // Written by the worker and read only after join, which orders the write before the read.
    pid_t workerId = 0;
    std::thread worker(
        [&]
        {
            // gettid is the kernel thread id, which group 5 of each line must equal.
            workerId = gettid();
            log.LogText("from a worker");
        });
    worker.join();
    // Through the toolkit the message arrives without the toolkit's own time stamp.
    wxLog* previous = wxLog::SetActiveTarget(&log);
    wxLogMessage("through the toolkit");
    wxLog::SetActiveTarget(previous);

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(3u, lines.size());
    const struct
    {
        pid_t thread;
        const char* message;
    } expected[] = {
        {gettid(), "Grüße aus dem Hauptthread"}, {workerId, "from a worker"}, {gettid(), "through the toolkit"}};
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(lines[i], parts, LINE)) << lines[i];
        // Only hours and minutes are range-checked, since the values come from the clock.
        EXPECT_LT(std::stoi(parts[1]), 24) << lines[i];
        EXPECT_LT(std::stoi(parts[2]), 60) << lines[i];
        EXPECT_EQ(std::to_string(expected[i].thread), parts[5]) << lines[i];
        EXPECT_EQ(expected[i].message, parts[6].str());
    }
    // Lines end in a bare "\n".
    EXPECT_FALSE(ReadTextFile(LogPath()).Contains("\r"));
}

TEST_F(LogManagerTest, LinesFromManyThreadsStayWhole)
{
    CLogManager log(Directory());
    std::vector<std::thread> threads;
    // Four threads of 250 lines each give the 1000 lines checked below; the long text makes each
    // write take longer, so any interleaving is likelier to show.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&log, t]
            {
                for (int i = 0; i < 250; ++i)
                    log.LogText(wxString::Format("thread %d line %d with some text to widen the window", t, i));
            });
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(1000u, lines.size());
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, LINE)) << line;
}

TEST_F(LogManagerTest, StartMovesThePreviousLogToTheBackup)
{
    // Each temporary wxFFile closes at the end of its statement, so both files are on disk before
    // the manager starts.
    wxFFile(LogPath(), "w").Write("previous run\n");
    wxFFile(BackupPath(), "w").Write("older run\n");

    CLogManager log(Directory());

    // The previous log replaced the older backup, and the new log starts empty.
    EXPECT_EQ("previous run\n", ReadTextFile(BackupPath()));
    EXPECT_TRUE(wxFileExists(LogPath()));
    EXPECT_EQ("", ReadTextFile(LogPath()));
}

TEST_F(LogManagerTest, RotatesOnlyAboveEightMebibytes)
{
    const struct
    {
        uintmax_t size;
        bool rotates;
    } cases[] = {{8388608, false}, {8388609, true}};
    for (const auto& c : cases)
    {
        // Removing the files left by the previous case makes the backup's presence depend on this
        // case alone.
        for (const wxString& path : {LogPath(), BackupPath()})
        {
            if (wxFileExists(path))
                wxRemoveFile(path);
        }
        CLogManager log(Directory());
        std::filesystem::resize_file(LogPath().ToStdString(), c.size);
        log.LogText("next line");

        EXPECT_EQ(c.rotates, wxFileExists(BackupPath())) << c.size;
        if (c.rotates)
        {
            // The backup is the oversized file unchanged, and the fresh log holds only "next
            // line".
            EXPECT_EQ(c.size, std::filesystem::file_size(BackupPath().ToStdString()));
            EXPECT_EQ(1u, LogLines().size());
        }
        else
        {
            // Without rotation the line is appended to the padded file.
            EXPECT_GT(std::filesystem::file_size(LogPath().ToStdString()), c.size) << c.size;
        }
    }
}

TEST_F(LogManagerTest, LogThatCannotBeOpenedDropsLines)
{
    // The manager does not create the missing directory, so the log cannot be opened.
    CLogManager log(Directory() + "/missing");
    log.LogText("dropped");
    EXPECT_FALSE(wxFileExists(Directory() + "/missing/" + LOG_FILE_NAME));
}

TEST_F(LogManagerTest, DebugOutputGetsTheBareMessageWhenAsked)
{
    CLogManager log(Directory());
    const struct
    {
        const char* variable;
        const char* expected;
    } cases[] = {{"1", "to standard error\r\n"}, {"0", ""}};
    for (const auto& c : cases)
    {
        // The same manager sees both values, so the variable is looked up after construction, not
        // fixed when the manager is made.
        m_environment.SetVariable(PXC_DEBUG_OUTPUT_VARIABLE, c.variable);
        ::testing::internal::CaptureStderr();
        log.LogText("to standard error");
        EXPECT_EQ(c.expected, ::testing::internal::GetCapturedStderr()) << c.variable;
    }
}
} // namespace
