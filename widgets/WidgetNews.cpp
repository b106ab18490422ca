#include "widgets/WidgetNews.h"

#include <wx/intl.h>

namespace
{
constexpr wxWindowID ID_WIDGETNEWS = 6900;
} // namespace

CWidgetNews::CWidgetNews(wxWindow* parent, PXCHOST host) : CWidgetBase(parent, ID_WIDGETNEWS, _("News")), m_host(host)
{
    CreateControls(false, false, false);
}
