/*
 * Tests how the event manager routes events to registered recorders: by event type, with an
 * optional host filter and an optional object filter. SetUp adds hosts "a" and "b" to the client
 * state, and AddInstance appends task instances to a host's list, which makes the manager raise
 * events for them. Tests read each recorder with Drain, which keeps earlier events on later reads.
 * They also cover callback subscribers, unregistering, and shutdown.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/client/TaskInstance.h"
#include "library/events/EventManager.h"
#include "tests/library/EventRecorder.h"

namespace
{
class EventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // AddHost writes each new handle into the member it is given, so both hosts exist before
        // any test registers.
        for (PXCHOST* host : {&m_hostA, &m_hostB})
        {
            wxString password;
            ASSERT_EQ(PXCERR_SUCCESS,
                      CPXCClient::GetClientState()->AddHost(host == &m_hostA ? "a" : "b", password, 0, false, host));
        }
    }

    CEventManager& Events() { return *CPXCClient::GetEventManager(); }

    // The record carries only the host handle. Appending the instance to that host's list raises
    // the update event that the first test counts.
    CTaskInstance* AddInstance(PXCHOST host)
    {
        CPXCTaskInstance record;
        record.SetHostHandle(host);
        auto* instance = new CTaskInstance(record);
        CClientState::FindHost(host)->GetTaskInstances().Append(instance);
        return instance;
    }

    CPXCClient m_client;
    PXCHOST m_hostA = nullptr;
    PXCHOST m_hostB = nullptr;
};

// Two instances go to two hosts. The host-filtered recorder gets only host A's event, while the
// unfiltered recorder gets both, so 1 and 2.
TEST_F(EventManagerTest, HostFilterSelectsOneHostAndNoFilterSelectsAll)
{
    CEventRecorder onlyA, all;
    Events().Register(&onlyA, wxEVT_PXC_TASKINSTANCE_UPDATE, m_hostA);
    Events().Register(&all, wxEVT_PXC_TASKINSTANCE_UPDATE);

    CTaskInstance* a = AddInstance(m_hostA);
    AddInstance(m_hostB);

    const auto& receivedA = onlyA.Drain();
    ASSERT_EQ(1u, receivedA.size());
    EXPECT_EQ(m_hostA, receivedA[0].host);
    EXPECT_EQ(static_cast<const void*>(ToHandle<PXCTASKINSTANCE>(a)), receivedA[0].object);
    EXPECT_EQ(2u, all.Drain().size());
}

// Registering the same recorder twice adds a second registration rather than merging. Removing the
// other instance reaches neither registration, because of the object filter.
TEST_F(EventManagerTest, ObjectFilterAndDuplicateRegistrations)
{
    CEventRecorder recorder;
    CTaskInstance* watched = AddInstance(m_hostA);
    CTaskInstance* other = AddInstance(m_hostA);
    Events().Register(&recorder, wxEVT_PXC_TASKINSTANCE_DELETE, nullptr, ToHandle<PXCTASKINSTANCE>(watched));
    Events().Register(&recorder, wxEVT_PXC_TASKINSTANCE_DELETE, nullptr, ToHandle<PXCTASKINSTANCE>(watched));

    CHost* host = CClientState::FindHost(m_hostA);
    host->GetTaskInstances().Remove(other);
    host->GetTaskInstances().Remove(watched);
    EXPECT_EQ(2u, recorder.Drain().size()); // one per registration, both for the watched object
}

// Fired with host A, yet the recorder sees a null host and a null object for the bulk update.
TEST_F(EventManagerTest, BulkUpdateReachesHostFilterWithEmptyHandles)
{
    CEventRecorder recorder;
    Events().Register(&recorder, wxEVT_PXC_TASKINSTANCE_BULKUPDATE, m_hostA);
    EXPECT_TRUE(Events().Fire(wxEVT_PXC_TASKINSTANCE_BULKUPDATE, m_hostA, nullptr));
    const auto& received = recorder.Drain();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(nullptr, received[0].host);
    EXPECT_EQ(nullptr, received[0].object);
}

// A connect request reaches no registered recorder, but it does lead to a connecting event for
// host B.
TEST_F(EventManagerTest, ConnectRequestReachesTheStateManagerButNoWindow)
{
    CEventRecorder requests, connecting;
    Events().Register(&requests, wxEVT_PXC_HOST_CONNECTREQUEST);
    Events().Register(&connecting, wxEVT_PXC_HOST_CONNECTING, m_hostB);
    EXPECT_TRUE(Events().Fire(wxEVT_PXC_HOST_CONNECTREQUEST, m_hostB, nullptr));
    // Polls in 10 ms steps for at most about 3 seconds, waiting for the connecting event.
    for (int waited = 0; connecting.Drain().empty() && waited < 3000; waited += 10)
        wxMilliSleep(10);
    EXPECT_FALSE(connecting.Drain().empty());
    EXPECT_TRUE(requests.Drain().empty());
    // The set-up's own connect request may still be running: nothing may reach the recorder once it is gone.
    Events().Unregister(&connecting, wxEVT_PXC_HOST_CONNECTING, m_hostB);
}

// The expected results read as 0 when a registration is removed and 1 otherwise. A call from
// another thread, a call with a host that doesn't match, and a second removal each give 1.
TEST_F(EventManagerTest, UnregisterOnlyFromTheRegisteringThread)
{
    CEventRecorder recorder;
    Events().Register(&recorder, wxEVT_PXC_HOST_UPDATE, m_hostA);
    int fromOtherThread = -1;
    std::thread([&] { fromOtherThread = Events().Unregister(&recorder, wxEVT_PXC_HOST_UPDATE); }).join();
    EXPECT_EQ(1, fromOtherThread);
    EXPECT_EQ(1, Events().Unregister(&recorder, wxEVT_PXC_HOST_UPDATE, m_hostB));
    EXPECT_EQ(0, Events().Unregister(&recorder, wxEVT_PXC_HOST_UPDATE));
    EXPECT_EQ(1, Events().Unregister(&recorder, wxEVT_PXC_HOST_UPDATE));
    // With the only registration gone, Fire reports that no recorder was reached.
    EXPECT_FALSE(Events().Fire(wxEVT_PXC_HOST_UPDATE, m_hostA, nullptr));
}

// The record's host and handle alone decide routing. A recorder filtered on another object hears
// nothing, and so does host B's recorder.
TEST_F(EventManagerTest, ANoticesUpdateIsRaisedFromItsRecordAlone)
{
    // Handles that name no object: only the record's chain is used.
    const auto notice = reinterpret_cast<PXCNOTIFICATION>(uintptr_t(0x1000));
    const auto other = reinterpret_cast<PXCNOTIFICATION>(uintptr_t(0x2000));
    CEventRecorder hostA, noticeOnly, hostB;
    Events().Register(&hostA, wxEVT_PXC_NOTIFICATION_UPDATE, m_hostA);
    Events().Register(&noticeOnly, wxEVT_PXC_NOTIFICATION_UPDATE, m_hostA, other);
    Events().Register(&hostB, wxEVT_PXC_NOTIFICATION_UPDATE, m_hostB);

    CPXCNotification record;
    record.SetHostHandle(m_hostA);
    record.SetNotificationHandle(notice);
    EXPECT_TRUE(Events().FireNotificationUpdate(record));
    const auto& received = hostA.Drain();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(wxEVT_PXC_NOTIFICATION_UPDATE, received[0].type);
    EXPECT_EQ(m_hostA, received[0].host);
    EXPECT_EQ(static_cast<const void*>(notice), received[0].object);
    EXPECT_TRUE(noticeOnly.Drain().empty());
    EXPECT_TRUE(hostB.Drain().empty());

    Events().SetShuttingDown();
    EXPECT_FALSE(Events().FireNotificationUpdate(record));
    // The count stays at the one earlier event, so the fire refused during shutdown added nothing.
    EXPECT_EQ(1u, hostA.Drain().size());
}

TEST_F(EventManagerTest, SubscribersHearTheirTypeUntilTheyUnsubscribe)
{
    std::vector<PXCHOST> heard;
    // The callback is keyed by the address of the vector, and Unsubscribe uses the same key.
    Events().Subscribe(wxEVT_PXC_HOST_UPDATE, &heard, [&](PXCHOST host, const CObject*) { heard.push_back(host); });
    EXPECT_FALSE(Events().Fire(wxEVT_PXC_HOST_UPDATE, m_hostA, nullptr)) << "a subscriber is not a window";
    // A bulk update is a different type, so the update subscriber does not hear it.
    Events().Fire(wxEVT_PXC_HOST_BULKUPDATE, m_hostB, nullptr);
    Events().Unsubscribe(wxEVT_PXC_HOST_UPDATE, &heard);
    Events().Fire(wxEVT_PXC_HOST_UPDATE, m_hostB, nullptr);
    EXPECT_EQ(std::vector<PXCHOST>{m_hostA}, heard);
}

TEST_F(EventManagerTest, NothingIsRaisedWhileShuttingDown)
{
    CEventRecorder recorder;
    Events().Register(&recorder, wxEVT_PXC_HOST_UPDATE);
    bool heard = false;
    Events().Subscribe(wxEVT_PXC_HOST_UPDATE, &heard, [&](PXCHOST, const CObject*) { heard = true; });
    Events().SetShuttingDown();
    EXPECT_FALSE(Events().Fire(wxEVT_PXC_HOST_UPDATE, m_hostA, nullptr));
    EXPECT_TRUE(recorder.Drain().empty());
    EXPECT_FALSE(heard);
    // The callback captures a local, so it must be removed before the test returns.
    Events().Unsubscribe(wxEVT_PXC_HOST_UPDATE, &heard);
}
} // namespace
