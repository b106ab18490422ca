/*
 * Exercises the connection dialog while it runs modally inside the started program. It checks how
 * a typed host name fills in or clears the password, port and start-up box, how OK validates the
 * input, saves it and connects, and that Cancel leaves settings and hosts untouched. The fixture's
 * set-up places a password file in a core-client data folder, so this computer's names get that
 * password. ShowAndType builds the dialog, and a modal hook runs each test's action inside the
 * dialog's modal loop. Results are captured into locals and checked once ShowModal returns, while
 * a fixture-wide hook declines the message boxes raised by failed background connections.
 */
#include "dialogs/DlgConnection.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/BOINCGUIApp.h"
#include "app/base/ConfigManager.h"
#include "app/base/Connections.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/support/FakeCoreClient.h"

namespace
{
// Fixture that starts the program with a local data folder holding a password file, then waits for
// the main window that every dialog is parented to.
class DlgConnectionTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the data folder is made under the environment root it
        // provides.
        CProgramTest::SetUp();
        // The local core client's folder, set after start so that the program asks no first-run question.
        const wxString dataDirectory = m_environment->GetRoot() + "/boinc";
        wxMkdir(dataDirectory);
        // The file's text, without its newline, is what the tests expect in the password box for
        // any of this computer's names.
        wxFFile(dataDirectory + "/gui_rpc_auth.cfg", "w").Write("local-secret\n");
        m_environment->SetVariable("PXC_BOINC_DATA_DIR", dataDirectory);
        // Set-up fails here if no main window appears, so no test runs with a null parent.
        m_owner = WaitForMainWindow();
        ASSERT_NE(nullptr, m_owner);
    }

    // Shows the dialog modally, types the host name, and runs `action` on it from inside its modal loop.
    int ShowAndType(const wxString& hostName, const std::function<void(CDlgConnection&)>& action)
    {
        // The dialog lives on this stack frame and is destroyed after ShowModal returns, once the
        // action has run.
        CDlgConnection dialog(m_owner, wxEmptyString, wxSize(400, 300));
        // The hook fires once the dialog is shown; the name is set before the action runs, so an
        // empty name lets the action type from scratch.
        CModalDialogHook hook(CModalDialogHook::ShowAndRun(
            [&](wxDialog&)
            {
                dialog.GetHostNameCtrl()->SetValue(hostName);
                action(dialog);
            }));
        // Returns the dialog's modal result, such as wxID_OK after an accepted OK or wxID_CANCEL
        // after Cancel.
        return dialog.ShowModal();
    }

    // Types the text one key at a time where the caret is, as a user does.
    static void TypeKeys(wxTextCtrl& box, const wxString& text)
    {
        // WriteText inserts at the caret and raises a text event for each character, so the
        // dialog's handlers see every partial name, unlike a single SetValue.
        for (const wxUniChar key : text)
            box.WriteText(wxString(key));
    }

    // Fills in the password, port and start-up box and clicks OK; the password "typed" and the
    // checked box are what the OK test reads back as "typed" and flag 1.
    static void TypeAndOk(CDlgConnection& dialog, const wxString& port)
    {
        dialog.GetPasswordCtrl()->SetValue("typed");
        dialog.GetPortCtrl()->SetValue(port);
        dialog.GetConnectOnStartupCtrl()->SetValue(true);
        ClickButton(*dialog.FindWindow(wxID_OK));
    }

    // Parent of every dialog the tests build; set in SetUp.
    CInterface* m_owner = nullptr;
    // OK connects in the background, to ports where nothing listens: the failure questions that follow
    // are declined, whenever they come.
    CModalDialogHook m_declineQuestions{[](wxDialog& dialog) {
        // Only message dialogs are answered, with No; any other dialog gets wxID_NONE from this
        // hook.
        return dynamic_cast<wxMessageDialogBase*>(&dialog) ? static_cast<int>(wxID_NO) : static_cast<int>(wxID_NONE);
    }};
};

