/*
 * Runs the projects list against a real core client set up as CCoreClientLayout describes: one
 * active project and one suspended through the GUI. The test waits for both cards in order, checks
 * which of Resume or Suspend each offers and the suspended one's status, then clicks both buttons
 * and waits until the two cards have swapped. Every wait is bounded by kPatience.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "app/ClientPage.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/ProjectPageSupport.h"
#include "tests/app/RealClientPageTest.h"
#include "tests/support/CoreClientLayout.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetProject.h"
#include "widgets/WidgetProjects.h"

namespace
{
using Layout = CCoreClientLayout;
constexpr std::chrono::seconds kPatience(30); // ends a failing test; nothing depends on the client's speed

// Returns the first card with exactly this title, or null.
CWidgetProject* FindByTitle(const CWidgetProjects& list, const wxString& title)
{
    for (CWidgetProject* card : list.GetProjectWidgets())
    {
        if (card->GetTitle() == title)
            return card;
    }
    return nullptr;
}

bool ShowsResume(const CWidgetProject& card)
{
    // Exactly one of the two buttons is shown; both shown or both hidden counts as neither state.
    return card.GetResumeButton()->IsShown() && !card.GetSuspendButton()->IsShown();
}

bool ShowsSuspend(const CWidgetProject& card)
{
    return card.GetSuspendButton()->IsShown() && !card.GetResumeButton()->IsShown();
}

using ProjectsInteropTest = CRealClientPageTest;

TEST_F(ProjectsInteropTest, TheTwoProjectsShowTheirStateAndSwapItFromTheirCards)
{
    // Stops here if the fixture's set-up failed fatally.
    ASSERT_FALSE(HasFatalFailure());
    CWidgetProjects* list = m_page->GetProjects();
    list->Expand(true);
    const std::vector<wxString> expected = {Layout::kProjectName, Layout::kSuspendedProjectName};
    // The titles are compared as a vector, so the cards must also come in this order.
    ASSERT_TRUE(PumpUntil([&] { return ProjectCardTitles(*list) == expected; }, kPatience))
        << ::testing::PrintToString(ProjectCardTitles(*list));
    CWidgetProject* alpha = FindByTitle(*list, Layout::kProjectName);
    CWidgetProject* beta = FindByTitle(*list, Layout::kSuspendedProjectName);
    EXPECT_TRUE(ShowsSuspend(*alpha));
    EXPECT_TRUE(ShowsResume(*beta));
    // Expanding the card fills its detail rows, Status among them.
    beta->Expand(true);
    EXPECT_TRUE(PumpUntil([&] { return beta->GetValue("Status:").StartsWith("Suspended by user"); }, kPatience))
        << beta->GetValue("Status:");

    // Both requests are sent before any waiting, and the wait ends only when both cards have
    // changed.
    ClickButton(*alpha->GetSuspendButton());
    ClickButton(*beta->GetResumeButton());
    EXPECT_TRUE(PumpUntil([&] { return ShowsResume(*alpha) && ShowsSuspend(*beta); }, kPatience));
    // After resuming, the status must no longer start with the suspension.
    EXPECT_FALSE(beta->GetValue("Status:").StartsWith("Suspended by user")) << beta->GetValue("Status:");
}
} // namespace
