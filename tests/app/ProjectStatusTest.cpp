/*
 * Table-driven checks of the scheduler-request and status texts of a CPXCProject at a fixed
 * moment, plus the resource share and credit formats. Each case sets the project's flags and its
 * minimum RPC time relative to kNow. It then compares the texts exactly, or by prefix when the
 * expected text ends in "*".
 */
#include <gtest/gtest.h>

#include "app/base/ProjectStatus.h"
#include "library/client/PXCProject.h"

namespace
{
// A fixed clock keeps the back-off text independent of when the test runs.
const wxDateTime kNow(time_t(1800000000));

TEST(ProjectStatusTest, SchedulerRequestAndStatusLine)
{
    const struct
    {
        const char* name;
        bool inProgress;
        int32_t pending;
        int backoffSeconds; // minimum RPC time relative to now
        bool suspended;
        bool noNewTasks;
        const char* request; // expected, "" for none; a trailing "*" means "starts with"
        const char* status;
    } cases[] = {
        {"idle", false, 0, 0, false, false, "", "Active"},
        {"backoff over", false, 0, -10, false, false, "", "Active"},
        {"in progress wins", true, 1, 3661, false, false, "Scheduler request in progress",
         "Scheduler request in progress"},
        {"pending", false, 2, 0, false, false, "Scheduler request pending (to report completed tasks)",
         "Scheduler request pending (to report completed tasks)"},
        {"unknown reason", false, 9, 0, false, false, "", "Active"},
        {"backed off", false, 0, 3661, false, false, "Scheduler requests backed off until *", "Scheduler requests*"},
        {"pending and backed off", false, 3, 3661, false, false,
         "Scheduler request pending (to fetch work), backed off until *", "Scheduler request pending*"},
        {"suspended, no new tasks", false, 1, 0, true, true, "Scheduler request pending (requested by user)",
         "Suspended by user; No new tasks; Scheduler request pending (requested by user)"},
    };
    for (const auto& c : cases)
    {
        CPXCProject project;
        project.SetSchedulerRPCInProgress(c.inProgress);
        project.SetSchedulerRPCPending(c.pending);
        // Zero leaves the minimum RPC time unset instead of setting it to now.
        if (c.backoffSeconds != 0)
            project.SetMinimumRPCTime(kNow + wxTimeSpan::Seconds(c.backoffSeconds));
        project.SetSuspendedViaGUI(c.suspended);
        project.SetDontRequestMoreWork(c.noNewTasks);
        auto matches = [](const wxString& actual, wxString expected)
        { return expected.EndsWith("*", &expected) ? actual.StartsWith(expected) : actual == expected; };
        const wxString request = FormatSchedulerRequest(project, kNow);
        EXPECT_TRUE(matches(request, c.request)) << c.name << ": " << request;
        const wxString status = FormatProjectStatus(project, kNow);
        EXPECT_TRUE(matches(status, c.status)) << c.name << ": " << status;
        // 3661 seconds is 1 hour, 1 minute and 1 second, which the text shows as 01:01:01.
        if (c.backoffSeconds > 0 && !c.inProgress)
        {
            EXPECT_TRUE(request.EndsWith("(01:01:01 left)")) << c.name << ": " << request;
        }
    }
}

TEST(ProjectStatusTest, ResourceShareAndCredit)
{
    EXPECT_EQ("100", FormatResourceShare(100, 0)) << "no total: nothing to divide";
    // The share is divided by the total as a percentage with two decimals: 100 of 300 gives
    // 33.33%.
    EXPECT_EQ("100 (33.33%)", FormatResourceShare(100, 300));
    EXPECT_EQ("0 (0.00%)", FormatResourceShare(0, 300));
    EXPECT_EQ("100 (100.00%)", FormatResourceShare(100, 100));
    // Only the tail is checked, leaving the grouping of thousands unchecked; .891 is rounded to
    // .89.
    EXPECT_TRUE(FormatCredit(1234567.891).EndsWith("567.89")) << FormatCredit(1234567.891);
    EXPECT_EQ("0.00", FormatCredit(0));
}
} // namespace
