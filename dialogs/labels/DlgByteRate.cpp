/*
 * Transfer-rate label with a fixed window id. It shows FormatByteRate of the rate, and SetValue
 * rewrites the label only when the new rate differs from the stored one.
 */
#include "dialogs/labels/DlgByteRate.h"

#include "app/base/DisplayFormat.h"

namespace
{
constexpr wxWindowID ID_DLGBYTERATE = 10006;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CDlgByteRate, wxStaticText);

CDlgByteRate::CDlgByteRate(wxWindow* parent, uint64_t rate, const wxString& name)
    : wxStaticText(parent, ID_DLGBYTERATE, FormatByteRate(rate), wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW,
                   name),
      m_value(rate)
{
}

void CDlgByteRate::SetValue(uint64_t rate)
{
    if (rate == m_value)
        return;
    m_value = rate;
    SetLabel(FormatByteRate(rate));
}
