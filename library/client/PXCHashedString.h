#pragma once

#include <atomic>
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
//
// Copies share one immutable text: a record copied out of the model costs no text of its own, and
// tens of thousands of records hold 24 bytes each besides their texts.
class CPXCHashedString
{
public:
    CPXCHashedString() = default;
    CPXCHashedString(const CPXCHashedString& other);
    CPXCHashedString(CPXCHashedString&& other) noexcept;
    CPXCHashedString& operator=(const CPXCHashedString& other);
    CPXCHashedString& operator=(CPXCHashedString&& other) noexcept;
    ~CPXCHashedString() { Release(); }

    const wxString& GetText() const;
    uint32_t GetHash() const { return m_hash; }

    // A view of text that outlives every use of the string but its copies.
    static CPXCHashedString View(const char16_t* units, size_t length, uint32_t hash);

    void Set(const wxString& text);
    // From a reply element: its value and the hash the reader computed.
    void Set(const CPXCXMLElementEx* element);
    void Clear();

    bool operator==(const CPXCHashedString& other) const { return m_hash == other.m_hash; }
    bool operator!=(const CPXCHashedString& other) const { return m_hash != other.m_hash; }

private:
    struct Shared
    {
        explicit Shared(wxString value) : text(std::move(value)) {}
        mutable std::atomic<uint32_t> references{1};
        const wxString text;
    };

    const Shared* Materialize() const;
    void Release();

    // Either m_shared holds the text, or m_view points at it in a reply, or both are null (empty).
    mutable const Shared* m_shared = nullptr;
    mutable const char16_t* m_view = nullptr;
    mutable uint32_t m_viewLength = 0;
    uint32_t m_hash = 0;
};
