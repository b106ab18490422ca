#include <chrono>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/ClientPage.h"
#include "app/base/Connections.h"
#include "app/Interface.h"
#include "dialogs/DlgConnection.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "tests/app/GuiTestHarness.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/app/TransferPageSupport.h"
#include "tests/support/CoreClientLayout.h"
#include "tests/support/RealCoreClient.h"
#include "widgets/WidgetActiveTask.h"
#include "widgets/WidgetActiveTasks.h"
#include "widgets/WidgetStatus.h"

namespace
{
using TabImage = CInterface::TabImage;
constexpr std::chrono::seconds PATIENCE(30); // ends a failing test; nothing depends on the clients' speed

// Two core clients on this computer, on two ports; the program starts with the first one saved.
class HostConnectionsInteropTest : public CProgramTest
{
protected:
    void SetUp() override
    {
        m_first.Start();
        m_second.Start();
        WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", wxString::FromUTF8(m_first.Password()),
                                                              m_first.Port(), true));
        CProgramTest::SetUp();
        m_window = WaitForMainWindow();
        ASSERT_NE(nullptr, m_window);
        ASSERT_TRUE(WaitForHostTabImage(*m_window, "127.0.0.1", TabImage::Connected, PATIENCE));
        m_firstHost = FindAddedHost("127.0.0.1");
        // Once the client has reported its own name, the old matching took it for the host of any local name.
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                CPXCHost record;
                CPXCClient::GetClientState()->GetHost(m_firstHost, &record);
                return record.GetDomainName() != "127.0.0.1";
            },
            PATIENCE));
    }

    // File > New Connection, filled in and confirmed as a user does.
    void NewConnection(const wxString& host, const std::string& password, uint16_t port)
    {
        CModalDialogHook hook(CModalDialogHook::ShowAndRun(
            [&](wxDialog& dialog)
            {
                auto& connection = dynamic_cast<CDlgConnection&>(dialog);
                connection.GetHostNameCtrl()->SetValue(host);
                connection.GetPasswordCtrl()->SetValue(wxString::FromUTF8(password));
                connection.GetPortCtrl()->SetValue(wxString::Format("%u", port));
                connection.GetConnectOnStartupCtrl()->SetValue(true);
                ClickButton(*connection.FindWindow(wxID_OK));
            }));
        wxCommandEvent select(wxEVT_MENU, wxID_NEW);
        m_filling = true;
        m_window->HandleWindowEvent(select);
        m_filling = false;
    }

    size_t HostTabCount() const
    {
        size_t count = 0;
        for (size_t page = 0; page < m_window->GetNotebook()->GetPageCount(); ++page)
            count += dynamic_cast<CClientPage*>(m_window->GetNotebook()->GetPage(page)) ? 1 : 0;
        return count;
    }

    bool IsConnected(PXCHOST host) const
    {
        CPXCHost record;
        return CPXCClient::GetClientState()->GetHost(host, &record) == PXCERR_SUCCESS &&
               record.GetConnectionState() == HOST_STATE_CONNECTED;
    }

    CRealCoreClient m_first{CRealCoreClient::ELayout::Populated};
    CRealCoreClient m_second{CRealCoreClient::ELayout::Empty, "second-password"};
    CInterface* m_window = nullptr;
    PXCHOST m_firstHost = nullptr;
    bool m_filling = false; // while NewConnection fills in its dialog
    // Any other dialog would wait for an answer (a failure's question, the dialog after a refused password):
    // it is declined, and the test's checks tell what went wrong.
    CModalDialogHook m_declineOthers{[this](wxDialog& dialog)
                                     {
                                         if (m_filling)
                                             return static_cast<int>(wxID_NONE);
                                         return dynamic_cast<wxMessageDialogBase*>(&dialog)
                                                    ? static_cast<int>(wxID_NO)
                                                    : static_cast<int>(wxID_CANCEL);
                                     }};
};

