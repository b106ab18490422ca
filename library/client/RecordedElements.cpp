#include "library/client/RecordedElements.h"

#include <cstring>

#include "library/xml/XMLDocumentEx.h"

namespace
{
constexpr uint64_t SECRET0 = 0xA0761D6478BD642Full;
constexpr uint64_t SECRET1 = 0xE7037ED1A0B428DBull;
constexpr uint64_t SECRET2 = 0x8EBC6AF09C88C6E3ull;

// The two halves of the 128-bit product folded together: every input bit reaches every output bit.
inline uint64_t Fold(uint64_t a, uint64_t b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

template <class T> uint64_t Load(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// One element's share of the digest. Shares are added, so that the elements of a record are hashed
// independently of each other; the position keeps the order.
uint64_t DigestOf(const CPXCXMLElementEx& element, uint64_t position)
{
    const auto* p = reinterpret_cast<const unsigned char*>(element.GetValue());
    size_t bytes = p ? static_cast<size_t>(element.GetValueLength()) * sizeof(char16_t) : 0;
    uint64_t h = ((static_cast<uint64_t>(element.GetNameHash()) << 32) | bytes) ^ (position * SECRET2);
    for (; bytes > 16; bytes -= 16, p += 16)
        h = Fold(Load<uint64_t>(p) ^ SECRET0, Load<uint64_t>(p + 8) ^ h);
    // The rest as two loads that may overlap: the length, part of h, tells them apart.
    uint64_t a = 0;
    uint64_t b = 0;
    if (bytes >= 8)
    {
        a = Load<uint64_t>(p);
        b = Load<uint64_t>(p + bytes - 8);
    }
    else if (bytes >= 4)
    {
        a = Load<uint32_t>(p);
        b = Load<uint32_t>(p + bytes - 4);
    }
    else if (bytes == 2)
        a = Load<uint16_t>(p);
    return Fold(a ^ SECRET0, b ^ h ^ SECRET1);
}
} // namespace

bool CRecordedElements::Record(CPXCXMLDocumentEx& document, uint32_t endTag, uint64_t context)
{
    m_count = 0;
    m_next = 0;
    uint64_t digest = Fold(context ^ SECRET1, SECRET2);
    for (;;)
    {
        if (m_count == m_elements.size())
            m_elements.emplace_back();
        CPXCXMLElementEx& element = m_elements[m_count];
        if (!document.GetNextElement(element))
            return false;
        ++m_count;
        if (element.GetNameHash() == endTag)
            break;
        digest += DigestOf(element, m_count);
    }
    m_digest = digest;
    return true;
}
