/*
 * Tests that CLibrarySubscription registers a window with the library's event manager for a set of
 * event types, optionally filtered by host and object. The tests check that the registration is
 * dropped when the member unsubscribes, subscribes again or is destroyed. Each registration is
 * probed through the event manager's Fire, using host and object handles made from the addresses
 * of a small int array. The second test ends the program first, then checks that unsubscribing and
 * subscribing without an event manager leave the member unsubscribed.
 */
#include "app/base/LibrarySubscription.h"

#include <gtest/gtest.h>

#include "library/client/PXCClient.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "tests/app/GuiTestHarness.h"

namespace
{
class LibrarySubscriptionTest : public CProgramTest
{
protected:
    // Whether a registration matches. The all-projects-list types build no event, so the library follows
    // neither handle.
    bool Reaches(wxEventType type, PXCHOST host, const void* object) const
    {
        // Fire's result is read as whether an event of this type, host and object would reach some
        // registered window.
        return CPXCClient::GetEventManager()->Fire(type, host, static_cast<const CObject*>(object));
    }

    // Four distinct addresses give two hosts and two objects that differ from each other and from
    // null.
    int m_identities[4] = {};
    // Only compared, never followed.
    const PXCHOST m_hostA = reinterpret_cast<PXCHOST>(&m_identities[0]);
    const PXCHOST m_hostB = reinterpret_cast<PXCHOST>(&m_identities[1]);
    const void* const m_objectX = &m_identities[2];
    const void* const m_objectY = &m_identities[3];
};

TEST_F(LibrarySubscriptionTest, RegistrationsLastAsLongAsTheMemberWithTheirFilters)
{
    const wxEventType update = wxEVT_PXC_PROJECTLISTITEM_UPDATE;
    const wxEventType add = wxEVT_PXC_PROJECTLISTITEM_ADD;
    wxEvtHandler window;
    wxEvtHandler otherWindow;
    // A registration for another window and host, which must survive the inner member's end
    // (checked at the bottom of the test).
    CLibrarySubscription other(&otherWindow, {add}, m_hostB);
    {
        CLibrarySubscription subscription(&window, {update, add}, m_hostA);
        EXPECT_TRUE(subscription.IsSubscribed());
        EXPECT_TRUE(Reaches(update, m_hostA, m_objectX));
        EXPECT_TRUE(Reaches(add, m_hostA, m_objectY));
        EXPECT_FALSE(Reaches(update, m_hostB, m_objectX)) << "another host's events pass by";

        // Subscribing while already subscribed drops the first registration (host A, both types)
        // and keeps only host B, object X and the update type.
        subscription.Subscribe(&window, {update}, m_hostB, m_objectX);
        EXPECT_FALSE(Reaches(update, m_hostA, m_objectX)) << "a new subscription replaces the old one";
        EXPECT_FALSE(Reaches(add, m_hostA, m_objectX));
        EXPECT_TRUE(Reaches(update, m_hostB, m_objectX));
        EXPECT_FALSE(Reaches(update, m_hostB, m_objectY)) << "another object's events pass by";

        subscription.Unsubscribe();
        EXPECT_FALSE(subscription.IsSubscribed());
        EXPECT_FALSE(Reaches(update, m_hostB, m_objectX));
        // Without host and object the registration matches any pair, so both host A with X and
        // host B with Y reach it.
        subscription.Subscribe(&window, {update}); // every host and object
        EXPECT_TRUE(Reaches(update, m_hostA, m_objectX));
        EXPECT_TRUE(Reaches(update, m_hostB, m_objectY));
    }
    // Leaving the scope destroyed the member, which took its registration with it.
    EXPECT_FALSE(Reaches(update, m_hostA, m_objectX)) << "gone with the member";
    EXPECT_FALSE(Reaches(update, m_hostB, m_objectY));
    EXPECT_TRUE(Reaches(add, m_hostB, m_objectX)) << "another window's registration stays";
}

TEST_F(LibrarySubscriptionTest, OutlivingTheLibraryIsHarmless)
{
    wxEvtHandler window;
    CLibrarySubscription subscription(&window, {wxEVT_PXC_PROJECTLISTITEM_UPDATE}, m_hostA);
    // Ending the program tears down the library, which the next line asserts by the null event
    // manager.
    ExitProgram();
    ASSERT_EQ(nullptr, CPXCClient::GetEventManager());
    subscription.Unsubscribe();
    EXPECT_FALSE(subscription.IsSubscribed());
    subscription.Subscribe(&window, {wxEVT_PXC_PROJECTLISTITEM_UPDATE}, m_hostA);
    EXPECT_FALSE(subscription.IsSubscribed()) << "no library, nothing to register with";
}
} // namespace
