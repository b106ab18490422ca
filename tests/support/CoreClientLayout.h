#pragma once

#include <cstdint>
#include <string>

// The data directory of a core client with a known, fully offline state: the project "Alpha" under the
// anonymous platform, whose application is our own test task, and the project "Beta" suspended. Every
// URL points at a port on 127.0.0.1 that refuses connections, so transfers and scheduler requests fail
// at once and stay pending.
//
// Alpha's results, one per state, are named after it: the running one (the only one that can run: the
// client uses one processor and the ready one needs more memory than any computer has, which also makes
// the client post a notice about it), the one ready to start, one suspended by the user, one waiting for
// its input file, one uploading its output file, one ready to report, one with a computation error and
// one aborted.
class CCoreClientLayout
{
public:
    static constexpr const char* kProjectName = "Alpha";
    static constexpr const char* kSuspendedProjectName = "Beta";
    static constexpr const char* kAppName = "test_task";
    static constexpr const char* kAppFriendlyName = "Test task";
    // The names of Beta and of the application in the layout's variant with names that hold markup characters,
    // which the core client writes unescaped.
    static constexpr const char* kMarkupProjectName = "Beta & <Co>";
    static constexpr const char* kMarkupAppFriendlyName = "Test <task> & co";
    static constexpr uint32_t kVersionNumber = 105;
    static constexpr const char* kPlatform = "x86_64-pc-linux-gnu";
    // How long the running task runs: longer than any test.
    static constexpr int kTaskSeconds = 3600;

    static constexpr const char* kRunningTask = "task_running_0";
    static constexpr const char* kReadyTask = "task_ready_0";
    static constexpr const char* kSuspendedTask = "task_suspended_0";
    static constexpr const char* kDownloadingTask = "task_downloading_0";
    static constexpr const char* kUploadingTask = "task_uploading_0";
    static constexpr const char* kReadyToReportTask = "task_reported_0";
    static constexpr const char* kErrorTask = "task_error_0";
    static constexpr const char* kAbortedTask = "task_aborted_0";
    // A task instance's workunit is its name without the trailing "_0".
    static std::string WorkunitOf(const std::string& taskInstance);

    static constexpr const char* kDownloadFile = "task_downloading_input";
    static constexpr const char* kUploadFile = "task_uploading_0_output";
    static constexpr int32_t kErrorExitStatus = 1;
    static constexpr int32_t kAbortedExitStatus = -221;

    // Master URLs on the refusing port.
    static std::string ProjectURL(uint16_t closedPort);
    static std::string SuspendedProjectURL(uint16_t closedPort);

    // The test task, built beside the tests.
    static const char* TaskProgram();

    // Writes the state, the account files, the project directories with the test task copied in, the
    // client's configuration and preferences; with `markupNames`, Beta and the application get the markup names
    // above. Returns an empty text, or what failed.
    static std::string Write(const std::string& dataDir, uint16_t closedPort, bool markupNames = false);
};
