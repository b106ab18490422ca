/*
 * Runs the program against a real core client that the fixture starts. The settings file is
 * written before the program starts, so its saved start-up connection to the loopback address is
 * used at once. With the client's own password, the host tab shows connected and no dialog
 * appears. With a wrong password, the tab shows the authentication failure and the new-connection
 * dialog opens with the short local name, since the loopback address is this computer.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "app/Interface.h"
#include "app/base/Connections.h"
#include "dialogs/DlgConnection.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/support/RealCoreClient.h"

namespace
{
// The program against the installed core client, with a connection saved for start-up.
class EndToEndTest : public CProgramTest
{
protected:
    // Only the client starts here. The base set-up waits for StartWithSavedPassword, which must
    // write the settings file first.
    void SetUp() override { m_client.Start(); }

    CInterface* StartWithSavedPassword(const wxString& password)
    {
        WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", password, m_client.Port(), true));
        CProgramTest::SetUp();
        return WaitForMainWindow();
    }

    CRealCoreClient m_client;
};

TEST_F(EndToEndTest, TheSavedHostConnects)
{
    // Cancels and counts every dialog; a count of zero means start-up asked nothing.
    CModalDialogHook noDialogs(wxID_CANCEL);
    CInterface* window = StartWithSavedPassword(wxString::FromUTF8(m_client.Password()));
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", CInterface::TabImage::Connected, std::chrono::seconds(30)));
    EXPECT_EQ(0, noDialogs.GetCount());
}

TEST_F(EndToEndTest, AWrongPasswordShowsTheAuthenticationFailureAndOpensTheDialog)
{
    wxString dialogHost;
    CModalDialogHook hook(
        [&](wxDialog& dialog)
        {
            if (auto* connection = dynamic_cast<CDlgConnection*>(&dialog))
                dialogHost = connection->GetHostNameCtrl()->GetValue();
            return static_cast<int>(wxID_CANCEL);
        });
    CInterface* window = StartWithSavedPassword("wrong-password");
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", CInterface::TabImage::AuthenticationFailure,
                                    std::chrono::seconds(30)));
    // The dialog comes after the failure is shown, so events are pumped until the hook has run.
    ASSERT_TRUE(PumpUntil([&] { return hook.GetCount() > 0; }));
    EXPECT_EQ("Paxmere-Kestrin - New Connection", hook.GetLastTitle());
    EXPECT_EQ(GetLocalShortHostName(), dialogHost) << "127.0.0.1 is this computer";
}
} // namespace
