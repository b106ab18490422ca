#pragma once

#include <memory>

#include "tests/app/GuiTestHarness.h"
#include "tools/simclient/SimulatedCoreClient.h"

class CClientPage;
class CInterface;

// The program connected at start-up to one simulated host, the simulation frozen so that only the test's
// requests and hooks change it. The library's pass is shortened: one-second kinds run every 100 ms. Derived
// fixtures that need more of the host call StartSimulation and StartProgram themselves; all stop when a step
// failed.
class CSimulatedClientPageTest : public CProgramTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The host's options with its password set.
    static SimulatedCoreClientOptions SimulationOptions();
    // Starts the frozen host and saves its connection for the program.
    void StartSimulation(const SimulatedCoreClientOptions& options);
    // Starts the program and waits until the host's page is connected.
    void StartProgram();

    std::unique_ptr<CSimulatedCoreClient> m_sim;
    CInterface* m_window = nullptr;
    CClientPage* m_page = nullptr;
};
