#pragma once

#include <wx/gdicmn.h>

class wxMoveEvent;
class wxTopLevelWindow;

// Keeps a new window where it was asked to open. The toolkit centres a modal dialog on the main window and a
// window manager places a new window by its own policy, each reporting a move: the first few are undone.
class CPlacementKeeper
{
public:
    CPlacementKeeper(wxTopLevelWindow& window, const wxPoint& position);
    ~CPlacementKeeper();
    CPlacementKeeper(const CPlacementKeeper&) = delete;
    CPlacementKeeper& operator=(const CPlacementKeeper&) = delete;

private:
    void OnMove(wxMoveEvent& event);

    wxTopLevelWindow& m_window;
    wxPoint m_position;
    int m_movesLeft = 3;
};
