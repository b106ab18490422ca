/*
 * Checks three platform services: user directories derived from the XDG variables and HOME, the
 * choice of log directory when the working directory cannot be written, and raising the soft
 * open-file limit. The first two tests run inside a CPrivateEnvironment, which points the
 * variables and the working directory into a temporary root and puts them back when it is
 * destroyed. The limit test calls getrlimit and setrlimit directly.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "app/LogLocation.h"
#include "app/OpenFileLimit.h"
#include "app/base/UserDirectories.h"
#include "tests/app/PrivateEnvironment.h"

namespace
{
TEST(PlatformTest, UserDirectoriesFollowTheXDGVariables)
{
    CPrivateEnvironment environment;
    // HOME is moved into the private root so that the fallback paths under .config, .local/state
    // and .local/share land there.
    environment.SetVariable("HOME", environment.GetRoot() + "/home");
    const wxString home = environment.GetRoot() + "/home";
    // Going by the expected values, an absolute XDG value is used as it is. A relative or empty
    // value is ignored, and the HOME-based default applies instead.
    const struct
    {
        const char* value;
        wxString settings, state, data;
    } cases[] = {
        {"/elsewhere", "/elsewhere/Paxmere-Kestrin", "/elsewhere/Paxmere-Kestrin", "/elsewhere/Paxmere-Kestrin"},
        {"relative", home + "/.config/Paxmere-Kestrin", home + "/.local/state/Paxmere-Kestrin",
         home + "/.local/share/Paxmere-Kestrin"},
        {"", home + "/.config/Paxmere-Kestrin", home + "/.local/state/Paxmere-Kestrin",
         home + "/.local/share/Paxmere-Kestrin"},
    };
    // Each pass sets the same three variables again. The destructor replays its records newest
    // first, so the values from before the environment existed are the ones restored at the end.
    for (const auto& c : cases)
    {
        environment.SetVariable("XDG_CONFIG_HOME", c.value);
        environment.SetVariable("XDG_STATE_HOME", c.value);
        environment.SetVariable("XDG_DATA_HOME", c.value);
        // The case value is streamed so that a failure names the case that produced it.
        EXPECT_EQ(c.settings, GetUserSettingsDirectory()) << c.value;
        EXPECT_EQ(c.state, GetUserStateDirectory()) << c.value;
        EXPECT_EQ(c.data, GetUserDataDirectory()) << c.value;
    }
}

TEST(PlatformTest, LogGoesToTheStateDirectoryWhenTheWorkingOneIsNotWritable)
{
    CPrivateEnvironment environment;
    // A working directory that can be written is kept as the log directory.
    EXPECT_EQ(environment.GetWorkingDirectory(), GetLogDirectory(environment.GetWorkingDirectory()));

    // Permissions do not stop the superuser; a process directory stops everybody.
    const wxString locked = geteuid() == 0 ? wxString("/proc/self") : environment.GetRoot() + "/locked";
    // Mode 0500 gives the owner read and search but no write, so a process that is not root cannot
    // create a log there.
    if (geteuid() != 0)
        wxFileName::Mkdir(locked, 0500);
    // The environment's constructor only creates the working directory. The writability check
    // therefore also requires the state directory to exist once GetLogDirectory has chosen it.
    EXPECT_EQ(environment.GetStateDirectory(), GetLogDirectory(locked));
    EXPECT_TRUE(wxFileName::IsDirWritable(environment.GetStateDirectory()));
}

TEST(PlatformTest, OpenFileLimitRisesToTheHardLimit)
{
    rlimit limit{};
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &limit));
    // The soft limit is lowered to 64, or to the hard limit if that is smaller, so the call has
    // room to rise. With a hard limit of 4096, for example, the soft limit becomes 64. With a hard
    // limit of 32, soft and hard are already equal, and the final check still holds.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 64);
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &limit));

    // Success alone is not enough: the soft limit must then equal the hard one.
    EXPECT_TRUE(RaiseOpenFileLimit());
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &limit));
    EXPECT_EQ(limit.rlim_max, limit.rlim_cur);
}
} // namespace
