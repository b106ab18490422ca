/*
 * Date label that shows the date in the locale's %c form, or empty text for an invalid date;
 * SetValue compares through AsNumber and relabels only on a change.
 */
#include "dialogs/labels/DlgDateTime.h"

namespace
{
wxString DateText(const wxDateTime& date)
{
    return date.IsValid() ? date.Format("%c") : wxString();
}

// Every invalid date maps to the same fixed number, so setting an invalid date over an invalid one
// leaves the label untouched.
wxLongLong AsNumber(const wxDateTime& date)
{
    return date.IsValid() ? date.GetValue() : wxLongLong(0x7fffffff, 0xffffffff);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CDlgDateTime, wxStaticText);

CDlgDateTime::CDlgDateTime(wxWindow* parent, wxWindowID id, const wxDateTime& date, const wxString& name)
    : wxStaticText(parent, id, DateText(date), wxDefaultPosition, wxDefaultSize, 0, name), m_value(date)
{
}

void CDlgDateTime::SetValue(const wxDateTime& date)
{
    if (AsNumber(date) == AsNumber(m_value))
        return;
    m_value = date;
    SetLabel(DateText(date));
}
