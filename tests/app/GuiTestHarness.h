#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/string.h>

#include "tests/app/PrivateEnvironment.h"

class wxDialog;
class wxWindow;

// Runs every test inside a toolkit session whose application object is the program's own, not yet
// started: tests start it with CProgramTest. Toolkit assertions fail the running test. Without a display
// only listing the tests works.
int RunGuiTests(int argc, char** argv);

// Sends what is logged to standard error, where the toolkit would show message boxes; the program's
// start replaces it with the log file writer.
void UseTestLog();
// Runs the event loop (posted events, idle processing, the display's events) until `done` holds or the
// time-out passes; true when it held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Runs what is already queued.
void PumpPending();
// Delivers a button's click as the toolkit does for a real one, to the button and then its parents.
void ClickButton(wxWindow& button);
// Destroys every top-level window and waits until they are gone.
void DestroyTopLevelWindows();

// Answers the modal dialogs and message boxes that the program opens while the hook lives, so that none
// blocks a test. By default a dialog is not shown and ShowModal (or wxMessageBox) returns the answer.
class CModalDialogHook : public wxModalDialogHook
{
public:
    // The modal result for a dialog about to be shown; wxID_NONE lets it be shown.
    using Answer = std::function<int(wxDialog& dialog)>;

    explicit CModalDialogHook(int result);
    explicit CModalDialogHook(Answer answer);
    ~CModalDialogHook() override;

    // Shows the dialog and, from inside its modal loop, runs `action` on it (fill in controls, click OK);
    // a dialog that the action leaves open is then cancelled.
    static Answer ShowAndRun(std::function<void(wxDialog& dialog)> action);

    int GetCount() const { return m_count; }
    const wxString& GetLastTitle() const { return m_lastTitle; }
    // The text of the last message box; empty for other dialogs.
    const wxString& GetLastMessage() const { return m_lastMessage; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    Answer m_answer;
    int m_count = 0;
    wxString m_lastTitle;
    wxString m_lastMessage;
};

// The program started as a user starts it, on a private environment, and stopped at the end of the test.
class CProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the program's exit; TearDown then only cleans up.
    void ExitProgram();

    std::unique_ptr<CPrivateEnvironment> m_environment = std::make_unique<CPrivateEnvironment>();

private:
    bool m_running = false;
};
