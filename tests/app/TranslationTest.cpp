/*
 * Runs the program under a German locale against one simulated host. It checks that menus, pages,
 * widget titles, status text and number formatting come out in German. It then checks that, after
 * the program exits, the test process translates and formats numbers in English again. The fixture
 * first checks that the German locale exists, then starts the host and saves its connection.
 * Finally it sets LANGUAGE and LC_ALL in the harness environment and starts the program.
 */
#include <clocale>
#include <memory>

#include <gtest/gtest.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include "app/ClientPage.h"
#include "app/base/DisplayFormat.h"
#include "app/HostMenu.h"
#include "app/Interface.h"
#include "app/StatusPage.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tools/simclient/SimulatedCoreClient.h"
#include "widgets/WidgetActiveTasks.h"
#include "widgets/WidgetActiveTransfers.h"
#include "widgets/WidgetStatus.h"

namespace
{
constexpr const char* PASSWORD = "german-password";
constexpr const char* GERMAN = "de_DE.UTF-8";

// Returns the first client page of any host, unlike the shared helper that matches a tab label;
// this fixture has only one host.
CClientPage* FindClientPage(const CInterface& window)
{
    wxNotebook* notebook = window.GetNotebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        if (auto* clientPage = dynamic_cast<CClientPage*>(notebook->GetPage(page)))
            return clientPage;
    }
    return nullptr;
}

// The program started as a German user starts it, connected to one simulated core client.
class TranslationTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        // The program sets the locale itself; this only checks that the computer has it.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        const bool available = std::setlocale(LC_ALL, GERMAN) != nullptr;
        // Restores the test process's locale, so the availability check itself does not leave this
        // process in German.
        std::setlocale(LC_ALL, previous.c_str());
        ASSERT_TRUE(available) << GERMAN << " is not installed: scripts/install-deps generates it";

        SimulatedCoreClientOptions options;
        options.password = PASSWORD;
        options.hostName = "german-page";
        m_sim = std::make_unique<CSimulatedCoreClient>(options);
        m_sim->Start();
        WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", PASSWORD, m_sim->GetPorts()[0], true));
        m_environment->SetVariable("LANGUAGE", "de");
        m_environment->SetVariable("LC_ALL", GERMAN);
        CProgramTest::SetUp();
        m_window = WaitForMainWindow();
        ASSERT_NE(nullptr, m_window);
    }

    void TearDown() override
    {
        CProgramTest::TearDown();
        m_sim.reset();
    }

    std::unique_ptr<CSimulatedCoreClient> m_sim;
    CInterface* m_window = nullptr;
};
} // namespace

TEST_F(TranslationTest, MainWindowSpeaksTheUsersLanguage)
{
    wxMenuBar* menus = m_window->GetMenuBar();
    EXPECT_EQ("Datei", menus->GetMenuLabelText(0));
    EXPECT_EQ("Ansicht", menus->GetMenuLabelText(1));
    EXPECT_EQ("Host", menus->GetMenuLabelText(2));
    // Help is taken as the last menu, whatever menus lie between Host and it.
    EXPECT_EQ("Hilfe", menus->GetMenuLabelText(menus->GetMenuCount() - 1));
    EXPECT_EQ("Jetzt neu verbinden", menus->FindItem(CHostMenu::ID_RECONNECT)->GetItemLabelText());
    EXPECT_EQ("Beenden", menus->FindItem(wxID_EXIT)->GetItemLabelText());
    EXPECT_EQ("Neue Verbindung...", menus->FindItem(wxID_NEW)->GetItemLabelText());

    auto* statusPage = dynamic_cast<CStatusPage*>(m_window->GetNotebook()->GetPage(0));
    ASSERT_NE(nullptr, statusPage);
    EXPECT_TRUE(statusPage->GetHtmlWindow()->ToText().Contains("Eine neue Verbindung herstellen"))
        << statusPage->GetHtmlWindow()->ToText();
    EXPECT_EQ("Alle Aufgaben", m_window->GetNotebook()->GetPageText(1));

    CClientPage* page = nullptr;
    // The client page may appear after the main window does, so the test pumps events until it
    // exists.
    ASSERT_TRUE(PumpUntil([&] { return (page = FindClientPage(*m_window)) != nullptr; }));
    // The simulated client's failed tasks are counted after the title once they arrive.
    EXPECT_TRUE(page->GetActiveTasks()->GetTitle().StartsWith("Aktive Aufgaben")) << page->GetActiveTasks()->GetTitle();
    EXPECT_EQ("Aktive Übertragungen", page->GetActiveTransfers()->GetTitle());
    // Waits up to 15 seconds until the status line reads connected, which needs the host's answer.
    ASSERT_TRUE(PumpUntil([&] { return page->GetStatus()->GetConnectionText().StartsWith("Verbunden, BOINC "); },
                          std::chrono::seconds(15)))
        << page->GetStatus()->GetConnectionText();
    EXPECT_TRUE(page->GetStatus()->GetActivityText().StartsWith("Rechnen: ")) << page->GetStatus()->GetActivityText();

    // Numbers follow the locale too.
    EXPECT_EQ("1,50 KB", FormatByteCount(1536, 0));
}

TEST_F(TranslationTest, ExitPutsTheLanguageBack)
{
    // Checked in the test process after exit: an untranslated message id and a full-stop decimal
    // show the program's German setting did not outlast it.
    ExitProgram();
    EXPECT_EQ("Active Tasks", wxGetTranslation("Active Tasks"));
    EXPECT_EQ("1.50 KB", FormatByteCount(1536, 0));
}
