/*
 * Drives the garbage collector through the fast sync fixture and checks which model objects it
 * removes. The first test fills the message list past a limit. It expects the oldest messages to
 * be deleted in order, to stay readable for a while after their delete events, and then to be
 * gone; it also expects the limit to be copied to a host added later. The second test removes the
 * workunits and one task instance from the fake client's replies. It expects only the vanished
 * instance and its unnamed task to be deleted, while a task still named by a surviving instance
 * stays.
 */
#include <string>
#include <vector>

#include "library/client/ClientExchanges.h"
#include "library/client/Host.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCTask.h"
#include "library/client/PXCTaskInstance.h"
#include "library/state/GarbageCollector.h"
#include "library/state/SyncProfile.h"
#include "tests/library/state/SyncFixture.h"

namespace
{
// Builds a get_messages reply whose sequence numbers run from first to first+count-1, so
// Messages(1, 130) yields seqnos 1 through 130, each with the same priority and body.
std::string Messages(int first, int count)
{
    std::string body = "<msgs>\n";
    for (int seqno = first; seqno < first + count; ++seqno)
        body += "<msg>\n <project></project>\n <pri>1</pri>\n <seqno>" + std::to_string(seqno) +
                "</seqno>\n <body>line</body>\n <time>1797307234</time>\n</msg>\n";
    return body + "</msgs>\n";
}

// get_state without the tasks' workunits, so that only an instance still names one of them.
std::string StateWithoutWorkunits()
{
    // Relies on the fixture state holding each workunit's text verbatim; if one were missing, find
    // would give npos and erase would throw std::out_of_range.
    std::string state = fixture::State();
    for (const char* name : {"wu_a", "wu_b"})
    {
        const std::string workunit = fixture::Workunit(name, "hsgamma");
        state.erase(state.find(workunit), workunit.size());
    }
    return state;
}
} // namespace

TEST_F(FastSyncTest, TheMessageLimitKeepsTheNewest)
{
    // 130 messages against the limit of 100 set below, so exactly 30 must be trimmed.
    m_fake->SetReply("get_messages", Messages(1, 130));
    std::vector<PXCMESSAGE> messages;
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_MESSAGES, CClientExchanges::CONTROL, 0));
    State().EnumerateMessages(messages, m_host, 0);
    ASSERT_EQ(130u, messages.size());
    // The events returned here are discarded, so the later counts cover only what the trim
    // produces.
    Take();
    State().SetMessageLimit(100);
    // The next collection pass trims the list, oldest first, and the ones after it find nothing more to trim.
    ASSERT_TRUE(Passes(1));
    std::vector<const void*> deleted;
    ASSERT_TRUE(m_fake->WaitFor(
        [&]
        {
            deleted.clear();
            for (const auto& event : m_events.Drain())
                if (event.type == wxEVT_PXC_MESSAGE_DELETE)
                    deleted.push_back(event.object);
            return deleted.size() >= 30;
        }));
    // The deleted handles must be exactly the first 30 enumerated, in the same order, which are
    // seqnos 1 to 30.
    EXPECT_EQ(std::vector<const void*>(messages.begin(), messages.begin() + 30), deleted);
    // A trimmed message still reads while events naming it may be queued.
    CPXCMessage trimmed;
    // messages[0] is the message with seqno 1, the first one trimmed.
    ASSERT_EQ(PXCERR_SUCCESS, State().GetMessage(messages[0], &trimmed));
    EXPECT_EQ(1, trimmed.GetSequenceNumber());
    ASSERT_TRUE(Passes(12));
    // The total stays at 30, so the twelve passes after the trim deleted no further messages.
    EXPECT_EQ(30u, Count(Take(), wxEVT_PXC_MESSAGE_DELETE));
    EXPECT_EQ(PXCERR_MESSAGE_NOT_FOUND, State().GetMessage(messages[0], &trimmed));
    std::vector<PXCMESSAGE> kept;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateMessages(kept, m_host, 0));
    // The survivors are seqnos 31 to 130, in their original order.
    EXPECT_EQ(std::vector<PXCMESSAGE>(messages.begin() + 30, messages.end()), kept);

    // A host added later keeps to the same limit.
    wxString password;
    PXCHOST later = nullptr;
    ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("later.example.org", password, 1, false, &later));
    // The limit is stored on each host as the interval of a PXCSYNC_MESSAGES_LIMIT sync profile,
    // so the new host must carry 100 there.
    const CSyncProfile* limit = CClientState::FindHost(later)->FindSyncProfile(PXCSYNC_MESSAGES_LIMIT);
    ASSERT_NE(nullptr, limit);
    EXPECT_EQ(100u, limit->GetInterval());
}

