/*
 * Tests drive a simulated core client through its RPC port: each test starts a server, connects
 * and authorizes a test client, then sends requests and reads the replies by tag. Helpers build
 * the requests, pick one project element out of get_state, and strip event-log bodies down to
 * plain text so tests compare exact sentences. Server hooks such as RenameProject and
 * RemoveProject are checked against what get_state reports afterwards. Start must run first in
 * every test, because each helper uses m_server and m_client.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/tools/RpcTestClient.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
const std::string kPassword = "sim-password";

// One simulated host with the first three catalogue projects, its model frozen unless a test says otherwise.
class SimulatedProjectsTest : public ::testing::Test
{
protected:
    // Frozen is the default so that state changes only through the requests a test sends; the
    // client talks to the first port, which is host 0, the same host ProjectURLs reads with
    // GetProjects(0).
    void Start(bool frozen = true)
    {
        SimulatedCoreClientOptions options;
        options.password = kPassword;
        options.startTime = 1765800000;
        options.speedUp = 120;
        m_server = std::make_unique<CSimulatedCoreClient>(options);
        m_server->SetFrozen(frozen);
        m_server->Start();
        ASSERT_TRUE(m_client.Connect(m_server->GetPorts()[0]));
        ASSERT_TRUE(m_client.Authorize(kPassword));
    }

    // Suspend, resume and update take nothing but the project URL, so one builder serves all three
    // tags.
    std::string OnProject(const std::string& tag, const std::string& url)
    {
        return m_client.Call(Request(tag, "    <project_url>" + url + "</project_url>\n"));
    }

    // The name is sent even when empty, giving an empty project_name element.
    std::string Attach(const std::string& url, const std::string& key, const std::string& name = "")
    {
        return m_client.Call(
            Request("project_attach", "    <project_url>" + url + "</project_url>\n    <authenticator>" + key +
                                          "</authenticator>\n    <project_name>" + name + "</project_name>\n"));
    }

    // The first error_num of the poll reply, or "none" when it has none; the tests read "-204" as
    // still in progress.
    std::string Poll()
    {
        const auto numbers = Values(m_client.Call(Request("project_attach_poll")), "error_num");
        return numbers.empty() ? "none" : numbers[0];
    }

    // The project element of get_state with that master URL, empty when there is none.
    std::string Project(const std::string& url)
    {
        // Matching the whole master_url element keeps a URL that is a prefix of another from
        // matching it.
        for (const std::string& project : Elements(m_client.Call(Request("get_state")), "project"))
            if (Contains(project, "<master_url>" + url + "</master_url>"))
                return project;
        return {};
    }

    // The simulated host's master URLs, in its order.
    std::vector<std::string> ProjectURLs() const
    {
        std::vector<std::string> urls;
        for (const CSimulatedHost::Project& project : m_server->GetProjects(0))
            urls.push_back(project.url);
        return urls;
    }

    std::string Value(const std::string& xml, const std::string& tag)
    {
        const auto values = Values(xml, tag);
        return values.empty() ? "" : values[0];
    }

    std::vector<std::string> MessageBodies()
    {
        std::vector<std::string> bodies;
        for (std::string body : Values(m_client.Call(Request("get_messages", "    <seqno>0</seqno>\n")), "body"))
        {
            // As the core client writes them: <![CDATA[\ntext\n]]>
            body.erase(0, body.find("[CDATA[") + 7);
            body.erase(body.rfind("]]>"));
            body.erase(0, body.find_first_not_of(" \n"));
            body.erase(body.find_last_not_of(" \n") + 1);
            bodies.push_back(body);
        }
        return bodies;
    }

    // True only when some logged body equals the text exactly, over every message since seqno 0.
    bool Said(const std::string& body)
    {
        const auto bodies = MessageBodies();
        return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    }

    // Held by pointer because the server's options are built only in Start.
    std::unique_ptr<CSimulatedCoreClient> m_server;
    CRpcTestClient m_client;
};

TEST_F(SimulatedProjectsTest, SuspendResumeAndUpdateChangeTheProjectAndTheEventLog)
{
    Start();
    const std::string url = ProjectURLs().at(0);
    EXPECT_TRUE(Contains(OnProject("project_suspend", url), "<success/>"));
    EXPECT_TRUE(Contains(Project(url), "<suspended_via_gui/>"));
    EXPECT_TRUE(Said("project suspended by user"));
    EXPECT_TRUE(Contains(OnProject("project_resume", url), "<success/>"));
    EXPECT_FALSE(Contains(Project(url), "<suspended_via_gui/>"));
    EXPECT_TRUE(Said("project resumed by user"));

    // Update raises sched_rpc_pending from 0 to 1, and the event log records who asked.
    EXPECT_EQ("0", Value(Project(url), "sched_rpc_pending"));
    EXPECT_TRUE(Contains(OnProject("project_update", url), "<success/>"));
    EXPECT_EQ("1", Value(Project(url), "sched_rpc_pending")); // requested by the user
    EXPECT_TRUE(Said("update requested by user"));

    // Each of the three operations refuses a URL the host is not attached to, with the same error
    // text.
    for (const char* tag : {"project_suspend", "project_resume", "project_update"})
        EXPECT_TRUE(Contains(OnProject(tag, "https://nowhere.example.org/"), "<error>no such project</error>")) << tag;
}

TEST_F(SimulatedProjectsTest, AnAttachEndsAsTheCoreClientsDoes)
{
    Start();
    const auto& catalog = SimProjectCatalog();
    ASSERT_GT(catalog.size(), 3u);
    const std::string attached = catalog[0].url;
    const std::string fresh = catalog[3].url;
    const struct
    {
        const char* name;
        std::string url, key;
        const char* refusal; // null when the attach starts
        const char* outcome; // the last poll's error number
    } cases[] = {
        {"empty URL", "", "key", "Missing URL", nullptr},
        {"empty key", fresh, "", "Missing authenticator", nullptr},
        {"attached already", attached, "key", "Already attached to project", nullptr},
        {"the same URL without its slash", attached.substr(0, attached.size() - 1), "key",
         "Already attached to project", nullptr},
        {"catalogue project", fresh, "0123abcd", nullptr, "0"},
        {"unparsable URL", "not a url", "0123abcd", nullptr, "-189"},
        {"unknown project", "http://127.0.0.1:1/gamma/", "0123abcd", nullptr, "0"},
    };
    // Refused cases must return exactly one error element with the given text; accepted ones reply
    // success, poll once as in progress, then show the same outcome on two polls in a row.
    for (const auto& c : cases)
    {
        const std::string reply = Attach(c.url, c.key);
        if (c.refusal)
        {
            EXPECT_EQ(std::vector<std::string>{c.refusal}, Values(reply, "error")) << c.name;
            continue;
        }
        EXPECT_TRUE(Contains(reply, "<success/>")) << c.name;
        EXPECT_EQ("-204", Poll()) << c.name; // in progress
        EXPECT_EQ(c.outcome, Poll()) << c.name;
        EXPECT_EQ(c.outcome, Poll()) << c.name; // and it stays so
    }

    // Only the catalogue case ends attached under its catalogue name with no scheduler request
    // pending.
    const std::string project = Project(fresh);
    EXPECT_EQ(catalog[3].name, Value(project, "project_name"));
    EXPECT_EQ("0", Value(project, "sched_rpc_pending"));
    EXPECT_TRUE(Said("Invalid URL: http://not a url/"));
    // The core client attaches to any URL it can parse and only then finds that nothing answers there.
    const std::string unknown = Project("http://127.0.0.1:1/gamma/");
    EXPECT_TRUE(Contains(unknown, "<master_url_fetch_pending/>"));
    EXPECT_EQ("6", Value(unknown, "sched_rpc_pending"));
}

TEST_F(SimulatedProjectsTest, SchedulerRequestsRunWhileTheModelLives)
{
    // Unfrozen, so the model advances on its own and scheduler requests run.
    Start(false);
    const std::string url = ProjectURLs().at(0);
    ASSERT_TRUE(Contains(OnProject("project_update", url), "<success/>"));
    ASSERT_TRUE(Contains(Attach("http://127.0.0.1:1/gamma/", "0123abcd"), "<success/>"));
    // Waits until the attach has ended before watching the model.
    while (Poll() == "-204")
        ;
    // A tick moves the model by minutes: the next one makes both requests.
    for (int i = 0; i < 600 && !(Said("Scheduler request completed") &&
                                 Value(Project("http://127.0.0.1:1/gamma/"), "nrpc_failures") == "1");
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ("0", Value(Project(url), "sched_rpc_pending"));
    const std::string unknown = Project("http://127.0.0.1:1/gamma/");
    // The request to the unreachable address fails rather than completing, and the master URL
    // fetch is no longer pending.
    EXPECT_NE("0", Value(unknown, "nrpc_failures"));
    EXPECT_FALSE(Contains(unknown, "<master_url_fetch_pending/>"));
    EXPECT_EQ("6", Value(unknown, "sched_rpc_pending")); // still due, after its back-off
}

TEST_F(SimulatedProjectsTest, HooksRenameAndDetachAProject)
{
    Start();
    const std::vector<std::string> urls = ProjectURLs();
    ASSERT_EQ(3u, urls.size());
    m_server->RenameProject(0, urls[1], "Renamed & Co");
    // The new name comes back XML-escaped, with & written as &amp;.
    EXPECT_EQ("Renamed &amp; Co", Value(Project(urls[1]), "project_name"));

    const std::string state = m_client.Call(Request("get_state"));
    // Before removal the state names urls[0] in a project_url element, so its absence afterwards
    // shows its tasks were removed too.
    ASSERT_TRUE(Contains(state, "<project_url>" + urls[0] + "</project_url>"));
    m_server->RemoveProject(0, urls[0]);
    EXPECT_EQ((std::vector<std::string>{urls[1], urls[2]}), ProjectURLs());
    const std::string after = m_client.Call(Request("get_state"));
    EXPECT_FALSE(Contains(after, urls[0])) << "its tasks go with it";
    std::string error;
    // The state must still be well-formed XML after a project and its tasks are taken out.
    EXPECT_TRUE(TagsBalance(after, &error)) << error;
    // Tasks of the other projects still name their own project.
    for (const std::string& result : Elements(after, "result"))
        EXPECT_TRUE(Contains(result, urls[1]) || Contains(result, urls[2]));
}
} // namespace
