#pragma once

#include <cstdint>

#include <wx/stattext.h>

// A byte count of a detail dialog, over its total once one is set. A new total shows at the next new count.
class CDlgByteCount : public wxStaticText
{
public:
    CDlgByteCount() = default;
    CDlgByteCount(wxWindow* parent, wxWindowID id, uint64_t value, const wxString& name);

    virtual uint64_t GetValue() const { return m_value; }
    virtual uint64_t GetTotal() const { return m_total; }
    virtual void SetValue(uint64_t value);
    virtual void SetTotal(uint64_t total) { m_total = total; }

private:
    uint64_t m_value = 0;
    uint64_t m_total = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CDlgByteCount);
};
