/*
 * Tests of the pxc-simclient executable run as a child process. They cover option errors (exit 2),
 * a port already in use (exit 1), and a thousand-host run read from a password file.
 * CSimClientProcess forks and execs the program with stdout and stderr merged into one pipe.
 * ReadLine collects that output until a newline or a timeout. Wait polls for the exit status, and
 * the destructor kills and reaps a child that Wait never saw end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/tools/RpcTestClient.h"

namespace
{
// pxc-simclient run as a child process, its standard output and error on one pipe. The destructor kills
// the child by its id if it still runs.
class CSimClientProcess
{
public:
    explicit CSimClientProcess(const std::vector<std::string>& arguments)
    {
        int pipeFds[2];
        // If the pipe cannot be made, the object stays at pid -1 and fd -1. ReadLine then returns
        // empty at once and the destructor does nothing.
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> all = {PXC_SIMCLIENT_PROGRAM};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // The argv pointers point into `all`, which lives through the fork. The child uses them
        // before exec replaces its memory.
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0)
        {
            // The copies made by dup2 do not carry O_CLOEXEC, so they survive exec. The original
            // pipe fds close at exec.
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(pipeFds[1], STDERR_FILENO);
            execv(argv[0], argv.data());
            // Exit code 127 marks a failed exec, and it is distinct from the codes the tests
            // expect.
            _exit(127);
        }
        // The parent drops its write end so that read returns 0 once the child and its copies are
        // gone.
        close(pipeFds[1]);
        m_output = pipeFds[0];
    }

    ~CSimClientProcess()
    {
        // After Wait has reaped the child, its pid may belong to another process, so the kill is
        // skipped.
        if (m_pid > 0 && !m_exited)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            close(m_output);
    }

    // Output up to the first newline (without it), or what arrived before the time-out or the end.
    std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::milliseconds(20000))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Text read so far stays in m_text and is not consumed. A second call returns the same
        // first line.
        while (m_text.find('\n') == std::string::npos)
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd fd = {m_output, POLLIN, 0};
            char buffer[4096];
            ssize_t n = 0;
            // A timeout, a poll error, end of file or a read error all return the partial text
            // gathered so far.
            if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0 ||
                (n = read(m_output, buffer, sizeof(buffer))) <= 0)
                return m_text;
            m_text.append(buffer, size_t(n));
        }
        return m_text.substr(0, m_text.find('\n'));
    }

    // The exit code, or -1 when the child did not end within the time-out or was killed by a signal.
    int Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            // WNOHANG lets the loop give up at the deadline. The check runs every 20 ms.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    void Terminate() { kill(m_pid, SIGTERM); }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_exited = false;
    std::string m_text;
};

TEST(SimClientProgramTest, BadOptionsExitWithAMessage)
{
    // Each case must exit with code 2 and print a first line that begins with "pxc-simclient: ".
    // The 65000 + 1000 hosts case would need ports up to 65999, which is past 65535.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--password"},
        {"--password", "pw", "--hosts", "0"},
        {"--password", "pw", "--port", "31x"},
        {"--password", "pw", "--speed-up", "-2"},
        {"--password", "pw", "--projects", "many"},
        {"--password", "pw", "--port", "65000", "--hosts", "1000"},
        {"--password", "pw", "--verbose", "1"},
        {"--password-file", "/nonexistent/gui_rpc_auth.cfg"},
    };
    for (const auto& arguments : cases)
    {
        std::string shown;
        for (const std::string& argument : arguments)
            shown += argument + " ";
        CSimClientProcess process(arguments);
        const std::string line = process.ReadLine();
        EXPECT_EQ(2, process.Wait()) << shown;
        // rfind(prefix, 0) returning 0 means the line starts with the prefix.
        EXPECT_EQ(0u, line.rfind("pxc-simclient: ", 0)) << shown << "-> " << line;
    }
}

TEST(SimClientProgramTest, PortInUseExitsWithAMessage)
{
    // Binding to port 0 lets the kernel pick a free port. getsockname then reads the chosen port
    // back, and listen keeps the port occupied for the child.
    const int busy = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(0, bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, listen(busy, 1));
    ASSERT_EQ(0, getsockname(busy, reinterpret_cast<sockaddr*>(&address), &length));
    const std::string port = std::to_string(ntohs(address.sin_port));

    CSimClientProcess process({"--password", "pw", "--port", port});
    const std::string line = process.ReadLine();
    EXPECT_EQ(1, process.Wait());
    EXPECT_NE(std::string::npos, line.find(port)) << line;
    close(busy);
}

TEST(SimClientProgramTest, ThousandHostsEachAnswerOnTheirOwnPort)
{
    char path[] = "/tmp/pxc-simclient-password-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    // The written password ends with "\n". The Authorize call below shows that the newline must be
    // dropped when the file is read.
    ASSERT_EQ(10, write(file, "file-pw-1\n", 10));
    close(file);

    // The ports follow from the base port, below the system's ephemeral range; another range is tried
    // when one is taken.
    std::mt19937 random{std::random_device()()};
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // The base port falls in 10000–29999, so the last host's port is at most 30998.
        const int base = 10000 + int(random() % 20000);
        CSimClientProcess process({"--password-file", path, "--hosts", "1000", "--port", std::to_string(base)});
        const std::string line = process.ReadLine();
        // A taken range is reported on the first line, and then another random base is tried, up
        // to five times.
        if (line.find("cannot listen") != std::string::npos)
            continue;
        EXPECT_EQ("pxc-simclient: serving 1000 hosts on 127.0.0.1:" + std::to_string(base) + "-" +
                      std::to_string(base + 999),
                  line);
        // Only the first and the last host are probed, each on its own port.
        for (int host : {0, 999})
        {
            CRpcTestClient client;
            ASSERT_TRUE(client.Connect(base + host));
            ASSERT_TRUE(client.Authorize("file-pw-1")) << "the password file's line end is not part of the password";
            EXPECT_EQ(std::vector<std::string>{"simhost-" + std::to_string(host)},
                      Values(client.Call(Request("get_host_info")), "domain_name"));
        }
        process.Terminate();
        EXPECT_EQ(0, process.Wait());
        // The temporary password file is removed on both the success and the failure path.
        unlink(path);
        return;
    }
    unlink(path);
    FAIL() << "no free range of 1000 ports found";
}
} // namespace
