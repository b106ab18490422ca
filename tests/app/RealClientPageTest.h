#pragma once

#include "tests/app/GuiTestHarness.h"
#include "tests/support/RealCoreClient.h"

class CClientPage;

// The program connected at start-up to the installed core client with its populated, offline state (a task in
// every state, a pending download and upload); each test has its own client. Derived fixtures call SetUp first
// and stop when it failed.
class CRealClientPageTest : public CProgramTest
{
protected:
    void SetUp() override;

    CRealCoreClient m_client{CRealCoreClient::ELayout::Populated};
    CClientPage* m_page = nullptr;
};
