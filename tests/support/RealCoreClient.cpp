/*
 * Runs a real core client executable as a child process on a fresh temporary data directory. Start
 * creates the directory and writes the GUI RPC password, then picks a loopback port. For populated
 * layouts it also writes the layout. It launches the child and waits until the port accepts
 * connections, and for populated layouts until the log shows the running task starting and both
 * transfers failing. Restart ends the process and launches it again on the same directory and
 * port. Stop ends the process, releases the held port, removes leftover shared memory and deletes
 * the directory. Every failure goes through Fail, which adds the end of the client's log, cleans
 * up and throws.
 */
#include "tests/support/RealCoreClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/CoreClientLayout.h"

namespace
{
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kStopTimeout = std::chrono::seconds(10);
constexpr const char* kLogName = "client-output.log";

// Binds a socket to a free port of 127.0.0.1 and returns the port, 0 on failure. The socket stays open
// in *keep when given, else it is closed.
uint16_t FreeLoopbackPort(int* keep = nullptr)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (ok && keep)
        *keep = fd;
    else if (fd >= 0)
        close(fd);
    return ok ? ntohs(address.sin_port) : 0;
}

// A file that cannot be opened gives an empty text.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A single connect probe, true once something listens on the port.
bool Accepts(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

// Reaps the child if it has ended within the time-out; true when it has.
bool WaitExit(pid_t pid, std::chrono::steady_clock::duration timeout, int* status)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        const pid_t done = waitpid(pid, status, WNOHANG);
        // ECHILD means the child was already reaped, which also counts as ended.
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
} // namespace

CRealCoreClient::CRealCoreClient(ELayout layout, std::string password, std::string executable)
    : m_layout(layout), m_password(std::move(password)), m_executable(std::move(executable))
{
}

CRealCoreClient::~CRealCoreClient()
{
    Stop();
}

void CRealCoreClient::Start()
{
    // A second Start without Stop is a usage error, not a runtime failure.
    if (m_pid > 0)
        throw std::logic_error("real core client: already started");
    if (access(m_executable.c_str(), X_OK) != 0)
        Fail(m_executable + " is not installed (Debian package boinc-client; scripts/install-deps installs it)");

    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp fills in the trailing XXXXXX in place, so it needs the writable buffer from data().
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pxc-core-client-XXXXXX";
    if (!mkdtemp(pattern.data()))
        Fail(std::string("mkdtemp: ") + std::strerror(errno));
    m_dataDir = pattern;
    {
        std::ofstream auth(m_dataDir + "/gui_rpc_auth.cfg", std::ios::binary);
        // The password is written exactly as given, with no newline added.
        auth << m_password;
        if (!auth)
            Fail("cannot write gui_rpc_auth.cfg");
    }
    // The probe socket is closed, which leaves the port free for the client to bind.
    m_port = FreeLoopbackPort();
    if (m_port == 0)
        Fail("no free port on 127.0.0.1");
    // The layout must be on disk before launch, since the client reads its state when it starts.
    if (m_layout != ELayout::Empty)
        Populate();
    Launch();
    // Waiting for these three lines means the task has started and both transfers have failed
    // before any test queries the client.
    if (m_layout != ELayout::Empty)
        WaitForOutput({std::string("Starting task ") + CCoreClientLayout::kRunningTask,
                       std::string("Temporarily failed download of ") + CCoreClientLayout::kDownloadFile,
                       std::string("Temporarily failed upload of ") + CCoreClientLayout::kUploadFile});
}

void CRealCoreClient::Restart()
{
    if (m_pid <= 0)
        throw std::logic_error("real core client: not started");
    // Keeps the data directory, port and held socket, so the client restarts on the same state and
    // port.
    EndProcess();
    Launch();
}

