#pragma once

#include <wx/string.h>

// Why this user cannot read the local core client's password file in the data directory, and the exact
// fix on this computer; empty when the file can be read or does not exist.
wxString ExplainUnreadablePasswordFile(const wxString& dataDirectory);

// What ExplainUnreadablePasswordFile says about the file `path` (its real location) that `user` cannot
// read. `group` is the file's group; `groupMayRead` whether that group may read it; `memberNotYetActive`
// whether the user was added to the group after this login began.
wxString DescribePasswordFileFix(const wxString& path, const wxString& user, const wxString& group, bool groupMayRead,
                                 bool memberNotYetActive);
