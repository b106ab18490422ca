#pragma once

#include "library/client/PXCTypes.h"

class wxMenu;
class wxUpdateUIEvent;

// The menu of the host whose tab is in front: connect again now, and the run modes of its computing, GPU and
// network activity as a user sets them (always, according to preferences, never, snooze for an hour). The main
// window's menu bar holds one and a tab's context menu another; the main window handles their commands.
class CHostMenu
{
public:
    static constexpr int ID_RECONNECT = 6020;
    static constexpr int ID_FIRST_MODE = 6021; // then four choices for each of three activities
    static constexpr int ID_LAST_MODE = ID_FIRST_MODE + 11;

    static wxMenu* Create();
    // Posts the mode of the menu item to the host; the window does not wait for it.
    static void SetMode(int id, PXCHOST host);
    // Enables the items that apply to the host (null: none) and checks the modes its status reports.
    static void Update(wxUpdateUIEvent& event, PXCHOST host);
};
