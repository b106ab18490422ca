/*
 * Builds the host menu and maps its item IDs onto run-mode commands for the chosen hosts. Each
 * mode item's ID encodes an activity and a choice as ID_FIRST_MODE + activity * CHOICES + choice.
 * SetMode and Update decode it back into an ACTIVITIES entry and a Choice, so ACTIVITIES must stay
 * in the order in which Create appends the submenus. SetMode posts a command to each connected
 * host, and Update reads each connected host's status back to enable and check the items.
 */
#include "app/HostMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"

namespace
{
constexpr int SNOOZE_SECONDS = 3600;

// Item offsets within each submenu, in the order CreateModeMenu appends them; CHOICES is both
// their count and the stride between submenus.
enum Choice
{
    ALWAYS,
    AUTO,
    NEVER,
    SNOOZE,
    CHOICES
};

// Member pointers let one table drive the command and the three status readings of each activity.
struct Activity
{
    const char* name; // for the log
    CPXCCommand (*set)(PXCHOST, int32_t, int32_t);
    int32_t (CPXCHostStatus::*mode)() const;
    int32_t (CPXCHostStatus::*permanent)() const;
    uint64_t (CPXCHostStatus::*delay)() const;
};

const Activity ACTIVITIES[] = {
    {"computing", &CPXCCommand::SetRunMode, &CPXCHostStatus::GetTaskMode, &CPXCHostStatus::GetTaskModePermanent,
     &CPXCHostStatus::GetTaskModeDelay},
    {"GPU computing", &CPXCCommand::SetGPUMode, &CPXCHostStatus::GetGPUMode, &CPXCHostStatus::GetGPUModePermanent,
     &CPXCHostStatus::GetGPUModeDelay},
    {"network activity", &CPXCCommand::SetNetworkMode, &CPXCHostStatus::GetNetworkMode,
     &CPXCHostStatus::GetNetworkModePermanent, &CPXCHostStatus::GetNetworkModeDelay},
};

// firstId is the submenu's base ID; each radio item adds its Choice to it.
wxMenu* CreateModeMenu(int firstId)
{
    auto* menu = new wxMenu;
    menu->AppendRadioItem(firstId + ALWAYS, _("&Always"));
    menu->AppendRadioItem(firstId + AUTO, _("According to &preferences"));
    menu->AppendRadioItem(firstId + NEVER, _("&Never"));
    menu->AppendRadioItem(firstId + SNOOZE, _("&Snooze for 1 hour"));
    return menu;
}

// The choice a status shows: a temporary never is a snooze, else the permanent mode counts.
int ReportedChoice(const CPXCHostStatus& status, const Activity& activity)
{
    // A never with a delay still to run counts as the snooze, whatever the permanent mode.
    if ((status.*activity.mode)() == PXCRUNMODE_NEVER && (status.*activity.delay)() > 0)
        return SNOOZE;
    switch ((status.*activity.permanent)())
    {
    case PXCRUNMODE_ALWAYS:
        return ALWAYS;
    case PXCRUNMODE_NEVER:
        return NEVER;
    default:
        return AUTO;
    }
}
bool IsConnected(PXCHOST host)
{
    CPXCHost record;
    // A host the library cannot return counts as not connected.
    return CPXCClient::GetClientState()->GetHost(host, &record) == PXCERR_SUCCESS &&
           record.GetConnectionState() == HOST_STATE_CONNECTED;
}
} // namespace

wxMenu* CHostMenu::Create()
{
    auto* menu = new wxMenu;
    menu->Append(ID_RECONNECT, _("&Reconnect Now\tCtrl+R"), _("Connect to the core client again at once"));
    menu->AppendSeparator();
    menu->AppendSubMenu(CreateModeMenu(ID_FIRST_MODE), _("&Computing"), _("When the host computes"));
    menu->AppendSubMenu(CreateModeMenu(ID_FIRST_MODE + CHOICES), _("&GPU"), _("When the host computes on its GPUs"));
    menu->AppendSubMenu(CreateModeMenu(ID_FIRST_MODE + 2 * CHOICES), _("&Network"), _("When the host transfers files"));
    return menu;
}

void CHostMenu::SetMode(int id, const std::vector<PXCHOST>& hosts)
{
    if (id < ID_FIRST_MODE || id > ID_LAST_MODE)
        return;
    // Example: ID 6028 is offset 7, so it is activity 1 (GPU) and choice 3 (snooze).
    const Activity& activity = ACTIVITIES[(id - ID_FIRST_MODE) / CHOICES];
    const int choice = (id - ID_FIRST_MODE) % CHOICES;
    // Indexed by Choice: a snooze sends never with SNOOZE_SECONDS as its duration, and every other
    // choice sends a duration of 0.
    const int32_t modes[] = {PXCRUNMODE_ALWAYS, PXCRUNMODE_AUTO, PXCRUNMODE_NEVER, PXCRUNMODE_NEVER};
    const char* words[] = {"always", "according to preferences", "never", "snoozed for an hour"};
    // Hosts that are not connected are skipped, and each posted command carries a description of
    // the change for the log.
    for (PXCHOST host : hosts)
        if (IsConnected(host))
            CPXCClient::GetClientState()->PostCommand(
                activity.set(host, modes[choice], choice == SNOOZE ? SNOOZE_SECONDS : 0),
                wxString::Format("set %s to %s", activity.name, words[choice]));
}

void CHostMenu::Update(wxUpdateUIEvent& event, const std::vector<PXCHOST>& hosts)
{
    CClientState* state = CPXCClient::GetClientState();
    const int id = event.GetId();
    if (id == ID_RECONNECT)
    {
        CPXCHost record;
        // Reconnect applies only to a single host the library knows that is neither connected nor
        // connecting.
        event.Enable(hosts.size() == 1 && state->GetHost(hosts.front(), &record) == PXCERR_SUCCESS &&
                     record.GetConnectionState() != HOST_STATE_CONNECTED &&
                     record.GetConnectionState() != HOST_STATE_CONNECTING);
        return;
    }
    const Activity& activity = ACTIVITIES[(id - ID_FIRST_MODE) / CHOICES];
    bool any = false, all = true;
    for (PXCHOST host : hosts)
    {
        // Hosts that are not connected neither enable an item nor uncheck it.
        if (!IsConnected(host))
            continue;
        any = true;
        CPXCHostStatus status;
        state->GetHostStatus(host, &status);
        all = all && ReportedChoice(status, activity) == (id - ID_FIRST_MODE) % CHOICES;
    }
    event.Enable(any);
    // An item is checked only when every connected host reports that choice.
    event.Check(any && all);
}
