/*
 * Tests that the real core client harness runs two clients side by side on different ports, each
 * accepting only its own password, and that stopping one removes its process and data directory.
 * Other tests check that a populated layout runs the test task with its shared memory until the
 * client stops, that a missing executable throws, and that the task program finishes on its own. A
 * raw loopback client carries the auth1/auth2 handshake and the RPC requests.
 */
#include "tests/support/RealCoreClient.h"

#include <csignal>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/library/support/RawClient.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/FakeCoreClient.h"

namespace
{
// Returns the text between the first open marker and the next close marker after it. If either
// marker is missing, it returns an empty string, for example Between("<a>7</a>", "<a>", "</a>")
// gives "7".
std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const size_t begin = text.find(open);
    const size_t end = begin == std::string::npos ? std::string::npos : text.find(close, begin);
    return end == std::string::npos ? std::string() : text.substr(begin + open.size(), end - begin - open.size());
}

// Runs auth1 and auth2 on the connection; returns the auth2 reply.
std::string Authorize(CRawClient& client, uint16_t port, const std::string& password)
{
    if (!client.Connect(port))
        return "connect failed";
    const std::string auth1 = client.Exchange("<boinc_gui_rpc_request>\n  <auth1/>\n</boinc_gui_rpc_request>\n").bytes;
    const std::string nonce = Between(auth1, "<nonce>", "</nonce>");
    // An empty nonce is checked first, so back() is only reached on a non-empty auth1. The reply
    // must also end in 0x03, or it was cut short.
    if (nonce.empty() || auth1.back() != '\x03')
        return "no nonce in: " + auth1;
    // The auth2 request reuses the same connection, because the nonce belongs to that session.
    return client
        .Exchange("<boinc_gui_rpc_request>\n  <auth2>\n    <nonce_hash>" + NonceHash(nonce, password) +
                  "</nonce_hash>\n  </auth2>\n</boinc_gui_rpc_request>\n")
        .bytes;
}

std::string Authorize(uint16_t port, const std::string& password)
{
    CRawClient client;
    return Authorize(client, port, password);
}

// Opens its own socket instead of using CRawClient so that it can read errno straight after
// connect. Only ECONNREFUSED counts, so a time-out or another failure is not taken as a closed
// port.
bool Refuses(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool refused =
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 && errno == ECONNREFUSED;
    close(fd);
    return refused;
}

// The shared memory key the client gave the task in slot 0.
key_t SlotKey(const std::string& dataDir)
{
    std::ifstream file(dataDir + "/slots/0/init_data.xml");
    std::ostringstream text;
    text << file.rdbuf();
    // The "0" prefix lets stol parse an absent tag instead of throwing. Decimal "0"+"123" still
    // reads 123.
    return key_t(std::stol("0" + Between(text.str(), "<shm_key>", "</shm_key>")));
}

// A stopped process may stay a zombie until its new parent reaps it.
bool Ends(pid_t pid)
{
    // Checks every 50 ms for up to 10 s, 200 tries. kill with signal 0 fails with ESRCH only once
    // the process is gone and reaped.
    for (int waited = 0; waited < 10000; waited += 50)
    {
        if (kill(pid, 0) != 0 && errno == ESRCH)
            return true;
        usleep(50 * 1000);
    }
    return false;
}
} // namespace

