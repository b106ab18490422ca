#include "library/xml/Utf16.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "library/xml/XMLHash.h"

namespace
{
// Small enough for the output's new block to stay in the first-level cache while it is decoded into.
constexpr size_t DECODE_BLOCK = 2048;
constexpr char16_t REPLACEMENT = 0xFFFD;

// A long reply streams through memory, and the processor's own prefetch stops at each page: asking for the
// next block's input and output ahead keeps the decode from waiting there.
void PrefetchNextBlock(const unsigned char* in, size_t count, const std::u16string& out)
{
    if (count <= DECODE_BLOCK)
        return;
    for (size_t ahead = DECODE_BLOCK; ahead < 2 * DECODE_BLOCK && ahead < count; ahead += 64)
        __builtin_prefetch(in + ahead);
    if (out.capacity() - out.size() >= 2 * DECODE_BLOCK)
    {
        for (size_t ahead = DECODE_BLOCK; ahead < 2 * DECODE_BLOCK; ahead += 32)
            __builtin_prefetch(out.data() + out.size() + ahead, 1);
    }
}

inline bool IsSurrogate(uint32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Calls emit for each 16-bit unit of a wide string (UTF-32 where wchar_t is 32 bits, else already UTF-16).
template <typename Emit> void ForEachUtf16Unit(const wxString& text, Emit emit)
{
    const wchar_t* chars = text.wc_str();
    const size_t count = text.length();
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t c = static_cast<uint32_t>(chars[i]);
        if constexpr (sizeof(wchar_t) == 2)
            emit(static_cast<char16_t>(c));
        else if (c > 0xFFFF && c <= 0x10FFFF)
        {
            emit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            emit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
            emit(c > 0xFFFF || IsSurrogate(c) ? REPLACEMENT : static_cast<char16_t>(c));
    }
}
} // namespace

void CUtf8Decoder::Decode(const char* bytes, size_t count, std::u16string& out)
{
    // The output grows a block at a time and is decoded into directly: the block's clearing is one short store
    // run while it is in the cache, cheaper than decoding elsewhere and copying.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    while (count > 0)
    {
        const size_t block = std::min(count, DECODE_BLOCK);
        PrefetchNextBlock(in, count, out);
        // Each byte gives at most one unit, plus one U+FFFD for a sequence left open by the previous call.
        const size_t size = out.size();
        out.resize(size + block + 1);
        const char16_t* end = DecodeBlock(in, block, out.data() + size);
        out.resize(static_cast<size_t>(end - out.data()));
        in += block;
        count -= block;
    }
}

void CUtf8Decoder::Finish(std::u16string& out)
{
    if (m_needed)
        out.push_back(REPLACEMENT);
    ResetSequence();
}

void CUtf8Decoder::ResetSequence()
{
    m_codePoint = 0;
    m_needed = 0;
    m_lower = 0x80;
    m_upper = 0xBF;
}

char16_t* CUtf8Decoder::DecodeBlock(const unsigned char* in, size_t count, char16_t* out)
{
    const unsigned char* const end = in + count;
    while (in < end)
    {
        if (m_needed == 0)
        {
#ifdef __SSE2__
            const __m128i zero = _mm_setzero_si128();
            while (end - in >= 16)
            {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                if (_mm_movemask_epi8(bytes))
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
                in += 16;
                out += 16;
            }
            if (in == end)
                break;
#endif
            const unsigned char lead = *in++;
            if (lead < 0x80)
                *out++ = lead;
            else if (lead >= 0xC2 && lead <= 0xDF)
            {
                m_needed = 1;
                m_codePoint = lead & 0x1F;
            }
            else if (lead >= 0xE0 && lead <= 0xEF)
            {
                // E0 would be overlong below A0; ED would encode a surrogate above 9F.
                m_needed = 2;
                m_codePoint = lead & 0x0F;
                if (lead == 0xE0)
                    m_lower = 0xA0;
                else if (lead == 0xED)
                    m_upper = 0x9F;
            }
            else if (lead >= 0xF0 && lead <= 0xF4)
            {
                // F0 would be overlong below 90; F4 would pass U+10FFFF above 8F.
                m_needed = 3;
                m_codePoint = lead & 0x07;
                if (lead == 0xF0)
                    m_lower = 0x90;
                else if (lead == 0xF4)
                    m_upper = 0x8F;
            }
            else
                *out++ = REPLACEMENT;
            continue;
        }

        const unsigned char next = *in;
        if (next < m_lower || next > m_upper)
        {
            // The broken sequence becomes one U+FFFD and this byte starts afresh.
            *out++ = REPLACEMENT;
            ResetSequence();
            continue;
        }
        ++in;
        m_lower = 0x80;
        m_upper = 0xBF;
        m_codePoint = (m_codePoint << 6) | (next & 0x3F);
        if (--m_needed == 0)
        {
            if (m_codePoint < 0x10000)
                *out++ = static_cast<char16_t>(m_codePoint);
            else
            {
                *out++ = static_cast<char16_t>(0xD800 + ((m_codePoint - 0x10000) >> 10));
                *out++ = static_cast<char16_t>(0xDC00 + ((m_codePoint - 0x10000) & 0x3FF));
            }
            m_codePoint = 0;
        }
    }
    return out;
}

wxString Utf16ToString(const char16_t* units, size_t count)
{
    std::wstring text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t c = units[i];
        if (!IsSurrogate(c))
        {
            text += static_cast<wchar_t>(c);
            continue;
        }
        const bool pair = c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (!pair)
            text += static_cast<wchar_t>(REPLACEMENT);
        else if constexpr (sizeof(wchar_t) == 2)
        {
            text += static_cast<wchar_t>(c);
            text += static_cast<wchar_t>(units[++i]);
        }
        else
            text += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00));
    }
    return wxString(text);
}

std::u16string StringToUtf16(const wxString& text)
{
    std::u16string units;
    units.reserve(text.length());
    ForEachUtf16Unit(text, [&units](char16_t unit) { units += unit; });
    return units;
}

uint32_t HashString(const wxString& text)
{
    if (text.empty())
        return 0;
    uint32_t hash = PXC_FNV1_BASIS;
    ForEachUtf16Unit(text, [&hash](char16_t unit) { hash = (hash * PXC_FNV1_PRIME) ^ unit; });
    return hash;
}
