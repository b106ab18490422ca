#pragma once

#include <cstddef>
#include <cstdint>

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

    bool GetNextElement(CPXCXMLElementEx& element);
    // After GetNextElement returned false: true when the walk came to the end of the text, false when it
    // stopped at a NUL inside it.
    bool ReachedEnd() const { return m_cursor == m_end; }
    int ParseElement(CPXCXMLElementEx& element);
    int ParseAttribute(CPXCXMLAttributeEx& attribute);

private:
    // `name` and `nameEnd` delimit the element's own name, which its end tag usually repeats.
    char16_t* ParseContent(CPXCXMLElementEx& element, char16_t* position, const char16_t* name,
                           const char16_t* nameEnd);

    char16_t* m_text;
    char16_t* m_end; // the text's NUL terminator; bounds the block-wise search
    char16_t* m_cursor;
    char16_t* m_mark;
    bool m_fresh = true;
};
