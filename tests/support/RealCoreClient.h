#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs the installed BOINC core client on 127.0.0.1 with a free GUI RPC port and a temporary data
// directory that holds a known password, and either nothing else or the populated state of
// CCoreClientLayout (then Start() also waits until its task runs and its transfers have failed once). Start() throws
// std::runtime_error with the client's log when the client cannot be started, so a test that needs it fails instead of
// skipping. The destructor stops the process by its id and removes the directory.
//
// The child is also killed when the thread that called Start() ends (PR_SET_PDEATHSIG), so that a crashed
// test leaves no client behind: start it from the test's own thread.
class CRealCoreClient
{
public:
    enum class ELayout
    {
        Empty,
        Populated,
        PopulatedMarkupNames, // Populated, with the names of CCoreClientLayout that hold markup characters
    };

    explicit CRealCoreClient(ELayout layout = ELayout::Empty, std::string password = "interop-password",
                             std::string executable = "/usr/bin/boinc");
    ~CRealCoreClient();
    CRealCoreClient(const CRealCoreClient&) = delete;
    CRealCoreClient& operator=(const CRealCoreClient&) = delete;

    // Returns once the port accepts connections and, when populated, the state has settled (at most 30 s
    // each).
    void Start();
    // Ends the process as Stop does and starts the client again on the same port and data directory; returns once
    // the port accepts connections again.
    void Restart();
    // SIGTERM, then SIGKILL after 10 s; removes the data directory and the shared memory of its tasks.
    // Safe to call twice.
    void Stop();

    uint16_t Port() const { return m_port; }
    const std::string& Password() const { return m_password; }
    const std::string& DataDir() const { return m_dataDir; }
    pid_t Pid() const { return m_pid; }
    // The populated state's master URLs, on a port of 127.0.0.1 that this object keeps refusing.
    std::string ProjectURL() const;
    std::string SuspendedProjectURL() const;

private:
    [[noreturn]] void Fail(const std::string& why);
    // Starts the process on the prepared directory and port and waits until the port accepts connections.
    void Launch();
    void EndProcess();
    std::string LogTail() const;
    void Populate();
    // Waits until the client's output holds every one of the lines.
    void WaitForOutput(const std::vector<std::string>& lines);
    void RemoveTaskSharedMemory() const;

    ELayout m_layout;
    std::string m_password;
    std::string m_executable;
    std::string m_dataDir;
    uint16_t m_port = 0;
    pid_t m_pid = -1;
    int m_closedPortSocket = -1; // bound and never listening: connections to it are refused
    uint16_t m_closedPort = 0;
};
