#include <gtest/gtest.h>

#include <wx/init.h>

// The library queues events to handlers, which needs the toolkit initialised.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 1;
    return RUN_ALL_TESTS();
}
