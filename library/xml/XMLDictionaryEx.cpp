/*
 * Collects the elements a document walk yields and finds them by name hash. Parse copies each one
 * into the next free pooled element, allocating only when all are in use; Reset clears the ones in
 * use but keeps them allocated. Parse appends after the entries already held, so starting over
 * needs Reset first.
 */
#include "library/xml/XMLDictionaryEx.h"

#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"

CPXCXMLDictionaryEx::CPXCXMLDictionaryEx() = default;

CPXCXMLDictionaryEx::~CPXCXMLDictionaryEx() = default;

void CPXCXMLDictionaryEx::Reset()
{
    m_entriesInUse = 0;
    for (auto& entry : m_entries)
        entry->Reset();
}

void CPXCXMLDictionaryEx::Parse(CPXCXMLDocumentEx& document)
{
    CPXCXMLElementEx scratch;
    while (document.GetNextElement(scratch))
    {
        if (static_cast<size_t>(m_entriesInUse) == m_entries.size())
            m_entries.push_back(std::make_unique<CPXCXMLElementEx>());
        *m_entries[m_entriesInUse++] = scratch;
    }
}

const CPXCXMLElementEx* CPXCXMLDictionaryEx::Find(uint32_t nameHash) const
{
    // Linear search: with repeated names the first entry wins.
    for (int32_t i = 0; i < m_entriesInUse; ++i)
    {
        if (m_entries[i]->GetNameHash() == nameHash)
            return m_entries[i].get();
    }
    return nullptr;
}

const CPXCXMLElementEx* CPXCXMLDictionaryEx::GetElement(int index) const
{
    return index >= 0 && index < m_entriesInUse ? m_entries[index].get() : nullptr;
}
