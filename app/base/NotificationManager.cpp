#include "app/base/NotificationManager.h"

#include <wx/datetime.h>

#include "app/base/ConfigManager.h"
#include "app/base/GuiServices.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/events/EventManager.h"

namespace
{
const wxString GROUP = "NotificationsDB";
constexpr int KEEP_DAYS = 45;

bool KeepsNoMarks(const CPXCNotification& notice)
{
    return notice.GetCategory() == "scheduler" || notice.GetCategory() == "client";
}
} // namespace

CNotificationManager::CNotificationManager()
{
    Prune();
}

wxString CNotificationManager::GetNotificationKey(const CPXCNotification& notice)
{
    wxString link = notice.GetLink();
    link.Replace("/", "-");
    return notice.GetCreateTime().Format("%Y-%m-%d", wxDateTime::Local) + "/" + link;
}

bool CNotificationManager::ReadNotificationValue(const wxString& key, const wxString& name, long& value) const
{
    return CGuiServices::Get().GetConfigManager()->GetConfigValue(GROUP, key, name, 0, value);
}

bool CNotificationManager::WriteNotificationValue(const wxString& key, const wxString& name, long value)
{
    return CGuiServices::Get().GetConfigManager()->SetConfigValue(GROUP, key, name, value);
}

bool CNotificationManager::IsNotificationDeleted(const CPXCNotification& notice) const
{
    long deleted = 0;
    ReadNotificationValue(GetNotificationKey(notice), "Deleted", deleted);
    return deleted == 1;
}

bool CNotificationManager::MarkNotificationRead(const CPXCNotification& notice, bool read)
{
    return Mark(notice, "Read", read);
}

bool CNotificationManager::MarkNotificationDeleted(const CPXCNotification& notice, bool deleted)
{
    return Mark(notice, "Deleted", deleted);
}

bool CNotificationManager::Mark(const CPXCNotification& notice, const wxString& name, bool set)
{
    if (KeepsNoMarks(notice))
        return true;
    WriteNotificationValue(GetNotificationKey(notice), name, set ? 1 : 0);
    CPXCClient::GetEventManager()->FireNotificationUpdate(notice);
    return true;
}

void CNotificationManager::Prune()
{
    const wxDateTime cutoff = wxDateTime::Now().Add(wxDateSpan(0, 0, 0, -KEEP_DAYS));
    CConfigManager* config = CGuiServices::Get().GetConfigManager();
    wxArrayString names;
    config->EnumerateGroups(GROUP, wxEmptyString, names);
    for (const wxString& name : names)
    {
        // Only a whole date: a name that is none is not ours to judge, and a parser's leftover date would
        // delete it at random.
        wxDateTime date;
        wxString::const_iterator end;
        if (!date.ParseFormat(name, "%Y-%m-%d", &end) || end != name.end())
            continue;
        if (date.IsEarlierThan(cutoff))
            config->DeleteConfigGroup(GROUP, name);
    }
}
