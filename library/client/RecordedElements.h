#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/xml/XMLElementEx.h"

class CPXCXMLDocumentEx;

// The elements of one record, read from the document ahead of its reader, so that the merge sees where the walk
// ended before it reads the record from them (see RecordWalk).
class CRecordedElements
{
public:
    // Reads every element up to and including the first one named `endTag`, the record's end tag; false when the
    // text ended first.
    bool Record(CPXCXMLDocumentEx& document, uint32_t endTag);
    // The end tag, after Record returned true.
    const CPXCXMLElementEx& GetEnd() const { return m_elements[m_count - 1]; }
    // The recorded elements in order, then null; Record starts them over.
    const CPXCXMLElementEx* Next() { return m_next < m_count ? &m_elements[m_next++] : nullptr; }

private:
    std::vector<CPXCXMLElementEx> m_elements; // a pool reused by every record; the first m_count are in use
    size_t m_count = 0;
    size_t m_next = 0;
};
