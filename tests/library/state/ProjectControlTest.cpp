/*
 * Checks the project commands against the fake core client. For update, suspend, resume, detach,
 * reset and the new-task toggles, it checks the exact request text and how error, unauthorized,
 * missing-project and disconnected cases map to error codes. It also checks that detach and reset
 * bring a fresh get_state. For attach, it checks that every value is escaped, that the poll runs
 * while the client reports progress, and that the poll gives up when its wait ends. AttachTest
 * shortens the pass so that the give-up case finishes quickly.
 */
#include <string>
#include <vector>

#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/PXCCommand.h"
#include "library/client/ProjectAttachResult.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
// Wraps a body in the request element exactly as the fake records it, so tests can compare whole
// requests as strings.
std::string Request(const std::string& body)
{
    return "<boinc_gui_rpc_request>\n" + body + "</boinc_gui_rpc_request>\n";
}

// Builds an attach poll reply with the given error_num, followed by any message elements already
// formatted by the caller.
std::string PollReply(int errorNumber, const std::string& messages = "")
{
    return "<project_attach_reply>\n    <error_num>" + std::to_string(errorNumber) + "</error_num>\n" + messages +
           "</project_attach_reply>\n";
}

// Passes of 10 ms, so that a whole attach wait runs out quickly.
class AttachTest : public SyncTest
{
protected:
    CLibraryTiming Timing() const override
    {
        CLibraryTiming timing;
        // Only the pass length changes; the other timing values keep their defaults.
        timing.passMs = 10;
        return timing;
    }

    // Defaults to one URL, key and project name "Alpha"; Run fills result through its third
    // argument.
    PXCERRCODE Attach(CProjectAttachResult& result, const wxString& url = wxS("https://alpha.example.org/"),
                      const wxString& key = wxS("0123abcd"))
    {
        return CClientExchanges::Run(CPXCCommand::AttachProject(m_host, url, key, wxS("Alpha")), nullptr, &result);
    }
};
} // namespace

TEST_F(SyncTest, ProjectRequestsNameTheProjectAsTheClientSentIt)
{
    // The URL already holds &amp; as the state XML carries it, and the requests below must contain
    // the very same text.
    const std::string url = "https://a.example.org/?x=1&amp;y=2";
    m_fake->SetReply("get_state", "<client_state>\n" + fixture::Project(url, "Einstein") + "</client_state>\n");
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCPROJECT> projects;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateProjects(projects, m_host));
    ASSERT_EQ(1u, projects.size());
    // Each of the three requests is answered with success.
    for (const char* tag : {"project_update", "project_suspend", "project_resume"})
        m_fake->SetReply(tag, "<success/>\n");

    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::UpdateProject(m_host, projects[0])));
    // Suspending with false is sent as project_resume, which is the third tag the checks below
    // expect.
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendProject(m_host, projects[0], true)));
    EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::SuspendProject(m_host, projects[0], false)));
    // Each request must be the tag element holding only project_url, indented two and four spaces.
    for (const char* tag : {"project_update", "project_suspend", "project_resume"})
        EXPECT_EQ(
            Request(std::string("  <") + tag + ">\n    <project_url>" + url + "</project_url>\n  </" + tag + ">\n"),
            LastRequest(tag))
            << tag;

    // An error element maps to PXCERR_FAILURE and an unauthorized element maps to
    // PXCERR_UNAUTHORIZED.
    m_fake->SetReply("project_suspend", "<error>No such project</error>\n");
    m_fake->SetReply("project_update", "<unauthorized/>\n");
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Run(CPXCCommand::SuspendProject(m_host, projects[0], true)));
    EXPECT_EQ(PXCERR_UNAUTHORIZED, CClientExchanges::Run(CPXCCommand::UpdateProject(m_host, projects[0])));

    // Both a null project and a handle of another kind, here the host handle, are reported as a
    // project not found.
    EXPECT_EQ(PXCERR_PROJECT_NOT_FOUND, CClientExchanges::Run(CPXCCommand::UpdateProject(m_host, nullptr)));
    EXPECT_EQ(PXCERR_PROJECT_NOT_FOUND,
              CClientExchanges::Run(CPXCCommand::SuspendProject(m_host, reinterpret_cast<PXCPROJECT>(m_host), true)));
    CClientState::FindHost(m_host)->SetDisconnectedIfConnected(wxEmptyString);
    // The request count is taken before the call, so the check below proves the disconnected host
    // sends nothing.
    const size_t sent = Requests("project_resume");
    EXPECT_EQ(PXCERR_NOT_CONNECTED, CClientExchanges::Run(CPXCCommand::SuspendProject(m_host, projects[0], false)));
    EXPECT_EQ(sent, Requests("project_resume"));
}

