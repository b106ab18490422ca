#pragma once

#include <wx/datetime.h>

#include "widgets/WidgetStaticText.h"

// A duration on a card as total hours, minutes and seconds: the elapsed and remaining times of a task.
class CWidgetTimeSpan : public CWidgetStaticText
{
public:
    CWidgetTimeSpan(wxWindow* parent, const wxTimeSpan& span, const wxString& name);

    const wxTimeSpan& GetValue() const { return m_value; }
    void SetValue(const wxTimeSpan& span);

private:
    wxTimeSpan m_value;
};
