/*
 * Checks the texts the user sees when a connection fails and when the local password file cannot
 * be read. The first two tests feed fixed inputs from a case table to DescribeConnectFailure and
 * DescribePasswordFileFix, and look for a key phrase in each result. The third test writes a real
 * password file in a private directory and checks that ExplainUnreadablePasswordFile stays empty
 * unless the file exists but cannot be read.
 */
#include <cerrno>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include "app/ConnectFailure.h"
#include "app/base/LocalPasswordFile.h"
#include "tests/app/PrivateEnvironment.h"

namespace
{
TEST(ConnectFailureTest, EachReasonSaysWhatHappenedAndWhatToDo)
{
    // Each case pairs a result code and an errno value with a phrase the message must contain; the
    // name only labels a failing expectation.
    const struct
    {
        const char* name;
        PXCERRCODE result;
        int systemError;
        const char* expected;
    } cases[] = {
        {"refused", PXCERR_SOCKET_ERROR, ECONNREFUSED, "Nothing accepts connections on box port 31416"},
        {"name not found", PXCERR_HOSTNAME_UNRESOLVED, 0, "The host name \"box\" was not found"},
        {"connect timed out", PXCERR_CONNECT_TIMEOUT, 0, "box did not answer on port 31416"},
        {"no reply in time", PXCERR_SOCKET_ERROR, EAGAIN, "box did not answer on port 31416"},
        {"unreachable", PXCERR_SOCKET_ERROR, EHOSTUNREACH, "box did not answer on port 31416"},
        {"closed by the peer", PXCERR_SOCKET_ERROR, 0, "remote_hosts.cfg"},
        {"wrong password", PXCERR_AUTHENTICATION_FAILED, 0, "did not accept the password"},
        {"too old", PXCERR_CLIENT_TOO_OLD, 0, "is too old for this program"},
        {"port zero", PXCERR_INVALID_PORT, 0, "Enter a number from 1 to 65535"},
        {"anything else", PXCERR_SOCKET_ERROR, ECONNRESET, "Connection reset by peer"},
    };
    // The set counts distinct messages: ten cases give eight texts, because connect timed out, no
    // reply in time and unreachable share one wording.
    std::set<wxString> texts;
    for (const auto& c : cases)
    {
        // Host and port go in as strings, so the expected phrases quote "box" and "31416" back.
        const wxString text = DescribeConnectFailure("box", "31416", c.result, c.systemError);
        EXPECT_TRUE(text.Contains(c.expected)) << c.name << ": " << text;
        texts.insert(text);
    }
    EXPECT_EQ(8u, texts.size()) << "time-out, no reply and unreachable say the same";
}

TEST(LocalPasswordFileTest, NamesTheFileAndTheFixForThisComputer)
{
    // groupMayRead picks between advice to join the group and advice to chgrp and chmod the file,
    // and notYetActive covers a membership added after login. absent is a phrase from another
    // variant that must not appear, so each case proves one advice excludes the others.
    const struct
    {
        const char* name;
        bool groupMayRead, notYetActive;
        const char* expected;
        const char* absent;
    } cases[] = {
        {"a group may read it", true, false, "sudo usermod -aG boinc alice\nthen log out and in again", "chmod"},
        {"no group may", false, false,
         "sudo chgrp boinc /etc/boinc-client/gui_rpc_auth.cfg && sudo chmod g+r /etc/boinc-client/gui_rpc_auth.cfg "
         "&& sudo usermod -aG boinc alice",
         "Members of"},
        {"added since the login", true, true, "after this login began: log out and in again", "usermod"},
    };
    for (const auto& c : cases)
    {
        const wxString text = DescribePasswordFileFix("/etc/boinc-client/gui_rpc_auth.cfg", "alice", "boinc",
                                                      c.groupMayRead, c.notYetActive);
        // Every variant must open with the same sentence naming the full path.
        EXPECT_TRUE(text.StartsWith("Paxmere-Kestrin cannot read the local core client's password file "
                                    "/etc/boinc-client/gui_rpc_auth.cfg"))
            << c.name << ": " << text;
        EXPECT_TRUE(text.Contains(c.expected)) << c.name << ": " << text;
        EXPECT_FALSE(text.Contains(c.absent)) << c.name << ": " << text;
    }
}

TEST(LocalPasswordFileTest, SaysNothingAboutAFileThatCanBeReadOrIsMissing)
{
    CPrivateEnvironment environment;
    const wxString directory = environment.GetRoot();
    // The fresh directory has no gui_rpc_auth.cfg yet, so this is the missing-file case.
    EXPECT_EQ("", ExplainUnreadablePasswordFile(directory)) << "missing";
    // An empty directory means no local installation, which also gives an empty text.
    EXPECT_EQ("", ExplainUnreadablePasswordFile(wxEmptyString)) << "no local installation";
    wxFFile(directory + "/gui_rpc_auth.cfg", "w").Write("secret\n");
    EXPECT_EQ("", ExplainUnreadablePasswordFile(directory)) << "readable";

    // Mode 0 removes every permission, including group read, which is why the text must say no
    // group may read it.
    chmod((directory + "/gui_rpc_auth.cfg").fn_str(), 0);
    if (geteuid() != 0) // root reads it anyway
    {
        const wxString text = ExplainUnreadablePasswordFile(directory);
        EXPECT_TRUE(text.Contains(directory + "/gui_rpc_auth.cfg")) << text;
        EXPECT_TRUE(text.Contains("No group may read it")) << text;
    }
}
} // namespace
