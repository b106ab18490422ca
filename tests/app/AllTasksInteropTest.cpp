/*
 * Runs the All tasks page against a real core client prepared with a known layout of tasks. It
 * checks that rows land in the expected groups and that suspend and resume requests go through.
 * SetUp brings the second notebook page to the front. WaitForRow polls for up to 30 s until a
 * named task shows in a given group, because the real client answers on its own schedule. The
 * second test detaches a task's project through another manager, so the client refuses the page's
 * request, and checks where the refusal is shown.
 */
#include "app/AllTasksPage.h"

#include <chrono>

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "app/VirtualList.h"
#include "app/base/FailureBar.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"
#include "tests/app/AnotherManager.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/app/RealClientPageTest.h"
#include "tests/support/CoreClientLayout.h"

namespace
{
using namespace std::chrono_literals;
using Layout = CCoreClientLayout;

// The All tasks page over the populated real client.
class AllTasksInteropTest : public CRealClientPageTest
{
protected:
    void SetUp() override
    {
        CRealClientPageTest::SetUp();
        if (HasFatalFailure())
            return;
        CInterface* window = FindMainWindow();
        ASSERT_NE(nullptr, window);
        // Notebook page 1 is the All tasks page; the cast fails, and the test stops, if another
        // page sits there.
        m_page = dynamic_cast<CAllTasksPage*>(window->GetNotebook()->GetPage(1));
        ASSERT_NE(nullptr, m_page);
        window->GetNotebook()->SetSelection(1);
    }

    // The task's row, once the page lists it with the group.
    const CTaskRow* WaitForRow(const char* name, TaskGroup group)
    {
        const CTaskRow* found = nullptr;
        PumpUntil(
            [&]
            {
                const long row = RowOf(name);
                // The row index is looked up again on each poll, because synchronization can move
                // rows.
                found = row >= 0 ? &m_page->GetTable().GetRow(static_cast<size_t>(row)) : nullptr;
                return found && found->group == group;
            },
            30s);
        // Returns null on time-out instead of failing, so each caller decides how to report the
        // absence.
        return found && found->group == group ? found : nullptr;
    }

    long RowOf(const char* name) const
    {
        for (size_t row = 0; row < m_page->GetTable().GetRowCount(); ++row)
            if (m_page->GetTable().GetRow(row).name == name)
                return static_cast<long>(row);
        // -1 when no row has exactly this name.
        return -1;
    }

    CAllTasksPage* m_page = nullptr;
};

TEST_F(AllTasksInteropTest, ListsTheClientsTasksAndResumesOneSuspendedBeforeItStarted)
{
    const struct
    {
        const char* name;
        TaskGroup group;
    } cases[] = {
        {Layout::kErrorTask, TaskGroup::Failed},
        {Layout::kAbortedTask, TaskGroup::Failed},
        {Layout::kDownloadingTask, TaskGroup::Transferring},
        {Layout::kReadyToReportTask, TaskGroup::ReadyToReport},
        {Layout::kReadyTask, TaskGroup::Waiting},
    };
    for (const auto& c : cases)
        EXPECT_NE(nullptr, WaitForRow(c.name, c.group)) << c.name << " as " << FormatTaskGroup(c.group);

    const long ready = RowOf(Layout::kReadyTask);
    ASSERT_GE(ready, 0);
    // SuspendSelected acts on the list's selection, so the row is selected and focused first.
    m_page->GetList()->SelectRows({ready}, ready);
    m_page->SuspendSelected(true);
    const CTaskRow* suspended = WaitForRow(Layout::kReadyTask, TaskGroup::Suspended);
    ASSERT_NE(nullptr, suspended) << "the client took the suspension";
    EXPECT_EQ("Task suspended by user", suspended->state);

    // Read again, because suspending moved the task into another group and possibly another row.
    const long row = RowOf(Layout::kReadyTask);
    m_page->GetList()->SelectRows({row}, row);
    m_page->SuspendSelected(false);
    EXPECT_NE(nullptr, WaitForRow(Layout::kReadyTask, TaskGroup::Waiting)) << "resumed, it waits to run again";
}

// A request the client refuses shows in this view, where the user asked, and not on the host's page.
TEST_F(AllTasksInteropTest, ARefusedRequestShowsInTheViewWithTheClientsReason)
{
    const CTaskRow* ready = WaitForRow(Layout::kReadyTask, TaskGroup::Waiting);
    ASSERT_NE(nullptr, ready);
    CPXCTaskInstance task;
    ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetTaskInstance(ready->taskInstance, &task));
    // The project is detached outside this program, so the client no longer holds the task even
    // though the page still shows it.
    ASSERT_EQ(PXCERR_SUCCESS, DetachProjectElsewhere(task.GetProjectHandle()));
    // The row still stands until the next synchronization: the user acts on what the view showed.
    const long row = RowOf(Layout::kReadyTask);
    ASSERT_GE(row, 0);
    m_page->GetList()->SelectRows({row}, row);
    m_page->SuspendSelected(true);

    CFailureBar* bar = m_page->GetFailureBar();
    ASSERT_TRUE(PumpUntil([&] { return bar->IsShown(); }, 30s));
    // The failure text must start with the action and the task name; the rest comes from the
    // client.
    EXPECT_TRUE(bar->GetFailure().StartsWith(wxString::Format("Could not suspend task %s.", Layout::kReadyTask)))
        << bar->GetFailure();
    EXPECT_FALSE(CRealClientPageTest::m_page->GetInfoBar()->IsShown()) << "the host's page leaves it to the view";
}
} // namespace
