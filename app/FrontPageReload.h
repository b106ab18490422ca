#pragma once

#include <chrono>
#include <functional>

#include <wx/timer.h>

class wxWindow;

// Reloads a notebook page at most a few times a second however fast changes come, and only while it is the page
// in front: a page behind another tab notes that it is out of date and reloads when it comes to the front.
class CFrontPageReload : private wxTimer
{
public:
    CFrontPageReload(wxWindow& page, std::function<void()> reload);

    // A change came: reload after the burst, no sooner than a quarter second after the last reload, or when the
    // page comes to the front.
    void Schedule();
    void RefreshIfStale();
    // The page reloads now: what was scheduled is done.
    void Reloading();

private:
    void Notify() override;
    void ReloadIfPending();

    wxWindow& m_page;
    std::function<void()> m_reload;
    std::chrono::steady_clock::time_point m_lastReload;
    bool m_pending = false;
    bool m_stale = false;
};
