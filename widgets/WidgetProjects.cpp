#include "widgets/WidgetProjects.h"

#include <wx/intl.h>

namespace
{
constexpr wxWindowID ID_WIDGETPROJECTS = 7000;
} // namespace

CWidgetProjects::CWidgetProjects(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETPROJECTS, _("Projects")), m_host(host)
{
    CreateControls(false, false, false);
}
