/*
 * Tests the client object model: live objects made from records and held in a host's lists, the
 * events they send, how removed objects are retired and purged, and how handles are looked up. The
 * fixture adds a host through the shared client state and registers an event recorder for task and
 * host status events, so each test can drain and inspect what was announced. Tasks are built from
 * a CPXCTask record that names the host and are appended to the host's task list, and the tests
 * never delete them themselves.
 */
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/RetiredObjects.h"
#include "library/client/Task.h"
#include "library/client/TaskInstance.h"
#include "library/events/EventManager.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLHash.h"
#include "tests/library/EventRecorder.h"

namespace
{
class ObjectModelTest : public ::testing::Test
{
protected:
    // Members are initialised before this runs, so m_client exists here; the host handle received
    // is the one every task record below names.
    void SetUp() override
    {
        wxString password = "pw";
        ASSERT_EQ(PXCERR_SUCCESS, State().AddHost("model-host", password, 31416, false, &m_host));
        for (wxEventType type : std::initializer_list<wxEventType>{wxEVT_PXC_TASK_ADD, wxEVT_PXC_TASK_UPDATE,
                                                                   wxEVT_PXC_TASK_DELETE, wxEVT_PXC_HOSTSTATUS_UPDATE})
            CPXCClient::GetEventManager()->Register(&m_recorder, type);
    }

    CClientState& State() { return *CPXCClient::GetClientState(); }
    CHost& Host() { return *CClientState::FindHost(m_host); }

    // Returns the raw pointer so tests can form its handle with ToHandle.
    CTask* AddTask()
    {
        CPXCTask record;
        record.SetHostHandle(m_host);
        auto* task = new CTask(record);
        Host().GetTasks().Append(task);
        return task;
    }