// Four spellings of this computer: the loopback name, the loopback address, a mixed-case local
// domain name and the host name in upper case. While each is typed, the box keeps exactly the
// typed text but the password and default port are filled in. Leaving the box then replaces the
// text with the short local name.
TEST_F(DlgConnectionTest, ALocalNameIsFilledInWhileTypedAndReplacedWhenTheBoxIsLeft)
{
    // Computed once, because every spelling must end as this same short name.
    const wxString shortName = GetLocalShortHostName();
    for (const wxString& typed :
         {wxString("localhost"), wxString("127.0.0.1"), wxString("LocalHost.LocalDomain"), wxGetHostName().Upper()})
    {
        wxString whileTyping, password, port, left;
        ShowAndType(wxEmptyString,
                    [&](CDlgConnection& dialog)
                    {
                        TypeKeys(*dialog.GetHostNameCtrl(), typed);
                        whileTyping = dialog.GetHostNameCtrl()->GetValue();
                        password = dialog.GetPasswordCtrl()->GetValue();
                        port = dialog.GetPortCtrl()->GetValue();
                        // A synthetic kill-focus event, dispatched through the control, runs the
                        // dialog's leave handler without moving real focus.
                        wxFocusEvent leave(wxEVT_KILL_FOCUS, dialog.GetHostNameCtrl()->GetId());
                        leave.SetEventObject(dialog.GetHostNameCtrl());
                        dialog.GetHostNameCtrl()->HandleWindowEvent(leave);
                        left = dialog.GetHostNameCtrl()->GetValue();
                    });
        EXPECT_EQ(typed, whileTyping) << "typing is not disturbed";
        EXPECT_EQ("local-secret", password) << typed;
        EXPECT_EQ("31416", port) << typed;
        EXPECT_EQ(shortName, left) << typed;
    }
}

// Both a saved remote entry and this computer's names fill in a password. Typing more letters
// makes a different host, and a password that was filled in must then be cleared, while one the
// user typed stays. For example, "remote-box" followed by "2" gives "remote-box2", which has no
// saved entry.
TEST_F(DlgConnectionTest, AFilledInPasswordDoesNotFollowTheNameToAnotherHost)
{
    // Saved without the start-up flag; only its password matters here.
    ASSERT_TRUE(SaveConnection("remote-box", "saved-secret", "4321", false));
    const struct
    {
        const char* first;
        const char* userPassword; // typed by the user after the fill; empty for none
        const char* more;
        const char* expected;
    } cases[] = {
        {"localhost", "", ".example.org", ""},
        {"remote-box", "", "2", ""},
        {"localhost", "typed-by-me", ".example.org", "typed-by-me"},
    };
    for (const auto& c : cases)
    {
        wxString filled, password;
        ShowAndType(wxEmptyString,
                    [&](CDlgConnection& dialog)
                    {
                        TypeKeys(*dialog.GetHostNameCtrl(), c.first);
                        filled = dialog.GetPasswordCtrl()->GetValue();
                        if (*c.userPassword)
                            dialog.GetPasswordCtrl()->SetValue(c.userPassword);
                        TypeKeys(*dialog.GetHostNameCtrl(), c.more);
                        password = dialog.GetPasswordCtrl()->GetValue();
                    });
        // Proves the first name did fill something, so an empty password afterwards means it was
        // cleared rather than never filled.
        EXPECT_FALSE(filled.empty()) << c.first;
        EXPECT_EQ(c.expected, password) << c.first << c.more;
    }
}

