/*
 * Brings up the frozen simulated host before the program. StartSimulation builds and starts the
 * host, shortens the library's pass and writes a saved connection to the host's first port.
 * StartProgram then starts the program and waits for a connected host page. TearDown undoes these
 * in reverse order: the program first, then the timing, then the host.
 */
#include "tests/app/SimulatedClientPageTest.h"

#include <string>

#include <gtest/gtest.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "library/client/LibraryTiming.h"
#include "tests/app/MainWindowSupport.h"
#include "tests/app/TransferPageSupport.h"

namespace
{
const std::string kPassword = "sim-password";
}

void CSimulatedClientPageTest::SetUp()
{
    StartSimulation(SimulationOptions());
    StartProgram();
}

void CSimulatedClientPageTest::TearDown()
{
    CProgramTest::TearDown();
    // Puts back a value-initialized timing so the 100 ms pass ends with this fixture.
    CLibraryTiming::Set({});
    // The host is dropped only after the program has stopped, so the program never talks to a
    // destroyed host.
    m_sim.reset();
}

SimulatedCoreClientOptions CSimulatedClientPageTest::SimulationOptions()
{
    SimulatedCoreClientOptions options;
    options.password = kPassword;
    return options;
}

void CSimulatedClientPageTest::StartSimulation(const SimulatedCoreClientOptions& options)
{
    m_sim = std::make_unique<CSimulatedCoreClient>(options);
    m_sim->SetFrozen(true);
    m_sim->Start();
    CLibraryTiming timing;
    timing.passMs = 100;
    CLibraryTiming::Set(timing);
    WriteSettingsFile(*m_environment, SavedConnectionText("127.0.0.1", wxString::FromUTF8(options.password),
                                                          m_sim->GetPorts()[0], true));
}

void CSimulatedClientPageTest::StartProgram()
{
    CProgramTest::SetUp();
    m_window = WaitForMainWindow();
    ASSERT_NE(nullptr, m_window);
    ASSERT_TRUE(WaitForHostTabImage(*m_window, "127.0.0.1", CInterface::TabImage::Connected));
    m_page = FindClientPage(*m_window, "127.0.0.1");
    ASSERT_NE(nullptr, m_page);
}
