#pragma once

#include <cstdint>

#include <wx/stattext.h>

// A count of a detail dialog. Zero shows nothing at first; later it leaves the last count shown.
class CDlgUint32 : public wxStaticText
{
public:
    CDlgUint32() = default;
    CDlgUint32(wxWindow* parent, uint32_t value, const wxString& name);

    virtual uint32_t GetValue() const { return m_value; }
    virtual void SetValue(uint32_t value);

private:
    uint32_t m_value = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgUint32);
};
