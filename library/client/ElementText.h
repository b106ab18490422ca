#pragma once

#include <cstddef>
#include <cstdint>

class CPXCXMLDocumentEx;
class CPXCXMLElementEx;

// The raw text of a record element, from the end of its start tag's name to its end tag, looked at before the
// reader walks it. An object merged from an element remembers the length and digest of this text; an element
// with the same text where that object is expected reads as the same record, so the merge confirms the object
// and moves the document past the element without reading it.
class CElementText
{
public:
    // `start` is the element's start tag as the document just read it; `textEnd` is the text's terminator.
    CElementText(const CPXCXMLElementEx& start, const char16_t* textEnd);

    // Off, no text has a digest: every element is read as if nothing were kept. For tests that compare the merge
    // with one that reads everything; set only while no merge runs.
    static void SetDigests(bool on);

    // The digest of the `length` units from the start, seeded with what the record takes from outside its
    // element (such as its project's URL); 0 when they are not followed by the element's own end tag, or when
    // nothing follows that end tag. A merge of such a text must read the element.
    uint64_t DigestIfEndsAt(size_t length, uint64_t context) const;
    // The length up to the first end tag of the element, or 0 when the text ends (or holds a NUL) before one.
    size_t FindEnd() const;
    // True when `end`, the element at which a walk of the record stopped, is the end tag at `length`.
    bool IsEndAt(const CPXCXMLElementEx& end, size_t length) const;
    // Moves the document past the end tag at `length` (where DigestIfEndsAt found it), as a walk that stopped
    // at that end tag would have left it.
    void SkipTo(CPXCXMLDocumentEx& document, size_t length) const;

private:
    bool IsEndTag(const char16_t* at) const;

    const char16_t* m_name; // the start tag's name, which its end tag repeats
    size_t m_nameLength;
    char16_t* m_begin;
    const char16_t* m_textEnd;
};
