#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "app/base/LogManager.h"
#include "dialogs/DlgAddProject.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "tests/app/SimulatedClientPageTest.h"
#include "tools/simclient/SimulatedCoreClient.h"

namespace
{
const wxString kAccountKey = "5f3c0a9e7d21b64c8e0f1a2b3c4d5e6f";

// The program connected to one simulated host at start-up, the simulation frozen: an attach still ends,
// over the core client's polls.
class DlgAddProjectTest : public CSimulatedClientPageTest
{
protected:
    void SetUp() override
    {
        CSimulatedClientPageTest::SetUp();
        if (HasFatalFailure())
            return;
        m_host = m_page->GetHost();
        // The host's own projects are in the model, as they are long before a user opens the dialog.
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                std::vector<PXCPROJECT> projects;
                CPXCClient::GetClientState()->EnumerateProjects(projects, m_host);
                return projects.size() == 3;
            }));
    }

    // Opens the dialog modally on the host and runs `action` inside its modal loop; ShowModal's result.
    int RunDialog(const std::function<void(CDlgAddProject&)>& action)
    {
        CModalDialogHook hook(
            CModalDialogHook::ShowAndRun([&](wxDialog& dialog) { action(static_cast<CDlgAddProject&>(dialog)); }));
        CDlgAddProject dialog(m_window, m_host);
        return dialog.ShowModal();
    }

    static void Submit(CDlgAddProject& dialog, const wxString& url, const wxString& key)
    {
        dialog.GetURLCtrl()->SetValue(url);
        dialog.GetAccountKeyCtrl()->SetValue(key);
        ClickButton(*dialog.FindWindow(wxID_OK));
    }

    bool ModelHasProject(const wxString& url) const
    {
        std::vector<PXCPROJECT> projects;
        CPXCClient::GetClientState()->EnumerateProjects(projects, m_host);
        for (PXCPROJECT handle : projects)
        {
            CPXCProject record;
            if (CPXCClient::GetClientState()->GetProject(handle, &record) == PXCERR_SUCCESS &&
                record.GetMasterURL() == url)
                return true;
        }
        return false;
    }

    wxString LogText() const { return ReadTextFile(m_environment->GetWorkingDirectory() + "/" + LOG_FILE_NAME); }

    PXCHOST m_host = nullptr;
};

TEST_F(DlgAddProjectTest, ACatalogueProjectIsAttachedWithoutWaitingAndArrivesInTheModel)
{
    const auto& catalog = SimProjectCatalog();
    const wxString url = wxString::FromUTF8(catalog[3].url);
    bool listed = false, attachingShown = false, fieldsLocked = false;
    const int result = RunDialog(
        [&](CDlgAddProject& dialog)
        {
            // The host's all-projects list fills the URL box once a worker has fetched it, by name and without
            // the host's own three projects. Picking one puts its URL in the box.
            wxComboBox& box = *dialog.GetURLCtrl();
            listed = PumpUntil([&] { return box.GetCount() == catalog.size() - 3; });
            const int entry = box.FindString(wxString::FromUTF8(catalog[3].name) + " - " + url);
            ASSERT_NE(wxNOT_FOUND, entry);
            box.SetSelection(entry);
            wxCommandEvent picked(wxEVT_COMBOBOX, box.GetId());
            picked.SetInt(entry);
            box.GetEventHandler()->ProcessEvent(picked);
            EXPECT_TRUE(PumpUntil([&] { return box.GetValue() == url; })) << box.GetValue();
            dialog.GetAccountKeyCtrl()->SetValue(kAccountKey);
            ClickButton(*dialog.FindWindow(wxID_OK));
            // The click returned before the core client answered.
            attachingShown = dialog.IsAttaching() && dialog.GetNoteText().StartsWith("Attaching to " + url);
            fieldsLocked = !dialog.GetURLCtrl()->IsEnabled() && !dialog.GetAccountKeyCtrl()->IsEnabled() &&
                           !dialog.FindWindow(wxID_OK)->IsEnabled();
            PumpUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(20));
        });
    EXPECT_TRUE(listed);
    EXPECT_TRUE(attachingShown);
    EXPECT_TRUE(fieldsLocked);
    EXPECT_EQ(wxID_OK, result);
    EXPECT_TRUE(PumpUntil([&] { return ModelHasProject(url); }));

    ExitProgram();
    const wxString log = LogText();
    EXPECT_TRUE(log.Contains("Attaching simhost to the project at " + url)) << log;
    EXPECT_TRUE(log.Contains("simhost attached to the project at " + url)) << log;
    EXPECT_FALSE(log.Contains(kAccountKey)) << log;
}

TEST_F(DlgAddProjectTest, EachFailureSaysWhatHappenedAndTheDialogStaysOpen)
{
    const auto& catalog = SimProjectCatalog();
    const struct
    {
        const char* name;
        wxString url, key;
        std::vector<wxString> said; // parts of the note
        bool sent;                  // whether the request reached the core client
    } cases[] = {
        {"no URL", "", kAccountKey, {"Enter the project's URL"}, false},
        {"not a web address", "ftp://files.example.org/", kAccountKey, {"is not a project URL"}, false},
        {"no key", wxString::FromUTF8(catalog[3].url), " ", {"Enter your account key", "account page"}, false},
        {"attached already",
         wxString::FromUTF8(catalog[0].url),
         kAccountKey,
         {"already attached to this project", "The core client said: Already attached to project"},
         true},
        {"a URL the client cannot use", "http:///alpha/", kAccountKey, {"cannot use this URL"}, true},
    };
    int sent = 0;
    const int result = RunDialog(
        [&](CDlgAddProject& dialog)
        {
            for (const auto& c : cases)
            {
                Submit(dialog, c.url, c.key);
                sent += c.sent;
                EXPECT_TRUE(PumpUntil(
                    [&]
                    {
                        return !dialog.IsAttaching() &&
                               std::all_of(c.said.begin(), c.said.end(),
                                           [&](const wxString& part) { return dialog.GetNoteText().Contains(part); });
                    }))
                    << c.name << ": " << dialog.GetNoteText();
                EXPECT_TRUE(dialog.IsModal()) << c.name;
                EXPECT_TRUE(dialog.GetURLCtrl()->IsEnabled()) << c.name;
                EXPECT_EQ(sent, m_sim->GetRequestCount(0, "project_attach")) << c.name;
            }

            // The host drops its connection: the request never leaves.
            CClientState::FindHost(m_host)->SetDisconnectedIfConnected();
            Submit(dialog, wxString::FromUTF8(catalog[3].url), kAccountKey);
            EXPECT_TRUE(dialog.GetNoteText().Contains("is not connected")) << dialog.GetNoteText();
            EXPECT_FALSE(dialog.IsAttaching());
        });
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_EQ(sent, m_sim->GetRequestCount(0, "project_attach"));
}

// The answer comes to a dialog that is gone: it is dropped, and the project arrives all the same.
TEST_F(DlgAddProjectTest, ClosingTheDialogWhileItAttachesLeavesTheAttachToTheClient)
{
    const wxString url = wxString::FromUTF8(SimProjectCatalog()[4].url);
    bool attaching = false;
    const int result = RunDialog(
        [&](CDlgAddProject& dialog)
        {
            Submit(dialog, url, kAccountKey);
            attaching = dialog.IsAttaching();
        });
    EXPECT_TRUE(attaching);
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_TRUE(PumpUntil([&] { return ModelHasProject(url); }));
    EXPECT_EQ(2, m_sim->GetRequestCount(0, "project_attach_poll")); // in progress, then attached
}
} // namespace