TEST(RealCoreClientTest, RunsSideBySideAnswersWithItsPasswordAndCleansUp)
{
    pid_t pids[2] = {};
    std::string dirs[2];
    {
        CRealCoreClient clients[2];
        for (int i = 0; i < 2; ++i)
        {
            clients[i].Start();
            pids[i] = clients[i].Pid();
            dirs[i] = clients[i].DataDir();
            EXPECT_GT(pids[i], 0);
            EXPECT_TRUE(std::filesystem::exists(dirs[i] + "/gui_rpc_auth.cfg")) << dirs[i];
        }
        EXPECT_NE(clients[0].Port(), clients[1].Port());
        for (const auto& client : clients)
        {
            EXPECT_NE(std::string::npos, Authorize(client.Port(), client.Password()).find("<authorized/>"))
                << client.Port();
            // A wrong password must be refused explicitly, not just fail to authorize.
            EXPECT_NE(std::string::npos, Authorize(client.Port(), "not-" + client.Password()).find("<unauthorized/>"))
                << client.Port();
        }
    }
    for (int i = 0; i < 2; ++i)
    {
        // errno is cleared so that the ESRCH check reflects this kill call only.
        errno = 0;
        EXPECT_EQ(-1, kill(pids[i], 0)) << pids[i];
        EXPECT_EQ(ESRCH, errno) << pids[i];
        EXPECT_FALSE(std::filesystem::exists(dirs[i])) << dirs[i];
    }
}

TEST(RealCoreClientTest, FailsLoudlyWithoutTheExecutable)
{
    CRealCoreClient client(CRealCoreClient::ELayout::Empty, "password", "/nonexistent/boinc");
    // Pid stays -1 after the failed Start, so nothing would be stopped or waited on later.
    EXPECT_THROW(client.Start(), std::runtime_error);
    EXPECT_EQ(-1, client.Pid());
}

TEST(RealCoreClientTest, APopulatedClientRunsOurTaskOfflineAndLeavesNothingBehind)
{
    CRealCoreClient client(CRealCoreClient::ELayout::Populated);
    client.Start();
    const std::string dir = client.DataDir();
    const std::string url = client.ProjectURL();
    // stoi reads the leading digits after the last ':' and stops at any path after them.
    const uint16_t closedPort = uint16_t(std::stoi(url.substr(url.rfind(':') + 1)));
    EXPECT_TRUE(Refuses(closedPort)) << url;

    CRawClient rpc;
    ASSERT_NE(std::string::npos, Authorize(rpc, client.Port(), client.Password()).find("<authorized/>"));
    const std::string results =
        rpc.Exchange("<boinc_gui_rpc_request>\n  <get_results>\n    <active_only>1</active_only>\n"
                     "  </get_results>\n</boinc_gui_rpc_request>\n")
            .bytes;
    EXPECT_EQ(std::string(CCoreClientLayout::kRunningTask), Between(results, "<name>", "</name>")) << results;
    // A missing pid parses as 0 and fails the assertion below instead of throwing.
    const pid_t task = pid_t(std::stol("0" + Between(results, "<pid>", "</pid>")));
    ASSERT_GT(task, 0) << results;
    const key_t key = SlotKey(dir);
    // shmget with size 0 and no flags only looks up an existing segment, so success means the
    // task's segment is attached under the key from init_data.xml.
    EXPECT_GE(shmget(key, 0, 0), 0) << "the task's shared memory " << key;

    client.Stop();
    EXPECT_TRUE(Ends(task)) << task;
    EXPECT_LT(shmget(key, 0, 0), 0) << key;
    EXPECT_FALSE(std::filesystem::exists(dir)) << dir;
}

// Outside a client (no shared memory to report to) the task only runs out its seconds, then leaves the
// file that tells the client it finished.
TEST(RealCoreClientTest, TheTestTaskEndsOnItsOwnAndSaysItFinished)
{
    std::string dir = std::filesystem::temp_directory_path().string() + "/pxc-test-task-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
    ASSERT_NE(nullptr, mkdtemp(dir.data()));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        if (chdir(dir.c_str()) == 0)
            execl(CCoreClientLayout::TaskProgram(), CCoreClientLayout::TaskProgram(), "1", static_cast<char*>(nullptr));
        // Reached only if chdir or execl failed. _exit skips the parent's atexit handlers and
        // buffered output that the child inherited.
        _exit(127);
    }
    int status = -1;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::exists(dir + "/boinc_finish_called"));
    std::filesystem::remove_all(dir);
}
