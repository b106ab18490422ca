#include "app/base/PlacementKeeper.h"

#include <wx/toplevel.h>

CPlacementKeeper::CPlacementKeeper(wxTopLevelWindow& window, const wxPoint& position)
    : m_window(window), m_position(position)
{
    m_window.Bind(wxEVT_MOVE, &CPlacementKeeper::OnMove, this);
}

CPlacementKeeper::~CPlacementKeeper()
{
    m_window.Unbind(wxEVT_MOVE, &CPlacementKeeper::OnMove, this);
}

void CPlacementKeeper::OnMove(wxMoveEvent& event)
{
    // Once the window stays where it was put, later moves are the user's.
    if (m_movesLeft > 0 && m_window.GetPosition() != m_position)
    {
        --m_movesLeft;
        m_window.Move(m_position);
    }
    else
    {
        m_movesLeft = 0;
    }
    event.Skip();
}
