/*
 * Holds one attribute as CPXCXMLDocumentEx::ParseAttribute fills it: name and value pointers into
 * the document's text, each ended by a NUL written there, their lengths in 16-bit units, and FNV-1
 * hashes to compare with XmlHash constants.
 */
#pragma once

#include <cstdint>

#include "library/xml/XMLHash.h"

// One attribute of a start tag; name and value point into the document's text.
class CPXCXMLAttributeEx
{
public:
    CPXCXMLAttributeEx() = default;
    CPXCXMLAttributeEx(const CPXCXMLAttributeEx&) = default;
    CPXCXMLAttributeEx& operator=(const CPXCXMLAttributeEx&) = default;
    virtual ~CPXCXMLAttributeEx() = default;

    void Reset();

    const char16_t* GetName() const { return m_name; }
    uint32_t GetNameHash() const { return m_nameHash; }
    int32_t GetNameLength() const { return m_nameLength; }
    const char16_t* GetValue() const { return m_value; }
    uint32_t GetValueHash() const { return m_valueHash; }
    int32_t GetValueLength() const { return m_valueLength; }

private:
    friend class CPXCXMLDocumentEx;

    const char16_t* m_name = nullptr;
    uint32_t m_nameHash = PXC_FNV1_BASIS;
    int32_t m_nameLength = 0;
    // An empty value points at a shared empty string; only a reset attribute holds null.
    const char16_t* m_value = nullptr;
    uint32_t m_valueHash = PXC_FNV1_BASIS;
    int32_t m_valueLength = 0;
};
