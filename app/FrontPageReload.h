#pragma once

#include <functional>

class wxWindow;

// Reloads a notebook page once per burst of changes, and only while it is the page in front: a page behind
// another tab notes that it is out of date and reloads when it comes to the front.
class CFrontPageReload
{
public:
    CFrontPageReload(wxWindow& page, std::function<void()> reload);

    // A change came: reload after the burst, or when the page comes to the front.
    void Schedule();
    void RefreshIfStale();
    // The page reloads now: what was scheduled is done.
    void Reloading();

private:
    wxWindow& m_page;
    std::function<void()> m_reload;
    bool m_pending = false;
    bool m_stale = false;
};