// Another port of this computer, by another of its names, is another host beside the first; the first
// connection again with a wrong password, or by another name, changes nothing and saves nothing.
TEST_F(HostConnectionsInteropTest, EachConnectionIsItsOwnHost)
{
    NewConnection("localhost", m_second.Password(), m_second.Port());
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const PXCHOST second = CPXCClient::GetClientState()->FindHostByConnection("localhost", m_second.Port());
            return second && second != m_firstHost && IsConnected(second);
        },
        PATIENCE));
    const PXCHOST second = CPXCClient::GetClientState()->FindHostByConnection("localhost", m_second.Port());
    EXPECT_EQ(2u, HostTabCount());
    EXPECT_TRUE(IsConnected(m_firstHost));
    EXPECT_EQ(m_first.Port(), CPXCClient::GetClientState()->GetConnectionPort(m_firstHost));
    const wxString secondSaved = FindSavedConnection(GetLocalShortHostName(), m_second.Port());
    EXPECT_FALSE(secondSaved.empty());

    m_window->GetNotebook()->SetSelection(m_window->FindHostPage(second));
    for (const char* name : {"localhost", "127.0.0.1"})
    {
        NewConnection(name, "wrong-password", m_first.Port());
        PumpPending();
        EXPECT_EQ(2u, HostTabCount()) << name;
        EXPECT_EQ(m_window->FindHostPage(m_firstHost), m_window->GetNotebook()->GetSelection()) << name;
        EXPECT_TRUE(IsConnected(m_firstHost)) << name;
        EXPECT_TRUE(IsConnected(second)) << name;
        wxString password, port;
        long flag = 0;
        ASSERT_TRUE(LoadConnection(FindSavedConnection("127.0.0.1", m_first.Port()), password, port, flag)) << name;
        EXPECT_EQ(wxString::FromUTF8(m_first.Password()), password) << name;
        EXPECT_TRUE(FindSavedConnection(GetLocalShortHostName(), m_first.Port()).empty()) << name;
    }

    // A lost client's page says so at once and shows its last state greyed; the other stays live.
    m_second.Stop();
    ASSERT_TRUE(WaitForHostTabImage(*m_window, "127.0.0.1", TabImage::Connected));
    auto* secondPage = static_cast<CClientPage*>(m_window->GetNotebook()->GetPage(m_window->FindHostPage(second)));
    ASSERT_TRUE(PumpUntil([&] { return secondPage->GetConnectionLine()->IsShown(); }, PATIENCE));
    EXPECT_FALSE(IsConnected(second));
    EXPECT_TRUE(secondPage->GetConnectionLine()->GetLabel().StartsWith("Disconnected"))
        << secondPage->GetConnectionLine()->GetLabel();
    EXPECT_FALSE(secondPage->GetStatus()->IsEnabled());
    EXPECT_FALSE(secondPage->GetActiveTasks()->IsEnabled());
    auto* firstPage = static_cast<CClientPage*>(m_window->GetNotebook()->GetPage(m_window->FindHostPage(m_firstHost)));
    EXPECT_FALSE(firstPage->GetConnectionLine()->IsShown());
    EXPECT_TRUE(firstPage->GetActiveTasks()->IsEnabled());
}

// The populated client's page after its client stops: the running task's card is greyed and says it shows the
// last state seen, not a task running now.
TEST_F(HostConnectionsInteropTest, ALostHostShowsItsLastStateGreyed)
{
    auto* page = static_cast<CClientPage*>(m_window->GetNotebook()->GetPage(m_window->FindHostPage(m_firstHost)));
    CWidgetActiveTasks* tasks = page->GetActiveTasks();
    tasks->Expand(true);
    CWidgetActiveTask* running = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (CWidgetActiveTask* card : tasks->GetPanels())
                if (card->GetTitle() == CCoreClientLayout::kRunningTask)
                    running = card;
            return running && running->IsShown();
        },
        PATIENCE));
    running->Expand(true);
    ASSERT_TRUE(PumpUntil([&] { return running->GetStatusText().StartsWith("Running"); }, PATIENCE))
        << running->GetStatusText();
    EXPECT_FALSE(page->GetConnectionLine()->IsShown());

    m_first.Stop();
    ASSERT_TRUE(WaitForHostTabImage(*m_window, "127.0.0.1", TabImage::Disconnected, PATIENCE));
    EXPECT_TRUE(page->GetConnectionLine()->IsShown());
    EXPECT_TRUE(running->GetStatusText().StartsWith("Last seen: Running")) << running->GetStatusText();
    EXPECT_FALSE(running->IsEnabled());
    EXPECT_FALSE(page->GetStatus()->GetConnectionText().Contains("running")) << page->GetStatus()->GetConnectionText();
}
} // namespace
