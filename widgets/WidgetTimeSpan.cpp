/*
 * Labels a wxTimeSpan as "%H:%M:%S" and keeps it, so SetValue relabels only when the span changes.
 */
#include "widgets/WidgetTimeSpan.h"

CWidgetTimeSpan::CWidgetTimeSpan(wxWindow* parent, const wxTimeSpan& span, const wxString& name)
    : CWidgetStaticText(parent, wxID_STATIC, span.Format("%H:%M:%S"), wxDefaultSize, name), m_value(span)
{
}

void CWidgetTimeSpan::SetValue(const wxTimeSpan& span)
{
    if (span == m_value)
        return;
    m_value = span;
    SetLabel(span.Format("%H:%M:%S"));
}
