/*
 * Works out why the current user cannot read the local core client's password file and builds a
 * message that names the exact shell commands to repair it. ExplainUnreadablePasswordFile gathers
 * the facts with stat, access, realpath and the user and group databases, then passes them to
 * DescribePasswordFileFix, which only chooses and fills one of three texts. The two helpers tell
 * apart a user listed in the file's group from a process that holds that group now; a mismatch
 * between the two marks a membership added after login.
 */
#include "app/base/LocalPasswordFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/intl.h>

namespace
{
// The group that the Debian package gives the core client's files.
constexpr const char* CLIENT_GROUP = "boinc";

// Looks only at the group database's member list, so a user whose primary group is this group is
// not found here.
bool IsListedMember(const group& entry, const char* user)
{
    // gr_mem is a null-terminated array; the test on the array pointer itself covers an entry that
    // has none.
    for (char** member = entry.gr_mem; member && *member; ++member)
    {
        if (std::strcmp(*member, user) == 0)
            return true;
    }
    return false;
}

// Holds the group now: as the effective group or among the supplementary groups, which are fixed
// when the login starts.
bool IsActiveGroup(gid_t gid)
{
    if (getegid() == gid)
        return true;
    // A count of 0 asks only for the number of groups; the second call fills the vector, and a
    // failure or a changed count there answers false.
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? count : 0);
    if (count > 0 && getgroups(count, groups.data()) == count)
    {
        for (gid_t active : groups)
        {
            if (active == gid)
                return true;
        }
    }
    return false;
}
} // namespace

wxString ExplainUnreadablePasswordFile(const wxString& dataDirectory)
{
    if (dataDirectory.empty())
        return wxString();
    const wxCharBuffer path = (dataDirectory + "/gui_rpc_auth.cfg").fn_str();
    struct stat status
    {
    };
    // A missing file (stat fails) and a readable one both give an empty string, which means there
    // is nothing to explain.
    if (stat(path.data(), &status) != 0 || access(path.data(), R_OK) == 0)
        return wxString();

    char real[PATH_MAX];
    // Resolving links makes the commands name the file itself; when realpath fails the joined path
    // is used.
    const wxString realPath = wxString(realpath(path.data(), real) ? real : path.data());
    const passwd* account = getpwuid(getuid());
    // Without a passwd entry the literal variable name is written, for the user's shell to expand.
    const wxString user = account ? wxString(account->pw_name) : wxString("$USER");
    const group* owner = getgrgid(status.st_gid);
    const wxString groupName = owner ? wxString(owner->gr_name) : wxString();
    // Group 0 is never offered as the group to join. Example: mode 0640 with group 120 gives true;
    // mode 0600 gives false, and CLIENT_GROUP is proposed instead.
    const bool groupMayRead = (status.st_mode & S_IRGRP) != 0 && owner && status.st_gid != 0;
    const bool memberNotYetActive =
        groupMayRead && account && IsListedMember(*owner, account->pw_name) && !IsActiveGroup(status.st_gid);
    return DescribePasswordFileFix(realPath, user, groupMayRead ? groupName : wxString(CLIENT_GROUP), groupMayRead,
                                   memberNotYetActive);
}

wxString DescribePasswordFileFix(const wxString& path, const wxString& user, const wxString& group, bool groupMayRead,
                                 bool memberNotYetActive)
{
    const wxString what =
        wxString::Format(_("Paxmere-Kestrin cannot read the local core client's password file %s, so it cannot fill in "
                           "the password."),
                         path);
    // Cases are tried in this order: a membership that a new login would activate, a group that
    // may already read, then no readable group.
    if (memberNotYetActive)
        return what + " " +
               wxString::Format(_("You were added to the group \"%s\" that may read it after this login began: "
                                  "log out and in again."),
                                group);
    if (groupMayRead)
        return what + " " +
               wxString::Format(_("Members of the group \"%s\" may read it. Add yourself to that group with\n"
                                  "    sudo usermod -aG %s %s\nthen log out and in again: a new group counts from "
                                  "the next login."),
                                group, group, user);
    // The commands are joined with && so that a failing chgrp or chmod stops the steps after it.
    return what + " " +
           wxString::Format(_("No group may read it. Let the group \"%s\" read it and add yourself to that group "
                              "with\n    sudo chgrp %s %s && sudo chmod g+r %s && sudo usermod -aG %s %s\nthen "
                              "log out and in again: a new group counts from the next login."),
                            group, group, path, path, group, user);
}
