#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "library/xml/XMLMarkupFinder.h"

class CPXCXMLAttributeEx;
class CPXCXMLElementEx;

// A reply text walked front to back. The text is shared, not copied: it is terminated in place, so the caller
// keeps it alive for as long as elements read from it are used and does not read it otherwise.
class CPXCXMLDocumentEx
{
public:
    static constexpr int PARSE_READ = 0;
    static constexpr int PARSE_NOTHING = 4;

    CPXCXMLDocumentEx();
    CPXCXMLDocumentEx(const CPXCXMLDocumentEx&) = delete;
    CPXCXMLDocumentEx& operator=(const CPXCXMLDocumentEx&) = delete;
    virtual ~CPXCXMLDocumentEx() = default;

    void SetDocument(char16_t* text);
    // For callers that know the length (text[length] must be NUL): spares a pass over the text.
    void SetDocument(char16_t* text, size_t length);

    // Elements whose text the core client writes unescaped, such as a project's name: the value of each runs to
    // the element's own end tag, '<' and '>' included (when there is no such end tag, it is read as any other).
    // At most MAX_TEXT_ONLY names; the walk of a reply sets them before its first element.
    static constexpr size_t MAX_TEXT_ONLY = 4;
    void SetTextOnly(std::initializer_list<uint32_t> nameHashes);

    bool GetNextElement(CPXCXMLElementEx& element);
    // After GetNextElement returned false: true when the walk came to the end of the text, false when it
    // stopped at a NUL inside it.
    bool ReachedEnd() const { return m_cursor == m_end; }
    int ParseElement(CPXCXMLElementEx& element);
    int ParseAttribute(CPXCXMLAttributeEx& attribute);

private:
    int ReadElement(CPXCXMLElementEx& element);
    // `name` and `nameEnd` delimit the element's own name, which its end tag usually repeats.
    char16_t* ParseContent(CPXCXMLElementEx& element, char16_t* position, const char16_t* name, const char16_t* nameEnd,
                           uint32_t nameHash);
    bool IsTextOnly(uint32_t nameHash) const;
    // The first end tag of this name at or after p, or null.
    char16_t* FindEndTag(char16_t* p, const char16_t* name, const char16_t* nameEnd);

    char16_t* m_text;
    char16_t* m_end; // the text's NUL terminator; bounds the block-wise search
    char16_t* m_cursor;
    char16_t* m_mark;
    CPXCXMLMarkupFinder m_markup;
    bool m_fresh = true;
    std::array<uint32_t, MAX_TEXT_ONLY> m_textOnly{};
    size_t m_textOnlyCount = 0;
    uint64_t m_textOnlyBits = 0; // bit (hash % 64) of each text-only name: most names are ruled out by one test
};
