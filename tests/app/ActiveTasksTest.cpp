/*
 * Drives the active-tasks list against a simulated core client serving 40 tasks at a 600-fold
 * speed-up, so tasks start, finish and fail within seconds. The fixture starts the simulator,
 * shortens the library's timing, writes settings naming the simulator, then starts the program,
 * waits for the connected tab, finds the list on a client page, expands it and waits for cards.
 * Helpers compare the cards with the model in the shared client state and pick a running card; the
 * tests check visibility and ordering, failure marking, the sync switch, the requests each button
 * sends as counted by the simulator, the details dialog outliving its card, and a silent host not
 * blocking the window. Freezing the simulator lets the model settle before comparisons.
 */
#include "widgets/WidgetActiveTasks.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/stopwatch.h>

#include "app/ClientPage.h"
#include "app/base/DisplayFormat.h"
#include "app/base/FormatContext.h"
#include "dialogs/DlgActiveTask.h"
#include "dialogs/labels/DlgProgress.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/LibraryTiming.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"
#include "library/state/SyncProfile.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetActiveTask.h"

namespace
{
using namespace std::chrono_literals;

constexpr int ID_RESUMETASKS = 6401;
constexpr int ID_SUSPENDTASKS = 6402;
constexpr int ID_RESUME = 6504;
constexpr int ID_SUSPEND = 6505;
constexpr int ID_ABORT = 6506;
constexpr int ID_VIEWDETAILS = 6507;
constexpr int ID_WIDGETTITLE = 6305;
// Handed to the library as its receive time-out; the silent-host test pumps for twice this and
// requires each UI action to take under half of it.
constexpr int RECEIVE_TIMEOUT_MS = 3000;

CClientState& State()
{
    // The one client state the library fills and every helper reads.
    return *CPXCClient::GetClientState();
}

CPXCTaskInstance Record(const CWidgetActiveTask& panel)
{
    CPXCTaskInstance record;
    State().GetTaskInstance(panel.GetTaskInstance(), &record);
    return record;
}

bool IsFailed(const CPXCTaskInstance& record)
{
    // States 3 and 6 are what the tests treat as failed; FailedTasksStandOut expects a status
    // starting "Computation error" for 3 and "Aborted" otherwise.
    return record.GetState() == 3 || record.GetState() == 6;
}

// The descendant of `window` that shows this text, or null.
const wxWindow* FindLabel(const wxWindow& window, const wxString& text)
{
    // Depth-first: a child and its whole subtree are searched before the next sibling; labels must
    // match exactly, so text with any suffix is not found.
    for (const wxWindow* child : window.GetChildren())
    {
        if (child->GetLabel() == text)
            return child;
        if (const wxWindow* found = FindLabel(*child, text))
            return found;
    }
    return nullptr;
}

bool Shows(const wxWindow& panel, int id)
{
    const wxWindow* child = panel.FindWindow(id);
    return child && child->IsShown();
}

// The program connected to one simulated core client that runs a day's work in a minute, with the library's
// pass shortened.
class ActiveTasksTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        // The simulator and timing are set up before the base SetUp starts the program, because
        // the settings name the simulator's first port and the program connects from them at
        // start-up.
        SimulatedCoreClientOptions options;
        options.password = "sim-password";
        options.tasks = 40;
        options.speedUp = 600;
        m_sim = std::make_unique<CSimulatedCoreClient>(options);
        m_sim->Start();
        CLibraryTiming::Set({100, RECEIVE_TIMEOUT_MS});
        WriteSettingsFile(*m_environment,
                          SavedConnectionText("127.0.0.1", "sim-password", m_sim->GetPorts().front(), true));
        CProgramTest::SetUp();
        CInterface* window = WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", CInterface::TabImage::Connected));
        m_host = FindAddedHost("127.0.0.1");
        // Stops at the first client page that holds window 6400, cast to the list.
        for (size_t page = 0; page < window->GetNotebook()->GetPageCount() && !m_widget; ++page)
            if (auto* clientPage = dynamic_cast<CClientPage*>(window->GetNotebook()->GetPage(page)))
                m_widget = dynamic_cast<CWidgetActiveTasks*>(clientPage->FindWindow(6400));
        ASSERT_NE(nullptr, m_widget);
        m_widget->Expand(true);
        // Cards appear only after the first task exchange, so the tests start from a non-empty
        // list.
        ASSERT_TRUE(PumpUntil([this] { return !m_widget->GetPanels().empty(); }, 20s));
    }

    void TearDown() override
    {
        // The program closes before the simulator stops, and an empty timing resets the library so
        // later tests see its normal pass.
        CProgramTest::TearDown();
        m_sim.reset();
        CLibraryTiming::Set({});
    }

    uint32_t TaskSyncInterval() const
    {
        // Both lookups are dereferenced, so the host and its task-instance sync profile must
        // exist.
        return CClientState::FindHost(m_host)->FindSyncProfile(PXCSYNC_TASKINSTANCES)->GetInterval();
    }

    // Every task instance of the model has its card, in name order, shown exactly while it has an active
    // task or ended in an error.
    bool CardsMatchTheModel() const
    {
        std::vector<PXCTASKINSTANCE> model;
        State().EnumerateTaskInstances(model, m_host);
        const auto& panels = m_widget->GetPanels();
        // A count mismatch ends the check early; then each card's handle must be in the model, its
        // visibility must follow the rule, and titles must not decrease, so "a", "b", "b" passes
        // while "b", "a" fails.
        if (panels.size() != model.size())
            return false;
        for (size_t i = 0; i < panels.size(); ++i)
        {
            const CPXCTaskInstance record = Record(*panels[i]);
            if (std::find(model.begin(), model.end(), panels[i]->GetTaskInstance()) == model.end() ||
                panels[i]->IsShown() != (record.HasActiveTask() || IsFailed(record)) ||
                (i > 0 && panels[i - 1]->GetTitle().compare(panels[i]->GetTitle()) > 0))
                return false;
        }
        return true;
    }

    // A shown card of a task that runs, not suspended.
    CWidgetActiveTask* RunningCard() const
    {
        // The first card in list order that qualifies; null when none does, which callers poll
        // until one appears.
        for (CWidgetActiveTask* panel : m_widget->GetPanels())
        {
            const CPXCTaskInstance record = Record(*panel);
            if (panel->IsShown() && record.GetSchedulerState() == 2 && !record.IsSuspendedViaGUI() && !IsFailed(record))
                return panel;
        }
        return nullptr;
    }

    bool HasCard(PXCTASKINSTANCE taskInstance) const
    {
        const auto& panels = m_widget->GetPanels();
        // Compares handles, not titles, so a card for a new task of the same name does not count.
        return std::any_of(panels.begin(), panels.end(),
                           [taskInstance](CWidgetActiveTask* panel)
                           { return panel->GetTaskInstance() == taskInstance; });
    }

    std::unique_ptr<CSimulatedCoreClient> m_sim;
    PXCHOST m_host = nullptr;
    CWidgetActiveTasks* m_widget = nullptr;
};

