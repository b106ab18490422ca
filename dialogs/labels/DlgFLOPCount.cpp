/*
 * Computing-speed label with a fixed window id. It shows FormatFLOPCount of the count, and
 * SetValue rewrites the label only when the count differs from the stored one.
 */
#include "dialogs/labels/DlgFLOPCount.h"

#include "app/base/DisplayFormat.h"

namespace
{
constexpr wxWindowID ID_DLGFLOPCOUNT = 10008;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CDlgFLOPCount, wxStaticText);

CDlgFLOPCount::CDlgFLOPCount(wxWindow* parent, uint64_t count, const wxString& name)
    : wxStaticText(parent, ID_DLGFLOPCOUNT, FormatFLOPCount(count), wxDefaultPosition, wxDefaultSize,
                   wxTRANSPARENT_WINDOW, name),
      m_value(count)
{
}

void CDlgFLOPCount::SetValue(uint64_t count)
{
    if (count == m_value)
        return;
    m_value = count;
    SetLabel(FormatFLOPCount(count));
}
