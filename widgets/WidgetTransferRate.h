#pragma once

#include <cstdint>

#include "widgets/WidgetStaticText.h"

// A transfer's rate on its card, as the detail dialogs write a rate ("1.50 KBps").
class CWidgetTransferRate : public CWidgetStaticText
{
public:
    CWidgetTransferRate(wxWindow* parent, uint64_t bytesPerSecond, const wxString& name);

    uint64_t GetValue() const { return m_value; }
    void SetValue(uint64_t bytesPerSecond);

private:
    uint64_t m_value = 0;
};
