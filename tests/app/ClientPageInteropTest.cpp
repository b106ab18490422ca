/*
 * Checks the client page against a real core client through the CRealClientPageTest fixture: the
 * status widget's two text lines, then the host details dialog opened from the usage widget's
 * button.
 */
#include <gtest/gtest.h>

#include "app/ClientPage.h"
#include "dialogs/DlgHostDetails.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/RealClientPageTest.h"
#include "widgets/WidgetStatus.h"
#include "widgets/WidgetUsage.h"

namespace
{
// The usage widget's details button.
constexpr wxWindowID ID_USAGE_DETAILS = 7301;

using ClientPageInteropTest = CRealClientPageTest;

TEST_F(ClientPageInteropTest, TheStatusAndTheHostDetailsShowTheRealClient)
{
    CWidgetStatus* status = m_page->GetStatus();
    // The populated client holds a task that failed and one that was aborted.
    EXPECT_TRUE(PumpUntil(
        [&] { return status->GetConnectionText() == "Connected, BOINC 7.20.5, 1 task running, 2 tasks failed"; },
        std::chrono::seconds(30)))
        << status->GetConnectionText().ToStdString();
    EXPECT_TRUE(PumpUntil([&] { return status->GetActivityText().StartsWith("Computing: "); }))
        << status->GetActivityText().ToStdString();

    wxString processors, version, name;
    // The hook takes the modal host details dialog as it opens, copies three row values and closes
    // it with OK, so the test does not block.
    CModalDialogHook hook(
        [&](wxDialog& dialog)
        {
            auto& details = dynamic_cast<CDlgHostDetails&>(dialog);
            processors = details.GetRowValue("Processors:");
            version = details.GetRowValue("Core client:");
            name = details.GetRowValue("Name:");
            return static_cast<int>(wxID_OK);
        });
    ClickButton(*m_page->GetUsage()->FindWindow(ID_USAGE_DETAILS));
    ASSERT_EQ(1, hook.GetCount());
    EXPECT_EQ("7.20.5", version);
    long count = 0;
    // The processor count only has to parse as a number of at least 1, since it depends on the
    // machine running the tests.
    EXPECT_TRUE(processors.ToLong(&count) && count >= 1) << processors.ToStdString();
    EXPECT_FALSE(name.empty());
}
} // namespace
