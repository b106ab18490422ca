/*
 * Exercises the active-tasks list of a client page connected to a real core client with a
 * populated layout, checking what its cards show and that the per-task and run-mode buttons take
 * effect. The fixture expands the list once the base page is up, and each test finds cards by
 * title through Card, which pumps events until the list holds one. Record re-reads a card's task
 * from the shared client state on every call, so the polled predicates see the values the library
 * last received. Tests wait with PumpUntil rather than sleeping, since records and controls change
 * only as the library exchanges with the client.
 */
#include "widgets/WidgetActiveTasks.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "app/ClientPage.h"
#include "app/base/DisplayFormat.h"
#include "app/base/FormatContext.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/RealClientPageTest.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/RealCoreClient.h"
#include "widgets/WidgetActiveTask.h"
#include "widgets/WidgetProgress.h"

namespace
{
using namespace std::chrono_literals;
using Layout = CCoreClientLayout;

// Window identifiers looked up with FindWindow; an identifier no control carries makes FindWindow
// return null, so Shows and MarkedFailed read false instead of failing loudly.
constexpr int ID_RESUMETASKS = 6401;
constexpr int ID_SUSPENDTASKS = 6402;
constexpr int ID_RESUME = 6504;
constexpr int ID_SUSPEND = 6505;
constexpr int ID_ABORT = 6506;
constexpr int ID_WIDGETTITLE = 6305;
// MarkedFailed compares for exact equality, so this must be the very shade the card's title takes.
const wxColour FAILED_COLOUR(176, 0, 0);

CPXCTaskInstance Record(const CWidgetActiveTask& panel)
{
    // The lookup's result is not checked; callers rely on the card's task still being present in
    // the client state.
    CPXCTaskInstance record;
    CPXCClient::GetClientState()->GetTaskInstance(panel.GetTaskInstance(), &record);
    return record;
}

// A card that was never shown has no title yet.
bool MarkedFailed(const wxWindow& panel)
{
    // A null title gives false rather than a crash, so an unshown card counts as not failed.
    const wxWindow* title = panel.FindWindow(ID_WIDGETTITLE);
    return title && title->GetForegroundColour() == FAILED_COLOUR;
}

bool Shows(const wxWindow& window, int id)
{
    // True only when the control exists and is shown; a control not yet created counts as hidden.
    const wxWindow* child = window.FindWindow(id);
    return child && child->IsShown();
}

// The task list of the populated real client's page, expanded.
class ActiveTasksInteropTest : public CRealClientPageTest
{
protected:
    void SetUp() override
    {
        CRealClientPageTest::SetUp();
        // Returning on the base fixture's fatal failure keeps m_page from being used.
        if (HasFatalFailure())
            return;
        m_widget = m_page->GetActiveTasks();
        ASSERT_NE(nullptr, m_widget);
        m_widget->Expand(true);
    }

    CWidgetActiveTask* Card(const char* name, int timeoutSeconds = 30)
    {
        // Scans the panels on every pump until one has this title, keeping the last match; after
        // the timeout it returns null, which every caller asserts against.
        CWidgetActiveTask* found = nullptr;
        PumpUntil(
            [&]
            {
                for (CWidgetActiveTask* panel : m_widget->GetPanels())
                    if (panel->GetTitle() == name)
                        found = panel;
                return found != nullptr;
            },
            std::chrono::seconds(timeoutSeconds));
        return found;
    }

    CWidgetActiveTasks* m_widget = nullptr;
};

TEST_F(ActiveTasksInteropTest, ShowsTheRunningTaskWithProgressAndStatusAndTheFailuresMarked)
{
    CWidgetActiveTask* running = Card(Layout::kRunningTask);
    ASSERT_NE(nullptr, running);
    // Waiting for progress above zero ensures the status and version are formatted from a task
    // that is actually running; expanding and pumping lets the card build its detail controls.
    EXPECT_TRUE(PumpUntil([&] { return running->IsShown() && Record(*running).GetFractionDone() > 0; }, 30s));
    running->Expand(true);
    PumpPending();
    const CPXCTaskInstance record = Record(*running);
    const CFormatContext context = CFormatContext::ForTaskInstance(record);
    const wxString status = FormatTaskInstanceStatus(record, context);
    EXPECT_TRUE(status.StartsWith(_("Running"))) << status;
    EXPECT_EQ(wxString::Format("Local: %s 1.05", Layout::kAppFriendlyName), FormatApplicationVersion(record, context));

    // Tasks that never started have no card to show; the error and the abort stay in sight.
    const struct
    {
        const char* name;
        bool shown;
        bool failed;
    } cases[] = {
        {Layout::kReadyTask, false, false},
        {Layout::kDownloadingTask, false, false},
        {Layout::kErrorTask, true, true},
        {Layout::kAbortedTask, true, true},
    };
    // Each card gets only 5 seconds, so a missing card fails fast; the message names the task that
    // broke.
    for (const auto& c : cases)
    {
        CWidgetActiveTask* panel = Card(c.name, 5);
        ASSERT_NE(nullptr, panel) << c.name;
        EXPECT_EQ(c.shown, panel->IsShown()) << c.name;
        EXPECT_EQ(c.failed, MarkedFailed(*panel)) << c.name;
    }
}

TEST_F(ActiveTasksInteropTest, SuspendResumeAbortAndTheRunModeWork)
{
    CWidgetActiveTask* running = Card(Layout::kRunningTask);
    ASSERT_NE(nullptr, running);
    // The suspend control appears only once the card is shown, so the first click waits for it.
    ASSERT_TRUE(PumpUntil([&] { return running->IsShown() && Shows(*running, ID_SUSPEND); }, 30s));

    ClickButton(*running->FindWindow(ID_SUSPEND));
    EXPECT_TRUE(PumpUntil([&] { return Record(*running).IsSuspendedViaGUI() && Shows(*running, ID_RESUME); }, 30s));
    ClickButton(*running->FindWindow(ID_RESUME));
    EXPECT_TRUE(PumpUntil([&] { return !Record(*running).IsSuspendedViaGUI() && Shows(*running, ID_SUSPEND); }, 30s));

    // The run-mode bar starts from suspend shown and resume hidden; each click must flip both
    // before the next one.
    ASSERT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_SUSPENDTASKS) && !Shows(*m_widget, ID_RESUMETASKS); }, 30s));
    ClickButton(*m_widget->FindWindow(ID_SUSPENDTASKS));
    EXPECT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_RESUMETASKS) && !Shows(*m_widget, ID_SUSPENDTASKS); }, 30s));
    ClickButton(*m_widget->FindWindow(ID_RESUMETASKS));
    EXPECT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_SUSPENDTASKS) && !Shows(*m_widget, ID_RESUMETASKS); }, 30s));

    // The abort is tried only once the record's scheduler state reads 2 again after the run mode
    // is resumed.
    ASSERT_TRUE(PumpUntil([&] { return Record(*running).GetSchedulerState() == 2; }, 30s));
    {
        // The hook answers the confirmation with Yes; its scope ends before the next pump, and a
        // count of one proves exactly one dialog asked.
        CModalDialogHook yes(wxID_YES);
        ClickButton(*running->FindWindow(ID_ABORT));
        EXPECT_EQ(1, yes.GetCount());
    }
    // The task must reach state 6, with its title marked and the abort control gone.
    EXPECT_TRUE(PumpUntil(
        [&] { return Record(*running).GetState() == 6 && MarkedFailed(*running) && !Shows(*running, ID_ABORT); }, 30s));
}
} // namespace
