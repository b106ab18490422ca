#include <chrono>

#include <gtest/gtest.h>
#include <wx/infobar.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "app/base/LogManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "tests/app/AnotherManager.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/app/RealClientPageTest.h"
#include "tests/support/CoreClientLayout.h"
#include "widgets/WidgetActiveTasks.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetProject.h"
#include "widgets/WidgetProjects.h"
#include "widgets/WidgetStatus.h"

namespace
{
using Layout = CCoreClientLayout;
constexpr std::chrono::seconds PATIENCE(30); // ends a failing test; nothing depends on the client's speed

class FailuresShownInteropTest : public CRealClientPageTest
{
protected:
    wxString TabLabel() const
    {
        auto* notebook = wxDynamicCast(m_page->GetParent(), wxNotebook);
        return notebook->GetPageText(notebook->FindPage(m_page));
    }

    wxString LogText() const { return ReadTextFile(m_environment->GetWorkingDirectory() + "/" + LOG_FILE_NAME); }
};

TEST_F(FailuresShownInteropTest, ARefusedRequestShowsOnThePageWithTheClientsReason)
{
    ASSERT_FALSE(HasFatalFailure());
    CWidgetProjects* list = m_page->GetProjects();
    list->Expand(true);
    CWidgetProject* card = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (CWidgetProject* project : list->GetProjectWidgets())
                if (project->GetTitle() == Layout::kProjectName)
                    card = project;
            return card != nullptr;
        },
        PATIENCE));
    EXPECT_FALSE(m_page->GetInfoBar()->IsShown());

    ASSERT_EQ(PXCERR_SUCCESS, DetachProjectElsewhere(card->GetProject()));
    // The card still stands until the next synchronization: the user clicks on what the page showed.
    ClickButton(*card->GetSuspendButton());

    wxInfoBar* bar = m_page->GetInfoBar();
    ASSERT_TRUE(PumpUntil([&] { return bar->IsShown(); }, PATIENCE));
    const wxString shown = m_page->GetInfoBarMessage();
    EXPECT_TRUE(shown.StartsWith(
        wxString::Format("Could not suspend project %s. The core client refused it: \"", Layout::kProjectName)))
        << shown;
    EXPECT_TRUE(shown.Contains("try again if it is still needed")) << shown;
    // Logged by the worker that sent it: the program's idle time, which the test's yielding skips, passes the
    // workers' lines on to the log.
    wxLog::FlushActive();
    EXPECT_TRUE(LogText().Contains("Could not suspend project Alpha")) << "the log has it too";
}

TEST_F(FailuresShownInteropTest, TheTabAndThePageShowFailedTasksAndALostConnection)
{
    ASSERT_FALSE(HasFatalFailure());
    // The populated client holds a task that failed and one that was aborted.
    ASSERT_TRUE(PumpUntil([&] { return m_page->GetAttention().failedTasks == 2; }, PATIENCE))
        << m_page->GetAttention().failedTasks;
    const wxString label = TabLabel();
    EXPECT_TRUE(label.StartsWith(wxString::FromUTF8("\u26A0"))) << label;
    EXPECT_EQ(m_page->GetAttention().unreadNotices > 0, label.Contains(wxString::FromUTF8("\u2022"))) << label;
    EXPECT_EQ("Active Tasks (2 failed)", m_page->GetActiveTasks()->GetTitle());
    EXPECT_TRUE(
        PumpUntil([&] { return m_page->GetStatus()->GetConnectionText().EndsWith(", 2 tasks failed"); }, PATIENCE))
        << m_page->GetStatus()->GetConnectionText();
    EXPECT_FALSE(m_page->GetAttention().connectionLost);

    m_client.Stop();
    EXPECT_TRUE(PumpUntil([&] { return m_page->GetAttention().connectionLost; }, PATIENCE));
    // A notice may have come meanwhile and added its dot; the warning stays one.
    EXPECT_EQ(1u, TabLabel().Freq(wxUniChar(0x26A0))) << "one warning mark, whatever needs the user: " << TabLabel();
}

TEST(TabMarkTest, EachKindOfAttentionHasItsMark)
{
    const struct
    {
        CHostAttention attention;
        const char* expected;
    } cases[] = {
        {{0, 0, false}, "box"},        {{2, 0, false}, "\u26A0 box"},      {{0, 0, true}, "\u26A0 box"},
        {{0, 3, false}, "\u2022 box"}, {{1, 1, true}, "\u26A0\u2022 box"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.expected), CClientPage::MarkTabLabel("box", c.attention)) << c.expected;
}
} // namespace
