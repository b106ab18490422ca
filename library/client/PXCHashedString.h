#pragma once

#include <cstdint>

#include <wx/string.h>

class CPXCXMLElementEx;

// A text field kept with the FNV-1 hash of its UTF-16 form (0 when empty); change detection
// and key lookups compare the hashes only.
//
// Set from a reply element, the text stays a view into the reply until it is first read or the
// string is copied (a move keeps the view): a record that only confirms an unchanged object
// never converts its texts. Such a record must be copied, not moved, into anything that
// outlives the reply's text.
class CPXCHashedString
{
public:
    CPXCHashedString() = default;
    CPXCHashedString(const CPXCHashedString& other);
    CPXCHashedString(CPXCHashedString&& other) noexcept;
    CPXCHashedString& operator=(const CPXCHashedString& other);
    CPXCHashedString& operator=(CPXCHashedString&& other) noexcept;
    ~CPXCHashedString() = default;

    const wxString& GetText() const
    {
        if (m_view)
            Materialize();
        return m_text;
    }
    uint32_t GetHash() const { return m_hash; }

    // A view of text that outlives every use of the string but its copies.
    static CPXCHashedString View(const char16_t* units, size_t length, uint32_t hash);

    void Set(const wxString& text);
    // From a reply element: its value and the hash the reader computed.
    void Set(const CPXCXMLElementEx* element);
    void Clear();
    // Overwrites the characters before emptying, for secrets.
    void Wipe();

    bool operator==(const CPXCHashedString& other) const { return m_hash == other.m_hash; }
    bool operator!=(const CPXCHashedString& other) const { return m_hash != other.m_hash; }

private:
    void Materialize() const;
    void CopyTextFrom(const CPXCHashedString& other);

    // Either m_text holds the text, or m_view points at it in a reply (then m_text is empty).
    mutable wxString m_text;
    mutable const char16_t* m_view = nullptr;
    mutable uint32_t m_viewLength = 0;
    uint32_t m_hash = 0;
};