TEST_F(ActiveTasksTest, CardsAppearHideAndComeBackWithTheirActiveTask)
{
    // Frozen, the model settles and the cards must match it; running, tasks start and finish between checks.
    std::vector<std::vector<bool>> shown;
    std::vector<std::vector<PXCTASKINSTANCE>> handles;
    // Each of three rounds freezes the simulator, waits for the cards to match, snapshots handles
    // and visibility, then unfreezes until client 0's result names change; that wait is not
    // asserted, so a quiet round simply goes on.
    for (int round = 0; round < 3; ++round)
    {
        m_sim->SetFrozen(true);
        ASSERT_TRUE(PumpUntil([this] { return CardsMatchTheModel(); }, 20s)) << "round " << round;
        handles.emplace_back();
        shown.emplace_back();
        for (CWidgetActiveTask* panel : m_widget->GetPanels())
        {
            handles.back().push_back(panel->GetTaskInstance());
            shown.back().push_back(panel->IsShown());
        }
        // Running until some task has left or arrived.
        const std::vector<std::string> names = m_sim->GetResultNames(0);
        m_sim->SetFrozen(false);
        PumpUntil([&] { return m_sim->GetResultNames(0) != names; }, 20s);
    }
    // Some card of the first round changed its visibility later, or left with its task.
    int changed = 0;
    // Only the first and last snapshots are compared: a first-round card counts as changed if its
    // task is gone or its visibility differs.
    for (size_t i = 0; i < handles[0].size(); ++i)
    {
        const auto later = std::find(handles[2].begin(), handles[2].end(), handles[0][i]);
        if (later == handles[2].end() || shown[2][later - handles[2].begin()] != shown[0][i])
            ++changed;
    }
    EXPECT_GT(changed, 0);

    // A task that vanishes from the core client takes its card with it.
    m_sim->SetFrozen(true);
    // Frozen, the removal is the only change, so the front card's disappearance is its own doing.
    CWidgetActiveTask* panel = m_widget->GetPanels().front();
    const PXCTASKINSTANCE gone = panel->GetTaskInstance();
    m_sim->RemoveResult(0, Record(*panel).GetName().ToStdString());
    EXPECT_TRUE(PumpUntil([&] { return !HasCard(gone); }, 20s));
}

