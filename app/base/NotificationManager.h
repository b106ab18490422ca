#pragma once

#include <wx/object.h>
#include <wx/string.h>

class CPXCNotification;

// The user's read and deleted marks of the notices the core clients report, kept in the settings under
// "NotificationsDB", by the notice's creation day and a digest of its link (of its subject and text when it has
// no link). Entries older than 45 days go at each start.
class CNotificationManager : public wxObject
{
public:
    CNotificationManager();

    // The creation day in local time ("%Y-%m-%d"), a slash, and "n" with the digest in 16 hex digits: a name that
    // no text of the notice can turn into another group or a line the settings file cannot read back.
    static wxString GetNotificationKey(const CPXCNotification& notice);

    // Marks saved under the keys of earlier versions are read too, and move to the notice's key at its next mark.
    bool ReadNotificationValue(const CPXCNotification& notice, const wxString& name, long& value) const;
    bool IsNotificationDeleted(const CPXCNotification& notice) const;
    // Every mark raises a notification update of the notice for the windows that show it.
    bool MarkNotificationRead(const CPXCNotification& notice, bool read);
    bool MarkNotificationDeleted(const CPXCNotification& notice, bool deleted);

private:
    bool Mark(const CPXCNotification& notice, const wxString& name, bool set);
    void MigrateEarlierMarks(const CPXCNotification& notice);
    void Prune();
};
