#include "app/FrontPageReload.h"

#include <utility>

#include <wx/bookctrl.h>

namespace
{
// Every task of a hundred hosts changes each second: reading and drawing them once per burst would keep the
// window busy all the time.
constexpr std::chrono::milliseconds RELOAD_INTERVAL(250);
} // namespace

CFrontPageReload::CFrontPageReload(wxWindow& page, std::function<void()> reload)
    : m_page(page), m_reload(std::move(reload))
{
}

void CFrontPageReload::Schedule()
{
    const auto* notebook = dynamic_cast<const wxBookCtrlBase*>(m_page.GetParent());
    if (notebook && notebook->GetCurrentPage() != &m_page)
    {
        m_stale = true;
        return;
    }
    if (m_pending)
        return;
    m_pending = true;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_lastReload + RELOAD_INTERVAL -
                                                                            std::chrono::steady_clock::now());
    if (wait.count() > 0)
    {
        StartOnce(static_cast<int>(wait.count()));
        return;
    }
    // Queued on the page: a page destroyed before it runs takes the call with it.
    m_page.CallAfter([this] { ReloadIfPending(); });
}

void CFrontPageReload::RefreshIfStale()
{
    if (m_stale)
        m_reload();
}

void CFrontPageReload::Reloading()
{
    Stop();
    m_pending = false;
    m_stale = false;
    m_lastReload = std::chrono::steady_clock::now();
}

void CFrontPageReload::Notify()
{
    ReloadIfPending();
}

void CFrontPageReload::ReloadIfPending()
{
    if (m_pending)
        m_reload();
}
