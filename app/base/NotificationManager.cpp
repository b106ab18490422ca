#include "app/base/NotificationManager.h"

#include <cstdint>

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

const char* const ENTRIES[] = {"Read", "Deleted"};

wxString Day(const CPXCNotification& notice)
{
    return notice.GetCreateTime().Format("%Y-%m-%d", wxDateTime::Local);
}

// 64-bit FNV-1a of the text's UTF-8 bytes.
wxString Digest(const wxString& text)
{
    uint64_t hash = 14695981039346656037ull;
    const wxScopedCharBuffer bytes = text.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i)
    {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return wxString::Format("n%016llx", static_cast<unsigned long long>(hash));
}

// Earlier versions kept a notice under its link with every "/" turned into "-", and a notice without a link in
// its day's group itself. Keys that named another group or broke the file are not followed.
bool EarlierKey(const CPXCNotification& notice, wxString& key)
{
    wxString link = notice.GetLink();
    if (link == "." || link == ".." || link.find_first_of("\r\n") != wxString::npos)
        return false;
    link.Replace("/", "-");
    key = link.empty() ? Day(notice) : Day(notice) + "/" + link;
    return true;
}

CConfigManager& Config()
{
    return *CGuiServices::Get().GetConfigManager();
}
} // namespace

CNotificationManager::CNotificationManager()
{
    Prune();
}

wxString CNotificationManager::GetNotificationKey(const CPXCNotification& notice)
{
    // Client notices carry no link: their subject and text tell them apart.
    const wxString identity =
        notice.GetLink().empty() ? notice.GetTitle() + "\n" + notice.GetDescription() : notice.GetLink();
    return Day(notice) + "/" + Digest(identity);
}

bool CNotificationManager::ReadNotificationValue(const CPXCNotification& notice, const wxString& name,
                                                 long& value) const
{
    if (Config().GetConfigValue(GROUP, GetNotificationKey(notice), name, 0, value))
        return true;
    wxString earlier;
    return EarlierKey(notice, earlier) && Config().GetConfigValue(GROUP, earlier, name, 0, value);
}

bool CNotificationManager::IsNotificationDeleted(const CPXCNotification& notice) const
{
    long deleted = 0;
    ReadNotificationValue(notice, "Deleted", deleted);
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
    MigrateEarlierMarks(notice);
    // Unsaved, the mark still holds until the program ends.
    const bool saved = Config().SetConfigValue(GROUP, GetNotificationKey(notice), name, set ? 1 : 0);
    CPXCClient::GetEventManager()->FireNotificationUpdate(notice);
    return saved;
}

void CNotificationManager::MigrateEarlierMarks(const CPXCNotification& notice)
{
    wxString earlier;
    if (!EarlierKey(notice, earlier))
        return;
    const wxString key = GetNotificationKey(notice);
    for (const char* name : ENTRIES)
    {
        long value = 0;
        if (!Config().GetConfigValue(GROUP, earlier, name, 0, value))
            continue;
        long current = 0;
        if (!Config().GetConfigValue(GROUP, key, name, 0, current))
            Config().SetConfigValue(GROUP, key, name, value);
        Config().DeleteEntry("/" + GROUP + "/" + earlier + "/" + name);
    }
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