TEST_F(ActiveTasksTest, FailedTasksStandOut)
{
    // The simulation starts with a few tasks that failed or were aborted.
    m_sim->SetFrozen(true);
    ASSERT_TRUE(PumpUntil([this] { return CardsMatchTheModel(); }, 20s));
    int failed = 0;
    for (CWidgetActiveTask* panel : m_widget->GetPanels())
    {
        const CPXCTaskInstance record = Record(*panel);
        // A card that was never shown has no title control yet.
        const wxWindow* title = panel->FindWindow(ID_WIDGETTITLE);
        // A card that is not failed must not carry the failure colour, when it has a title at all.
        if (!IsFailed(record))
        {
            if (title)
            {
                EXPECT_NE(wxColour(176, 0, 0), title->GetForegroundColour()) << record.GetName();
            }
            continue;
        }
        ++failed;
        EXPECT_TRUE(panel->IsShown()) << record.GetName();
        ASSERT_NE(nullptr, title) << record.GetName();
        EXPECT_EQ(wxColour(176, 0, 0), title->GetForegroundColour()) << record.GetName();
        // A failed card offers no suspend, resume or abort control.
        EXPECT_FALSE(Shows(*panel, ID_SUSPEND) || Shows(*panel, ID_RESUME) || Shows(*panel, ID_ABORT));
        const wxString text = FormatTaskInstanceStatus(record, CFormatContext::ForTaskInstance(record));
        EXPECT_TRUE(text.StartsWith(record.GetState() == 3 ? _("Computation error") : _("Aborted"))) << text;
        // Expanding builds the status label, which is then found by its exact text and must share
        // the title's colour.
        panel->Expand(true);
        const wxWindow* status = FindLabel(*panel, text);
        ASSERT_NE(nullptr, status) << text;
        EXPECT_EQ(wxColour(176, 0, 0), status->GetForegroundColour());
    }
    EXPECT_GT(failed, 0);
}

TEST_F(ActiveTasksTest, ExpandingTheListSwitchesTaskSynchronizationOnAndOff)
{
    // The interval is 1 while expanded and 0 while collapsed, and changes without pumping, so
    // Expand sets it at once.
    EXPECT_EQ(1u, TaskSyncInterval());
    m_widget->Expand(false);
    EXPECT_EQ(0u, TaskSyncInterval());
    m_widget->Expand(true);
    EXPECT_EQ(1u, TaskSyncInterval());
}

