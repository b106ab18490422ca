#pragma once

#include <cstdint>

#include <wx/string.h>

class CPXCXMLElementEx;

// A text field kept with the FNV-1 hash of its UTF-16 form (0 when empty); change detection
// and key lookups compare the hashes only.
class CPXCHashedString
{
public:
    const wxString& GetText() const { return m_text; }
    uint32_t GetHash() const { return m_hash; }

    void Set(const wxString& text);
    // From a reply element: its value and the hash the reader computed.
    void Set(const CPXCXMLElementEx* element);
    void Clear();
    // Overwrites the characters before emptying, for secrets.
    void Wipe();

    bool operator==(const CPXCHashedString& other) const { return m_hash == other.m_hash; }
    bool operator!=(const CPXCHashedString& other) const { return m_hash != other.m_hash; }

private:
    wxString m_text;
    uint32_t m_hash = 0;
};
