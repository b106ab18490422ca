#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/xml/XMLElementEx.h"

class CPXCXMLDocumentEx;

// The elements of one record, read from the document ahead of its reader. A merge confirms an unchanged record
// from their digest without converting its fields, and reads a changed one from them afterwards (see RecordWalk).
class CRecordedElements
{
public:
    // Reads every element up to and including the first one named `endTag`, the record's end tag; false when the
    // text ended first. `context` is what the record takes from outside its element, such as its project's URL.
    bool Record(CPXCXMLDocumentEx& document, uint32_t endTag, uint64_t context);
    // A 64-bit digest of the context and of every name hash and value read, in order: a record reader that
    // depends on nothing else reads equal records from elements with equal digests.
    uint64_t GetDigest() const { return m_digest; }
    // The recorded elements in order, then null; Record starts them over.
    const CPXCXMLElementEx* Next() { return m_next < m_count ? &m_elements[m_next++] : nullptr; }

private:
    std::vector<CPXCXMLElementEx> m_elements; // a pool reused by every record; the first m_count are in use
    size_t m_count = 0;
    size_t m_next = 0;
    uint64_t m_digest = 0;
};
