#pragma once

#include <cstdint>

#include <wx/stattext.h>

// A computing speed of a detail dialog, in floating-point operations per second.
class CDlgFLOPCount : public wxStaticText
{
public:
    CDlgFLOPCount() = default;
    CDlgFLOPCount(wxWindow* parent, uint64_t count, const wxString& name);

    virtual uint64_t GetValue() const { return m_value; }
    virtual void SetValue(uint64_t count);

private:
    uint64_t m_value = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgFLOPCount);
};
