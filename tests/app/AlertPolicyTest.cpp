/*
 * Checks how CAlertPolicy turns host events into grouped notifications, using a clock the test
 * drives. The fixture registers two hosts, and each completes its first task and notice fill, so
 * only later events count as news. After advances the clock and collects what TakeDue returns.
 * Events gather per host and kind until kQuietMs passes with no new one, or until kLongestBurstMs
 * bounds the burst. Failure bursts of hosts that end together share one alert, while notices give
 * one alert per host. Tests also cover reconnection, hosts the user removed and kinds switched
 * off.
 */
#include <functional>

#include <gtest/gtest.h>

#include "app/base/AlertPolicy.h"

namespace
{
// Two hosts on a driven clock; each has filled once, so what comes next is news.
class AlertPolicyTest : public testing::Test
{
protected:
    // Host handles are only compared here, so fixed distinct values stand for hosts.
    const PXCHOST alpha = reinterpret_cast<PXCHOST>(0x10);
    const PXCHOST beta = reinterpret_cast<PXCHOST>(0x20);
    int64_t now = 1000;
    // The policy reads time only through this lambda. Tests move the clock by changing now, in the
    // same milliseconds as kQuietMs.
    CAlertPolicy policy{[this] { return now; }};

    void Fill(PXCHOST host, const wxString& name)
    {
        // This order mirrors a first connection. Tasks and notices seen before their fill
        // completes are recorded as already known, so later reports of them raise nothing.
        policy.HostConnected(host, name);
        policy.TaskSeen(host, name, "old_failure", true);
        policy.TasksFilled(host);
        policy.NoticeSeen(host, name, "old notice", "Old news");
        policy.NoticesFilled(host);
    }

    void SetUp() override
    {
        Fill(alpha, "alpha");
        Fill(beta, "beta");
    }

    std::vector<CAlert> After(int64_t ms)
    {
        // Advances the shared clock before asking, so successive calls add up their time.
        now += ms;
        return policy.TakeDue();
    }
};
} // namespace

TEST_F(AlertPolicyTest, WhatAHostHoldsWhenItFirstFillsIsNotNews)
{
    const PXCHOST gamma = reinterpret_cast<PXCHOST>(0x30);
    policy.HostConnected(gamma, "gamma");
    policy.TaskSeen(gamma, "gamma", "failed_before", true);
    policy.NoticeSeen(gamma, "gamma", "n1", "Before");
    policy.TasksFilled(gamma);
    policy.NoticesFilled(gamma);
    // Seen again after a reconnect: still known.
    policy.TaskSeen(alpha, "alpha", "old_failure", true);
    policy.NoticeSeen(alpha, "alpha", "old notice", "Old news");
    // NextDue returns -1 when nothing is pending.
    EXPECT_EQ(-1, policy.NextDue());
    EXPECT_TRUE(After(CAlertPolicy::kLongestBurstMs).empty());
}

TEST_F(AlertPolicyTest, FailuresOfAHostInABurstMakeOneNotificationAndALaterOneAnother)
{
    policy.TaskSeen(alpha, "alpha", "t1", true);
    now += 1000;
    policy.TaskSeen(alpha, "alpha", "t2", true);
    policy.TaskSeen(alpha, "alpha", "t2", true); // the same failure reported again
    policy.TaskSeen(alpha, "alpha", "t3", false);
    // t3 is not a failure and t2's repeat counts once, so the pending alert counts 2. It falls due
    // kQuietMs after the later failure, at 2000 + kQuietMs here, because that failure restarted
    // the quiet period.
    EXPECT_EQ(now + CAlertPolicy::kQuietMs, policy.NextDue());
    // One millisecond short of the quiet period nothing is due; the next millisecond releases the
    // alert.
    EXPECT_TRUE(After(CAlertPolicy::kQuietMs - 1).empty());
    std::vector<CAlert> due = After(1);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(EAlertKind::FailedTasks, due[0].kind);
    EXPECT_EQ(2, due[0].count);
    ASSERT_EQ(1u, due[0].hostNames.size());
    EXPECT_EQ("alpha", due[0].hostNames[0]);
    // Once delivered, the burst is spent. The new failure t4 starts a fresh alert counted from 1.
    EXPECT_TRUE(After(CAlertPolicy::kLongestBurstMs).empty());

    policy.TaskSeen(alpha, "alpha", "t4", true);
    due = After(CAlertPolicy::kQuietMs);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(1, due[0].count);
}

TEST_F(AlertPolicyTest, AFailureEveryFewSecondsEndsItsBurstAtTheLongestAndHostsEndingTogetherShareOne)
{
    // Each step is 1000 ms short of kQuietMs, so the quiet period never elapses and only
    // kLongestBurstMs can end the burst. After i + 1 passes, 2 * (i + 1) failures have gathered
    // over (i + 1) * step ms.
    constexpr int64_t step = CAlertPolicy::kQuietMs - 1000;
    for (int i = 0; i < 10; ++i)
    {
        policy.TaskSeen(alpha, "alpha", wxString::Format("a%d", i), true);
        policy.TaskSeen(beta, "beta", wxString::Format("b%d", i), true);
        const std::vector<CAlert> due = After(step);
        if (due.empty())
            continue;
        // On the first look past the longest burst.
        EXPECT_GE((i + 1) * step, CAlertPolicy::kLongestBurstMs) << i;
        EXPECT_LT(i * step, CAlertPolicy::kLongestBurstMs) << i;
        ASSERT_EQ(1u, due.size()) << i;
        // Both hosts' bursts end on the same look, so a single alert lists both hosts and counts
        // both hosts' failures.
        EXPECT_EQ(2u, due[0].hosts.size());
        EXPECT_EQ(2 * (i + 1), due[0].count);
        return;
    }
    FAIL() << "the burst never ended";
}

