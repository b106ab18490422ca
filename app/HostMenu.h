#pragma once

#include <vector>

#include "library/client/PXCTypes.h"

class wxMenu;
class wxUpdateUIEvent;

// The menu of the host whose tab is in front, or of the hosts selected on the overview: connect again now, and the
// run modes of their computing, GPU and network activity as a user sets them (always, according to preferences,
// never, snooze for an hour). The main window's menu bar holds one and a tab's context menu another; the main
// window handles their commands.
class CHostMenu
{
public:
    static constexpr int ID_RECONNECT = 6020;
    static constexpr int ID_FIRST_MODE = 6021; // then four choices for each of three activities
    static constexpr int ID_LAST_MODE = ID_FIRST_MODE + 11;

    static wxMenu* Create();
    // Posts the mode of the menu item to each connected host; the window does not wait for it.
    static void SetMode(int id, const std::vector<PXCHOST>& hosts);
    // Enables the items that apply to the hosts (none: nothing) and checks the mode they all report.
    static void Update(wxUpdateUIEvent& event, const std::vector<PXCHOST>& hosts);
};
