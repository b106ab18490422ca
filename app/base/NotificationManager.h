#pragma once

#include <wx/object.h>
#include <wx/string.h>

class CPXCNotification;

// The user's read and deleted marks of the notices the core clients report, kept in the settings under
// "NotificationsDB", by the notice's creation day and link. Entries older than 45 days go at each start.
class CNotificationManager : public wxObject
{
public:
    CNotificationManager();

    // The creation day in local time ("%Y-%m-%d"), a slash, and the link with every "/" turned into "-".
    static wxString GetNotificationKey(const CPXCNotification& notice);

    bool ReadNotificationValue(const wxString& key, const wxString& name, long& value) const;
    bool WriteNotificationValue(const wxString& key, const wxString& name, long value);
    bool IsNotificationDeleted(const CPXCNotification& notice) const;
    // Client and scheduler notices keep no marks. Every other mark raises a notification update of the notice
    // for the windows that show it.
    bool MarkNotificationRead(const CPXCNotification& notice, bool read);
    bool MarkNotificationDeleted(const CPXCNotification& notice, bool deleted);

private:
    bool Mark(const CPXCNotification& notice, const wxString& name, bool set);
    void Prune();
};
