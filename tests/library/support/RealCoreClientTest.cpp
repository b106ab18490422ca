#include "tests/support/RealCoreClient.h"

#include <csignal>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/library/support/RawClient.h"
#include "tests/support/FakeCoreClient.h"

namespace
{
std::string Between(const std::string& text, const std::string& open, const std::string& close)
{
    const size_t begin = text.find(open);
    const size_t end = begin == std::string::npos ? std::string::npos : text.find(close, begin);
    return end == std::string::npos ? std::string() : text.substr(begin + open.size(), end - begin - open.size());
}

// Runs auth1 and auth2 on a new connection; returns the auth2 reply.
std::string Authorize(uint16_t port, const std::string& password)
{
    CRawClient client;
    if (!client.Connect(port))
        return "connect failed";
    const std::string auth1 = client.Exchange("<boinc_gui_rpc_request>\n  <auth1/>\n</boinc_gui_rpc_request>\n").bytes;
    const std::string nonce = Between(auth1, "<nonce>", "</nonce>");
    if (nonce.empty() || auth1.back() != '\x03')
        return "no nonce in: " + auth1;
    return client
        .Exchange("<boinc_gui_rpc_request>\n  <auth2>\n    <nonce_hash>" + NonceHash(nonce, password) +
                  "</nonce_hash>\n  </auth2>\n</boinc_gui_rpc_request>\n")
        .bytes;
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
            EXPECT_NE(std::string::npos, Authorize(client.Port(), "not-" + client.Password()).find("<unauthorized/>"))
                << client.Port();
        }
    }
    for (int i = 0; i < 2; ++i)
    {
        errno = 0;
        EXPECT_EQ(-1, kill(pids[i], 0)) << pids[i];
        EXPECT_EQ(ESRCH, errno) << pids[i];
        EXPECT_FALSE(std::filesystem::exists(dirs[i])) << dirs[i];
    }
}

TEST(RealCoreClientTest, FailsLoudlyWithoutTheExecutable)
{
    CRealCoreClient client("password", "/nonexistent/boinc");
    EXPECT_THROW(client.Start(), std::runtime_error);
    EXPECT_EQ(-1, client.Pid());
}
