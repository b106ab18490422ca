#pragma once

#include <cstdint>

#include <wx/stattext.h>

// A transfer rate of a detail dialog, in bytes per second.
class CDlgByteRate : public wxStaticText
{
public:
    CDlgByteRate() = default;
    CDlgByteRate(wxWindow* parent, uint64_t rate, const wxString& name);

    virtual uint64_t GetValue() const { return m_value; }
    virtual void SetValue(uint64_t rate);

private:
    uint64_t m_value = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgByteRate);
};
