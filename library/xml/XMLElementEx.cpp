/*
 * Copies an element, attributes included, into the receiving element's own attribute pool, and
 * hands out the next free slot of that pool for the document to fill.
 */
#include "library/xml/XMLElementEx.h"

CPXCXMLElementEx::CPXCXMLElementEx(const CPXCXMLElementEx& other)
{
    *this = other;
}

CPXCXMLElementEx& CPXCXMLElementEx::operator=(const CPXCXMLElementEx& other)
{
    // Without the guard, Reset would clear the source's attributes before they are copied.
    if (this == &other)
        return *this;
    Reset();
    for (int32_t i = 0; i < other.m_attributesInUse; ++i)
    {
        FreeAttributeSlot() = *other.m_attributes[i];
        ++m_attributesInUse;
    }
    m_name = other.m_name;
    m_nameHash = other.m_nameHash;
    m_nameLength = other.m_nameLength;
    m_value = other.m_value;
    m_valueHash = other.m_valueHash;
    m_valueLength = other.m_valueLength;
    m_valueHashPending = other.m_valueHashPending;
    return *this;
}

CPXCXMLAttributeEx& CPXCXMLElementEx::FreeAttributeSlot()
{
    if (static_cast<size_t>(m_attributesInUse) == m_attributes.size())
        m_attributes.push_back(std::make_unique<CPXCXMLAttributeEx>());
    // The slot is not counted here; the caller does that after a successful read.
    return *m_attributes[m_attributesInUse];
}
