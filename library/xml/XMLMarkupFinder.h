#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Finds the next '<' or NUL of a text. It keeps one bit per unit for a block of 64 units, so that the many short
// searches of a walk take a bit scan each instead of a loop of their own. The walk writes NULs into the text only
// behind its searches, and where it writes one over a '<' the unit's bit stays right.
class CPXCXMLMarkupFinder
{
public:
    void Reset() { m_start = nullptr; }

    // The first '<' or NUL at or after p; end is the text's terminator, p <= end.
    char16_t* Next(char16_t* p, const char16_t* end)
    {
        for (;;)
        {
            // Unsigned: a position before the block is far outside it too.
            const uintptr_t offset =
                (reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_start)) / sizeof(char16_t);
            if (offset < BLOCK)
            {
                if (const uint64_t marks = m_marks >> offset)
                    return p + __builtin_ctzll(marks);
                p = m_start + BLOCK;
            }
            Load(p, end);
        }
    }

private:
    static constexpr ptrdiff_t BLOCK = 64;

    void Load(char16_t* p, const char16_t* end)
    {
        m_start = p;
        uint64_t marks = 0;
#ifdef __SSE2__
        if (end - p >= BLOCK)
        {
            // Packing with signed saturation keeps units up to 0x7F as they are and turns every other unit into
            // 0x7F or 0x80, so '<' and NUL are found in one byte per unit, and the byte mask has a bit per unit.
            const __m128i open = _mm_set1_epi8('<');
            const __m128i zero = _mm_setzero_si128();
            for (int i = 0; i < BLOCK; i += 16)
            {
                const __m128i bytes = _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)),
                                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8)));
                const __m128i marks16 = _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, zero));
                marks |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(marks16))) << i;
            }
            m_marks = marks;
            return;
        }
#endif
        // The last block of the text: it holds the terminator, whose bit ends every search.
        const ptrdiff_t count = end - p < BLOCK ? end - p + 1 : BLOCK;
        for (ptrdiff_t i = 0; i < count; ++i)
        {
            if (p[i] == u'<' || p[i] == 0)
                marks |= uint64_t(1) << i;
        }
        m_marks = marks;
    }

    char16_t* m_start = nullptr;
    uint64_t m_marks = 0;
};