TEST_F(FastSyncTest, StaleObjectsAreRecycledUnlessAnotherObjectNamesThem)
{
    m_fake->SetReply("get_state", fixture::State());
    // The full fixture state has two tasks, wu_a and wu_b, each named by one instance, wu_a_0 and
    // wu_b_0.
    ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(m_host, PXCSYNC_STATE));
    CHost* host = CClientState::FindHost(m_host);
    // With the state kind off, nothing is collected however old.
    ASSERT_TRUE(Passes(15));
    // A collector run called directly on the host, outside the passes, also removes nothing while
    // the kind is off.
    CGarbageCollector().Collect(host);
    EXPECT_EQ(2u, host->GetTasks().GetCount());
    EXPECT_EQ(0u, Count(Take(), wxEVT_PXC_TASK_DELETE));

    // Both workunits and wu_b_0 vanish from the replies; wu_a_0 stays and keeps naming wu_a.
    const std::string state = StateWithoutWorkunits();
    const std::string instanceB = fixture::Result("wu_b_0", "wu_b", 105);
    // Cuts the state at wu_b_0's result text, dropping it and everything after it, then closes the
    // element again so the reply stays well formed.
    m_fake->SetReply("get_state", state.substr(0, state.find(instanceB)) + "</client_state>\n");
    m_fake->SetReply("get_results", "<results>\n" + fixture::Result("wu_a_0", "wu_a", 105) + "</results>\n");
    // Intervals of 1 make both the state and the instances sync on every pass, so the collector
    // sees what vanished.
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_STATE, 1));
    ASSERT_EQ(PXCERR_SUCCESS, State().SetSyncInterval(m_host, PXCSYNC_TASKINSTANCES, 1));
    // Allows up to 40 passes for the first task deletion, then 30 more passes so that any further
    // deletions would show up in the counts.
    ASSERT_TRUE(PassUntil([&] { return Count(m_events.Drain(), wxEVT_PXC_TASK_DELETE) >= 1; }, 40));
    ASSERT_TRUE(Passes(30));
    const auto events = Take();
    // Exactly one instance (wu_b_0) and one task (wu_b) go, while apps, app versions and the
    // project all remain.
    EXPECT_EQ(1u, Count(events, wxEVT_PXC_TASKINSTANCE_DELETE));
    EXPECT_EQ(1u, Count(events, wxEVT_PXC_TASK_DELETE));
    EXPECT_EQ(0u, Count(events, wxEVT_PXC_APP_DELETE));
    EXPECT_EQ(0u, Count(events, wxEVT_PXC_APPVERSION_DELETE));
    EXPECT_EQ(0u, Count(events, wxEVT_PXC_PROJECT_DELETE));
    std::vector<PXCTASKINSTANCE> instances;
    ASSERT_EQ(PXCERR_SUCCESS, State().EnumerateTaskInstances(instances, m_host));
    ASSERT_EQ(1u, instances.size());
    CPXCTaskInstance kept;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTaskInstance(instances[0], &kept));
    CPXCTask task;
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTask(kept.GetTaskHandle(), &task));
    // The surviving instance still points at wu_a, the task it kept alive.
    EXPECT_EQ("wu_a", task.GetName());
    EXPECT_EQ(1u, host->GetTasks().GetCount());
}
