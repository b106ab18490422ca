/*
 * Percentage label that multiplies the fraction by 100 for display, with two decimals at
 * construction and three after SetValue. SetValue relabels only on a change.
 */
#include "dialogs/labels/DlgProgress.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgProgress, wxStaticText);

CDlgProgress::CDlgProgress(wxWindow* parent, wxWindowID id, double fraction, const wxString& name)
    : wxStaticText(parent, id, wxString::Format("%.2f%%", fraction * 100), wxDefaultPosition, wxDefaultSize, 0, name),
      m_value(fraction)
{
}

void CDlgProgress::SetValue(double fraction)
{
    // Any value of 100 or more is stored as 100 and shown as plain "100%".
    if (fraction >= 100)
    {
        if (m_value == 100)
            return;
        m_value = 100;
        SetLabel("100%");
        return;
    }
    if (fraction == m_value)
        return;
    m_value = fraction;
    SetLabel(wxString::Format("%.3f%%", fraction * 100));
}
