/*
 * Tests the projects list of a client page against a simulated core client. Cards appear when the
 * list expands and follow renames, removals and additions. Card buttons, the more-actions menu,
 * the details dialog and the add-project dialog send requests, and the simulator counts them per
 * name. Failures show in the page's info bar or inside the dialog where the user acted. The
 * fixture reads the projects of simulated host 0 and the model's task instances. CModalDialogHook
 * answers or drives modal dialogs, PumpUntil waits for the asynchronous results, and
 * ProjectActionQuestionTest checks the confirmation text alone.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "dialogs/DlgAddProject.h"
#include "dialogs/DlgProjectDetails.h"
#include "dialogs/ProjectActions.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "library/state/SyncProfile.h"
#include "tests/app/ProjectPageSupport.h"
#include "tests/app/SimulatedClientPageTest.h"
#include "tests/app/TransferPageSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetProject.h"
#include "widgets/WidgetProjects.h"

namespace
{
class ProjectsTest : public CSimulatedClientPageTest
{
protected:
    void SetUp() override
    {
        CSimulatedClientPageTest::SetUp();
        // After a fatal failure in the base set-up, m_list stays null and the test body stops on
        // its own check.
        if (HasFatalFailure())
            return;
        m_list = m_page->GetProjects();
        ASSERT_NE(nullptr, m_list);
    }

    // The simulated host's project names, sorted.
    std::vector<wxString> SimulatedNames() const
    {
        std::vector<wxString> names;
        // Simulated host 0 is the one the page shows; names are converted from UTF-8.
        for (const auto& project : m_sim->GetProjects(0))
            names.push_back(wxString::FromUTF8(project.name));
        // Sorted so that comparing with ProjectCardTitles also requires the cards to be in name
        // order.
        std::sort(names.begin(), names.end());
        return names;
    }

    CSimulatedHost::Project SimulatedProject(const wxString& name) const
    {
        for (const auto& project : m_sim->GetProjects(0))
        {
            if (wxString::FromUTF8(project.name) == name)
                return project;
        }
        // A missing name records a non-fatal failure and yields an empty Project, so the caller
        // goes on comparing with empty fields.
        ADD_FAILURE() << "no simulated project " << name;
        return {};
    }

    // The library retires a project once neither the state nor a task names it; a page synchronizes the state
    // hourly and the tasks only while their list is expanded: both often here.
    void SynchronizeStateOften() const
    {
        CPXCClient::GetClientState()->SetSyncInterval(m_page->GetHost(), PXCSYNC_STATE, 1);
        CPXCClient::GetClientState()->SetSyncInterval(m_page->GetHost(), PXCSYNC_TASKINSTANCES, 1);
    }

    // Expanded, and every project of the host has its card.
    void ExpandAndWaitForCards()
    {
        m_list->Expand(true);
        // Equality with the sorted names means every project has exactly one card and the cards
        // are in name order.
        ASSERT_TRUE(PumpUntil([&] { return ProjectCardTitles(*m_list) == SimulatedNames(); }))
            << "cards: " << ::testing::PrintToString(ProjectCardTitles(*m_list));
    }

    // The names of the project's tasks in the model.
    std::vector<wxString> ModelTaskNames(PXCPROJECT project) const
    {
        CClientState* state = CPXCClient::GetClientState();
        std::vector<PXCTASKINSTANCE> handles;
        // Takes every task instance of the page's host and keeps those of the given project.
        // Records that cannot be read are skipped.
        state->EnumerateTaskInstances(handles, m_page->GetHost());
        std::vector<wxString> names;
        for (PXCTASKINSTANCE handle : handles)
        {
            CPXCTaskInstance record;
            if (state->GetTaskInstance(handle, &record) == PXCERR_SUCCESS && record.GetProjectHandle() == project)
                names.push_back(record.GetName());
        }
        return names;
    }

    static void Toggle(wxCheckBox& box, bool checked)
    {
        box.SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
        event.SetEventObject(&box);
        event.SetInt(checked ? 1 : 0);
        box.GetEventHandler()->ProcessEvent(event);
    }

    CWidgetProjects* m_list = nullptr;
};

TEST_F(ProjectsTest, ExpandingSynchronizesProjectsAndEachCardShowsWhatAVolunteerChecks)
{
    const CHost* host = CClientState::FindHost(m_page->GetHost());
    // The interval is 0 while no projects sync profile exists. Expanding the list sets it to 1,
    // and folding it brings it back to 0.
    auto interval = [host]
    {
        const CSyncProfile* profile = host->FindSyncProfile(PXCSYNC_PROJECTS);
        return profile ? profile->GetInterval() : 0u;
    };
    EXPECT_EQ(0u, interval()) << "collapsed at first";
    ExpandAndWaitForCards();
    EXPECT_EQ(1u, interval());
    // At least two projects are needed to have both a suspended card and an active one.
    ASSERT_GE(SimulatedNames().size(), 2u);

    // The simulated host's last project is suspended through the GUI: only its card offers Resume.
    for (CWidgetProject* card : m_list->GetProjectWidgets())
    {
        // The simulator's flag is the reference: a suspended project shows Resume and hides
        // Suspend, and an active one does the opposite.
        const bool suspended = SimulatedProject(card->GetTitle()).suspendedViaGui;
        EXPECT_EQ(suspended, card->GetResumeButton()->IsShown()) << card->GetTitle();
        EXPECT_NE(suspended, card->GetSuspendButton()->IsShown()) << card->GetTitle();

        // Expanding fills the rows read below.
        card->Expand(true);
        const CSimulatedHost::Project project = SimulatedProject(card->GetTitle());
        EXPECT_EQ(project.userName, card->GetValue("User:").ToStdString());
        EXPECT_EQ(project.teamName, card->GetValue("Team:").ToStdString());
        EXPECT_TRUE(card->GetValue("User credit:").EndsWith(" average")) << card->GetValue("User credit:");
        EXPECT_TRUE(card->GetValue("Resource share:").Contains("%)")) << card->GetValue("Resource share:");
        EXPECT_EQ(suspended, card->GetValue("Status:").StartsWith("Suspended by user")) << card->GetValue("Status:");
    }

    m_list->Expand(false);
    EXPECT_EQ(0u, interval());
}

TEST_F(ProjectsTest, RenamedRemovedAndAddedProjectsLeaveExactlyTheLiveCards)
{
    ExpandAndWaitForCards();
    const std::vector<CWidgetProject*> cards = m_list->GetProjectWidgets();
    // One card is expanded and one folded, because the two take a rename differently.
    CWidgetProject* expanded = cards[0];
    CWidgetProject* collapsed = cards[1];
    expanded->Expand(true);
    // The URL is taken while the title still matches the simulator.
    const std::string expandedUrl = SimulatedProject(expanded->GetTitle()).url;
    const wxString collapsedTitle = collapsed->GetTitle();

    // A project without a name is titled by its URL until the name comes.
    m_sim->RenameProject(0, expandedUrl, "");
    EXPECT_TRUE(PumpUntil([&] { return expanded->GetTitle() == expandedUrl; })) << expanded->GetTitle();
    // An expanded card takes the new name at the next update; a folded one keeps its title.
    m_sim->RenameProject(0, expandedUrl, "zeta renamed");
    // Looked up by the old title, which still names the project in the simulator just before this
    // rename.
    m_sim->RenameProject(0, SimulatedProject(collapsedTitle).url, "zeta folded");
    EXPECT_TRUE(PumpUntil([&] { return expanded->GetTitle() == "zeta renamed"; })) << expanded->GetTitle();
    EXPECT_EQ(collapsedTitle, collapsed->GetTitle());

    // One goes and another comes: the list and the body hold the live cards only.
    SynchronizeStateOften();
    m_sim->AddCatalogProject(0);
    m_sim->RemoveProject(0, expandedUrl);
    // Captured after both the addition and the removal.
    std::vector<wxString> expected = SimulatedNames();
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const auto& live = m_list->GetProjectWidgets();
            // The count alone could match before anything changed, since one project came and one
            // went. Waiting for the expanded card to leave the list is what confirms the removal.
            return live.size() == expected.size() && std::find(live.begin(), live.end(), expanded) == live.end();
        }))
        << ::testing::PrintToString(ProjectCardTitles(*m_list));
    // Lets deferred window deletions run before the body's sizer items and card windows are
    // counted.
    PumpPending();
    const auto& live = m_list->GetProjectWidgets();
    // The sizer and the body's card windows must both hold only the listed cards.
    EXPECT_EQ(live.size(), m_list->GetBody()->GetSizer()->GetItemCount());
    EXPECT_EQ(live.size(), ProjectCardWindows(*m_list));
    // Titles of cards that were folded while renamed lag behind the host, so compare by project.
    std::vector<std::string> urls, simulatedUrls;
    for (CWidgetProject* card : live)
    {
        CPXCProject record;
        ASSERT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetProject(card->GetProject(), &record));
        urls.push_back(record.GetMasterURL().ToStdString());
    }
    for (const auto& project : m_sim->GetProjects(0))
        simulatedUrls.push_back(project.url);
    std::sort(urls.begin(), urls.end());
    std::sort(simulatedUrls.begin(), simulatedUrls.end());
    EXPECT_EQ(simulatedUrls, urls);
}

TEST_F(ProjectsTest, CardActionsReachTheClientAndTheCardFollows)
{
    ExpandAndWaitForCards();
    // A card whose project is not suspended, so Suspend is the button offered.
    CWidgetProject* card = FindProjectCard(*m_list, [](const CPXCProject& p) { return !p.IsSuspendedViaGUI(); });
    ASSERT_NE(nullptr, card);
    card->Expand(true);
    const wxString name = card->GetTitle();

    ClickButton(*card->GetSuspendButton());
    EXPECT_TRUE(PumpUntil([&] { return card->GetResumeButton()->IsShown(); }));
    EXPECT_FALSE(card->GetSuspendButton()->IsShown());
    // One click sends exactly one request.
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "project_suspend"));
    EXPECT_TRUE(SimulatedProject(name).suspendedViaGui);
    EXPECT_TRUE(card->GetValue("Status:").StartsWith("Suspended by user")) << card->GetValue("Status:");

    ClickButton(*card->GetResumeButton());
    EXPECT_TRUE(PumpUntil([&] { return card->GetSuspendButton()->IsShown(); }));
    EXPECT_FALSE(card->GetResumeButton()->IsShown());
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "project_resume"));
    EXPECT_FALSE(SimulatedProject(name).suspendedViaGui);

    ClickButton(*ProjectCardButton(*card, ProjectButtonId::Update));
    EXPECT_TRUE(PumpUntil([&] { return m_sim->GetRequestCount(0, "project_update") == 1; }));
    // The card's status then shows the pending request.
    EXPECT_TRUE(PumpUntil([&] { return card->GetValue("Status:").Contains("requested by user"); }))
        << card->GetValue("Status:");
}

TEST(ProjectActionQuestionTest, NamesTheTasksThatAreLost)
{
    const struct
    {
        ProjectAction action;
        std::vector<wxString> tasks;
        std::vector<wxString> said;
        std::vector<wxString> unsaid;
    } cases[] = {
        {ProjectAction::Detach,
         {},
         {"Detach this host from project Alpha?", "no tasks on this host, so no task is lost", "add it again"},
         {}},
        {ProjectAction::Detach, {"wu_1"}, {"Its 1 task on this host is lost: wu_1."}, {}},
        {ProjectAction::Reset,
         {"wu_1", "wu_2", "wu_3"},
         {"Reset project Alpha?", "Its 3 tasks on this host are lost: wu_1, wu_2, wu_3.", "stays attached"},
         {}},
        {ProjectAction::Detach,
         {"wu_1", "wu_2", "wu_3", "wu_4", "wu_5"},
         {"Its 5 tasks on this host are lost, among them wu_1, wu_2, wu_3."},
         {"wu_4"}},
    };
    for (const auto& c : cases)
    {
        const wxString question = ProjectActionQuestion(c.action, "Alpha", c.tasks);
        for (const wxString& part : c.said)
            EXPECT_TRUE(question.Contains(part)) << question << "\nlacks: " << part;
        for (const wxString& part : c.unsaid)
            EXPECT_FALSE(question.Contains(part)) << question << "\nnames: " << part;
    }
}

TEST_F(ProjectsTest, DetachAndResetAskFirstNamingTheLostTasksAndTheModelFollows)
{
    ExpandAndWaitForCards();
    // The model has the host's tasks from its first get_state.
    CWidgetProject* card = nullptr;
    // Tasks reach the model only with the host's first get_state, so the test waits. The loop
    // keeps the last card that has tasks.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (CWidgetProject* candidate : m_list->GetProjectWidgets())
            {
                if (!ModelTaskNames(candidate->GetProject()).empty())
                    card = candidate;
            }
            return card != nullptr;
        }));
    const wxString name = card->GetTitle();
    const std::vector<wxString> tasks = ModelTaskNames(card->GetProject());

    // Answered no, nothing is sent.
    {
        // Answers No to each dialog while in scope. The block ends this hook before the Yes hook
        // is installed.
        CModalDialogHook no(wxID_NO);
        ChooseProjectAction(*card, ProjectButtonId::Detach);
        EXPECT_EQ(1, no.GetCount());
        EXPECT_EQ("Detach from Project", no.GetLastTitle());
        EXPECT_TRUE(no.GetLastMessage().StartsWith("Detach this host from project " + name + "?"))
            << no.GetLastMessage();
        // "Its N task" matches both the singular and the plural sentence.
        EXPECT_TRUE(no.GetLastMessage().Contains(wxString::Format("Its %d task", int(tasks.size()))))
            << no.GetLastMessage();
        EXPECT_TRUE(no.GetLastMessage().Contains(tasks.front())) << no.GetLastMessage();
        ChooseProjectAction(*card, ProjectButtonId::Reset);
        EXPECT_EQ(2, no.GetCount());
        EXPECT_TRUE(no.GetLastMessage().StartsWith("Reset project " + name + "?")) << no.GetLastMessage();
        // Delivers any pending work first, so zero counts really mean nothing was sent.
        PumpPending();
        EXPECT_EQ(0, m_sim->GetRequestCount(0, "project_detach"));
        EXPECT_EQ(0, m_sim->GetRequestCount(0, "project_reset"));
    }

    // A reset takes the tasks from the model and leaves the card.
    CModalDialogHook yes(wxID_YES);
    ChooseProjectAction(*card, ProjectButtonId::Reset);
    // The reset empties the project's tasks in the model.
    EXPECT_TRUE(PumpUntil([&] { return ModelTaskNames(card->GetProject()).empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "project_reset"));
    // The card stays, and the list still matches the simulator.
    EXPECT_EQ(SimulatedNames(), ProjectCardTitles(*m_list));

    // A detach with no tasks left says so; the project and its card go.
    ChooseProjectAction(*card, ProjectButtonId::Detach);
    // The question is asked while ChooseProjectAction runs, so its text is already recorded. Since
    // the reset removed the tasks, it says none are lost.
    EXPECT_TRUE(yes.GetLastMessage().Contains("no task is lost")) << yes.GetLastMessage();
    EXPECT_TRUE(PumpUntil([&] { return m_sim->GetRequestCount(0, "project_detach") == 1; }));
    EXPECT_TRUE(PumpUntil([&] { return ProjectCardTitles(*m_list) == SimulatedNames(); }, std::chrono::seconds(10)))
        << ::testing::PrintToString(ProjectCardTitles(*m_list));
    const std::vector<wxString> names = SimulatedNames();
    // The detached project is gone from the simulator.
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), name));
}

TEST_F(ProjectsTest, TheNewTasksToggleShowsTheProjectsStateOnItsCardAndInItsDialog)
{
    ExpandAndWaitForCards();
    CWidgetProject* card = m_list->GetProjectWidgets().front();
    card->Expand(true);
    const wxString name = card->GetTitle();
    EXPECT_FALSE(ProjectCardShowsNoNewTasks(*card));
    ASSERT_NE(nullptr, ProjectCardButton(*card, ProjectButtonId::MoreActions));

    // Acts as ticking the no-new-tasks item. The card's menu, the simulator and the status line
    // all follow.
    ChooseProjectAction(*card, ProjectButtonId::NoNewTasks, true);
    EXPECT_TRUE(PumpUntil([&] { return ProjectCardShowsNoNewTasks(*card); }));
    EXPECT_TRUE(SimulatedProject(name).dontRequestMoreWork);
    EXPECT_TRUE(PumpUntil([&] { return card->GetValue("Status:").Contains("No new tasks"); }))
        << card->GetValue("Status:");

    bool checkedAtOpen = false, checkedAfter = true;
    wxString rowAfter;
    // The function runs while the details dialog is shown. Its results go into locals that are
    // checked once the click has returned.
    CModalDialogHook hook(CModalDialogHook::ShowAndRun(
        [&](wxDialog& dialog)
        {
            wxCheckBox& box = *static_cast<CDlgProjectDetails&>(dialog).GetNoNewTasksCtrl();
            // Read before any change, so it shows the state the dialog opened with: checked, set
            // through the card above.
            checkedAtOpen = box.GetValue();
            Toggle(box, false);
            // Unticking sends project_allowmorework, and the "New tasks:" row changes to Allowed.
            PumpUntil([&] { return DialogValue(dialog, "New tasks:") == "Allowed"; });
            rowAfter = DialogValue(dialog, "New tasks:");
            checkedAfter = box.GetValue();
        }));
    ClickButton(*ProjectCardButton(*card, ProjectButtonId::ViewDetails));
    EXPECT_TRUE(checkedAtOpen);
    EXPECT_EQ("Allowed", rowAfter);
    EXPECT_FALSE(checkedAfter);
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "project_allowmorework"));
    EXPECT_FALSE(SimulatedProject(name).dontRequestMoreWork);
    EXPECT_TRUE(PumpUntil([&] { return !ProjectCardShowsNoNewTasks(*card); }));
}

TEST_F(ProjectsTest, AFailedProjectRequestIsShownWhereTheUserActed)
{
    ExpandAndWaitForCards();
    ASSERT_GE(m_list->GetProjectWidgets().size(), 2u);
    CWidgetProject* card = m_list->GetProjectWidgets()[0];
    CWidgetProject* other = m_list->GetProjectWidgets()[1];
    const wxString name = card->GetTitle();
    const wxString otherName = other->GetTitle();

    // The core client left the project before the model heard of it: it refuses.
    m_sim->RemoveProject(0, SimulatedProject(name).url);
    {
        // The hook lives only for the reset's question.
        CModalDialogHook yes(wxID_YES);
        ChooseProjectAction(*card, ProjectButtonId::Reset);
    }
    // The refusal reaches the info bar, prefixed by the action and the project's name.
    EXPECT_TRUE(PumpUntil([&] { return m_page->GetInfoBarMessage().Contains("no such project"); }))
        << m_page->GetInfoBarMessage();
    EXPECT_TRUE(m_page->GetInfoBarMessage().StartsWith("Could not reset project " + name + "."))
        << m_page->GetInfoBarMessage();

    wxString failure;
    bool checkedAfter = true;
    CModalDialogHook hook(CModalDialogHook::ShowAndRun(
        [&](wxDialog& dialog)
        {
            auto& details = static_cast<CDlgProjectDetails&>(dialog);
            // The second project is removed while its dialog is open, so ticking the box below is
            // refused.
            m_sim->RemoveProject(0, SimulatedProject(otherName).url);
            Toggle(*details.GetNoNewTasksCtrl(), true);
            PumpUntil([&] { return !details.GetFailureText().empty(); });
            failure = details.GetFailureText();
            // The box is read after the failure: it went back to unticked, matching the project,
            // which never stopped new tasks.
            checkedAfter = details.GetNoNewTasksCtrl()->GetValue();
        }));
    ClickButton(*ProjectCardButton(*other, ProjectButtonId::ViewDetails));
    EXPECT_TRUE(failure.StartsWith("Could not stop new tasks from project " + otherName + ".")) << failure;
    EXPECT_TRUE(failure.Contains("no such project")) << failure;
    EXPECT_FALSE(checkedAfter) << "the box shows what the project does";
    // The info bar still holds the reset failure, so the dialog's failure was shown only in the
    // dialog.
    EXPECT_TRUE(m_page->GetInfoBarMessage().StartsWith("Could not reset project " + name + "."))
        << "the page leaves the dialog's failure to the dialog: " << m_page->GetInfoBarMessage();
}

TEST_F(ProjectsTest, SuspendAndResumeProjectsReachEveryProject)
{
    ExpandAndWaitForCards();
    const int count = int(m_list->GetProjectWidgets().size());
    // Applies a predicate to every listed card.
    auto all = [&](auto shows)
    {
        const auto& cards = m_list->GetProjectWidgets();
        return std::all_of(cards.begin(), cards.end(), shows);
    };

    ClickButton(*m_list->FindWindow(int(ProjectButtonId::SuspendProjects)));
    EXPECT_TRUE(PumpUntil([&] { return all([](CWidgetProject* c) { return c->GetResumeButton()->IsShown(); }); }));
    // Counted against the number of cards, so a request goes out for every project, including one
    // already suspended.
    EXPECT_EQ(count, m_sim->GetRequestCount(0, "project_suspend")) << "one request per project, suspended or not";

    ClickButton(*m_list->FindWindow(int(ProjectButtonId::ResumeProjects)));
    EXPECT_TRUE(PumpUntil([&] { return all([](CWidgetProject* c) { return c->GetSuspendButton()->IsShown(); }); }));
    EXPECT_EQ(count, m_sim->GetRequestCount(0, "project_resume"));
    // Afterwards no simulated project remains suspended.
    for (const auto& project : m_sim->GetProjects(0))
        EXPECT_FALSE(project.suspendedViaGui) << project.name;
}

TEST_F(ProjectsTest, AddProjectAttachesTheHostAndTheNewProjectGetsItsCard)
{
    ExpandAndWaitForCards();
    const SimCatalogProject& entry = SimProjectCatalog()[5];
    const wxString url = wxString::FromUTF8(entry.url);
    // The catalog entry must not be attached yet, or the check that its card appears would prove
    // nothing.
    ASSERT_EQ(nullptr, FindProjectCard(*m_list, [&](const CPXCProject& p) { return p.GetMasterURL() == url; }));

    ClickButton(*m_list->FindWindow(int(ProjectButtonId::AddProject)));
    CDlgAddProject* addProject = m_list->GetAddProjectDialog();
    ASSERT_NE(nullptr, addProject);
    EXPECT_TRUE(addProject->IsShown());
    // The dialog is modeless, so the test goes on while it is open.
    EXPECT_FALSE(addProject->IsModal());
    // A second click brings the open dialog forward rather than opening another.
    ClickButton(*m_list->FindWindow(int(ProjectButtonId::AddProject)));
    EXPECT_EQ(addProject, m_list->GetAddProjectDialog());

    addProject->GetURLCtrl()->SetValue(url);
    addProject->GetAccountKeyCtrl()->SetValue("0123456789abcdef0123456789abcdef");
    ClickButton(*addProject->FindWindow(wxID_OK));
    // While the core client attaches, only the attach's own controls wait: the rest of the page works.
    EXPECT_TRUE(addProject->IsAttaching());
    EXPECT_FALSE(addProject->GetURLCtrl()->IsEnabled());
    CWidgetProject* other = m_list->GetProjectWidgets().front();
    EXPECT_TRUE(other->IsEnabled());
    const int updates = m_sim->GetRequestCount(0, "project_update");
    ClickButton(*ProjectCardButton(*other, ProjectButtonId::Update));
    EXPECT_TRUE(PumpUntil([&] { return m_sim->GetRequestCount(0, "project_update") == updates + 1; }));
    // Attached, the dialog closes itself.
    EXPECT_TRUE(PumpUntil([&] { return m_list->GetAddProjectDialog() == nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "project_attach"));
    // The new project's card appears and the cards are still in name order.
    EXPECT_TRUE(PumpUntil([&] { return ProjectCardTitles(*m_list) == SimulatedNames(); }))
        << ::testing::PrintToString(ProjectCardTitles(*m_list));
    EXPECT_NE(nullptr, FindProjectCard(*m_list, [&](const CPXCProject& p) { return p.GetMasterURL() == url; }));
}

TEST_F(ProjectsTest, TheDetailsDialogFollowsItsProjectAndOutlivesItAndItsCard)
{
    ExpandAndWaitForCards();
    CWidgetProject* card = m_list->GetProjectWidgets().front();
    const wxString name = card->GetTitle();
    const CSimulatedHost::Project project = SimulatedProject(name);

    wxString nameAtOpen, userAtOpen, urlAtOpen, nameLater, statusBefore, statusAfterRemoval;
    bool cardGoneMeanwhile = false;
    // Everything the test checks inside the open dialog is copied into locals. The expectations
    // run after the click returns.
    CModalDialogHook hook(CModalDialogHook::ShowAndRun(
        [&](wxDialog& dialog)
        {
            EXPECT_EQ("Paxmere-Kestrin - Project", dialog.GetTitle());
            nameAtOpen = DialogValue(dialog, "Project:");
            userAtOpen = DialogValue(dialog, "User:");
            urlAtOpen = DialogValue(dialog, "URL:");
            statusBefore = DialogValue(dialog, "Status:");
            m_sim->RenameProject(0, project.url, "renamed while open");
            // The dialog follows a rename of its project while open.
            PumpUntil([&] { return DialogValue(dialog, "Project:") == "renamed while open"; });
            nameLater = DialogValue(dialog, "Project:");
            // The host leaves the project while the dialog is open.
            SynchronizeStateOften();
            m_sim->RemoveProject(0, project.url);
            // Waits until the list has dropped the removed project's card.
            PumpUntil([&] { return m_list->GetProjectWidgets().size() == SimulatedNames().size(); });
            const auto& cards = m_list->GetProjectWidgets();
            cardGoneMeanwhile = std::find(cards.begin(), cards.end(), card) == cards.end();
            // The dialog outlives its card and its project, and its status changes to say it is no
            // longer attached.
            PumpUntil([&] { return DialogValue(dialog, "Status:") != statusBefore; });
            statusAfterRemoval = DialogValue(dialog, "Status:");
        }));
    ClickButton(*ProjectCardButton(*card, ProjectButtonId::ViewDetails));
    EXPECT_EQ(1, hook.GetCount());
    EXPECT_EQ(name, nameAtOpen);
    EXPECT_EQ(project.userName, userAtOpen.ToStdString());
    EXPECT_EQ(project.url, urlAtOpen.ToStdString());
    EXPECT_EQ("renamed while open", nameLater);
    EXPECT_TRUE(cardGoneMeanwhile);
    EXPECT_TRUE(statusAfterRemoval.StartsWith("No longer attached")) << statusAfterRemoval;
    // The card that opened the dialog goes once its handler has returned.
    PumpPending();
    EXPECT_EQ(SimulatedNames(), ProjectCardTitles(*m_list));
    // Once those events have run, no card window remains in the body beyond the listed cards.
    EXPECT_EQ(m_list->GetProjectWidgets().size(), ProjectCardWindows(*m_list));
}
} // namespace
