#include <gtest/gtest.h>

#include "app/BOINCGUIApp.h"
#include "tests/app/GuiTestHarness.h"

// The toolkit creates the program's application object as it does in the program; the tests start it.
wxIMPLEMENT_APP_NO_MAIN(CBOINCGUIApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RunGuiTests(argc, argv);
}
