/*
 * Tests of CSimulatedCoreClient driven in-process over loopback GUI RPC. The fixture takes control
 * of CLibraryClock, starts a server, and by default freezes its model so that repeated requests
 * get identical replies. Step moves the clock on one second and waits for the reply to change.
 * Authorized, ResultsWith, Control and Mode build the usual connections and request bodies. The
 * tests cover the handshake, the shape of replies, sequence-number filtering, run and network
 * modes, result and transfer controls, seeds, many hosts, pipelining and the test hooks. The last
 * two tests exercise CSimulatedHost directly and a message load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "library/client/LibraryClock.h"
#include "tests/tools/RpcTestClient.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
const std::string kPassword = "sim-password";

SimulatedCoreClientOptions FrozenOptions()
{
    SimulatedCoreClientOptions options;
    options.password = kPassword;
    // A fixed start time keeps the generated model, and so the replies, the same from run to run.
    options.startTime = 1765800000;
    return options;
}

// Started with its model frozen, so that replies stay the same between requests, and on a clock that the
// test drives.
class SimulatedCoreClientTest : public ::testing::Test
{
protected:
    void Start(SimulatedCoreClientOptions options = FrozenOptions(), bool frozen = true)
    {
        // The clock is put under the test's control, starting from the current time, before the
        // server exists.
        CLibraryClock::Drive(CLibraryClock::NowMs());
        m_server = std::make_unique<CSimulatedCoreClient>(std::move(options));
        m_server->SetFrozen(frozen);
        m_server->Start();
    }

    void TearDown() override
    {
        // The server is destroyed before the clock is released, so it is gone before the clock
        // leaves the test's control.
        m_server.reset();
        CLibraryClock::Release();
    }

    // Moves the clock on by the model's one-second step and returns the reply to `request` once it differs
    // from the one before the step; the same reply when the model did not move within a patience that only
    // ends a failing test.
    static std::string Step(CRpcTestClient& client, const std::string& request)
    {
        // The reply before the step is the baseline. The polling that follows ends at the first
        // reply that differs from it, or after 10 s of real time.
        const std::string before = client.Call(request);
        CLibraryClock::Advance(1000);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string after = client.Call(request);
        while (after == before && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            after = client.Call(request);
        }
        return after;
    }

    std::unique_ptr<CRpcTestClient> Authorized(int host = 0)
    {
        auto client = std::make_unique<CRpcTestClient>();
        // EXPECT rather than ASSERT is used here, so a failed connection or authorization is
        // reported and the client is still returned.
        EXPECT_TRUE(client->Connect(m_server->GetPorts()[size_t(host)]));
        EXPECT_TRUE(client->Authorize(kPassword));
        return client;
    }

    // The result elements of get_results whose text contains `marker`.
    std::vector<std::string> ResultsWith(CRpcTestClient& client, const std::string& marker)
    {
        std::vector<std::string> found;
        // An active_only value of 0 asks for every result, not just the active ones.
        for (const std::string& result :
             Elements(client.Call(Request("get_results", "    <active_only>0</active_only>\n")), "result"))
            if (Contains(result, marker))
                found.push_back(result);
        return found;
    }

    static std::string Control(const std::string& tag, const std::string& url, const std::string& name,
                               const std::string& nameTag = "name")
    {
        // For example, Control("suspend_result", url, name) gives a suspend_result element holding
        // project_url and name lines. Transfer controls pass "filename" as nameTag.
        return Request(tag, "    <project_url>" + url + "</project_url>\n    <" + nameTag + ">" + name + "</" +
                                nameTag + ">\n");
    }

    static std::string Mode(const std::string& tag, const std::string& mode, const std::string& duration = "0.0")
    {
        // For example, Mode("set_network_mode", "always", "3600.0") gives "<always/>" and
        // "<duration>3600.0</duration>" inside set_network_mode.
        return Request(tag, "    <" + mode + "/>\n    <duration>" + duration + "</duration>\n");
    }

    std::unique_ptr<CSimulatedCoreClient> m_server;
};

TEST_F(SimulatedCoreClientTest, OnlyTheHandshakeIsAnsweredBeforeAuthorization)
{
    Start();
    CRpcTestClient client;
    ASSERT_TRUE(client.Connect(m_server->GetPorts()[0]));
    EXPECT_TRUE(Contains(client.Call(Request("get_state")), "<unauthorized/>"));
    EXPECT_TRUE(Contains(client.Call(Request("set_run_mode", "    <never/>\n")), "<unauthorized/>"));
    // exchange_versions is answered even without authorization, and its reply carries major
    // version 7.
    EXPECT_EQ(std::vector<std::string>{"7"}, Values(client.Call(Request("exchange_versions")), "major"));
    // No nonce was asked for yet, so no hash can match.
    EXPECT_TRUE(
        Contains(client.Call(Request("auth2", "    <nonce_hash>" + NonceHash("", kPassword) + "</nonce_hash>\n")),
                 "<unauthorized/>"));

    // at(0) throws, failing the test, when auth1 returns no nonce.
    const std::string nonce = Values(client.Call(Request("auth1")), "nonce").at(0);
    const std::string wrong =
        client.Call(Request("auth2", "    <nonce_hash>" + NonceHash(nonce, "guess") + "</nonce_hash>\n"));
    EXPECT_TRUE(Contains(wrong, "<unauthorized/>"));
    EXPECT_FALSE(Contains(wrong, "<authorized/>"));
    // A failed auth2 leaves the connection unauthorized.
    EXPECT_TRUE(Contains(client.Call(Request("get_cc_status")), "<unauthorized/>"));

    EXPECT_TRUE(client.Authorize(kPassword));
    EXPECT_TRUE(Contains(client.Call(Request("get_cc_status")), "<task_mode>"));

    CRpcTestClient other;
    ASSERT_TRUE(other.Connect(m_server->GetPorts()[0]));
    // The second connection's nonce must differ from the first. Authorizing on the first
    // connection must not carry over to the second.
    EXPECT_NE(nonce, Values(other.Call(Request("auth1")), "nonce").at(0)) << "every connection gets its own nonce";
    EXPECT_TRUE(Contains(other.Call(Request("get_host_info")), "<unauthorized/>")) << "authorization is per connection";
}

TEST_F(SimulatedCoreClientTest, SyncRepliesAreWellFormedAndCarryTheirElements)
{
    Start();
    auto client = Authorized();
    const struct
    {
        std::string request;
        std::vector<std::string> elements;
    } cases[] = {
        {Request("get_host_info"),
         {"host_info", "domain_name", "p_ncpus", "p_vendor", "p_model", "m_nbytes", "os_name", "coprocs"}},
        {Request("get_cc_status"),
         {"cc_status", "network_status", "task_mode", "task_mode_perm", "task_mode_delay", "task_suspend_reason",
          "gpu_mode", "network_mode", "network_mode_perm", "network_suspend_reason"}},
        {Request("get_messages", "    <seqno>0</seqno>\n"), {"msgs", "msg", "project", "pri", "seqno", "body", "time"}},
        {Request("get_notices", "    <seqno>0</seqno>\n"),
         {"notices", "notice", "title", "description", "create_time", "arrival_time", "is_private", "project_name",
          "category", "link", "seqno"}},
        {Request("get_all_projects_list"),
         {"projects", "project", "name", "url", "general_area", "specific_area", "description", "home", "image",
          "platforms"}},
        {Request("get_project_status"),
         {"projects", "project", "master_url", "project_name", "user_total_credit", "host_expavg_credit",
          "resource_share", "gui_urls", "gui_url", "url", "rsc_backoff_time"}},
        {Request("get_statistics"),
         {"statistics", "project_statistics", "master_url", "daily_statistics", "day", "user_total_credit",
          "user_expavg_credit", "host_total_credit", "host_expavg_credit"}},
        {Request("get_state"),
         {"client_state",
          "host_info",
          "platform_name",
          "platform",
          "project",
          "app",
          "app_version",
          "plan_class",
          "file_ref",
          "coproc",
          "workunit",
          "rsc_fpops_est",
          "rsc_fpops_bound",
          "rsc_memory_bound",
          "rsc_disk_bound",
          "result",
          "wu_name",
          "report_deadline",
          "received_time",
          "estimated_cpu_time_remaining",
          "active_task",
          "active_task_state",
          "fraction_done",
          "elapsed_time",
          "current_cpu_time",
          "checkpoint_cpu_time",
          "working_set_size_smoothed",
          "page_fault_rate"}},
        {Request("get_results", "    <active_only>0</active_only>\n"),
         {"results", "result", "name", "project_url", "state", "final_cpu_time", "exit_status"}},
        {Request("get_file_transfers"),
         {"file_transfers", "file_transfer", "project_url", "project_name", "name", "nbytes", "status",
          "persistent_file_xfer", "num_retries", "next_request_time", "is_upload", "file_xfer", "bytes_xferred",
          "xfer_speed"}},
    };
    for (const auto& c : cases)
    {
        const std::string reply = client->Call(c.request);
        std::string error;
        // Each reply must nest its tags, begin with the reply element, and contain every listed
        // start tag exactly as "<name>", with no attributes.
        EXPECT_TRUE(TagsBalance(reply, &error)) << c.request << ": " << error;
        EXPECT_EQ(0u, reply.rfind("<boinc_gui_rpc_reply>\n", 0)) << c.request;
        for (const std::string& element : c.elements)
            EXPECT_TRUE(Contains(reply, "<" + element + ">")) << c.request << " lacks <" << element << ">";
    }
}

TEST_F(SimulatedCoreClientTest, StateHoldsResultsInEveryStateWithTheirWorkunits)
{
    Start();
    auto client = Authorized();
    const std::string state = client->Call(Request("get_state"));
    const std::vector<std::string> states = Values(state, "state");
    // The frozen default model must have at least one result in each state value from 1 to 6.
    for (const char* expected : {"1", "2", "3", "4", "5", "6"})
        EXPECT_NE(states.end(), std::find(states.begin(), states.end(), expected)) << "no result in state " << expected;
    EXPECT_TRUE(Contains(state, "<suspended_via_gui/>"));
    EXPECT_TRUE(Contains(state, "<active_task_state>1</active_task_state>"));
    EXPECT_TRUE(Contains(state, "<ready_to_report/>"));

    // Every result names a workunit of the reply, and doubles are written with six decimals.
    const std::vector<std::string> workunits = Values(state, "name");
    // Values(state, "name") also picks up result and app names, so this checks only that each
    // wu_name appears among the names.
    for (const std::string& wu : Values(state, "wu_name"))
        EXPECT_NE(workunits.end(), std::find(workunits.begin(), workunits.end(), wu)) << wu;
    for (const std::string& estimate : Values(state, "rsc_fpops_est"))
        EXPECT_EQ(".000000", estimate.substr(estimate.size() - 7)) << estimate;
    EXPECT_EQ(size_t(20), Elements(state, "result").size());
}

TEST_F(SimulatedCoreClientTest, MessagesAndNoticesComeAfterTheRequestedSequenceNumber)
{
    Start();
    auto client = Authorized();
    // The same checks run for messages and for notices, since both filter by sequence number.
    for (const std::string tag : {"get_messages", "get_notices"})
    {
        const auto all = Values(client->Call(Request(tag, "    <seqno>0</seqno>\n")), "seqno");
        ASSERT_GE(all.size(), 4u) << tag;
        EXPECT_EQ("1", all.front()) << tag;
        const int last = std::stoi(all.back());
        // Only numbers strictly greater than the one asked for come back. With last = 10, asking
        // for 8 gives 9 and 10, and asking for 10 gives nothing.
        const auto tail =
            Values(client->Call(Request(tag, "    <seqno>" + std::to_string(last - 2) + "</seqno>\n")), "seqno");
        EXPECT_EQ((std::vector<std::string>{std::to_string(last - 1), std::to_string(last)}), tail) << tag;
        EXPECT_TRUE(
            Values(client->Call(Request(tag, "    <seqno>" + std::to_string(last) + "</seqno>\n")), "seqno").empty())
            << tag;
    }
    const auto categories = Values(client->Call(Request("get_notices", "    <seqno>0</seqno>\n")), "category");
    EXPECT_EQ((std::set<std::string>{"client", "scheduler", "news"}),
              std::set<std::string>(categories.begin(), categories.end()));
}

TEST_F(SimulatedCoreClientTest, AddedNoticesComeNextAndARemovalRenumbersOnce)
{
    Start();
    auto client = Authorized();
    const std::string all = Request("get_notices", "    <seqno>0</seqno>\n");
    const auto before = Values(client->Call(all), "seqno");
    CSimulatedHost::Notice notice;
    notice.title = "Test notice";
    notice.category = "news";
    notice.createTime = 1765700000;
    const int seqno = m_server->AddNotice(0, notice);
    // An added notice takes the number after the current highest.
    EXPECT_EQ(std::stoi(before.back()) + 1, seqno);
    const std::string after = client->Call(Request("get_notices", "    <seqno>" + before.back() + "</seqno>\n"));
    EXPECT_EQ(std::vector<std::string>{"Test notice"}, Values(after, "title"));
    // The integer create time is written as a double with six decimals.
    EXPECT_EQ(std::vector<std::string>{"1765700000.000000"}, Values(after, "create_time"));

    ASSERT_TRUE(m_server->RemoveNotice(0, std::stoi(before.front())));
    // A second removal of the same number reports false.
    EXPECT_FALSE(m_server->RemoveNotice(0, std::stoi(before.front())));
    // The client starts its numbers anew: once, then the remaining notices from the start.
    EXPECT_EQ(std::vector<std::string>{"-1"}, Values(client->Call(all), "seqno"));
    // One notice was added and one removed, so the full list ends up the same size as before.
    const auto remaining = Values(client->Call(all), "seqno");
    EXPECT_EQ(before.size(), remaining.size());
    EXPECT_EQ(m_server->GetNotices(0).size(), remaining.size());
}

TEST_F(SimulatedCoreClientTest, RunAndNetworkModesChangeStatusTasksAndTransfers)
{
    Start();
    auto client = Authorized();
    ASSERT_FALSE(ResultsWith(*client, "<active_task_state>1<").empty());

    // The run mode never gives task_mode and task_mode_perm 3 and task_suspend_reason 4, and no
    // result keeps active_task_state 1.
    EXPECT_TRUE(Contains(client->Call(Mode("set_run_mode", "never")), "<success/>"));
    std::string status = client->Call(Request("get_cc_status"));
    EXPECT_EQ(std::vector<std::string>{"3"}, Values(status, "task_mode"));
    EXPECT_EQ(std::vector<std::string>{"3"}, Values(status, "task_mode_perm"));
    EXPECT_EQ(std::vector<std::string>{"4"}, Values(status, "task_suspend_reason"));
    EXPECT_TRUE(ResultsWith(*client, "<active_task_state>1<").empty()) << "no task runs in mode never";
    EXPECT_FALSE(ResultsWith(*client, "<active_task_state>9<").empty());

    // The run mode always gives task_mode 1 and suspend reason 0, and tasks run again.
    EXPECT_TRUE(Contains(client->Call(Mode("set_run_mode", "always")), "<success/>"));
    status = client->Call(Request("get_cc_status"));
    EXPECT_EQ(std::vector<std::string>{"1"}, Values(status, "task_mode"));
    EXPECT_EQ(std::vector<std::string>{"0"}, Values(status, "task_suspend_reason"));
    EXPECT_FALSE(ResultsWith(*client, "<active_task_state>1<").empty());

    ASSERT_TRUE(Contains(client->Call(Request("get_file_transfers")), "<file_xfer>"));
    EXPECT_TRUE(Contains(client->Call(Mode("set_network_mode", "never")), "<success/>"));
    status = client->Call(Request("get_cc_status"));
    EXPECT_EQ(std::vector<std::string>{"3"}, Values(status, "network_mode"));
    EXPECT_EQ(std::vector<std::string>{"4"}, Values(status, "network_suspend_reason"));
    // With network mode never, no transfer reports an in-progress file_xfer.
    EXPECT_FALSE(Contains(client->Call(Request("get_file_transfers")), "<file_xfer>")) << "transfers stop";

    // A temporary mode leaves the permanent one in place, and restore goes back to it.
    EXPECT_TRUE(Contains(client->Call(Mode("set_network_mode", "always", "3600.0")), "<success/>"));
    status = client->Call(Request("get_cc_status"));
    EXPECT_EQ(std::vector<std::string>{"1"}, Values(status, "network_mode"));
    EXPECT_EQ(std::vector<std::string>{"3"}, Values(status, "network_mode_perm"));
    // The duration is echoed as network_mode_delay, while network_mode_perm keeps the permanent
    // mode 3.
    EXPECT_EQ(std::vector<std::string>{"3600.000000"}, Values(status, "network_mode_delay"));
    EXPECT_TRUE(Contains(client->Call(Mode("set_network_mode", "restore")), "<success/>"));
    EXPECT_EQ(std::vector<std::string>{"3"}, Values(client->Call(Request("get_cc_status")), "network_mode"));

    // An unrecognized mode tag gets an error reply rather than success.
    EXPECT_TRUE(Contains(client->Call(Mode("set_run_mode", "unknown")), "<error>"));
}

TEST_F(SimulatedCoreClientTest, ResultControlsChangeTheNextReply)
{
    Start();
    auto client = Authorized();
    const std::vector<std::string> running = ResultsWith(*client, "<active_task_state>1<");
    // Two running results are needed: the first one is suspended and resumed, and the second one
    // is aborted.
    ASSERT_GE(running.size(), 2u);
    const std::string url = Values(running[0], "project_url").at(0);
    const std::string name = Values(running[0], "name").at(0);
    // The result is fetched again on every call, so each check sees the reply that followed the
    // last control.
    const auto current = [&] { return ResultsWith(*client, "<name>" + name + "</name>").at(0); };

    EXPECT_TRUE(Contains(client->Call(Control("suspend_result", url, name)), "<success/>"));
    EXPECT_TRUE(Contains(current(), "<suspended_via_gui/>"));
    EXPECT_TRUE(Contains(current(), "<active_task_state>9</active_task_state>"));
    EXPECT_TRUE(Contains(client->Call(Control("resume_result", url, name)), "<success/>"));
    EXPECT_FALSE(Contains(current(), "<suspended_via_gui/>"));

    const std::string other = Values(running[1], "name").at(0);
    const std::string otherUrl = Values(running[1], "project_url").at(0);
    EXPECT_TRUE(Contains(client->Call(Control("abort_result", otherUrl, other)), "<success/>"));
    const std::string aborted = ResultsWith(*client, "<name>" + other + "</name>").at(0);
    EXPECT_EQ(std::vector<std::string>{"6"}, Values(aborted, "state"));
    EXPECT_TRUE(Contains(aborted, "<ready_to_report/>"));
    // An aborted result shows state 6, is ready to report, and no longer has an active task.
    EXPECT_FALSE(Contains(aborted, "<active_task>"));

    const struct
    {
        std::string request;
        std::string error;
    } refused[] = {
        {Control("suspend_result", url, "no_such_result_0"), "<error>no such result</error>"},
        {Control("abort_result", "https://nowhere.example/", name), "<error>no such project</error>"},
        {Control("abort_file_transfer", url, "no_such_file", "filename"), "<error>no such file transfer</error>"},
        {Request("attach_project"), "<error>unrecognized op</error>"},
    };
    for (const auto& c : refused)
        EXPECT_TRUE(Contains(client->Call(c.request), c.error)) << c.request;
}

TEST_F(SimulatedCoreClientTest, TransferControlsRetryAndAbort)
{
    Start();
    auto client = Authorized();
    const auto transfers = [&] { return Elements(client->Call(Request("get_file_transfers")), "file_transfer"); };
    std::string waiting;
    // The last transfer without a file_xfer element is chosen, that is, one that is waiting rather
    // than in progress.
    for (const std::string& transfer : transfers())
        if (!Contains(transfer, "<file_xfer>"))
            waiting = transfer;
    ASSERT_FALSE(waiting.empty()) << "one download waits for its next attempt";
    const std::string url = Values(waiting, "project_url").at(0);
    const std::string file = Values(waiting, "name").at(0);
    const auto find = [&]
    {
        for (const std::string& transfer : transfers())
            if (Contains(transfer, "<name>" + file + "</name>"))
                return transfer;
        return std::string();
    };

    // A file named with <name> rather than <filename> gets "Missing filename", so only the call
    // with nameTag "filename" succeeds.
    EXPECT_TRUE(Contains(client->Call(Control("retry_file_transfer", url, file)), "<error>Missing filename</error>"))
        << "like the core client, a file named by <name> is not found";
    EXPECT_TRUE(Contains(client->Call(Control("retry_file_transfer", url, file, "filename")), "<success/>"));
    EXPECT_TRUE(Contains(find(), "<file_xfer>"));
    EXPECT_TRUE(Contains(client->Call(Control("abort_file_transfer", url, file, "filename")), "<success/>"));
    // An aborted transfer disappears from get_file_transfers.
    EXPECT_TRUE(find().empty());
    // Its task cannot run without the file.
    bool failed = false;
    // The workunit shares the file's name. failed ends up holding the verdict for the last
    // matching result only.
    for (const std::string& result : ResultsWith(*client, "<wu_name>" + file + "</wu_name>"))
        failed = Values(result, "state") == std::vector<std::string>{"3"};
    EXPECT_TRUE(failed);
}

TEST_F(SimulatedCoreClientTest, SameSeedGivesTheSameModel)
{
    // Each call builds, starts and destroys its own two-host server inside the lambda.
    const auto state = [](uint32_t seed, int host)
    {
        SimulatedCoreClientOptions options = FrozenOptions();
        options.seed = seed;
        options.hosts = 2;
        CSimulatedCoreClient server(options);
        server.SetFrozen(true);
        server.Start();
        CRpcTestClient client;
        EXPECT_TRUE(client.Connect(server.GetPorts()[size_t(host)]));
        EXPECT_TRUE(client.Authorize(kPassword));
        return client.Call(Request("get_state"));
    };
    const std::string first = state(7, 0);
    ASSERT_TRUE(Contains(first, "<client_state>"));
    // The same seed and host must give byte-identical state. A different seed, or the other host
    // of the same instance, must give a different state.
    EXPECT_EQ(first, state(7, 0));
    EXPECT_NE(first, state(8, 0));
    EXPECT_NE(state(7, 1), first) << "hosts of one instance differ";
}

TEST_F(SimulatedCoreClientTest, EveryHostHasItsOwnPortAndName)
{
    SimulatedCoreClientOptions options = FrozenOptions();
    options.hosts = 2;
    Start(options);
    const std::vector<int> ports = m_server->GetPorts();
    ASSERT_EQ(2u, ports.size());
    EXPECT_NE(ports[0], ports[1]);
    for (int host = 0; host < 2; ++host)
    {
        auto client = Authorized(host);
        EXPECT_EQ(std::vector<std::string>{"simhost-" + std::to_string(host)},
                  Values(client->Call(Request("get_host_info")), "domain_name"));
        // Request counts are kept per host. Each host was asked get_host_info exactly once.
        EXPECT_EQ(1, m_server->GetRequestCount(host, "get_host_info"));
    }
}

TEST_F(SimulatedCoreClientTest, RunningTasksAdvanceWithTheSpeedUp)
{
    SimulatedCoreClientOptions options = FrozenOptions();
    options.speedUp = 60;
    // The model is left running so that clock steps move it. At speed-up 60, one step of 1000 ms
    // is expected to add about 60 s of elapsed time.
    Start(options, false);
    auto client = Authorized();
    // The least advanced task, which cannot finish within one step.
    std::vector<std::string> running = ResultsWith(*client, "<active_task_state>1<");
    ASSERT_FALSE(running.empty());
    // The lowest fraction done is chosen so that the task cannot finish within the step and leave
    // the list.
    const std::string before = *std::min_element(
        running.begin(), running.end(),
        [](const auto& a, const auto& b)
        { return std::stod(Values(a, "fraction_done").at(0)) < std::stod(Values(b, "fraction_done").at(0)); });
    const std::string name = Values(before, "name").at(0);
    // The model moves once a second.
    Step(*client, Request("get_results", "    <active_only>0</active_only>\n"));
    const std::string after = ResultsWith(*client, "<name>" + name + "</name>").at(0);
    EXPECT_GT(std::stod(Values(after, "fraction_done").at(0)), std::stod(Values(before, "fraction_done").at(0)));
    // A bound of 59 rather than 60 leaves one second of slack on the elapsed time.
    EXPECT_GE(std::stod(Values(after, "elapsed_time").at(0)), std::stod(Values(before, "elapsed_time").at(0)) + 59);
    EXPECT_LT(std::stod(Values(after, "estimated_cpu_time_remaining").at(0)),
              std::stod(Values(before, "estimated_cpu_time_remaining").at(0)));
}

TEST_F(SimulatedCoreClientTest, FinishedTasksLeaveAndNewOnesArrive)
{
    SimulatedCoreClientOptions options = FrozenOptions();
    // At speed-up 3600, each step covers an hour, so tasks finish and are replaced within a few
    // steps.
    options.speedUp = 3600;
    Start(options, false);
    auto client = Authorized();
    const std::vector<std::string> initial = m_server->GetResultNames(0);
    const int messages = int(Values(client->Call(Request("get_messages", "    <seqno>0</seqno>\n")), "seqno").size());
    std::vector<std::string> now = initial;
    // A change needs both things: some initial result gone and some result that was not there at
    // the start.
    const auto changed = [&]
    {
        return std::any_of(initial.begin(), initial.end(),
                           [&](const std::string& name)
                           { return std::find(now.begin(), now.end(), name) == now.end(); }) &&
               std::any_of(now.begin(), now.end(),
                           [&](const std::string& name)
                           { return std::find(initial.begin(), initial.end(), name) == initial.end(); });
    };
    // The loop stops at the first change or after 15 steps. `now` is rebuilt from each stepped
    // reply.
    for (int step = 0; step < 15 && !changed(); ++step)
    {
        now.clear();
        for (const std::string& result :
             Elements(Step(*client, Request("get_results", "    <active_only>0</active_only>\n")), "result"))
            now.push_back(Values(result, "name").at(0));
    }
    EXPECT_TRUE(changed()) << "no result was reported and replaced";
    EXPECT_GE(now.size(), initial.size()) << "each reported result is replaced by a new one";
    // Finishing and replacing results adds messages to the log.
    EXPECT_GT(int(Values(client->Call(Request("get_messages", "    <seqno>0</seqno>\n")), "seqno").size()), messages);
}

TEST_F(SimulatedCoreClientTest, TestHooksSilenceHostsAndRemoveResults)
{
    Start();
    auto client = Authorized();
    m_server->SetSilent(0, true);
    // A silent host sends no reply, so Call runs out its 300 ms and returns empty.
    EXPECT_EQ("", client->Call(Request("get_cc_status"), std::chrono::milliseconds(300)));
    EXPECT_EQ(1, m_server->GetRequestCount(0, "get_cc_status")) << "a silent host still reads its requests";
    m_server->SetSilent(0, false);
    EXPECT_TRUE(Contains(client->Call(Request("get_host_info")), "<host_info>"));

    const std::string name = m_server->GetResultNames(0).at(0);
    const std::string state = client->Call(Request("get_state"));
    const std::string wu = Values(Elements(state, "result").at(0), "wu_name").at(0);
    m_server->RemoveResult(0, name);
    const std::string after = client->Call(Request("get_state"));
    EXPECT_FALSE(Contains(after, "<name>" + name + "</name>"));
    // Removing a result also removes its workunit from get_state.
    EXPECT_FALSE(Contains(after, "<name>" + wu + "</name>")) << "its workunit goes with it";
    const std::vector<std::string> names = m_server->GetResultNames(0);
    EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end());
}

TEST_F(SimulatedCoreClientTest, PipelinedLargeRepliesArriveWholeAndInOrder)
{
    SimulatedCoreClientOptions options = FrozenOptions();
    options.tasks = 300;
    Start(options);
    CRpcTestClient client;
    // A receive buffer fixed at 64 KiB keeps the client socket from absorbing large replies.
    ASSERT_TRUE(client.Connect(m_server->GetPorts()[0], 65536));
    ASSERT_TRUE(client.Authorize(kPassword));
    const std::string state = client.Call(Request("get_state"));
    // With 300 tasks, each get_state reply is over 300000 bytes.
    ASSERT_GT(state.size(), 300000u);
    // Nothing is read until every request is sent, and the replies exceed what the sockets hold, so the
    // server has to keep what its socket does not take.
    constexpr int kRounds = 16;
    for (int i = 0; i < kRounds; ++i)
    {
        ASSERT_TRUE(client.Send(Request("get_state")));
        ASSERT_TRUE(client.Send(Request("get_cc_status")));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The test waits, without reading, until all 16 get_cc_status requests have been counted by
    // the server.
    while (m_server->GetRequestCount(0, "get_cc_status") < kRounds && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(kRounds, m_server->GetRequestCount(0, "get_cc_status")) << "the server reads on while its replies wait";
    for (int i = 0; i < kRounds; ++i)
    {
        // Because the model is frozen, every pipelined get_state must equal the first one, and the
        // replies must come in the order the requests were sent.
        EXPECT_EQ(state, client.Receive()) << i;
        EXPECT_TRUE(Contains(client.Receive(), "<cc_status>")) << i;
    }
}

TEST_F(SimulatedCoreClientTest, OneInstanceServesManyHosts)
{
    SimulatedCoreClientOptions options = FrozenOptions();
    options.hosts = 200;
    Start(options);
    std::vector<std::unique_ptr<CRpcTestClient>> clients;
    // This makes 400 connections, two per host, all authorized. Entries 2*host and 2*host+1 belong
    // to the same host.
    for (int host = 0; host < 200; ++host)
        for (int connection = 0; connection < 2; ++connection)
            clients.push_back(Authorized(host));
    for (int host = 0; host < 200; ++host)
    {
        EXPECT_TRUE(Contains(clients[size_t(2 * host)]->Call(Request("get_cc_status")), "<cc_status>")) << host;
        EXPECT_EQ(std::vector<std::string>{"simhost-" + std::to_string(host)},
                  Values(clients[size_t(2 * host + 1)]->Call(Request("get_host_info")), "domain_name"));
    }
}

TEST_F(SimulatedCoreClientTest, PortInUseFailsToStart)
{
    Start();
    SimulatedCoreClientOptions options = FrozenOptions();
    options.basePort = m_server->GetPorts()[0];
    CSimulatedCoreClient second(options);
    // A second server on a port the first already holds throws std::runtime_error from Start.
    EXPECT_THROW(second.Start(), std::runtime_error);
}
} // namespace

TEST(SimulatedHostTest, AStressLoadRunsHalfTheTasksAndChangesEveryOneEachTick)
{
    SimHostLoad load;
    load.cpus = 500;
    load.transfers = 50;
    load.churn = true;
    // The host is built directly, without a server, with 1000 results and a load of 500 CPUs and
    // 50 transfers.
    CSimulatedHost host("stress", 1, 1000, 1, 1765800000, load); // one project, none suspended
    ASSERT_EQ(1000u, host.GetResults().size());
    EXPECT_EQ(50u, host.GetTransfers().size());
    const auto active = std::count_if(host.GetResults().begin(), host.GetResults().end(),
                                      [](const CSimulatedHost::Result& result) { return result.hasActiveTask; });
    // About half of the 1000 results have an active task, within a tolerance of 2.
    EXPECT_NEAR(500, active, 2);

    // What get_results reports per task that is not finished: elapsed time and estimate.
    auto progress = [](const CSimulatedHost::Result& result) { return std::make_pair(result.elapsed, result.runtime); };
    std::vector<CSimulatedHost::Result> before = host.GetResults();
    host.Advance(1);
    size_t unchanged = 0;
    for (size_t i = 0; i < before.size(); ++i)
    {
        const auto& result = before[i];
        // Despite its name, finished is false only for results in state Downloading or Downloaded,
        // so only those results are counted below.
        const bool finished = result.state != SimResultState::Downloading && result.state != SimResultState::Downloaded;
        if (!finished && progress(result) == progress(host.GetResults()[i]))
            ++unchanged;
    }
    // Every counted result must change its elapsed time or runtime in a single Advance(1).
    EXPECT_EQ(0u, unchanged);
    EXPECT_EQ(50u, host.GetTransfers().size()) << "the extra downloads outlast a measurement";
}

TEST_F(SimulatedCoreClientTest, AMessageLoadIsKeptWholeGrowsEverySecondAndTheHookAddsAnyProjectText)
{
    SimulatedCoreClientOptions options = FrozenOptions();
    options.load.messages = 2000;
    options.load.messagesPerSecond = 100;
    // The model runs with 2000 stored messages and 100 new messages a second.
    Start(options, false);
    auto client = Authorized();
    const std::string all = Request("get_messages", "    <seqno>0</seqno>\n");
    const auto atStart = Values(client->Call(all), "seqno");
    ASSERT_GE(atStart.size(), 2000u);
    const auto priorities = Values(client->Call(all), "pri");
    EXPECT_NE(priorities.end(), std::find(priorities.begin(), priorities.end(), "2")) << "some alerts";

    // The newest 2,000 are kept; the simulation ticks once a second.
    auto lastSeqno = [&] { return std::stoi(Values(client->Call(all), "seqno").back()); };
    const int first = lastSeqno();
    Step(*client, all);
    // One step of a second must add at least 100 sequence numbers, while the list stays capped at
    // the newest 2000.
    EXPECT_GE(lastSeqno(), first + 100);
    EXPECT_EQ(2000u, Values(client->Call(all), "seqno").size());

    // Freezing the model first means the hook's message is the last one when the list is read.
    m_server->SetFrozen(true);
    m_server->AddMessage(0, "https://alpha.example.org/", 2, "Added by the hook");
    const std::string last = Elements(client->Call(all), "msg").back();
    EXPECT_EQ(std::vector<std::string>{"https://alpha.example.org/"}, Values(last, "project"));
    EXPECT_EQ(std::vector<std::string>{"2"}, Values(last, "pri"));
    EXPECT_TRUE(Contains(last, "Added by the hook"));
}
