/*
 * Checks the event log dialog against a real core client. The test first waits until the client's
 * task-start message reaches the library. Inside the dialog, the message column must then equal
 * the host's message bodies. The project filter must hide another project's messages while keeping
 * the client's own messages, which carry no project.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>

#include "app/ClientPage.h"
#include "dialogs/EventLogList.h"
#include "tests/app/EventLogSupport.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/RealClientPageTest.h"
#include "tests/support/CoreClientLayout.h"

namespace
{
using Layout = CCoreClientLayout;
constexpr std::chrono::seconds kPatience(30); // ends a failing test; nothing depends on the client's speed

// Strips both ends of each text before comparing; an empty list gives false.
bool AnyStartsWith(const std::vector<wxString>& texts, const wxString& start)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const wxString& text) { return text.Strip(wxString::both).StartsWith(start); });
}

using EventLogInteropTest = CRealClientPageTest;

TEST_F(EventLogInteropTest, TheClientsStartupMessagesShowAndAProjectsFilterKeepsItsMessages)
{
    const wxString startingTask = wxString("Starting task ") + Layout::kRunningTask;
    ASSERT_TRUE(
        PumpUntil([&] { return AnyStartsWith(HostMessageBodies(m_page->GetHost()), startingTask); }, kPatience));

    WithEventLog(*m_page,
                 [&](wxDialog& dialog)
                 {
                     CEventLogList& list = *EventLogList(dialog);
                     const std::vector<wxString> bodies = ColumnTexts(list, 2);
                     EXPECT_EQ(HostMessageBodies(m_page->GetHost()), bodies);
                     EXPECT_TRUE(AnyStartsWith(bodies, "Starting BOINC client version"));
                     EXPECT_TRUE(AnyStartsWith(bodies, startingTask));

                     wxComboBox& filter = *EventLogFilter(dialog);
                     // Filtering by the suspended project hides the running task's start message,
                     // yet the client's version message, which has no project, stays.
                     ASSERT_TRUE(SelectFilter(filter, Layout::kSuspendedProjectName));
                     EXPECT_FALSE(AnyStartsWith(ColumnTexts(list, 2), startingTask)) << "Alpha's";
                     EXPECT_TRUE(AnyStartsWith(ColumnTexts(list, 2), "Starting BOINC client version"));

                     ASSERT_TRUE(SelectFilter(filter, Layout::kProjectName));
                     EXPECT_TRUE(AnyStartsWith(ColumnTexts(list, 2), startingTask));
                     // Column 1 holds the project; under this filter, each row has either none or
                     // the chosen one.
                     for (const wxString& project : ColumnTexts(list, 1))
                         EXPECT_TRUE(project.empty() || project == Layout::kProjectName) << project;
                 });
}
} // namespace
