/*
 * Checks the wording of desktop alerts and where a click on one leads. The formatting test builds
 * alerts with the local Alert helper and compares CDesktopAlerts::FormatTitle and FormatMessage
 * with fixed text. The click test starts the program, waits for its main window and reads which
 * notebook page ShowAlertPlace selects.
 */
#include <vector>

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include "app/DesktopAlerts.h"
#include "app/Interface.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"

namespace
{
// Two distinct handles made from integers; the shown code only compares them and never
// dereferences them.
const PXCHOST ALPHA = reinterpret_cast<PXCHOST>(0x10);
const PXCHOST BETA = reinterpret_cast<PXCHOST>(0x20);

// hostNames is filled from the handles before they are moved into hosts: ALPHA becomes "alpha" and
// any other handle becomes "beta".
CAlert Alert(EAlertKind kind, std::vector<PXCHOST> hosts, int count, const wxString& title = wxEmptyString)
{
    CAlert alert;
    alert.kind = kind;
    for (PXCHOST host : hosts)
        alert.hostNames.push_back(host == ALPHA ? "alpha" : "beta");
    alert.hosts = std::move(hosts);
    alert.count = count;
    alert.title = title;
    return alert;
}
} // namespace

TEST(DesktopAlertsTest, ANotificationNamesTheHostsAndHowMany)
{
    // With one host, the title names that host. With several hosts, the title gives the host count
    // and the message lists the names. A count of 1 reads "A task" or "A new notice", and a single
    // new notice shows its own title as the message.
    const struct
    {
        CAlert alert;
        const char* title;
        const char* message;
    } cases[] = {
        {Alert(EAlertKind::FailedTasks, {ALPHA}, 1), "A task failed on alpha", "Click to see the host's tasks."},
        {Alert(EAlertKind::FailedTasks, {ALPHA}, 3), "3 tasks failed on alpha", "Click to see the host's tasks."},
        {Alert(EAlertKind::FailedTasks, {ALPHA, BETA}, 4), "4 tasks failed on 2 hosts",
         "On alpha, beta. Click to see all tasks."},
        {Alert(EAlertKind::HostLost, {BETA}, 1), "Lost the connection to beta",
         "Paxmere-Kestrin keeps trying to connect again."},
        {Alert(EAlertKind::HostBack, {ALPHA, BETA}, 2), "2 hosts are back", "alpha, beta are connected again."},
        {Alert(EAlertKind::NewNotices, {ALPHA}, 1, "Maintenance"), "A new notice from alpha", "Maintenance"},
        {Alert(EAlertKind::NewNotices, {ALPHA}, 5, "Maintenance"), "5 new notices from alpha",
         "The newest: Maintenance"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.title, CDesktopAlerts::FormatTitle(c.alert));
        // The title is streamed after the message check, so a failing message names its row.
        EXPECT_EQ(c.message, CDesktopAlerts::FormatMessage(c.alert)) << c.title;
    }
}

// The program started; its window is where a click on a notification leads.
class DesktopAlertsClickTest : public CProgramTest
{
};

TEST_F(DesktopAlertsClickTest, ANotificationAboutSeveralHostsOpensAllTasksForFailuresElseTheOverview)
{
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    // FailedTasks on two hosts moves the selection to page 1, so the HostLost call below really
    // moves it back to page 0.
    window->ShowAlertPlace(Alert(EAlertKind::FailedTasks, {ALPHA, BETA}, 3));
    EXPECT_EQ(1, window->GetNotebook()->GetSelection());
    window->ShowAlertPlace(Alert(EAlertKind::HostLost, {ALPHA, BETA}, 2));
    EXPECT_EQ(0, window->GetNotebook()->GetSelection());
}