TEST_F(ActiveTasksTest, TaskButtonsReachTheClientAndTheCardFollows)
{
    CWidgetActiveTask* panel = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (panel = RunningCard()) != nullptr; }, 20s));
    const PXCTASKINSTANCE taskInstance = panel->GetTaskInstance();
    EXPECT_TRUE(Shows(*panel, ID_SUSPEND));
    EXPECT_FALSE(Shows(*panel, ID_RESUME));

    ClickButton(*panel->FindWindow(ID_SUSPEND));
    EXPECT_TRUE(PumpUntil([&] { return Record(*panel).IsSuspendedViaGUI() && Shows(*panel, ID_RESUME); }, 20s));
    EXPECT_FALSE(Shows(*panel, ID_SUSPEND));
    // The simulator counts requests per client by name; one click must send exactly one.
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "suspend_result"));

    ClickButton(*panel->FindWindow(ID_RESUME));
    EXPECT_TRUE(PumpUntil([&] { return !Record(*panel).IsSuspendedViaGUI() && Shows(*panel, ID_SUSPEND); }, 20s));
    EXPECT_FALSE(Shows(*panel, ID_RESUME));
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "resume_result"));

    // Abort asks first; No sends nothing.
    const wxString name = Record(*panel).GetName();
    {
        CModalDialogHook no(wxID_NO);
        ClickButton(*panel->FindWindow(ID_ABORT));
        EXPECT_EQ(1, no.GetCount());
        EXPECT_TRUE(no.GetLastMessage().StartsWith("Are you sure you wish to abort task '" + name + "'?\n(Progress: "))
            << no.GetLastMessage();
        EXPECT_TRUE(no.GetLastMessage().EndsWith("%)"));
    }
    // The predicate never holds, so this only pumps for 300 milliseconds, giving a stray request
    // time to arrive before the count of zero is checked.
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(0, m_sim->GetRequestCount(0, "abort_result"));
    {
        CModalDialogHook yes(wxID_YES);
        ClickButton(*panel->FindWindow(ID_ABORT));
    }
    // The aborted task stays on the page, marked, until the client reports it.
    EXPECT_TRUE(PumpUntil(
        [&] {
            // Short-circuiting keeps the panel pointer from being read once its card has left the
            // list.
            return !HasCard(taskInstance) ||
                   panel->FindWindow(ID_WIDGETTITLE)->GetForegroundColour() == wxColour(176, 0, 0);
        },
        20s));
    EXPECT_EQ(1, m_sim->GetRequestCount(0, "abort_result"));
}

TEST_F(ActiveTasksTest, RunModeButtonsReachTheClientAndTheBarFollows)
{
    // Until the library has read the host status once, both buttons may show.
    ASSERT_TRUE(PumpUntil([this] { return Shows(*m_widget, ID_SUSPENDTASKS) && !Shows(*m_widget, ID_RESUMETASKS); }));
    ClickButton(*m_widget->FindWindow(ID_SUSPENDTASKS));
    EXPECT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_RESUMETASKS) && !Shows(*m_widget, ID_SUSPENDTASKS); }, 20s));
    ClickButton(*m_widget->FindWindow(ID_RESUMETASKS));
    EXPECT_TRUE(
        PumpUntil([this] { return Shows(*m_widget, ID_SUSPENDTASKS) && !Shows(*m_widget, ID_RESUMETASKS); }, 20s));
    // One run-mode request per click, two in all.
    EXPECT_EQ(2, m_sim->GetRequestCount(0, "set_run_mode"));
}

