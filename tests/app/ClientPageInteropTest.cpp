#include <gtest/gtest.h>
#include <wx/notebook.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "dialogs/DlgHostDetails.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/support/RealCoreClient.h"
#include "widgets/WidgetStatus.h"
#include "widgets/WidgetUsage.h"

namespace
{
constexpr wxWindowID ID_USAGE_DETAILS = 7301;

// The program connected at start-up to the installed core client, populated with a task in every state.
class ClientPageInteropTest : public CProgramTest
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
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                wxNotebook* notebook = window->GetNotebook();
                for (size_t page = 0; page < notebook->GetPageCount() && !m_page; ++page)
                    m_page = dynamic_cast<CClientPage*>(notebook->GetPage(page));
                return m_page != nullptr;
            }));
    }

    CRealCoreClient m_client{CRealCoreClient::ELayout::Populated};
    CClientPage* m_page = nullptr;
};

TEST_F(ClientPageInteropTest, TheStatusAndTheHostDetailsShowTheRealClient)
{
    CWidgetStatus* status = m_page->GetStatus();
    EXPECT_TRUE(PumpUntil([&] { return status->GetConnectionText() == "Connected, BOINC 7.20.5, 1 task running"; },
                          std::chrono::seconds(30)))
        << status->GetConnectionText().ToStdString();
    EXPECT_TRUE(PumpUntil([&] { return status->GetActivityText().StartsWith("Computing: "); }))
        << status->GetActivityText().ToStdString();

    wxString processors, version, name;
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
    EXPECT_TRUE(processors.ToLong(&count) && count >= 1) << processors.ToStdString();
    EXPECT_FALSE(name.empty());
}
} // namespace
