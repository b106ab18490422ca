#include "tests/app/GuiTestHarness.h"

#include <cstdio>
#include <thread>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

namespace
{
void FailOnAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "toolkit assertion \"" << condition << "\" in " << function << ": " << message;
}
} // namespace

int RunGuiTests(int argc, char** argv)
{
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    CPrivateEnvironment environment;
    environment.SetVariable("NO_AT_BRIDGE", "1"); // no accessibility bus under Xvfb
    environment.SetVariable("LC_ALL", "C.UTF-8"); // the texts the tests expect, whatever the user's language
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "pxc_app_tests: cannot start the toolkit; run under a display (xvfb-run -a)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssertion);
    UseTestLog();
    int result = 0;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        result = RUN_ALL_TESTS();
        DestroyTopLevelWindows();
    }
    wxEntryCleanup();
    return result;
}

void UseTestLog()
{
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

void PumpPending()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // Bounded: a handler that keeps posting must not hang the test.
    for (int round = 0; round < 100; ++round)
    {
        loop->YieldFor(wxEVT_CATEGORY_ALL);
        if (!wxTheApp->HasPendingEvents())
            break;
    }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        PumpPending();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ClickButton(wxWindow& button)
{
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.HandleWindowEvent(click);
}

void DestroyTopLevelWindows()
{
    const wxWindowList windows = wxTopLevelWindows;
    for (wxWindow* window : windows)
        window->Destroy();
    PumpUntil([] { return wxTopLevelWindows.empty(); });
}

CModalDialogHook::CModalDialogHook(int result) : CModalDialogHook([result](wxDialog&) { return result; }) {}

CModalDialogHook::CModalDialogHook(Answer answer) : m_answer(std::move(answer))
{
    Register();
}

CModalDialogHook::~CModalDialogHook()
{
    Unregister();
}

namespace
{
// Runs the action once the dialog's modal loop runs: showing the dialog may already process pending
// events (the toolkit does so while it maps the window), before the dialog counts as modal.
void RunWhenModal(wxDialog& dialog, std::function<void(wxDialog& dialog)> action)
{
    dialog.CallAfter(
        [&dialog, action]
        {
            if (!dialog.IsModal())
            {
                RunWhenModal(dialog, action);
                return;
            }
            action(dialog);
            if (dialog.IsModal())
                dialog.EndModal(wxID_CANCEL);
        });
}
} // namespace

CModalDialogHook::Answer CModalDialogHook::ShowAndRun(std::function<void(wxDialog& dialog)> action)
{
    return [action](wxDialog& dialog)
    {
        // A question that comes up meanwhile (a background connect that failed, say) is declined.
        if (dynamic_cast<wxMessageDialogBase*>(&dialog))
            return static_cast<int>(wxID_NO);
        RunWhenModal(dialog, action);
        return static_cast<int>(wxID_NONE);
    };
}

int CModalDialogHook::Enter(wxDialog* dialog)
{
    ++m_count;
    m_lastTitle = dialog->GetTitle();
    const auto* messageBox = dynamic_cast<wxMessageDialogBase*>(dialog);
    m_lastMessage = messageBox ? messageBox->GetMessage() : wxString();
    return m_answer(*dialog);
}

void CProgramTest::SetUp()
{
    ASSERT_TRUE(wxTheApp->CallOnInit());
    m_running = true;
}

void CProgramTest::ExitProgram()
{
    // A question the program asks while it closes (a connection that failed meanwhile) has nobody to answer it.
    CModalDialogHook decline(wxID_NO);
    DestroyTopLevelWindows();
    wxTheApp->OnExit();
    m_running = false;
}

void CProgramTest::TearDown()
{
    if (m_running)
        ExitProgram();
    // The log writer outlives the program's exit; its folder is about to go.
    UseTestLog();
    m_environment.reset();
}
