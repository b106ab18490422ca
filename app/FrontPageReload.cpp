#include "app/FrontPageReload.h"

#include <utility>

#include <wx/bookctrl.h>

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
    // Queued on the page: a page destroyed before it runs takes the call with it.
    m_page.CallAfter([this] { m_reload(); });
}

void CFrontPageReload::RefreshIfStale()
{
    if (m_stale)
        m_reload();
}

void CFrontPageReload::Reloading()
{
    m_pending = false;
    m_stale = false;
}
