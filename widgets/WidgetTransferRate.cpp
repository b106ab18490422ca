#include "widgets/WidgetTransferRate.h"

namespace
{
wxString RateText(uint64_t bytesPerSecond)
{
    static const struct
    {
        double divisor;
        const char* format;
    } units[] = {
        {1099511627776.0, "%0.2f TB"},
        {1073741824.0, "%0.2f GB"},
        {1048576.0, "%0.2f MB"},
        {1024.0, "%0.2f KB"},
    };
    const double rate = static_cast<double>(bytesPerSecond);
    for (const auto& unit : units)
    {
        if (rate >= unit.divisor)
            return wxString::Format(unit.format, rate / unit.divisor);
    }
    return wxString::Format("%0.0f bytes", rate);
}
} // namespace

CWidgetTransferRate::CWidgetTransferRate(wxWindow* parent, uint64_t bytesPerSecond, const wxString& name)
    : CWidgetStaticText(parent, wxID_STATIC, RateText(bytesPerSecond), wxDefaultSize, name), m_value(bytesPerSecond)
{
}

void CWidgetTransferRate::SetValue(uint64_t bytesPerSecond)
{
    if (bytesPerSecond == m_value)
        return;
    m_value = bytesPerSecond;
    SetLabel(RateText(bytesPerSecond));
}