TEST_F(SyncTest, DetachResetAndNewTaskRequestsAreAnsweredAndLostTasksBringTheState)
{
    const std::string url = "https://a.example.org/?x=1&amp;y=2";
    m_fake->SetReply("get_state", "<client_state>\n" + fixture::Project(url, "Einstein") + "</client_state>\n");
    // As the program does: the next get_state an hour later unless requested.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    // Setting the interval runs the first get_state at once; the next one is an hour away, so any
    // later get_state must come from a command.
    ASSERT_TRUE(WaitForRequests("get_state", 1));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCPROJECT> projects;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateProjects(projects, m_host));
    ASSERT_EQ(1u, projects.size());
    const PXCPROJECT project = projects[0];

    // Each case names the request tag, the command that sends it, and whether it must bring a
    // fresh get_state.
    const struct
    {
        const char* tag;
        CPXCCommand command;
        bool losesTasks; // the state is fetched again at the next pass
    } cases[] = {
        {"project_detach", CPXCCommand::DetachProject(m_host, project), true},
        {"project_reset", CPXCCommand::ResetProject(m_host, project), true},
        {"project_nomorework", CPXCCommand::AllowNewTasks(m_host, project, false), false},
        {"project_allowmorework", CPXCCommand::AllowNewTasks(m_host, project, true), false},
    };
    for (const auto& c : cases)
    {
        m_fake->SetReply(c.tag, "<success/>\n");
        // Snapshot of get_state requests before the command, so a detach or reset can be shown to
        // add exactly one more.
        const size_t states = Requests("get_state");
        wxString reason;
        EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(c.command, &reason)) << c.tag;
        EXPECT_EQ(
            Request(std::string("  <") + c.tag + ">\n    <project_url>" + url + "</project_url>\n  </" + c.tag + ">\n"),
            LastRequest(c.tag))
            << c.tag;
        if (c.losesTasks)
        {
            // With the interval at an hour, only the command can cause this extra get_state.
            EXPECT_TRUE(WaitForRequests("get_state", states + 1)) << c.tag;
        }

        // A refusal keeps the client's words; an unauthorized connection has its own code.
        m_fake->SetReply(c.tag, "<error>No such project</error>\n");
        EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Run(c.command, &reason)) << c.tag;
        // The reason receives the text inside the client's error element.
        EXPECT_EQ(wxS("No such project"), reason) << c.tag;
        m_fake->SetReply(c.tag, "<unauthorized/>\n");
        EXPECT_EQ(PXCERR_UNAUTHORIZED, CClientExchanges::Run(c.command, &reason)) << c.tag;
    }
    EXPECT_EQ(PXCERR_PROJECT_NOT_FOUND, CClientExchanges::Run(CPXCCommand::DetachProject(m_host, nullptr)));
}

TEST_F(SyncTest, ADetachedProjectAndItsTasksLeaveTheModelWithTheNextState)
{
    // The full fixture state has one project and two task instances.
    m_fake->SetReply("get_state", fixture::State());
    // As the program does: the next get_state an hour later unless requested.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    ASSERT_TRUE(WaitForRequests("get_state", 1));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCPROJECT> projects;
    std::vector<PXCTASKINSTANCE> taskInstances;
    State().EnumerateProjects(projects, m_host);
    State().EnumerateTaskInstances(taskInstances, m_host);
    ASSERT_EQ(1u, projects.size());
    ASSERT_EQ(2u, taskInstances.size());

    // The client no longer reports the project or its tasks; another project stays.
    m_fake->SetReply("get_state",
                     "<client_state>\n" + fixture::Project("https://b.example.org/", "Other") + "</client_state>\n");
    m_fake->SetReply("project_detach", "<success/>\n");
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(CPXCCommand::DetachProject(m_host, projects[0])));
    // Polls the model for up to 5 seconds until it holds just the other project and no instances.
    EXPECT_TRUE(m_fake->WaitFor(
        [&]
        {
            std::vector<PXCPROJECT> left;
            std::vector<PXCTASKINSTANCE> tasksLeft;
            State().EnumerateProjects(left, m_host);
            State().EnumerateTaskInstances(tasksLeft, m_host);
            return left.size() == 1 && left[0] != projects[0] && tasksLeft.empty();
        },
        std::chrono::seconds(5)));
}

