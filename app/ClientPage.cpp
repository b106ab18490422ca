#include "app/ClientPage.h"

namespace
{
constexpr int ID_CLIENTPAGE = 6200;
} // namespace

CClientPage::CClientPage(wxWindow* parent, PXCHOST host)
    : wxScrolledWindow(parent, ID_CLIENTPAGE, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL, "panel"),
      m_host(host)
{
    SetOwnBackgroundColour(wxColour(176, 196, 222));
}
