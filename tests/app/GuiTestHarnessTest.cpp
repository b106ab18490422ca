/*
 * Exercises the test harness itself. CModalDialogHook answers message boxes without showing them,
 * and ShowAndRun drives a real dialog from inside its modal loop. ClickButton reaches handlers on
 * the parent, and PumpUntil runs posted calls and gives up at its time-out.
 */
#include "tests/app/GuiTestHarness.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace
{
TEST(GuiTestHarnessTest, MessageBoxIsAnsweredWithoutShowing)
{
    const struct
    {
        int answer;
        int expected;
    } cases[] = {{wxID_YES, wxYES}, {wxID_NO, wxNO}};
    for (const auto& c : cases)
    {
        // The hook lives for one iteration only, so its count starts at zero and it unregisters
        // before the next case.
        CModalDialogHook hook(c.answer);
        EXPECT_EQ(c.expected, wxMessageBox("Connect now?", "Paxmere", wxYES_NO | wxICON_QUESTION)) << c.answer;
        EXPECT_EQ(1, hook.GetCount());
        EXPECT_EQ("Paxmere", hook.GetLastTitle());
        EXPECT_EQ("Connect now?", hook.GetLastMessage());
    }
}

TEST(GuiTestHarnessTest, ShownDialogIsDrivenFromItsModalLoop)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    const struct
    {
        bool clickOk;
        int expected;
    } cases[] = {{true, wxID_OK}, {false, wxID_CANCEL}};
    for (const auto& c : cases)
    {
        wxDialog dialog(frame, wxID_ANY, "Question");
        dialog.SetSizer(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL));
        bool ranInside = false;
        CModalDialogHook hook(CModalDialogHook::ShowAndRun(
            [&](wxDialog& shown)
            {
                // RunWhenModal reposts the action until IsModal holds, so this records that the
                // action really ran inside the loop.
                ranInside = shown.IsModal();
                // Without the click, the harness ends the still-modal dialog with wxID_CANCEL,
                // which is what the second case expects.
                if (c.clickOk)
                    ClickButton(*shown.FindWindow(wxID_OK));
            }));
        EXPECT_EQ(c.expected, dialog.ShowModal()) << c.clickOk;
        EXPECT_TRUE(ranInside) << c.clickOk;
    }
    frame->Destroy();
}

TEST(GuiTestHarnessTest, ClickReachesHandlersOfTheParents)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "clicks");
    wxButton* button = new wxButton(frame, 1234, "Press");
    int clickedId = 0;
    // The handler is bound on the frame, not the button, so reaching it shows the click went on to
    // the parent.
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { clickedId = event.GetId(); });
    ClickButton(*button);
    EXPECT_EQ(1234, clickedId);
    frame->Destroy();
}

TEST(GuiTestHarnessTest, PumpRunsPostedEventsAndGivesUpAtTheTimeOut)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pump");
    bool ran = false;
    frame->CallAfter([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(PumpUntil([&] { return ran; }));
    // A condition that never holds must return false once the 50 ms pass.
    EXPECT_FALSE(PumpUntil([] { return false; }, std::chrono::milliseconds(50)));

    frame->Destroy();
    // Destroy is deferred, so the window only goes once the loop is pumped.
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
}
} // namespace
