#pragma once

#include <cstdint>

#include "widgets/WidgetStaticText.h"

// A transfer's rate on its card, in bytes per second written with the byte units ("1.50 KB").
class CWidgetTransferRate : public CWidgetStaticText
{
public:
    CWidgetTransferRate(wxWindow* parent, uint64_t bytesPerSecond, const wxString& name);

    uint64_t GetValue() const { return m_value; }
    void SetValue(uint64_t bytesPerSecond);

private:
    uint64_t m_value = 0;
};