    CPXCClient m_client;
    PXCHOST m_host = nullptr;
    CEventRecorder m_recorder;
};

TEST_F(ObjectModelTest, NewObjectAnnouncesUpdateThenAdd)
{
    CTask* task = AddTask();
    // A new object sends an update before its add, and both name the task's handle and the host.
    const auto& received = m_recorder.Drain();
    ASSERT_EQ(2u, received.size());
    EXPECT_EQ(wxEVT_PXC_TASK_UPDATE, received[0].type);
    EXPECT_EQ(wxEVT_PXC_TASK_ADD, received[1].type);
    for (const auto& r : received)
    {
        EXPECT_EQ(static_cast<const void*>(ToHandle<PXCTASK>(task)), r.object);
        EXPECT_EQ(m_host, r.host);
    }
    CPXCTask copy;
    // GetTask copies the live task's record and fills in the task's own handle.
    ASSERT_EQ(PXCERR_SUCCESS, State().GetTask(ToHandle<PXCTASK>(task), &copy));
    EXPECT_EQ(ToHandle<PXCTASK>(task), copy.GetTaskHandle());
}

TEST_F(ObjectModelTest, UpdateIfChangedFiresOnlyOnRealChangeAndAlwaysStamps)
{
    CHostStatus& status = Host().GetStatus();
    CPXCHostStatus fresh;
    status.CopyTo(fresh);
    // The changed task mode makes fresh differ from the stored status.
    fresh.SetTaskMode(PXCRUNMODE_NEVER);

    // The differing record is taken in and false is returned; the same record again returns true,
    // and the timestamp advances even then.
    EXPECT_FALSE(status.UpdateIfChanged(fresh));
    const wxDateTime first = status.GetLastUpdated();
    // The sleep makes the second stamp measurably later.
    wxMilliSleep(5);
    EXPECT_TRUE(status.UpdateIfChanged(fresh));
    EXPECT_GT(status.GetLastUpdated(), first);

    const auto& received = m_recorder.Drain();
    // Only the first call sends an event.
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(wxEVT_PXC_HOSTSTATUS_UPDATE, received[0].type);
    EXPECT_EQ(static_cast<const void*>(&status), received[0].object);
}

TEST_F(ObjectModelTest, RecycledObjectStaysReadableUntilPurgedThenItsHandleIsRefused)
{
    CTask* task = AddTask();
    const PXCTASK handle = ToHandle<PXCTASK>(task);
    // Removal sends a delete event and retires the task instead of destroying it.
    Host().GetTasks().Remove(task);
    EXPECT_EQ(0u, Host().GetTasks().GetCount());
    EXPECT_EQ(wxEVT_PXC_TASK_DELETE, m_recorder.Drain().back().type);

    CPXCTask copy;
    EXPECT_EQ(PXCERR_SUCCESS, State().GetTask(handle, &copy));
    // Purging with a time 9 seconds ahead keeps the task readable and 10 seconds ahead purges it,
    // so the retirement period ends between those two.
    CRetiredObjects::Purge(wxDateTime::UNow() + wxTimeSpan::Seconds(9));
    EXPECT_EQ(PXCERR_SUCCESS, State().GetTask(handle, &copy));
    CRetiredObjects::Purge(wxDateTime::UNow() + wxTimeSpan::Seconds(10));
    EXPECT_EQ(0u, CRetiredObjects::GetCount());
    // The event that carried this handle may still sit in a window's queue.
    EXPECT_EQ(PXCERR_TASK_NOT_FOUND, State().GetTask(handle, &copy));
}

// A task that asks for its own handle while it is being destroyed, as another thread might.
class CProbeTask : public CTask
{
public:
    using CTask::CTask;
    ~CProbeTask() override
    {
        CPXCTask copy;
        // The result is stored so the test can check it after destruction.
        s_readWhileDestroyed = CPXCClient::GetClientState()->GetTask(ToHandle<PXCTASK>(this), &copy);
    }
    static PXCERRCODE s_readWhileDestroyed;
};
// Starts as success, so a destructor that never runs fails the test.
PXCERRCODE CProbeTask::s_readWhileDestroyed = PXCERR_SUCCESS;

TEST_F(ObjectModelTest, APurgedObjectLeavesTheLiveSetBeforeItIsDestroyed)
{
    CPXCTask record;
    record.SetHostHandle(m_host);
    auto* task = new CProbeTask(record);
    Host().GetTasks().Append(task);
    Host().GetTasks().Remove(task);
    CRetiredObjects::Purge(wxDateTime::UNow() + wxTimeSpan::Seconds(10));
    // NOT_FOUND shows the object left the live set before its destructor ran.
    EXPECT_EQ(PXCERR_TASK_NOT_FOUND, CProbeTask::s_readWhileDestroyed);
}

TEST_F(ObjectModelTest, AnObjectListedTwiceLeavesEveryEntryAndIsRecycledOnce)
{
    CTask* twice = AddTask();
    CTask* other = AddTask();
    // The same task now appears twice in the list.
    Host().GetTasks().Append(twice);
    m_recorder.Drain();
    const size_t deletesBefore = m_recorder.DrainTypes().size();
    const size_t retiredBefore = CRetiredObjects::GetCount();

    // Removal takes out both entries but sends one delete event and retires the task once.
    Host().GetTasks().Remove(twice);
    std::vector<CObject*> left;
    Host().GetTasks().Snapshot(left);
    EXPECT_EQ(std::vector<CObject*>{other}, left);
    EXPECT_EQ(deletesBefore + 1, m_recorder.DrainTypes().size());
    EXPECT_EQ(wxEVT_PXC_TASK_DELETE, m_recorder.DrainTypes().back());
    EXPECT_EQ(retiredBefore + 1, CRetiredObjects::GetCount());
}

TEST_F(ObjectModelTest, HandleOfAnotherFamilyOrNullIsNotFoundAndNullRecordIsInvalid)
{
    CTask* task = AddTask();
    CPXCTaskInstance instance;
    EXPECT_EQ(PXCERR_TASKINSTANCE_NOT_FOUND,
              State().GetTaskInstance(reinterpret_cast<PXCTASKINSTANCE>(ToHandle<PXCTASK>(task)), &instance));
    // A null handle is refused as not found before the null record is checked; only a live handle
    // with a null record gives INVALID_PARAMETER.
    EXPECT_EQ(PXCERR_TASK_NOT_FOUND, State().GetTask(reinterpret_cast<PXCTASK>(m_host), nullptr));
    EXPECT_EQ(PXCERR_TASK_NOT_FOUND, State().GetTask(nullptr, nullptr));
    EXPECT_EQ(PXCERR_INVALID_PARAMETER, State().GetTask(ToHandle<PXCTASK>(task), nullptr));
    CPXCHost host;
    EXPECT_EQ(PXCERR_HOST_NOT_FOUND, State().GetHost(reinterpret_cast<PXCHOST>(task), &host));
}

TEST_F(ObjectModelTest, LookupFindsTheFirstOfEqualKeys)
{
    CTask* first = AddTask();
    AddTask();
    // The predicate matches every task, so the first one appended is returned.
    auto* found = Host().GetTasks().Find<CTask>([](const CTask&) { return true; });
    EXPECT_EQ(first, found);
}

TEST(HashedStringTest, EmptyTextHashesToZeroAndWideTextMatchesItsUtf16Hash)
{
    CPXCHashedString text;
    text.Set(wxString());
    // An empty text hashes to 0.
    EXPECT_EQ(0u, text.GetHash());
    const wxString wide = wxString::FromUTF8("caf\xc3\xa9 \xf0\x9f\x9a\x80");
    text.Set(wide);
    const std::u16string units = StringToUtf16(wide);
    EXPECT_EQ(7u, units.size()); // the rocket is a surrogate pair
    // The hash runs over UTF-16 code units, so a character outside the basic plane counts as two
    // units.
    EXPECT_EQ(XmlHash(units.data(), units.size()), text.GetHash());
}
} // namespace