// Built without being shown: OK is the default item, so Enter activates it, and the port box is at
// least as wide as one sized to show the five digits of the default port.
TEST_F(DlgConnectionTest, EnterPressesOkAndThePortBoxShowsFiveDigits)
{
    CDlgConnection dialog(m_owner, wxEmptyString, wxSize(400, 300));
    EXPECT_EQ(dialog.FindWindow(wxID_OK), dialog.GetDefaultItem());
    wxTextCtrl* port = dialog.GetPortCtrl();
    EXPECT_GE(port->GetSize().x, port->GetSizeFromTextSize(port->GetTextExtent("31416").x).x);
}

TEST_F(DlgConnectionTest, ASavedConnectionFillsTheBoxesWithTheLocalPasswordForThisComputer)
{
    ASSERT_TRUE(SaveConnection("remote-box", "saved-secret", "4321", true));
    ASSERT_TRUE(SaveConnection(GetLocalShortHostName(), "stale", "1234", false));
    ASSERT_TRUE(SaveConnection("127.0.0.1", "other", "4242", true));
    const struct
    {
        const char* typed;
        const char* password;
        const char* port;
        bool checked;
    } cases[] = {
        {"Remote-Box", "saved-secret", "4321", true},
        {"localhost", "local-secret", "1234", false},
        {"127.0.0.1", "local-secret", "4242", true}, // saved under another of this computer's names
    };
    for (const auto& c : cases)
    {
        wxString password, port;
        // Starts as the opposite of the expected value, so a box that was never read fails the
        // comparison.
        bool checked = !c.checked;
        ShowAndType(c.typed,
                    [&](CDlgConnection& dialog)
                    {
                        // What the user typed is replaced again when the dialog is activated.
                        dialog.GetPasswordCtrl()->ChangeValue("typed over");
                        // Called directly, as activating the dialog would. ChangeValue above
                        // raises no text event, so only this call can replace "typed over".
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

// OK saves the entry under the trimmed, lower-cased name, or the short local name for a loopback
// name, and adds a host on the typed port. Three saved groups afterwards show that no second entry
// was kept under the typed case.
TEST_F(DlgConnectionTest, OkStoresTheLowerCasedHostAndConnectsIt)
{
    // Ports where nothing listens: a fake core client's, once it is closed.
    wxString closedPort;
    {
        CFakeCoreClient gone;
        // Only the port number outlives this scope; the fake is gone by the time OK connects to
        // it.
        closedPort = wxString::Format("%u", gone.Port());
    }
    const struct
    {
        const char* typed;
        wxString stored;
        wxString port;
    } cases[] = {
        {"MyHost.Invalid", "myhost.invalid", "8080"},
        {" Other.Invalid ", "other.invalid", " 31416 "},
        {"LOCALHOST", GetLocalShortHostName(), closedPort},
    };
    for (const auto& c : cases)
    {
        // The third case's port is the closed one, so its background connection fails and the
        // fixture's hook declines the resulting question.
        EXPECT_EQ(wxID_OK, ShowAndType(c.typed, [&](CDlgConnection& dialog) { TypeAndOk(dialog, c.port); })) << c.typed;
        wxString password, port;
        // TypeAndOk checked the start-up box, so 1 is expected here.
        long flag = 0;
        ASSERT_TRUE(LoadConnection(c.stored, password, port, flag)) << c.typed;
        EXPECT_EQ("typed", password) << c.typed;
        // The port is stored as typed, spaces included: " 31416 " is saved as is, while the host
        // below connects on the parsed 31416.
        EXPECT_EQ(c.port, port) << c.typed;
        EXPECT_EQ(1, flag) << c.typed;
        int32_t connectedPort = -1;
        // FindAddedHost also reports the port the host was added with, for comparison with the
        // parsed typed port.
        EXPECT_NE(nullptr, FindAddedHost(c.stored, &connectedPort)) << c.typed;
        EXPECT_EQ(ParsePortNumber(c.port), connectedPort) << c.typed;
    }
    wxArrayString saved;
    wxGetApp().GetConfigManager()->EnumerateGroups("Connections", wxEmptyString, saved);
    EXPECT_EQ(3u, saved.size()) << "no entry under a mixed-case name";
}

// Each invalid input raises a message box and leaves the dialog open. Ports 99999, "8080x", 0 and
// an empty port fail the 1 to 65535 check, and an empty or spaces-only name fails the name check.
// No case saves an entry or adds a host.
TEST_F(DlgConnectionTest, AWrongPortOrNoHostNameIsExplainedAndTheDialogStaysOpen)
{
    const struct
    {
        const char* host;
        const char* port;
        const char* message;
    } cases[] = {
        {"somehost", "99999", "The port \"99999\" is not a number from 1 to 65535"},
        {"somehost", "8080x", "The port \"8080x\" is not a number from 1 to 65535"},
        {"somehost", "0", "is not a number from 1 to 65535"},
        {"somehost", "", "is not a number from 1 to 65535"},
        {"", "31416", "Enter the host name or address"},
        {"  ", "31416", "Enter the host name or address"},
    };
    for (const auto& c : cases)
    {
        wxString message;
        bool stillOpen = false;
        ShowAndType(c.host,
                    [&](CDlgConnection& dialog)
                    {
                        // Answers the error box with OK; declared inside the action so that it
                        // records the message raised by this very click.
                        CModalDialogHook answer(wxID_OK);
                        TypeAndOk(dialog, c.port);
                        message = answer.GetLastMessage();
                        // Still modal after the click means OK did not end the dialog.
                        stillOpen = dialog.IsModal();
                    });
        EXPECT_TRUE(message.Contains(c.message)) << c.host << ":" << c.port << " said " << message;
        EXPECT_TRUE(stillOpen) << c.host << ":" << c.port;
    }
    EXPECT_TRUE(GetSavedConnections().empty());
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    EXPECT_TRUE(hosts.empty());
}

// Replacing the settings file with a folder makes saving fail. The dialog then reports the
// failure, naming the settings path, stays open, and adds no host.
TEST_F(DlgConnectionTest, AConnectionThatCannotBeSavedIsToldInTheDialogAndNotMade)
{
    // A folder where the settings file was: not even root can replace it with the file.
    const wxString settings = CConfigManager::GetSettingsFilePath();
    wxRemoveFile(settings);
    ASSERT_TRUE(wxMkdir(settings));
    wxString message;
    bool stillOpen = false;
    ShowAndType("unsaved-host",
                [&](CDlgConnection& dialog)
                {
                    CModalDialogHook answer(wxID_OK);
                    TypeAndOk(dialog, "31416");
                    message = answer.GetLastMessage();
                    stillOpen = dialog.IsModal();
                });
    // Removed before the expectations so the folder is gone whatever they find.
    wxRmdir(settings);
    EXPECT_TRUE(message.StartsWith("The connection to unsaved-host could not be saved in " + settings)) << message;
    EXPECT_TRUE(stillOpen);
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    EXPECT_TRUE(hosts.empty()) << "connected as if it had been saved";
}

// Cancel ends the dialog with wxID_CANCEL even after a password was typed; nothing is saved and no
// host is added.
TEST_F(DlgConnectionTest, CancelStoresAndConnectsNothing)
{
    EXPECT_EQ(wxID_CANCEL, ShowAndType("cancelled-host",
                                       [](CDlgConnection& dialog)
                                       {
                                           dialog.GetPasswordCtrl()->SetValue("typed");
                                           ClickButton(*dialog.FindWindow(wxID_CANCEL));
                                       }));
    EXPECT_TRUE(GetSavedConnections().empty());
    // Checks the raw file text, not only the parsed connection groups, for the typed password.
    EXPECT_FALSE(ReadTextFile(CConfigManager::GetSettingsFilePath()).Contains("typed"));
    std::vector<PXCHOST> hosts;
    CPXCClient::GetClientState()->EnumerateHosts(hosts);
    EXPECT_TRUE(hosts.empty());
}
} // namespace
