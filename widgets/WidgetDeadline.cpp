/*
 * Shows a date as a label in the locale's date-and-time format and relabels only when the date
 * really changes.
 */
#include "widgets/WidgetDeadline.h"

namespace
{
wxString DateText(const wxDateTime& date)
{
    return date.IsValid() ? date.Format("%c") : wxString();
}

bool Same(const wxDateTime& a, const wxDateTime& b)
{
    // Two invalid dates count as equal and an invalid and a valid date never do; operator== is
    // used only when both are valid.
    return a.IsValid() == b.IsValid() && (!a.IsValid() || a == b);
}
} // namespace

CWidgetDeadline::CWidgetDeadline(wxWindow* parent, const wxDateTime& date, const wxString& name)
    : CWidgetStaticText(parent, wxID_STATIC, DateText(date), wxDefaultSize, name), m_value(date)
{
}

void CWidgetDeadline::SetValue(const wxDateTime& date)
{
    if (Same(date, m_value))
        return;
    m_value = date;
    SetLabel(DateText(date));
}
