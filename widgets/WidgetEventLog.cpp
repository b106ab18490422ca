#include "widgets/WidgetEventLog.h"

#include <wx/intl.h>

namespace
{
constexpr wxWindowID ID_WIDGETEVENTLOG = 6800;
} // namespace

CWidgetEventLog::CWidgetEventLog(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETEVENTLOG, _("Event Log")), m_host(host)
{
    CreateControls(false, false, false);
}
