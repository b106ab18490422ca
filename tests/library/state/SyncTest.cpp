/*
 * Each test puts a canned reply for one request tag on the fake core client, runs
 * CClientExchanges::Synchronize for one kind of data on the fixture's host, and checks the result
 * two ways: the events recorded since the last Take(), counted by type, and the records read back
 * through the client state. Several tests run the same reply twice, because the first merge
 * creates the records and the second confirms them. A later reply then shows what counts as a
 * change. The helpers build message and notice replies, list the stored notice numbers and edit
 * one spot in a reply.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCNotification.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTask.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/PXCTransfer.h"
#include "library/rpc/RPCProfile.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
std::string Message(int seqno, const std::string& project, const std::string& body)
{
    // The body sits in CDATA between two newlines, so a body read back keeps them, as "\nScheduler
    // request completed again\n" in the messages test shows.
    return "<msg>\n <project>" + project + "</project>\n <pri>1</pri>\n <seqno>" + std::to_string(seqno) +
           "</seqno>\n <body><![CDATA[\n" + body + "\n]]></body>\n <time>1797307234</time>\n</msg>\n";
}

// Builds one notice element whose description is its title followed by " text".
std::string Notice(const std::string& seqno, const std::string& title)
{
    std::string notice = "<notice>\n   <title>" + title + "</title>\n   <description><![CDATA[" + title +
                         " text]]></description>\n   <create_time>1797307234.000000</create_time>\n"
                         "   <category>client</category>\n";
    // With an empty `seqno` the element has no number at all, which is how the tests build a
    // notice without a number.
    if (!seqno.empty())
        notice += "   <seqno>" + seqno + "</seqno>\n";
    return notice + "</notice>\n";
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return from the function and so
// only work in functions that return void.
std::vector<int32_t> NoticeNumbers(PXCHOST host)
{
    std::vector<PXCNOTIFICATION> handles;
    EXPECT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->EnumerateNotifications(handles, host, -1));
    std::vector<int32_t> numbers;
    // Reads each record in the order the enumeration gives and keeps only its sequence number.
    for (PXCNOTIFICATION handle : handles)
    {
        CPXCNotification record;
        EXPECT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetNotification(handle, &record));
        numbers.push_back(record.GetSequenceNumber());
    }
    return numbers;
}
// `text` with the last `from` replaced by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to)
{
    // Searching from the end puts edits on the later of two equal spots. In fixture::State() both
    // results carry "0.250000", so the edit lands on wu_b_0 and never on wu_a_0.
    const size_t at = text.rfind(from);
    EXPECT_NE(std::string::npos, at) << from;
    // A missing `from` fails the test through the EXPECT above, and the text comes back unchanged
    // so the caller can go on.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
} // namespace

TEST_F(SyncTest, StateCreatesTheLinkedModelAndAnUnchangedReplyRaisesNothing)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    const auto created = Take();
    // The fixture state has one project, one application and one version, then two workunits and
    // two results.
    for (wxEventType add : std::vector<wxEventType>{wxEVT_PXC_PROJECT_ADD, wxEVT_PXC_APP_ADD, wxEVT_PXC_APPVERSION_ADD})
        EXPECT_EQ(1u, Count(created, add));
    EXPECT_EQ(2u, Count(created, wxEVT_PXC_TASK_ADD));
    EXPECT_EQ(2u, Count(created, wxEVT_PXC_TASKINSTANCE_ADD));
    // Each new object announces UPDATE, then ADD; the BULKUPDATEs close the walk in family order.
    const auto firstInstance = std::find_if(created.begin(), created.end(),
                                            [](const auto& e) { return e.type == wxEVT_PXC_TASKINSTANCE_UPDATE; });
    // Checked before `firstInstance + 1` is read, so that a missing event cannot lead to a read
    // past the end.
    ASSERT_NE(created.end(), firstInstance);
    EXPECT_EQ(wxEVT_PXC_TASKINSTANCE_ADD, (firstInstance + 1)->type);
    std::vector<wxEventType> tail;
    // This relies on at least six events; the six BULKUPDATEs close the walk.
    for (auto it = created.end() - 6; it != created.end(); ++it)
        tail.push_back(it->type);
    EXPECT_EQ((std::vector<wxEventType>{wxEVT_PXC_HOST_BULKUPDATE, wxEVT_PXC_PROJECT_BULKUPDATE,
                                        wxEVT_PXC_APP_BULKUPDATE, wxEVT_PXC_APPVERSION_BULKUPDATE,
                                        wxEVT_PXC_TASK_BULKUPDATE, wxEVT_PXC_TASKINSTANCE_BULKUPDATE}),
              tail);

    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    ASSERT_EQ(2u, instances.size());
    CPXCTaskInstance instance;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(instances[0], &instance));
    EXPECT_EQ("wu_a_0", instance.GetName());
    CPXCTask task;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTask(instance.GetTaskHandle(), &task));
    EXPECT_EQ("wu_a", task.GetName());
    EXPECT_EQ(task.GetAppHandle(), instance.GetAppHandle());
    CPXCProject project;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetProject(instance.GetProjectHandle(), &project));
    EXPECT_EQ(fixture::PROJECT_URL, project.GetMasterURL());
    // Two instances were created, and each links to its task, application, project and version.
    // Here the first one, wu_a_0, is traced back to its task wu_a and to the fixture project.
    EXPECT_NE(nullptr, instance.GetAppVersionHandle());

    CPXCHost host;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetHost(m_host, &host));
    EXPECT_EQ("fixture-host", host.GetDomainName());
    EXPECT_EQ("x86_64-pc-linux-gnu", host.GetPlatformName());
    // Both <platform> elements are kept as alternates, including the one that equals
    // platform_name.
    EXPECT_EQ((std::vector<wxString>{"x86_64-pc-linux-gnu", "i686-pc-linux-gnu"}), host.GetAlternatePlatforms());

    // The same reply a second time creates and changes nothing.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    const auto confirmed = Take();
    EXPECT_EQ(6u, confirmed.size()); // the BULKUPDATEs only

    // A change of one millionth in the first result's fraction is still a change: it gives one
    // instance UPDATE and no ADD.
    m_fake->SetReply("get_state", fixture::State("0.250001"));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    const auto changed = Take();
    EXPECT_EQ(1u, Count(changed, wxEVT_PXC_TASKINSTANCE_UPDATE));
    EXPECT_EQ(0u, Count(changed, wxEVT_PXC_TASKINSTANCE_ADD));
}

TEST_F(SyncTest, AnyEditOfAConfirmedTaskOrInstanceIsMergedAndOnlyRealChangesAnnounced)
{
    // The edits fall on the last task and instance, which a merge after an unchanged one finds where the
    // previous reply listed them.
    const std::string state = fixture::State();
    // For each edit, how many task and instance UPDATEs merging it must raise.
    const struct
    {
        const char* name;
        std::string from, to;
        size_t taskUpdates, instanceUpdates;
    } cases[] = {
        {"a number", "0.250000<", "0.250001<", 0, 1},
        {"a flag added", "<state>2</state>", "<state>2</state><suspended_via_gui/>", 0, 1},
        {"a digit deep in a long value", "144000000000000.", "144000000000001.", 1, 0},
        {"two values swapped", "<active_task_state>1</active_task_state>\n        <slot>0</slot>",
         "<active_task_state>0</active_task_state>\n        <slot>1</slot>", 0, 1},
        {"a value under another name", "<elapsed_time>", "<current_cpu_time>", 0, 1},
        {"an element the task does not keep", "<open_name>input</open_name>", "<open_name>other</open_name>", 0, 0},
        {"a fraction of a second the record drops", "1797900000.000000", "1797900000.500000", 0, 0},
    };
    for (const auto& c : cases)
    {
        // Each case starts from the unedited reply, which also undoes the previous case's edit
        // before the two merges.
        m_fake->SetReply("get_state", state);
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE)) << c.name;
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE))
            << c.name; // confirms what the first merged
        // Drops the events of the two set-up merges, so that only the edited merge is counted.
        Take();
        m_fake->SetReply("get_state", Edited(state, c.from, c.to));
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE)) << c.name;
        const auto merged = Take();
        EXPECT_EQ(c.taskUpdates, Count(merged, wxEVT_PXC_TASK_UPDATE)) << c.name;
        EXPECT_EQ(c.instanceUpdates, Count(merged, wxEVT_PXC_TASKINSTANCE_UPDATE)) << c.name;
        // An edit never creates a new task or instance, even when it is counted as a change.
        EXPECT_EQ(0u, Count(merged, wxEVT_PXC_TASK_ADD) + Count(merged, wxEVT_PXC_TASKINSTANCE_ADD)) << c.name;
    }

    // An unchanged reply after a change confirms nothing stale: the model holds the last text read.
    m_fake->SetReply("get_state", Edited(state, "0.250000<", "0.750000<"));
    // The edited fraction is merged first, then confirmed by the same text a second time.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    ASSERT_EQ(2u, instances.size());
    CPXCTaskInstance instance;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(instances[1], &instance));
    // instances[1] is wu_b_0, the result that the last "0.250000" belongs to.
    EXPECT_EQ(0.75, instance.GetFractionDone());
}

TEST_F(SyncTest, InstancesThatCannotBeConfirmedAreReadOnEveryMerge)
{
    const std::string state = fixture::State();
    // `base` is merged twice, then `edited` once, and the instance UPDATEs of that last merge are
    // counted.
    const struct
    {
        const char* name;
        std::string base, edited;
        size_t updates;
    } cases[] = {
        // Not a number reads as 0, which equals itself: the same text again announces nothing.
        {"a fraction that is not a number", Edited(state, "0.250000<", "nan<"), Edited(state, "0.250000<", "nan<"), 0},
        // The text up to the first end tag is all that two merges share: the change after it counts.
        {"an end tag inside a comment", Edited(state, "<state>2</state>", "<!-- </result> --><state>2</state>"),
         Edited(Edited(state, "0.250000<", "0.500000<"), "<state>2</state>", "<!-- </result> --><state>2</state>"), 1},
    };
    for (const auto& c : cases)
    {
        // Merging, then confirming, as in the test above, so that `edited` is compared against a
        // confirmed reply.
        m_fake->SetReply("get_state", c.base);
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE)) << c.name;
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE)) << c.name;
        Take();
        m_fake->SetReply("get_state", c.edited);
        ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE)) << c.name;
        EXPECT_EQ(c.updates, Count(Take(), wxEVT_PXC_TASKINSTANCE_UPDATE)) << c.name;
    }
}

TEST_F(SyncTest, AnUnchangedInstanceWhoseTaskIsGoneIsNeitherConfirmedNorMerged)
{
    const std::string state = fixture::State();
    m_fake->SetReply("get_state", state);
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    // The host's own model, used to reach its task and instance collections directly.
    CHost* host = CClientState::FindHost(m_host);
    std::vector<CObject*> tasks;
    host->GetTasks().Snapshot(tasks);
    ASSERT_EQ(2u, tasks.size());
    // Taking the task out of the model leaves its instance wu_b_0 without a task.
    host->GetTasks().Remove(tasks[1]); // wu_b, which the reply no longer lists either
    std::vector<CObject*> instances;
    host->GetTaskInstances().Snapshot(instances);
    ASSERT_EQ(2u, instances.size());
    const wxDateTime before[] = {instances[0]->GetLastUpdated(), instances[1]->GetLastUpdated()};
    // Without this sleep a stamp taken in the same millisecond would look unchanged, even when it
    // was refreshed.
    wxMilliSleep(5); // the stamps have millisecond resolution

    // The reply drops the wu_b workunit but still lists its result wu_b_0.
    m_fake->SetReply("get_state", Edited(state, fixture::Workunit("wu_b", "hsgamma"), ""));
    // The sync fails, yet wu_a_0 is still merged and confirmed, so its stamp moves on.
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    EXPECT_GT(instances[0]->GetLastUpdated(), before[0]); // wu_a_0, confirmed
    EXPECT_EQ(before[1], instances[1]->GetLastUpdated()); // wu_b_0
}

TEST_F(SyncTest, AnUnknownResultFailsAndTheNextPassRunsGetStateWhichCreatesIt)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    // A long interval for the state kind, so that the get_state awaited below follows the failed
    // merge and not a regular pass.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 3600));
    Take();

    // A result whose workunit wu_c the model does not know yet.
    const std::string fresh = fixture::Result("wu_c_0", "wu_c", 105);
    // The reply mixes three results: a known one now at 0.5, the unknown wu_c_0, and x_0 of a
    // project the host does not have.
    m_fake->SetReply("get_results", "<results>\n" + fixture::Result("wu_a_0", "wu_a", 105, "0.5") + fresh +
                                        fixture::Result("x_0", "x", 1, "0.1", "https://other.example.org/") +
                                        "</results>\n");
    std::vector<PXCTASKINSTANCE> instances;
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Synchronize(m_host, PXCSYNC_TASKINSTANCES, CClientExchanges::CONTROL));
    EXPECT_TRUE(instances.empty());
    const auto merged = Take();
    // Only wu_a_0 changed, so this is one UPDATE; nothing is created from results alone.
    EXPECT_EQ(1u, Count(merged, wxEVT_PXC_TASKINSTANCE_UPDATE)); // the known one is merged all the same
    EXPECT_EQ(0u, Count(merged, wxEVT_PXC_TASKINSTANCE_ADD));
    // The reply was merged whole: it confirmed the known instances for the garbage collector.
    EXPECT_EQ(1u, CClientState::FindHost(m_host)->FindRPCProfile("CRPCSyncTaskInstances")->GetCount());

    const std::string state = fixture::State();
    // The state now also lists wu_c and its result, inserted just before the closing tag, so a
    // get_state can create the instance.
    m_fake->SetReply("get_state", state.substr(0, state.find("</client_state>")) +
                                      fixture::Workunit("wu_c", "hsgamma") + fresh + "</client_state>\n");
    // The count before waiting, so that only a new request counts.
    const size_t before = Requests("get_state");
    ASSERT_TRUE(WaitForRequests("get_state", before + 1, 3000)); // the very next one-second pass
    ASSERT_TRUE(m_fake->WaitFor(
        [&]
        {
            m_events.Drain();
            // Drain returns every event recorded since set-up, as Take relies on. Three ADDs are
            // therefore the two instances of the first get_state plus wu_c_0.
            return Count(m_events.Drain(), wxEVT_PXC_TASKINSTANCE_ADD) >= 3;
        }));
}

TEST_F(SyncTest, MessagesKeepTheLastNumberAndLinkTheirProjectByName)
{
    // The state creates the project named "Einstein", which the messages link to by name.
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    // Numbers 1, 2, 2 and 3. The repeated 2 has a new body, and 3 names a project the host lacks.
    m_fake->SetReply("get_messages", "<msgs>\n" + Message(1, "", "Starting BOINC client") +
                                         Message(2, "Einstein", "Scheduler request completed") +
                                         Message(2, "Einstein", "Scheduler request completed again") +
                                         Message(3, "Nobody", "x") + "</msgs>\n");
    Take();
    std::vector<PXCMESSAGE> messages;
    // The last argument is the number sent in the request, as the expected request text below
    // shows.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::BACKGROUND, 1));
    State().EnumerateMessages(messages, m_host, 1);
    EXPECT_EQ("<boinc_gui_rpc_request>\n  <get_messages>\n    <seqno>1</seqno>\n  </get_messages>\n"
              "</boinc_gui_rpc_request>\n",
              LastRequest("get_messages"));
    // Enumerating from 1 lists only the messages numbered above it.
    ASSERT_EQ(2u, messages.size()); // 2 and 3; the second 2 refreshed the first
    const auto events = Take();
    // Seqnos 1, 2 and 3 are each created once. The repeated 2 only refreshes the existing record.
    EXPECT_EQ(3u, Count(events, wxEVT_PXC_MESSAGE_ADD));
    EXPECT_EQ(1u, Count(events, wxEVT_PXC_MESSAGE_BULKUPDATE));

    CPXCMessage second, third;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetMessage(messages[0], &second));
    ASSERT_EQ(PXCERR_SUCCESS, State().GetMessage(messages[1], &third));
    EXPECT_EQ("\nScheduler request completed again\n", second.GetBody());
    EXPECT_NE(nullptr, second.GetProjectHandle());
    // "Nobody" matches no project name, so message 3 stays unlinked.
    EXPECT_EQ(nullptr, third.GetProjectHandle());
    EXPECT_EQ(3, CClientState::FindHost(m_host)->GetLastMessageSeqno());

    // An empty reply keeps the last number read at 3, yet still closes with a BULKUPDATE.
    m_fake->SetReply("get_messages", "<msgs>\n</msgs>\n");
    messages.clear();
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL, 3));
    State().EnumerateMessages(messages, m_host, 3);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(3, CClientState::FindHost(m_host)->GetLastMessageSeqno());
    EXPECT_EQ(1u, Count(Take(), wxEVT_PXC_MESSAGE_BULKUPDATE));
}

TEST_F(SyncTest, MessagesAndNoticesMergedBeforeTheirProjectAreLinkedByGetState)
{
    // Messages and notices are read before any get_state, so there is no project for them to link
    // to yet.
    m_fake->SetReply("get_messages", "<msgs>\n" + Message(1, "Einstein", "Scheduler request completed") +
                                         Message(2, "", "Starting BOINC client") + "</msgs>\n");
    m_fake->SetReply("get_notices", "<notices>\n<notice>\n   <title>News</title>\n   <seqno>1</seqno>\n"
                                    "   <project_name>Einstein</project_name>\n</notice>\n</notices>\n");
    std::vector<PXCMESSAGE> messages;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL, 0));
    State().EnumerateMessages(messages, m_host, 0);
    std::vector<PXCNOTIFICATION> notices;
    ASSERT_EQ(PXCERR_SUCCESS,
              CClientExchanges::Synchronize(m_host, PXCSYNC_NOTIFICATIONS, CClientExchanges::CONTROL, 0));
    State().EnumerateNotifications(notices, m_host, 0);
    ASSERT_EQ(2u, messages.size());
    ASSERT_EQ(1u, notices.size());
    Take();

    m_fake->SetReply("get_state", fixture::State());
    // Creating the project links the stored message and notice that name it.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    std::vector<PXCPROJECT> projects;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateProjects(projects, m_host));
    ASSERT_EQ(1u, projects.size());
    CPXCMessage linked, clientMessage;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetMessage(messages[0], &linked));
    ASSERT_EQ(PXCERR_SUCCESS, State().GetMessage(messages[1], &clientMessage));
    EXPECT_EQ(projects[0], linked.GetProjectHandle());
    EXPECT_EQ(nullptr, clientMessage.GetProjectHandle());
    CPXCNotification notice;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetNotification(notices[0], &notice));
    EXPECT_EQ(projects[0], notice.GetProjectHandle());
    const auto events = Take();
    // Only the message that names the project is updated; the client message without a project is
    // not.
    EXPECT_EQ(1u, Count(events, wxEVT_PXC_MESSAGE_UPDATE));
    EXPECT_EQ(1u, Count(events, wxEVT_PXC_NOTIFICATION_UPDATE));

    // A later get_state links nothing more.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    EXPECT_EQ(0u, Count(Take(), wxEVT_PXC_MESSAGE_UPDATE));
}

TEST_F(SyncTest, ANoticeWithoutNumberDropsTheStoredNoticesAboveTheLastOneRead)
{
    // Four numbered notices; the last number read becomes 10.
    m_fake->SetReply("get_notices", "<notices>\n" + Notice("7", "a") + Notice("8", "b") + Notice("9", "c") +
                                        Notice("10", "d") + "</notices>\n");
    std::vector<PXCNOTIFICATION> handles;
    ASSERT_EQ(PXCERR_SUCCESS,
              CClientExchanges::Synchronize(m_host, PXCSYNC_NOTIFICATIONS, CClientExchanges::CONTROL, 0));
    State().EnumerateNotifications(handles, m_host, 0);
    EXPECT_EQ((std::vector<int32_t>{7, 8, 9, 10}), NoticeNumbers(m_host));
    EXPECT_EQ(10, CClientState::FindHost(m_host)->GetLastNoticeSeqno());

    // After 7 and 8 comes a notice without a number, and then 11.
    m_fake->SetReply("get_notices", "<notices>\n" + Notice("7", "a") + Notice("8", "b") + Notice("", "reset") +
                                        Notice("11", "never read") + "</notices>\n");
    Take();
    ASSERT_EQ(PXCERR_SUCCESS,
              CClientExchanges::Synchronize(m_host, PXCSYNC_NOTIFICATIONS, CClientExchanges::CONTROL, 0));
    State().EnumerateNotifications(handles, m_host, 0);
    // The unnumbered notice drops the stored 9 and 10, and reading stops there, so 11 is never
    // stored.
    EXPECT_EQ((std::vector<int32_t>{7, 8}), NoticeNumbers(m_host));
    // One DELETE for each of 9 and 10.
    EXPECT_EQ(2u, Count(Take(), wxEVT_PXC_NOTIFICATION_DELETE));
    EXPECT_EQ(8, CClientState::FindHost(m_host)->GetLastNoticeSeqno());

    // Renumbered from the start: every stored notice goes, and the next request asks for all of them again.
    m_fake->SetReply("get_notices", "<notices>\n" + Notice("-1", "reset") + "</notices>\n");
    ASSERT_EQ(PXCERR_SUCCESS,
              CClientExchanges::Synchronize(m_host, PXCSYNC_NOTIFICATIONS, CClientExchanges::CONTROL, 0));
    State().EnumerateNotifications(handles, m_host, 0);
    EXPECT_TRUE(NoticeNumbers(m_host).empty());
    EXPECT_EQ(0, CClientState::FindHost(m_host)->GetLastNoticeSeqno());
}

TEST_F(SyncTest, ProjectStatusRefreshesButNeverCreates)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    Take();
    // The known project comes back with a suspended flag, next to a project the host does not
    // have.
    m_fake->SetReply("get_project_status",
                     "<projects>\n" + fixture::Project(fixture::PROJECT_URL, "Einstein", "<suspended_via_gui/>\n") +
                         fixture::Project("https://new.example.org/", "New") + "</projects>\n");
    std::vector<PXCPROJECT> projects;
    // The unknown project makes the sync fail, but the known one is still refreshed.
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Synchronize(m_host, PXCSYNC_PROJECTS, CClientExchanges::CONTROL));
    const auto events = Take();
    EXPECT_EQ(0u, Count(events, wxEVT_PXC_PROJECT_ADD));
    EXPECT_EQ(1u, Count(events, wxEVT_PXC_PROJECT_UPDATE));
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateProjects(projects, m_host));
    ASSERT_EQ(1u, projects.size());
    CPXCProject project;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetProject(projects[0], &project));
    EXPECT_TRUE(project.IsSuspendedViaGUI());
}

TEST_F(SyncTest, StatisticsAttachEachBlockToItsProject)
{
    const std::string second = "https://second.example.org/";
    const std::string state = fixture::State();
    // A second project is added to the state, so that statistics blocks can go to two projects.
    m_fake->SetReply("get_state", state.substr(0, state.find("</client_state>")) + fixture::Project(second, "Second") +
                                      "</client_state>\n");
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    // One day's block. Only the day and the user credit vary.
    auto day = [](const std::string& day, const std::string& credit)
    {
        return "<daily_statistics>\n    <day>" + day + "</day>\n    <user_total_credit>" + credit +
               "</user_total_credit>\n    <user_expavg_credit>1.0</user_expavg_credit>\n"
               "    <host_total_credit>2.0</host_total_credit>\n    <host_expavg_credit>0.5</host_expavg_credit>\n"
               "</daily_statistics>\n";
    };
    // The first project gets two distinct days, one of them listed twice (150, then 160). The
    // second project gets one day.
    m_fake->SetReply("get_statistics", "<statistics>\n<project_statistics>\n    <master_url>" + fixture::PROJECT_URL +
                                           "</master_url>\n" + day("1797206400.000000", "100") +
                                           day("1797292800.000000", "150") + day("1797292800.000000", "160") +
                                           "</project_statistics>\n<project_statistics>\n"
                                           "    <master_url>" +
                                           second + "</master_url>\n" + day("1797292800.000000", "7") +
                                           "</project_statistics>\n</statistics>\n");
    Take();
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_PROJECTSTATISTICS));
    const auto events = Take();
    // Three distinct days in all, one for the second project and two for the first.
    EXPECT_EQ(3u, Count(events, wxEVT_PXC_PROJECTSTATISTIC_ADD));
    EXPECT_EQ(4u, Count(events, wxEVT_PXC_PROJECTSTATISTIC_UPDATE)); // one per creation, one for the repeated day

    // One day before any master_url, then a URL the host does not know. Neither block may attach.
    m_fake->SetReply("get_statistics", "<statistics>\n<project_statistics>\n" + day("1797292800.000000", "1") +
                                           "    <master_url>https://unknown.example.org/</master_url>\n" +
                                           day("1797292800.000000", "1") + "</project_statistics>\n</statistics>\n");
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Synchronize(m_host, PXCSYNC_PROJECTSTATISTICS));
    EXPECT_EQ(0u, Count(Take(), wxEVT_PXC_PROJECTSTATISTIC_ADD));
}

TEST_F(SyncTest, TransfersOfUnknownProjectsAreSkipped)
{
    m_fake->SetReply("get_state", fixture::State());
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    auto transfer = [](const std::string& url, const std::string& name, const std::string& speed)
    {
        return "<file_transfer>\n    <project_url>" + url + "</project_url>\n    <name>" + name +
               "</name>\n    <nbytes>1000000.000000</nbytes>\n    <persistent_file_xfer>\n"
               "        <num_retries>0</num_retries>\n        <is_upload>0</is_upload>\n    </persistent_file_xfer>\n"
               "    <file_xfer>\n        <bytes_xferred>1000.000000</bytes_xferred>\n        <xfer_speed>" +
               speed + "</xfer_speed>\n    </file_xfer>\n</file_transfer>\n";
    };
    // A transfer of the known project with a speed of 512, and one of a project the host lacks.
    m_fake->SetReply("get_file_transfers", "<file_transfers>\n" + transfer(fixture::PROJECT_URL, "wu_a_in", "512.0") +
                                               transfer("https://other.example.org/", "x_in", "0.0") +
                                               "</file_transfers>\n");
    Take();
    std::vector<PXCTRANSFER> transfers;
    // The transfer of the unknown project makes the sync fail, while the known one is still
    // stored.
    EXPECT_EQ(PXCERR_FAILURE, CClientExchanges::Synchronize(m_host, PXCSYNC_TRANSFERS, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTransfers(transfers, m_host));
    ASSERT_EQ(1u, transfers.size());
    CPXCTransfer record;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTransfer(transfers[0], &record));
    EXPECT_TRUE(record.IsActive());
    EXPECT_NE(nullptr, record.GetProjectHandle());
    EXPECT_EQ(1u, Count(Take(), wxEVT_PXC_TRANSFER_ADD));
    // The transfers request carries no arguments.
    EXPECT_EQ("<boinc_gui_rpc_request>\n  <get_file_transfers/>\n</boinc_gui_rpc_request>\n",
              LastRequest("get_file_transfers"));
}

TEST_F(SyncTest, TwoIdenticalStatusRepliesRaiseOneUpdate)
{
    // The same status reply serves both syncs below.
    m_fake->SetReply("get_cc_status",
                     "<cc_status>\n   <network_status>2</network_status>\n   <task_mode>3</task_mode>\n"
                     "</cc_status>\n");
    CPXCHostStatus status;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_HOSTSTATUS, CClientExchanges::BACKGROUND));
    State().GetHostStatus(m_host, &status);
    // The second sync, this time of the CONTROL kind, reads an identical reply.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL));
    ASSERT_EQ(PXCERR_SUCCESS, State().GetHostStatus(m_host, &status));
    EXPECT_EQ(PXCRUNMODE_NEVER, status.GetTaskMode());
    // Only the first of the two identical replies raises an UPDATE.
    EXPECT_EQ(1u, Count(Take(), wxEVT_PXC_HOSTSTATUS_UPDATE));
}
