#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CPXCXMLDocumentEx;
class CPXCXMLElementEx;

// Every element of a short reply, looked up by name hash. Entries point into the document's text.
class CPXCXMLDictionaryEx
{
public:
    CPXCXMLDictionaryEx();
    CPXCXMLDictionaryEx(const CPXCXMLDictionaryEx&) = delete;
    CPXCXMLDictionaryEx& operator=(const CPXCXMLDictionaryEx&) = delete;
    virtual ~CPXCXMLDictionaryEx();

    void Reset();
    void Parse(CPXCXMLDocumentEx& document);
    const CPXCXMLElementEx* Find(uint32_t nameHash) const;

    int32_t GetCount() const { return m_entriesInUse; }
    const CPXCXMLElementEx* GetElement(int index) const;

private:
    std::vector<std::unique_ptr<CPXCXMLElementEx>> m_entries;
    int32_t m_entriesInUse = 0;
};
