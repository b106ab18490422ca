/*
 * Holds one tag as CPXCXMLDocumentEx reads it through friendship: name and value pointers with
 * lengths and FNV-1 hashes, and a pool of attributes of which the first m_attributesInUse are
 * current. Reset clears only those, so pooled attributes keep their allocation between tags. A
 * value taken from the text gets its hash lazily in GetValueHash, while fixed values come with a
 * hash from the document.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "library/xml/XMLAttributeEx.h"
#include "library/xml/XMLHash.h"

// One tag as read by the document. Name and value point into the document's text, which must outlive them.
class CPXCXMLElementEx
{
public:
    CPXCXMLElementEx() = default;
    CPXCXMLElementEx(const CPXCXMLElementEx& other);
    CPXCXMLElementEx& operator=(const CPXCXMLElementEx& other);
    virtual ~CPXCXMLElementEx() = default;

    void Reset()
    {
        // Only slots in use are reset, which keeps every slot past them in reset state.
        for (int32_t i = 0; i < m_attributesInUse; ++i)
            m_attributes[i]->Reset();
        m_attributesInUse = 0;
        m_name = nullptr;
        m_nameHash = PXC_FNV1_BASIS;
        m_nameLength = 0;
        m_value = nullptr;
        m_valueHash = PXC_FNV1_BASIS;
        m_valueLength = 0;
        m_valueHashPending = false;
    }

    const char16_t* GetName() const { return m_name; }
    uint32_t GetNameHash() const { return m_nameHash; }
    int32_t GetNameLength() const { return m_nameLength; }
    const char16_t* GetValue() const { return m_value; }
    uint32_t GetValueHash() const
    {
        // Most values are never compared, so the hash is taken on first use.
        if (m_valueHashPending)
        {
            // Same FNV-1 as the scan, so the result matches XmlHash of the value text.
            m_valueHash = XmlHash(m_value, static_cast<size_t>(m_valueLength));
            m_valueHashPending = false;
        }
        return m_valueHash;
    }
    int32_t GetValueLength() const { return m_valueLength; }

    int32_t GetAttributeCount() const { return m_attributesInUse; }
    const CPXCXMLAttributeEx* GetAttribute(int index) const
    {
        return index >= 0 && index < m_attributesInUse ? m_attributes[index].get() : nullptr;
    }

private:
    friend class CPXCXMLDocumentEx;

    CPXCXMLAttributeEx& FreeAttributeSlot();
    void SetValue(const char16_t* value, int32_t length)
    {
        m_value = value;
        m_valueLength = length;
        m_valueHashPending = true;
    }
    // Used for empty and flag values; the caller supplies the hash, 0 or the basis for an empty
    // value.
    void SetFixedValue(const char16_t* value, int32_t length, uint32_t hash)
    {
        m_value = value;
        m_valueLength = length;
        m_valueHash = hash;
    }

    int32_t m_attributesInUse = 0;
    std::vector<std::unique_ptr<CPXCXMLAttributeEx>> m_attributes; // pool; slots past the ones in use are reset
    const char16_t* m_name = nullptr;
    uint32_t m_nameHash = PXC_FNV1_BASIS;
    int32_t m_nameLength = 0;
    const char16_t* m_value = nullptr;
    // Mutable so the const getter can store the lazy hash.
    mutable uint32_t m_valueHash = PXC_FNV1_BASIS;
    int32_t m_valueLength = 0;
    mutable bool m_valueHashPending = false;
};
