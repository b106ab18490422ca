/*
 * Duration label in %H:%M:%S form, so 26 hours show as 26:00:00. SetValue compares the spans' raw
 * values and relabels only on a change.
 */
#include "dialogs/labels/DlgTimeSpan.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgTimeSpan, wxStaticText);

CDlgTimeSpan::CDlgTimeSpan(wxWindow* parent, wxWindowID id, const wxTimeSpan& span, const wxString& name)
    : wxStaticText(parent, id, span.Format("%H:%M:%S"), wxDefaultPosition, wxDefaultSize, 0, name), m_value(span)
{
}

void CDlgTimeSpan::SetValue(const wxTimeSpan& span)
{
    if (span.GetValue() == m_value.GetValue())
        return;
    m_value = span;
    SetLabel(span.Format("%H:%M:%S"));
}
