/*
 * Starts the client first, because the saved connection needs its password and port, then starts
 * the program. It waits up to 30 seconds for the host's tab to show connected, and only then keeps
 * the host's page.
 */
#include "tests/app/RealClientPageTest.h"

#include <chrono>

#include <gtest/gtest.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/app/TransferPageSupport.h"

void CRealClientPageTest::SetUp()
{
    m_client.Start();
    WriteSettingsFile(*m_environment,
                      SavedConnectionText("127.0.0.1", wxString::FromUTF8(m_client.Password()), m_client.Port(), true));
    CProgramTest::SetUp();
    CInterface* window = WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    // Patience that ends a failing test; nothing depends on the client's speed.
    ASSERT_TRUE(WaitForHostTabImage(*window, "127.0.0.1", CInterface::TabImage::Connected, std::chrono::seconds(30)));
    // The page is looked up only after the tab shows connected.
    m_page = FindClientPage(*window, "127.0.0.1");
    ASSERT_NE(nullptr, m_page);
}
