/*
 * Byte-count label. The constructor shows the value over a zero total, and SetValue relabels only
 * when the count changes, formatting it over the total stored at that moment.
 */
#include "dialogs/labels/DlgByteCount.h"

#include "app/base/DisplayFormat.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgByteCount, wxStaticText);

CDlgByteCount::CDlgByteCount(wxWindow* parent, wxWindowID id, uint64_t value, const wxString& name)
    : wxStaticText(parent, id, FormatByteCount(value, 0), wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW, name),
      m_value(value)
{
}

void CDlgByteCount::SetValue(uint64_t value)
{
    if (value == m_value)
        return;
    m_value = value;
    SetLabel(FormatByteCount(value, m_total));
}
