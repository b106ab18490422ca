#include <csignal>
#include <optional>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/process.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include "app/BOINCGUIApp.h"
#include "app/Interface.h"
#include "app/base/ConfigManager.h"
#include "app/base/WindowGeometry.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"

namespace
{
// The output of a command, empty when it cannot run.
wxString CommandOutput(const wxString& command)
{
    wxArrayString output, errors;
    wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    wxString text;
    for (const wxString& line : output)
        text += line + "\n";
    return text;
}

// Where the window manager's frame around the program's window is, as the X server has it; nothing while
// the window is not framed. Inside a frame the window's place on the screen differs from its place in
// its parent, the frame.
std::optional<wxPoint> FramePosition()
{
    static const wxRegEx geometry("\"Paxmere-Kestrin\": \\(.*\\) +[0-9]+x[0-9]+\\+(-?[0-9]+)\\+(-?[0-9]+) +"
                                  "\\+(-?[0-9]+)\\+(-?[0-9]+)",
                                  wxRE_ADVANCED);
    const wxArrayString lines = wxSplit(CommandOutput("xwininfo -root -tree"), '\n');
    for (const wxString& line : lines)
    {
        long inside[2] = {0, 0}, onScreen[2] = {0, 0};
        if (!geometry.Matches(line) || !geometry.GetMatch(line, 1).ToLong(&inside[0]) ||
            !geometry.GetMatch(line, 2).ToLong(&inside[1]) || !geometry.GetMatch(line, 3).ToLong(&onScreen[0]) ||
            !geometry.GetMatch(line, 4).ToLong(&onScreen[1]))
            continue;
        if (inside[0] != onScreen[0] || inside[1] != onScreen[1])
            return wxPoint(onScreen[0] - inside[0], onScreen[1] - inside[1]);
    }
    return std::nullopt;
}

// A window manager on the test's display, started with the test and stopped by its process id together
// with what it started (fluxbox's wallpaper helper), in a home of the test's own.
class CWindowManager
{
public:
    CWindowManager(const wxString& program, const wxString& home)
    {
        if (!wxFileExists("/usr/bin/" + program))
            return;
        wxFileName::Mkdir(home, 0700, wxPATH_MKDIR_FULL);
        // Its output must not hold the test's own open after the test.
        m_pid = wxExecute(
            wxString::Format("/bin/sh -c 'HOME=\"%s\" exec /usr/bin/%s >/dev/null 2>&1 </dev/null'", home, program),
            wxEXEC_ASYNC | wxEXEC_NODISABLE | wxEXEC_MAKE_GROUP_LEADER);
        // It runs once it has claimed the display.
        m_running =
            m_pid > 0 &&
            PumpUntil([] { return CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").Contains("window id"); },
                      std::chrono::seconds(10));
        // A manager claims the display before it is ready to frame new windows: under load openbox left the
        // program's window unframed in about one start of three without this pause.
        if (m_running)
            PumpUntil([] { return false; }, std::chrono::seconds(1));
    }
    ~CWindowManager()
    {
        if (m_pid <= 0)
            return;
        wxKill(m_pid, wxSIGTERM, nullptr, wxKILL_CHILDREN);
        PumpUntil([this] { return !wxProcess::Exists(m_pid); });
        // Its mark on the root window goes with it; the next test's manager sets its own.
        CommandOutput("xprop -root -remove _NET_SUPPORTING_WM_CHECK");
    }
    bool IsRunning() const { return m_running; }

private:
    long m_pid = 0;
    bool m_running = false;
};

class WindowManagerTest : public CProgramTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override {}

    // Starts the program, waits until the manager has framed and shown its window, and closes it; the
    // geometry saved at the close.
    wxRect StartAndClose()
    {
        CProgramTest::SetUp();
        CInterface* window = WaitForMainWindow();
        EXPECT_NE(nullptr, window);
        if (!window)
            return wxRect();
        EXPECT_TRUE(PumpUntil([] { return FramePosition().has_value(); }, std::chrono::seconds(10)))
            << CommandOutput("xwininfo -root -tree");
        // Let the manager's placement and the window's answer to it arrive.
        PumpUntil([] { return false; }, std::chrono::milliseconds(500));
        m_shownAt = FramePosition().value_or(wxPoint(-1, -1));
        EXPECT_TRUE(window->GetNotebook()->IsShown());
        window->Close(true);
        PumpUntil([] { return FindMainWindow() == nullptr; });
        long top = 0, left = 0, height = 0, width = 0;
        CConfigManager* config = wxGetApp().GetConfigManager();
        config->GetConfigValue("Interface", "", "Top", -1, top);
        config->GetConfigValue("Interface", "", "Left", -1, left);
        config->GetConfigValue("Interface", "", "Height", -1, height);
        config->GetConfigValue("Interface", "", "Width", -1, width);
        ExitProgram();
        return wxRect(left, top, width, height);
    }

    wxPoint m_shownAt; // where the last start showed the window
};

TEST_P(WindowManagerTest, TheWindowOpensWhereItWasLeftAndKeepsItsSize)
{
    CWindowManager manager(GetParam(), m_environment->GetRoot() + "/home");
    if (!manager.IsRunning())
        GTEST_SKIP() << GetParam() << " is not installed (scripts/install-deps installs it)";

    const wxRect saved(400, 200, 320, 500);
    WriteSettingsFile(*m_environment, wxString::Format("[Interface]\nTop=%d\nLeft=%d\nHeight=%d\nWidth=%d\n", saved.y,
                                                       saved.x, saved.height, saved.width));
    // Where the X server shows the frame is off by the frame's own border under some managers, but the
    // same at every start, and not in the corner where a manager puts a window it placed itself.
    EXPECT_EQ(saved, StartAndClose()) << "first start";
    const wxPoint firstShownAt = m_shownAt;
    EXPECT_GT(firstShownAt.x, saved.x - 30) << "first start";
    EXPECT_EQ(saved, StartAndClose()) << "second start";
    EXPECT_EQ(firstShownAt, m_shownAt) << "second start";

    // Without settings: the default place at the top right.
    wxRemoveFile(CConfigManager::GetSettingsFilePath());
    const wxRect defaults(GetScreenSize().x - 330, 30, 300, 550);
    EXPECT_EQ(defaults, StartAndClose());
    EXPECT_GT(m_shownAt.x, defaults.x - 30);
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowManagerTest, ::testing::Values("openbox", "fluxbox"));
} // namespace