TEST_F(ActiveTasksTest, TheDetailsFollowTheTaskAndSurviveItsDeletion)
{
    CWidgetActiveTask* panel = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (panel = RunningCard()) != nullptr; }, 20s));
    const PXCTASKINSTANCE taskInstance = panel->GetTaskInstance();
    const std::string name = Record(*panel).GetName().ToStdString();
    bool panelDestroyed = false;
    // The destroy handler records when the card window itself goes; Skip lets other handlers see
    // the event.
    panel->Bind(wxEVT_DESTROY,
                [&](wxWindowDestroyEvent& event)
                {
                    if (event.GetEventObject() == panel)
                        panelDestroyed = true;
                    event.Skip();
                });

    wxString firstProgress, laterProgress, progressAfterDeletion;
    // ShowAndRun runs the lambda while the dialog is shown modally; the task's removal happens
    // inside, so the card leaves the list while its dialog is still open.
    CModalDialogHook hook(CModalDialogHook::ShowAndRun(
        [&](wxDialog& dialog)
        {
            ASSERT_NE(nullptr, dynamic_cast<CDlgActiveTask*>(&dialog));
            EXPECT_NE(nullptr, FindLabel(dialog, wxString::FromUTF8(name)));
            const CDlgProgress* progress = nullptr;
            for (const wxWindow* child : dialog.GetChildren())
                if (!progress)
                    progress = dynamic_cast<const CDlgProgress*>(child);
            ASSERT_NE(nullptr, progress);
            firstProgress = progress->GetLabel();
            // The change of the progress label is not asserted here; EXPECT_NE after the dialog
            // closes checks it.
            PumpUntil([&] { return progress->GetLabel() != firstProgress; }, 20s);
            laterProgress = progress->GetLabel();

            m_sim->RemoveResult(0, name);
            EXPECT_TRUE(PumpUntil([&] { return !HasCard(taskInstance); }, 20s));
            // The extra pump gives any deferred destruction its chance, so a false flag means the
            // card was really kept.
            PumpUntil([] { return false; }, 500ms);
            EXPECT_FALSE(panelDestroyed) << "the card under the open dialog";
            progressAfterDeletion = progress->GetLabel();
        }));
    ClickButton(*panel->FindWindow(ID_VIEWDETAILS));
    EXPECT_EQ(1, hook.GetCount());
    EXPECT_NE(firstProgress, laterProgress);
    EXPECT_FALSE(progressAfterDeletion.empty());
    // Once the dialog has closed, the removed card must be destroyed.
    EXPECT_TRUE(PumpUntil([&] { return panelDestroyed; }));
}

TEST_F(ActiveTasksTest, ASilentHostNeverBlocksTheWindow)
{
    CWidgetActiveTask* panel = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (panel = RunningCard()) != nullptr; }, 20s));
    m_sim->SetSilent(0, true);

    // Were any of these a network exchange, it would wait for the receive time-out.
    long longest = 0;
    // Records the longest single action, so one slow call fails the test even if the others are
    // quick.
    auto timed = [&longest](const std::function<void()>& action)
    {
        wxStopWatch watch;
        action();
        longest = std::max(longest, watch.Time());
    };
    timed([&] { ClickButton(*panel->FindWindow(ID_SUSPEND)); });
    timed(
        [&]
        {
            // Clicks whichever run-mode button is shown.
            ClickButton(*m_widget->FindWindow(m_widget->FindWindow(ID_SUSPENDTASKS)->IsShown() ? ID_SUSPENDTASKS
                                                                                               : ID_RESUMETASKS));
        });
    timed([&] { m_widget->Expand(false); });
    timed([&] { m_widget->Expand(true); });
    // The event loop keeps turning while the library waits for the host and gives up on it.
    wxStopWatch total;
    // Pumping for twice the receive time-out spans the library's wait for the silent host and its
    // giving up.
    while (total.Time() < 2 * RECEIVE_TIMEOUT_MS)
        timed([] { PumpPending(); });
    EXPECT_LT(longest, RECEIVE_TIMEOUT_MS / 2);
}
} // namespace
