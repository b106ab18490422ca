#include <gtest/gtest.h>
#include <wx/datetime.h>

#include "library/client/PXCTypes.h"
#include "library/state/SyncProfile.h"

namespace
{
constexpr int UNIT_MS = 100; // the shortened pass the library's timing tests use

const wxDateTime START(1, wxDateTime::Jan, 2026, 12, 0, 0);

wxDateTime At(int ms)
{
    return START + wxTimeSpan::Milliseconds(ms);
}
} // namespace

TEST(SyncProfileTest, AKindIsDueWithinHalfAPassOfItsIntervalAndNeverSooner)
{
    const struct
    {
        uint32_t interval;
        int sinceMs;
        bool due;
    } cases[] = {
        {1, 49, false},                // two jobs within half the interval
        {1, 50, true},  {1, 60, true}, // the pass that queued the last job was late, the next one is not
        {1, 100, true}, {1, 190, true}, {3, 249, false}, {3, 250, true}, {3, 300, true},
    };
    for (const auto& c : cases)
    {
        CSyncProfile profile(PXCSYNC_TASKINSTANCES);
        profile.SetInterval(c.interval);
        EXPECT_TRUE(profile.IsDue(At(0), false, UNIT_MS));
        profile.SetQueued(At(0), false, UNIT_MS);
        profile.SetFinished();
        EXPECT_EQ(c.due, profile.IsDue(At(c.sinceMs), false, UNIT_MS))
            << "interval " << c.interval << ", " << c.sinceMs << " ms after the last job was queued";
    }
}

TEST(SyncProfileTest, PassesThatComeALittleLateOrEarlyQueueAKindOnceEveryIntervalPasses)
{
    // Passes on a grid of one unit, each late by up to a little less than half a unit.
    const int lateMs[] = {40, 0, 45, 10, 0, 30, 45, 5};
    constexpr int PASSES = 48;
    for (uint32_t interval : {1u, 2u, 3u})
    {
        CSyncProfile profile(PXCSYNC_HOSTSTATUS);
        profile.SetInterval(interval);
        int queued = 0;
        for (int pass = 0; pass < PASSES; ++pass)
        {
            const wxDateTime now = At(pass * UNIT_MS + lateMs[pass % 8]);
            const bool due = profile.IsDue(now, false, UNIT_MS);
            EXPECT_EQ(pass % static_cast<int>(interval) == 0, due) << "interval " << interval << ", pass " << pass;
            if (!due)
                continue;
            profile.SetQueued(now, false, UNIT_MS);
            profile.SetFinished();
            ++queued;
        }
        EXPECT_EQ(PASSES / static_cast<int>(interval), queued) << "interval " << interval;
    }
}
