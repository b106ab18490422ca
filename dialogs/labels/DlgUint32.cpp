/*
 * Count label with a fixed window id that shows empty text for zero. SetValue stores every new
 * value but relabels only nonzero ones.
 */
#include "dialogs/labels/DlgUint32.h"

namespace
{
constexpr wxWindowID ID_DLGUINT32 = 10017;

wxString CountText(uint32_t value)
{
    return value == 0 ? wxString() : wxString::Format("%u", value);
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CDlgUint32, wxStaticText);

CDlgUint32::CDlgUint32(wxWindow* parent, uint32_t value, const wxString& name)
    : wxStaticText(parent, ID_DLGUINT32, CountText(value), wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW,
                   name),
      m_value(value)
{
}

void CDlgUint32::SetValue(uint32_t value)
{
    if (value == m_value)
        return;
    m_value = value;
    // After 5 and then 0, GetValue returns 0 while the label still reads 5.
    if (value != 0)
        SetLabel(CountText(value));
}
