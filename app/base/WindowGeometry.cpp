#include "app/base/WindowGeometry.h"

#include <wx/settings.h>
#include <wx/toplevel.h>

#include "app/base/ConfigManager.h"
#include "app/base/GuiServices.h"

namespace
{
constexpr int SCREEN_MARGIN = 30;
} // namespace

wxRect ClampToScreen(const wxRect& geometry, const wxSize& screen)
{
    // A window larger than the screen shrinks to it: at a negative position its title bar, by which the user
    // would move it, is out of reach.
    wxRect result = geometry;
    if (result.width > screen.x - 2 * SCREEN_MARGIN)
    {
        result.width = screen.x - 2 * SCREEN_MARGIN;
        result.x = SCREEN_MARGIN;
    }
    if (result.height > screen.y - 2 * SCREEN_MARGIN)
    {
        result.height = screen.y - 2 * SCREEN_MARGIN;
        result.y = SCREEN_MARGIN;
    }
    if (result.x < 0)
        result.x = SCREEN_MARGIN;
    if (result.y < 0)
        result.y = SCREEN_MARGIN;
    if (result.y + result.height > screen.y)
        result.y = screen.y - result.height - SCREEN_MARGIN;
    if (result.x + result.width > screen.x)
        result.x = screen.x - result.width - SCREEN_MARGIN;
    return result;
}

wxRect LoadWindowGeometry(const wxString& group, const wxRect& defaults)
{
    CConfigManager* config = CGuiServices::Get().GetConfigManager();
    long top = 0, left = 0, height = 0, width = 0;
    config->GetConfigValue(group, wxEmptyString, "Top", defaults.y, top);
    config->GetConfigValue(group, wxEmptyString, "Left", defaults.x, left);
    config->GetConfigValue(group, wxEmptyString, "Height", defaults.height, height);
    config->GetConfigValue(group, wxEmptyString, "Width", defaults.width, width);
    return ClampToScreen(wxRect(left, top, width, height), GetScreenSize());
}

void SaveWindowGeometry(const wxString& group, const wxTopLevelWindow& window)
{
    // A maximized window keeps the place it had before, to which it comes back next time.
    if (window.IsMaximized() || window.IsIconized())
        return;
    CConfigManager* config = CGuiServices::Get().GetConfigManager();
    const wxPoint position = window.GetPosition();
    // The inside: window managers differ in whether, when and how exactly they report their frame.
    const wxSize size = window.GetClientSize();
    config->SetConfigValue(group, wxEmptyString, "Top", static_cast<long>(position.y));
    config->SetConfigValue(group, wxEmptyString, "Left", static_cast<long>(position.x));
    config->SetConfigValue(group, wxEmptyString, "Height", static_cast<long>(size.y));
    config->SetConfigValue(group, wxEmptyString, "Width", static_cast<long>(size.x));
}

wxSize GetScreenSize()
{
    return wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X), wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
}
