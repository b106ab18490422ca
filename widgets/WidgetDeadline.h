#pragma once

#include <wx/datetime.h>

#include "widgets/WidgetStaticText.h"

// A task's deadline on its card, in local time.
class CWidgetDeadline : public CWidgetStaticText
{
public:
    CWidgetDeadline(wxWindow* parent, const wxDateTime& date, const wxString& name);

    const wxDateTime& GetValue() const { return m_value; }
    void SetValue(const wxDateTime& date);

private:
    wxDateTime m_value;
};
