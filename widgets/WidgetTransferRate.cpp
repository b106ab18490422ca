/*
 * Labels a byte rate through FormatByteRate and keeps the value, so SetValue relabels only when
 * the rate changes.
 */
#include "widgets/WidgetTransferRate.h"

#include "app/base/DisplayFormat.h"

CWidgetTransferRate::CWidgetTransferRate(wxWindow* parent, uint64_t bytesPerSecond, const wxString& name)
    : CWidgetStaticText(parent, wxID_STATIC, FormatByteRate(bytesPerSecond), wxDefaultSize, name),
      m_value(bytesPerSecond)
{
}

void CWidgetTransferRate::SetValue(uint64_t bytesPerSecond)
{
    if (bytesPerSecond == m_value)
        return;
    m_value = bytesPerSecond;
    SetLabel(FormatByteRate(bytesPerSecond));
}
