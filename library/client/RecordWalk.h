#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "library/client/PXCHashedString.h"
#include "library/client/RecordedElements.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"

// Helpers of the record readers, which walk a reply from inside one record element to its end tag.

// The end tags that end a walk: its own, then those of the elements around it. A container without children
// (the core client sends "<coprocs>\n</coprocs>" on a host without GPUs) is reported once and its end tag
// never is, so a walk into it can only stop at an enclosing end tag, which then ends the enclosing walks too.
class CEndTags
{
public:
    explicit CEndTags(uint32_t own) : m_count(1) { m_tags[0] = own; }
    CEndTags Inside(uint32_t own) const
    {
        CEndTags inner = *this;
        inner.m_tags[inner.m_count++] = own; // record nesting is fixed and at most six deep
        return inner;
    }
    bool Contains(uint32_t tag) const
    {
        for (size_t i = 0; i < m_count; ++i)
            if (m_tags[i] == tag)
                return true;
        return false;
    }

private:
    std::array<uint32_t, 6> m_tags{};
    size_t m_count;
};

// One element of a walk: the end tag that ends the walk, or 0 to go on.
template <class Read> uint32_t WalkStep(const CPXCXMLElementEx& element, const CEndTags& ends, Read& read)
{
    const uint32_t name = element.GetNameHash();
    if (ends.Contains(name))
        return name;
    const uint32_t nestedEnd = read(element);
    return nestedEnd != 0 && ends.Contains(nestedEnd) ? nestedEnd : 0;
}

// Calls read(element) for every element up to one of `ends`; read returns 0 to go on or the end tag that a
// nested walk stopped at. Returns the end tag that ended this walk, 0 at the end of the text.
template <class Read> uint32_t Walk(CPXCXMLDocumentEx& document, const CEndTags& ends, Read&& read)
{
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
        if (const uint32_t end = WalkStep(element, ends, read))
            return end;
    return 0;
}

// The same walk over elements recorded ahead.
template <class Read> uint32_t Walk(CRecordedElements& elements, const CEndTags& ends, Read&& read)
{
    while (const CPXCXMLElementEx* element = elements.Next())
        if (const uint32_t end = WalkStep(*element, ends, read))
            return end;
    return 0;
}

// A container with a value (self-closing, or text) has no children to walk.
inline bool HasChildren(const CPXCXMLElementEx& element)
{
    return element.GetValueLength() == 0;
}

inline CPXCHashedString Hashed(const CPXCXMLElementEx& element)
{
    CPXCHashedString text;
    text.Set(&element);
    return text;
}