TEST_F(AlertPolicyTest, NewNoticesNameHowManyAndTheNewestTitleInOneNotificationPerHost)
{
    policy.NoticeSeen(alpha, "alpha", "n1", "First");
    policy.NoticeSeen(alpha, "alpha", "n2", "Second");
    policy.NoticeSeen(beta, "beta", "n3", "Third");
    // Notices are not merged across hosts: there is one alert for alpha and one for beta. Each
    // alert carries its host's notice count and the title of its newest notice.
    const std::vector<CAlert> due = After(CAlertPolicy::kQuietMs);
    ASSERT_EQ(2u, due.size());
    EXPECT_EQ(EAlertKind::NewNotices, due[0].kind);
    EXPECT_EQ(alpha, due[0].hosts.at(0));
    EXPECT_EQ(2, due[0].count);
    EXPECT_EQ("Second", due[0].title);
    EXPECT_EQ(beta, due[1].hosts.at(0));
    EXPECT_EQ("Third", due[1].title);
}

TEST_F(AlertPolicyTest, AHostLostThenBackIsToldBothWaysButABlipNeither)
{
    policy.HostLost(alpha, "alpha");
    policy.HostLost(alpha, "alpha"); // its reconnects failing
    std::vector<CAlert> due = After(CAlertPolicy::kQuietMs);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(EAlertKind::HostLost, due[0].kind);
    EXPECT_EQ(1, due[0].count);
    // The long gap keeps the return apart from the loss, so HostBack comes as its own alert.
    now += 60000;
    policy.HostConnected(alpha, "alpha");
    due = After(CAlertPolicy::kQuietMs);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(EAlertKind::HostBack, due[0].kind);

    policy.HostLost(beta, "beta");
    // beta returns one millisecond before its loss alert would fall due. The loss and the return
    // cancel, and neither is ever told.
    now += CAlertPolicy::kQuietMs - 1;
    policy.HostConnected(beta, "beta");
    EXPECT_TRUE(After(CAlertPolicy::kLongestBurstMs).empty());
}

TEST_F(AlertPolicyTest, AHostTheUserForgotIsSilentUntilConnectedAgain)
{
    policy.TaskSeen(alpha, "alpha", "t1", true);
    // After HostLeft, the loss that follows and any new tasks or notices are dropped rather than
    // gathered.
    policy.HostLeft(alpha);
    policy.HostLost(alpha, "alpha");
    policy.TaskSeen(alpha, "alpha", "t2", true);
    policy.NoticeSeen(alpha, "alpha", "n1", "While forgotten");
    EXPECT_TRUE(After(CAlertPolicy::kLongestBurstMs).empty());

    // Connected again by the user: not "back", but watched again.
    policy.HostConnected(alpha, "alpha");
    policy.TaskSeen(alpha, "alpha", "t3", true);
    // The count of 1 shows that t1, gathered before HostLeft, was dropped; otherwise the count
    // would be 2.
    const std::vector<CAlert> due = After(CAlertPolicy::kQuietMs);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(EAlertKind::FailedTasks, due[0].kind);
    EXPECT_EQ(1, due[0].count);
}

TEST_F(AlertPolicyTest, AKindSwitchedOffIsSilentAndDropsWhatItGathered)
{
    const struct
    {
        EAlertKind kind;
        std::function<void(CAlertPolicy&, PXCHOST)> cause;
    } cases[] = {
        {EAlertKind::FailedTasks,
         [](CAlertPolicy& p, PXCHOST h) { p.TaskSeen(h, "h", "x" + wxString::Format("%p", h), true); }},
        {EAlertKind::NewNotices,
         [](CAlertPolicy& p, PXCHOST h) { p.NoticeSeen(h, "h", wxString::Format("%p", h), "T"); }},
        {EAlertKind::HostLost, [](CAlertPolicy& p, PXCHOST h) { p.HostLost(h, "h"); }},
    };
    for (const auto& c : cases)
    {
        c.cause(policy, alpha); // gathering when switched off
        // Disabling must discard what alpha gathered just before. beta's event, raised while the
        // kind is off, must not gather either.
        policy.Enable(c.kind, false);
        EXPECT_FALSE(policy.IsEnabled(c.kind));
        c.cause(policy, beta);
        EXPECT_TRUE(After(CAlertPolicy::kLongestBurstMs).empty()) << int(c.kind);
        policy.Enable(c.kind, true);
    }
    // Lost while its kind was off, back while on: the return is still told.
    now += 60000;
    // alpha comes back while HostBack is off, so its return is not told. Only beta, back after the
    // kind was enabled again, appears.
    policy.Enable(EAlertKind::HostBack, false);
    policy.HostConnected(alpha, "alpha");
    policy.Enable(EAlertKind::HostBack, true);
    policy.HostConnected(beta, "beta");
    const std::vector<CAlert> due = After(CAlertPolicy::kQuietMs);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(EAlertKind::HostBack, due[0].kind);
    EXPECT_EQ(std::vector<PXCHOST>{beta}, due[0].hosts);
}