TEST_F(AttachTest, AttachWritesEveryValueEscapedAndEndsWithThePoll)
{
    m_fake->SetReply("project_attach", "<success/>\n");
    m_fake->SetReply("project_attach_poll", PollReply(0));
    m_fake->SetReply("get_state", fixture::State());
    // As the program does; the first get_state runs at once, the next one an hour later unless requested.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    ASSERT_TRUE(WaitForRequests("get_state", 1));
    const size_t before = Requests("get_state");
    CProjectAttachResult result;
    // The URL, key and name contain &, <, >, a double quote and an apostrophe, to exercise every
    // escape.
    EXPECT_EQ(PXCERR_SUCCESS,
              CClientExchanges::Run(CPXCCommand::AttachProject(m_host, wxS("https://a.example.org/?x=1&y=<2>"),
                                                               wxS("k&<>\"'9"), wxS("A & B")),
                                    nullptr, &result));
    // Each value is escaped as & to &amp;, < to &lt;, > to &gt;, a double quote to &quot; and an
    // apostrophe to &apos;, and the poll that follows is an empty element.
    EXPECT_EQ(Request("  <project_attach>\n    <project_url>https://a.example.org/?x=1&amp;y=&lt;2&gt;</project_url>\n"
                      "    <authenticator>k&amp;&lt;&gt;&quot;&apos;9</authenticator>\n"
                      "    <project_name>A &amp; B</project_name>\n  </project_attach>\n"),
              LastRequest("project_attach"));
    EXPECT_EQ(Request("  <project_attach_poll/>\n"), LastRequest("project_attach_poll"));
    // A poll reply of 0 ends the attach as a success, with no refusal text.
    EXPECT_EQ(0, result.errorNumber);
    EXPECT_TRUE(result.refusal.empty());
    // The model learns of the new project from the next pass's get_state.
    EXPECT_TRUE(WaitForRequests("get_state", before + 1));
}

TEST_F(AttachTest, ARefusedAttachReportsTheClientsTextAndPollsNothing)
{
    // An error reply gives PXCERR_FAILURE and keeps the client's text as the refusal; an
    // unauthorized reply gives its own code and an empty refusal.
    const struct
    {
        const char* reply;
        PXCERRCODE expected;
        const char* refusal;
    } cases[] = {{"<error>already attached to project</error>\n", PXCERR_FAILURE, "already attached to project"},
                 {"<unauthorized/>\n", PXCERR_UNAUTHORIZED, ""}};
    for (const auto& c : cases)
    {
        m_fake->SetReply("project_attach", c.reply);
        CProjectAttachResult result;
        EXPECT_EQ(c.expected, Attach(result)) << c.reply;
        EXPECT_EQ(wxString(c.refusal), result.refusal) << c.reply;
    }
    // A refused attach never starts polling.
    EXPECT_EQ(0u, Requests("project_attach_poll"));

    CClientState::FindHost(m_host)->SetDisconnectedIfConnected(wxEmptyString);
    CProjectAttachResult result;
    // A disconnected host fails without sending, so the count stays at the two attach requests
    // from the cases.
    EXPECT_EQ(PXCERR_NOT_CONNECTED, Attach(result));
    EXPECT_EQ(2u, Requests("project_attach"));
    EXPECT_EQ(
        PXCERR_HOST_NOT_FOUND,
        CClientExchanges::Run(CPXCCommand::AttachProject(nullptr, wxS("u"), wxS("k"), wxS("")), nullptr, &result));
}

TEST_F(AttachTest, ThePollRunsWhileTheAttachIsInProgress)
{
    m_fake->SetReply("project_attach", "<success/>\n");
    // The queued progress replies are served first, then the last reply repeats. This gives 2+1=3
    // polls and 1+1=2 polls in the first two cases. In the third case the in-progress reply
    // repeats until the wait ends after 61 polls, ending as a failure that keeps -204. Message
    // texts are expected with &amp; left as the client sent it.
    const struct
    {
        const char* name;
        std::vector<std::string> progress;
        std::string last;
        PXCERRCODE expected;
        int errorNumber;
        std::vector<wxString> messages;
        size_t polls;
    } cases[] = {
        {"in progress, then attached", {PollReply(-204), PollReply(-204)}, PollReply(0), PXCERR_SUCCESS, 0, {}, 3},
        {"in progress, then failed",
         {PollReply(-204)},
         PollReply(-113, "    <message>Unable to connect &amp; retry</message>\n    <message>Second</message>\n"),
         PXCERR_FAILURE,
         -113,
         {wxS("Unable to connect &amp; retry"), wxS("Second")},
         2},
        {"in progress until the wait ends", {}, PollReply(-204), PXCERR_FAILURE, -204, {}, 61},
    };
    for (const auto& c : cases)
    {
        // Poll requests add up across the cases, so each case counts from its own starting point.
        const size_t before = Requests("project_attach_poll");
        m_fake->QueueReplies("project_attach_poll", c.progress);
        m_fake->SetReply("project_attach_poll", c.last);
        CProjectAttachResult result;
        EXPECT_EQ(c.expected, Attach(result)) << c.name;
        EXPECT_EQ(c.errorNumber, result.errorNumber) << c.name;
        EXPECT_EQ(c.messages, result.messages) << c.name;
        EXPECT_EQ(c.polls, Requests("project_attach_poll") - before) << c.name;
    }
}
