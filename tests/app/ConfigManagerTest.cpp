/*
 * Tests CConfigManager against a private environment. It covers how group, subgroup and key form a
 * path, defaults for missing entries, lookups in any letter case that keep the first spelling,
 * write-through to a user-only file, and protected passwords with their failure cases. ReadFile
 * opens the settings file with a plain wxFileConfig to see its raw layout. CCapturedLog swaps the
 * active log target for its lifetime.
 */
#include "app/base/ConfigManager.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/fileconf.h>

#include "app/base/ProtectedPassword.h"
#include "tests/app/PrivateEnvironment.h"

namespace
{
// Collects what is logged while it is the active target.
class CCapturedLog : public wxLog
{
public:
    // The constructor installs this object as the log target and keeps the previous target. The
    // destructor puts that target back, so captures must end in reverse order of their start.
    CCapturedLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CCapturedLog() override { wxLog::SetActiveTarget(m_previous); }
    wxString text;

protected:
    void DoLogText(const wxString& message) override { text += message + "\n"; }

private:
    wxLog* m_previous;
};

class ConfigManagerTest : public ::testing::Test
{
protected:
    // The settings file as the toolkit reads it, without the manager's path and case rules.
    std::unique_ptr<wxFileConfig> ReadFile() const
    {
        return std::make_unique<wxFileConfig>("", "", CConfigManager::GetSettingsFilePath(), "",
                                              wxCONFIG_USE_LOCAL_FILE);
    }

