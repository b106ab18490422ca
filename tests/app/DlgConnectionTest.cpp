#include "dialogs/DlgConnection.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/BOINCGUIApp.h"
#include "app/ConfigManager.h"
#include "app/Connections.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"

namespace
{
class DlgConnectionTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        CProgramTest::SetUp();
        // The local core client's folder, set after start so that the program asks no first-run question.
        const wxString dataDirectory = m_environment->GetRoot() + "/boinc";
        wxMkdir(dataDirectory);
        wxFFile(dataDirectory + "/gui_rpc_auth.cfg", "w").Write("local-secret\n");
        m_environment->SetVariable("PXC_BOINC_DATA_DIR", dataDirectory);
        m_owner = WaitForMainWindow();
        ASSERT_NE(nullptr, m_owner);
    }

    // Shows the dialog modally, types the host name, and runs `action` on it from inside its modal loop.
    int ShowAndType(const wxString& hostName, const std::function<void(CDlgConnection&)>& action)
    {
        CDlgConnection dialog(m_owner, wxEmptyString, wxSize(400, 300));
        CModalDialogHook hook(CModalDialogHook::ShowAndRun(
            [&](wxDialog&)
            {
                dialog.GetHostNameCtrl()->SetValue(hostName);
                action(dialog);
            }));
        return dialog.ShowModal();
    }

    static void TypeAndOk(CDlgConnection& dialog, const wxString& port)
    {
        dialog.GetPasswordCtrl()->SetValue("typed");
        dialog.GetPortCtrl()->SetValue(port);
        dialog.GetConnectOnStartupCtrl()->SetValue(true);
        ClickButton(*dialog.FindWindow(wxID_OK));
    }

    CInterface* m_owner = nullptr;
    // OK connects in the background, to ports where nothing listens: the failure questions that follow
    // are declined, whenever they come.
    CModalDialogHook m_declineQuestions{[](wxDialog& dialog) {
        return dynamic_cast<wxMessageDialogBase*>(&dialog) ? static_cast<int>(wxID_NO) : static_cast<int>(wxID_NONE);
    }};
};

TEST_F(DlgConnectionTest, ALocalNameIsReplacedAndFilledFromThePasswordFile)
{
    const wxString shortName = GetLocalShortHostName();
    for (const wxString& typed :
         {wxString("localhost"), wxString("127.0.0.1"), wxString("LocalHost.LocalDomain"), wxGetHostName().Upper()})
    {
        wxString host, password, port;
        ShowAndType(typed,
                    [&](CDlgConnection& dialog)
                    {
                        host = dialog.GetHostNameCtrl()->GetValue();
                        password = dialog.GetPasswordCtrl()->GetValue();
                        port = dialog.GetPortCtrl()->GetValue();
                    });
        EXPECT_EQ(shortName, host) << typed;
        EXPECT_EQ("local-secret", password) << typed;
        EXPECT_EQ("31416", port) << typed;
    }
}

TEST_F(DlgConnectionTest, ASavedConnectionFillsTheBoxesWithTheLocalPasswordForThisComputer)
{
    ASSERT_TRUE(SaveConnection("remote-box", "saved-secret", "4321", true));
    ASSERT_TRUE(SaveConnection(GetLocalShortHostName(), "stale", "1234", false));
    const struct
    {
        const char* typed;
        const char* password;
        const char* port;
        bool checked;
    } cases[] = {
        {"Remote-Box", "saved-secret", "4321", true},
        {"localhost", "local-secret", "1234", false},
    };
    for (const auto& c : cases)
    {
        wxString password, port;
        bool checked = !c.checked;
        ShowAndType(c.typed,
                    [&](CDlgConnection& dialog)
                    {
                        // What the user typed is replaced again when the dialog is activated.
                        dialog.GetPasswordCtrl()->ChangeValue("typed over");
                        dialog.UpdateConnectionDetails();
                        password = dialog.GetPasswordCtrl()->GetValue();
                        port = dialog.GetPortCtrl()->GetValue();
                        checked = dialog.GetConnectOnStartupCtrl()->GetValue();
                    });
        EXPECT_EQ(c.password, password) << c.typed;
        EXPECT_EQ(c.port, port) << c.typed;
        EXPECT_EQ(c.checked, checked) << c.typed;
    }
}

TEST_F(DlgConnectionTest, OkStoresTheLowerCasedHostAndConnectsToTheLeadingDigitsOfThePort)
{
    const struct
    {
        const char* typed;
        const char* stored;
        const char* port;
        int32_t connectedPort;
    } cases[] = {
        {"MyHost", "myhost", "8080x", 8080},
        {"Other.Example", "other.example", "abc", 0},
        {"third", "third", "99999999999", -1}, // out of range: stored, but not connected
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(wxID_OK, ShowAndType(c.typed, [&](CDlgConnection& dialog) { TypeAndOk(dialog, c.port); })) << c.typed;
        wxString password, port;
        long flag = 0;
        ASSERT_TRUE(LoadConnection(c.stored, password, port, flag)) << c.typed;
        EXPECT_EQ("typed", password) << c.typed;
        EXPECT_EQ(c.port, port) << c.typed;
        EXPECT_EQ(1, flag) << c.typed;
        int32_t connectedPort = -1;
        EXPECT_EQ(c.connectedPort >= 0, FindAddedHost(c.stored, &connectedPort) != nullptr) << c.typed;
        if (c.connectedPort >= 0)
        {
            EXPECT_EQ(c.connectedPort, connectedPort) << c.typed;
        }
    }
    wxArrayString saved;
    wxGetApp().GetConfigManager()->EnumerateGroups("Connections", wxEmptyString, saved);
    EXPECT_EQ(3u, saved.size()) << "no entry under a mixed-case name";
}

TEST_F(DlgConnectionTest, CancelAndAnEmptyHostNameStoreAndConnectNothing)
{
    EXPECT_EQ(wxID_CANCEL, ShowAndType("cancelled-host",
                                       [](CDlgConnection& dialog)
                                       {
                                           dialog.GetPasswordCtrl()->SetValue("typed");
                                           ClickButton(*dialog.FindWindow(wxID_CANCEL));
                                       }));
    EXPECT_EQ(wxID_OK, ShowAndType("", [](CDlgConnection& dialog) { TypeAndOk(dialog, "31416"); }));

    wxString password, port;
    long flag = 0;
    EXPECT_FALSE(LoadConnection("cancelled-host", password, port, flag));
    EXPECT_FALSE(ReadTextFile(CConfigManager::GetSettingsFilePath()).Contains("typed"));
    wxString value;
    EXPECT_FALSE(wxGetApp().GetConfigManager()->GetConfigValue("Connections", "", "Port", "", value));
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    EXPECT_TRUE(hosts.empty());
}
} // namespace
