#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTopLevelWindow;

// Moves a saved window rectangle back onto a screen of the given size, keeping 30 pixels from the edges.
// The size is kept, so a window larger than the screen ends up at a negative position.
wxRect ClampToScreen(const wxRect& geometry, const wxSize& screen);

// The rectangle saved under a settings group ("Top", "Left", "Height", "Width"), with the given defaults
// for missing entries, clamped onto the current screen.
wxRect LoadWindowGeometry(const wxString& group, const wxRect& defaults);
// Saves the window's position and its client size, which a window restores with SetClientSize.
void SaveWindowGeometry(const wxString& group, const wxTopLevelWindow& window);

// The size of the primary screen.
wxSize GetScreenSize();