    // Members are built in declaration order, so the private environment exists before the manager
    // and is destroyed after it.
    CPrivateEnvironment m_environment;
    CConfigManager m_config;
};

TEST_F(ConfigManagerTest, PathIsGroupThenSubgroupEachOnlyWhenGiven)
{
    EXPECT_TRUE(m_config.SetConfigValue("Interface", "", "Top", 42));
    EXPECT_TRUE(m_config.SetConfigValue("Connections", "host.example", "Port", "1234"));
    // With an empty group the subgroup is dropped too, and the key lands at the root.
    EXPECT_TRUE(m_config.SetConfigValue("", "ignored", "Loose", 7));

    const auto file = ReadFile();
    EXPECT_EQ(42, file->ReadLong("/Interface/Top", 0));
    EXPECT_EQ("1234", file->Read("/Connections/host.example/Port", ""));
    EXPECT_EQ(7, file->ReadLong("/Loose", 0));
    EXPECT_FALSE(file->HasGroup("/ignored"));
    EXPECT_EQ("", m_config.GetPath()) << "the path is reset after each operation";
}

TEST_F(ConfigManagerTest, MissingEntriesReadAsTheirDefaults)
{
    long top = 0;
    // A missing entry returns false and fills in the default.
    EXPECT_FALSE(m_config.GetConfigValue("Interface", "", "Top", 30, top));
    EXPECT_EQ(30, top);
    wxString port;
    EXPECT_FALSE(m_config.GetConfigValue("Connections", "host", "Port", "31416", port));
    EXPECT_EQ("31416", port);

    ASSERT_TRUE(m_config.SetConfigValue("Connections", "host", "ConnectOnStartup", 1));
    long connect = 0;
    EXPECT_TRUE(m_config.GetConfigValue("Connections", "host", "ConnectOnStartup", 0, connect));
    EXPECT_EQ(1, connect);
    // A sibling key in the same group does not make the missing Port entry found.
    EXPECT_FALSE(m_config.GetConfigValue("Connections", "host", "Port", "31416", port)) << "a sibling entry exists";
    EXPECT_EQ("31416", port);
}

TEST_F(ConfigManagerTest, GroupsAndKeysAreFoundInAnyLetterCase)
{
    ASSERT_TRUE(m_config.SetConfigValue("Connections", "MyHost", "Port", "1234"));
    // Only the letter case differs, so this write replaces the same entry instead of adding a new
    // one.
    ASSERT_TRUE(m_config.SetConfigValue("CONNECTIONS", "myhost", "PORT", "5678"));

    wxString port;
    EXPECT_TRUE(m_config.GetConfigValue("connections", "MYHOST", "port", "31416", port));
    EXPECT_EQ("5678", port);
    wxArrayString hosts;
    EXPECT_TRUE(m_config.EnumerateGroups("connections", "", hosts));
    EXPECT_EQ(wxArrayString(1, "MyHost"), hosts) << "the first spelling stays";
    EXPECT_EQ("5678", ReadFile()->Read("/Connections/MyHost/Port", ""));

    EXPECT_TRUE(m_config.DeleteConfigGroup("CONNECTIONS", "myHOST"));
    hosts.clear();
    // Once the only host group is deleted, enumerating returns false.
    EXPECT_FALSE(m_config.EnumerateGroups("Connections", "", hosts));
}

TEST_F(ConfigManagerTest, SettingsAreWrittenThroughForTheUserOnly)
{
    ASSERT_TRUE(m_config.SetConfigValue("Connections", "a", "Port", "1"));
    ASSERT_TRUE(m_config.SetConfigValue("Connections", "b", "Port", "2"));

    // A second manager sees both hosts, so every set is written to the file at once.
    CConfigManager second;
    wxArrayString hosts;
    EXPECT_TRUE(second.EnumerateGroups("Connections", "", hosts));
    EXPECT_EQ(2u, hosts.size());
    struct stat status
    {
    };
    ASSERT_EQ(0, stat(CConfigManager::GetSettingsFilePath().fn_str(), &status));
    // The settings file must be readable and writable by its owner only.
    EXPECT_EQ(0600u, status.st_mode & 0777);
}

TEST_F(ConfigManagerTest, PasswordIsStoredProtectedAndReadBack)
{
    // The non-ASCII letter checks that the password survives encryption and decryption.
    const wxString secret = wxString::FromUTF8("s3cret pa$$wörd");
    ASSERT_TRUE(m_config.SetConfigPassword("Connections", "host", "Password", secret));

    wxString stored;
    ASSERT_TRUE(m_config.GetConfigValue("Connections", "host", "Password", "", stored));
    EXPECT_TRUE(stored.StartsWith(PROTECTED_PASSWORD_MARK)) << stored;
    EXPECT_FALSE(stored.Contains("s3cret")) << stored;
    EXPECT_FALSE(ReadTextFile(CConfigManager::GetSettingsFilePath()).Contains("s3cret"));
    wxString password;
    EXPECT_TRUE(m_config.GetConfigPassword("Connections", "HOST", "password", "", password));
    EXPECT_EQ(secret, password);

    struct stat status
    {
    };
    ASSERT_EQ(0, stat((m_environment.GetSettingsDirectory() + "/" + PASSWORD_KEY_FILE).fn_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777);
    // The key file must be owner-only and exactly 32 bytes.
    EXPECT_EQ(32, status.st_size);
}

TEST_F(ConfigManagerTest, PlainPasswordIsReadAsItStands)
{
    // The dollar sign checks that no environment-variable expansion happens on read.
    ASSERT_TRUE(m_config.SetConfigValue("Connections", "host", "Password", "plain$HOME"));
    wxString password;
    EXPECT_TRUE(m_config.GetConfigPassword("Connections", "host", "Password", "", password));
    EXPECT_EQ("plain$HOME", password);

    // A missing password returns false and sets the empty default.
    EXPECT_FALSE(m_config.GetConfigPassword("Connections", "other", "Password", "", password));
    EXPECT_EQ("", password);
}

TEST_F(ConfigManagerTest, PasswordThatCannotBeDecryptedReadsEmpty)
{
    ASSERT_TRUE(m_config.SetConfigPassword("Connections", "host", "Password", "s3cret"));
    wxString stored;
    ASSERT_TRUE(m_config.GetConfigValue("Connections", "host", "Password", "", stored));
    const wxString keyFile = m_environment.GetSettingsDirectory() + "/" + PASSWORD_KEY_FILE;
    wxString flipped = stored;
    // Replaces the sixth character from the end with 'A', or with 'B' if it already was 'A', so
    // the stored text always changes.
    flipped[flipped.length() - 6] = flipped[flipped.length() - 6] == 'A' ? 'B' : 'A';

    // Each case stores a damaged value or removes the key file, and reading it back must succeed
    // with an empty password and a log line. The key-file case stores the intact value, so only
    // the missing key can make it fail; it comes last because the key is not restored.
    const struct
    {
        const char* name;
        wxString value;
        bool removeKey;
    } cases[] = {
        {"a changed character", flipped, false},
        {"cut short", stored.Left(wxStrlen(PROTECTED_PASSWORD_MARK) + 8), false},
        {"not base64", wxString(PROTECTED_PASSWORD_MARK) + "!!!", false},
        {"the key file gone", stored, true},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_config.SetConfigValue("Connections", "host", "Password", c.value));
        if (c.removeKey)
            wxRemoveFile(keyFile);
        CCapturedLog log;
        // Starting from a non-empty value proves the failed decryption clears it.
        wxString password = "unchanged";
        EXPECT_TRUE(m_config.GetConfigPassword("Connections", "host", "Password", "", password)) << c.name;
        EXPECT_EQ("", password) << c.name;
        EXPECT_TRUE(log.text.Contains("cannot be decrypted")) << c.name << ": " << log.text;
        // The log must not repeat the stored value.
        EXPECT_FALSE(log.text.Contains(c.value)) << c.name;
    }
}
} // namespace