void CRealCoreClient::Launch()
{
    // Everything the child needs is prepared here: between fork and exec only system calls are made.
    const std::string port = std::to_string(m_port);
    const std::string log = m_dataDir + "/" + kLogName;
    // Flags that keep the client quiet and local: no GPU probe, no benchmarks, no network look-ups.
    std::vector<std::string> args = {m_executable,
                                     "--dir",
                                     m_dataDir,
                                     "--gui_rpc_port",
                                     port,
                                     "--allow_multiple_clients",
                                     "--no_gpus",
                                     "--no_info_fetch",
                                     "--skip_cpu_benchmarks",
                                     "--suppress_net_info",
                                     "--no_priority_change"};
    // The pointers point into args, which stays alive in the child until execv.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The pid is recorded before fork so the child can tell whether its parent has already gone.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0)
    {
        // The child is killed if the parent thread that forked ends. If the parent died before
        // this took effect, getppid no longer matches and the child exits.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        // Truncated at each launch, so after Restart the log holds only the new run's output.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        // Closes every inherited descriptor above stderr, including the held closed-port socket,
        // so the client keeps none of them open.
        close_range(3, ~0U, 0);
        execv(argv[0], argv.data());
        // Reached only when exec fails; status 127 then shows up in the start-up loop below as an
        // early exit.
        _exit(127);
    }
    m_pid = pid;

    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!Accepts(m_port))
    {
        int status = 0;
        // Detecting the child's exit makes a failed start fail at once instead of after 30 s.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            // The pid is cleared before Fail, so Stop does not signal or wait on a child that is
            // already reaped.
            m_pid = -1;
            Fail("the core client exited during start-up (status " + std::to_string(status) + ")");
        }
        if (std::chrono::steady_clock::now() >= deadline)
            Fail("the core client did not accept connections on port " + port + " within 30 s");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string CRealCoreClient::ProjectURL() const
{
    return CCoreClientLayout::ProjectURL(m_closedPort);
}

std::string CRealCoreClient::SuspendedProjectURL() const
{
    return CCoreClientLayout::SuspendedProjectURL(m_closedPort);
}

void CRealCoreClient::Populate()
{
    // The socket stays open for the object's life, so every project URL keeps refusing
    // connections.
    m_closedPort = FreeLoopbackPort(&m_closedPortSocket);
    if (m_closedPort == 0)
        Fail("no free port on 127.0.0.1 for the projects");
    const std::string error =
        CCoreClientLayout::Write(m_dataDir, m_closedPort, m_layout == ELayout::PopulatedMarkupNames);
    if (!error.empty())
        Fail(error);
}

void CRealCoreClient::WaitForOutput(const std::vector<std::string>& lines)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;)
    {
        const std::string output = ReadFile(m_dataDir + "/" + kLogName);
        std::string missing;
        // Ends holding the last expected line still absent, which is the one the error reports.
        for (const std::string& line : lines)
            if (output.find(line) == std::string::npos)
                missing = line;
        if (missing.empty())
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            Fail("the populated core client did not log \"" + missing + "\" within 30 s");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The client gives each task a shared memory segment, keyed in the slot's init_data.xml. It removes them
// when it stops its tasks itself; a killed client leaves them behind.
void CRealCoreClient::RemoveTaskSharedMemory() const
{
    std::error_code error;
    for (const auto& slot : std::filesystem::directory_iterator(m_dataDir + "/slots", error))
    {
        const std::string init = ReadFile((slot.path() / "init_data.xml").string());
        const size_t at = init.find("<shm_key>");
        if (at == std::string::npos)
            continue;
        // The offset 9 is the length of "<shm_key>"; the decimal key that follows is looked up
        // with size 0 and no flags, which only finds an existing segment.
        const int id = shmget(key_t(std::strtol(init.c_str() + at + 9, nullptr, 10)), 0, 0);
        if (id >= 0)
            shmctl(id, IPC_RMID, nullptr);
    }
}

void CRealCoreClient::EndProcess()
{
    if (m_pid <= 0)
        return;
    int status = 0;
    // SIGTERM comes first, so the client can stop its tasks and release their segments itself;
    // SIGKILL follows after 10 s.
    kill(m_pid, SIGTERM);
    if (!WaitExit(m_pid, kStopTimeout, &status))
    {
        kill(m_pid, SIGKILL);
        WaitExit(m_pid, kStopTimeout, &status);
    }
    // Cleared even if the kill could not be confirmed within the time-out.
    m_pid = -1;
}

void CRealCoreClient::Stop()
{
    EndProcess();
    if (m_closedPortSocket >= 0)
    {
        // Closing the held socket frees the projects' port.
        close(m_closedPortSocket);
        m_closedPortSocket = -1;
    }
    if (!m_dataDir.empty())
    {
        // Must run before remove_all, since it reads the slots' init_data.xml files.
        RemoveTaskSharedMemory();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        m_dataDir.clear();
    }
}

void CRealCoreClient::Fail(const std::string& why)
{
    // The log tail is read before Stop deletes the directory that holds it.
    const std::string message = "real core client: " + why + LogTail();
    Stop();
    throw std::runtime_error(message);
}

std::string CRealCoreClient::LogTail() const
{
    if (m_dataDir.empty())
        return {};
    std::string log = ReadFile(m_dataDir + "/" + kLogName);
    if (log.empty())
        return {};
    // Keeps only the last 4000 bytes, marking the cut with "...".
    constexpr size_t kTail = 4000;
    if (log.size() > kTail)
        log = "..." + log.substr(log.size() - kTail);
    return "\n--- client output ---\n" + log;
}
