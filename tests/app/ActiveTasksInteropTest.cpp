#include "widgets/WidgetActiveTasks.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include "app/ClientPage.h"
#include "app/DisplayFormat.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/RealCoreClient.h"
#include "widgets/WidgetActiveTask.h"
#include "widgets/WidgetProgress.h"

namespace
{
using namespace std::chrono_literals;
using Layout = CCoreClientLayout;

constexpr int ID_RESUMETASKS = 6401;
constexpr int ID_SUSPENDTASKS = 6402;
constexpr int ID_RESUME = 6504;
constexpr int ID_SUSPEND = 6505;
constexpr int ID_ABORT = 6506;
constexpr int ID_WIDGETTITLE = 6305;
const wxColour FAILED_COLOUR(176, 0, 0);

CPXCTaskInstance Record(const CWidgetActiveTask& panel)
{
    CPXCTaskInstance record;
    CPXCClient::GetClientState()->GetTaskInstance(panel.GetTaskInstance(), &record);
    return record;
}

bool Shows(const wxWindow& window, int id)
{
    const wxWindow* child = window.FindWindow(id);
    return child && child->IsShown();
}

// The program connected to the installed core client with its populated state; each test has its own.
class ActiveTasksInteropTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        m_client.Start();
        WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", wxString::FromUTF8(m_client.Password()),
                                                              m_client.Port(), true));
        CProgramTest::SetUp();
        CInterface* window = WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", CInterface::TabImage::Connected, 30s));
        for (size_t page = 0; page < window->GetNotebook()->GetPageCount() && !m_widget; ++page)
            if (auto* clientPage = dynamic_cast<CClientPage*>(window->GetNotebook()->GetPage(page)))
                m_widget = dynamic_cast<CWidgetActiveTasks*>(clientPage->FindWindow(6400));
        ASSERT_NE(nullptr, m_widget);
        m_widget->Expand(true);
    }

    CWidgetActiveTask* Card(const char* name, int timeoutSeconds = 30)
    {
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

    CRealCoreClient m_client{CRealCoreClient::ELayout::Populated};
    CWidgetActiveTasks* m_widget = nullptr;
};

TEST_F(ActiveTasksInteropTest, ShowsTheRunningTaskWithProgressAndStatusAndTheFailuresMarked)
{
    CWidgetActiveTask* running = Card(Layout::kRunningTask);
    ASSERT_NE(nullptr, running);
    EXPECT_TRUE(PumpUntil([&] { return running->IsShown() && Record(*running).GetFractionDone() > 0; }, 30s));
    running->Expand(true);
    PumpPending();
    const CPXCTaskInstance record = Record(*running);
    EXPECT_TRUE(FormatTaskInstanceStatus(record).StartsWith(_("Running"))) << FormatTaskInstanceStatus(record);
    EXPECT_EQ(wxString::Format("Local: %s 1.05", Layout::kAppFriendlyName), FormatApplicationVersion(record));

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
    for (const auto& c : cases)
    {
        CWidgetActiveTask* panel = Card(c.name, 5);
        ASSERT_NE(nullptr, panel) << c.name;
        EXPECT_EQ(c.shown, panel->IsShown()) << c.name;
        EXPECT_EQ(c.failed, panel->FindWindow(ID_WIDGETTITLE)->GetForegroundColour() == FAILED_COLOUR) << c.name;
    }
}

TEST_F(ActiveTasksInteropTest, SuspendResumeAbortAndTheRunModeWork)
{
    CWidgetActiveTask* running = Card(Layout::kRunningTask);
    ASSERT_NE(nullptr, running);
    ASSERT_TRUE(PumpUntil([&] { return running->IsShown() && Shows(*running, ID_SUSPEND); }, 30s));

    ClickButton(*running->FindWindow(ID_SUSPEND));
    EXPECT_TRUE(PumpUntil([&] { return Record(*running).IsSuspendedViaGUI() && Shows(*running, ID_RESUME); }, 30s));
    ClickButton(*running->FindWindow(ID_RESUME));
    EXPECT_TRUE(PumpUntil([&] { return !Record(*running).IsSuspendedViaGUI() && Shows(*running, ID_SUSPEND); }, 30s));

    ASSERT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_SUSPENDTASKS) && !Shows(*m_widget, ID_RESUMETASKS); }, 30s));
    ClickButton(*m_widget->FindWindow(ID_SUSPENDTASKS));
    EXPECT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_RESUMETASKS) && !Shows(*m_widget, ID_SUSPENDTASKS); }, 30s));
    ClickButton(*m_widget->FindWindow(ID_RESUMETASKS));
    EXPECT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_SUSPENDTASKS) && !Shows(*m_widget, ID_RESUMETASKS); }, 30s));

    ASSERT_TRUE(PumpUntil([&] { return Record(*running).GetSchedulerState() == 2; }, 30s));
    {
        CModalDialogHook yes(wxID_YES);
        ClickButton(*running->FindWindow(ID_ABORT));
        EXPECT_EQ(1, yes.GetCount());
    }
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            return Record(*running).GetState() == 6 &&
                   running->FindWindow(ID_WIDGETTITLE)->GetForegroundColour() == FAILED_COLOUR &&
                   !Shows(*running, ID_ABORT);
        },
        30s));
}
} // namespace
