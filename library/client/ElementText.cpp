/*
 * Decides whether a record element's raw text, read straight from the document buffer, matches
 * text that was merged earlier, so the merge can skip the element. A CElementText is built from
 * the start tag the document has just read. FindEnd then gives the text's length up to the
 * element's own end tag. DigestIfEndsAt turns that length into a seeded digest. IsEndAt checks a
 * walk's stopping point against that length, and SkipTo moves the document past the end tag. The
 * g_digests switch is shared by every instance, and turning it off makes each element get read in
 * full.
 */
#include "library/client/ElementText.h"

#include <atomic>
#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"

namespace
{
constexpr uint64_t SECRET0 = 0xA0761D6478BD642Full;
constexpr uint64_t SECRET1 = 0xE7037ED1A0B428DBull;
constexpr uint64_t SECRET2 = 0x8EBC6AF09C88C6E3ull;
constexpr size_t PREFETCH_BYTES = 2048;

// Read and written with relaxed order: the header allows changes only while no merge runs, so no
// other memory has to be ordered with it.
std::atomic<bool> g_digests{true};

// The two halves of the 128-bit product folded together: every input bit reaches every output bit.
inline uint64_t Fold(uint64_t a, uint64_t b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// memcpy reads eight bytes from any alignment without breaking the aliasing rules, and compilers
// turn it into a single load.
inline uint64_t Load(const unsigned char* p)
{
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Independent lanes of 16 bytes each, so that the multiplications overlap. The last block is read whole,
// overlapping the blocks before it; the length, part of the seed, tells the texts apart.
uint64_t Digest(const char16_t* begin, size_t units, uint64_t context)
{
    // Hashes the UTF-16 units as raw bytes, so the digest follows the machine's byte order.
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const size_t bytes = units * sizeof(char16_t);
    uint64_t h[4];
    // Both the context and the byte length feed the seed, so texts of different lengths or
    // different contexts start from different states.
    h[0] = Fold(context ^ SECRET0, bytes ^ SECRET1);
    // The other three lanes are derived from h[0] so they start apart, while all of them still
    // depend on the seed.
    h[1] = h[0] ^ SECRET2;
    h[2] = h[0] + SECRET1;
    h[3] = h[0] - SECRET0;
    // Short texts of up to 31 units skip the lanes and fold one unit at a time into h[0]. For
    // example, 10 units make 20 bytes and take this path.
    if (bytes < 64)
    {
        for (size_t at = 0; at < units; ++at)
            h[0] = Fold(h[0] ^ begin[at] ^ SECRET0, SECRET1);
        return h[0];
    }
    // The last 64-byte block starts here. Example: 40 units are 80 bytes, so last is 16 bytes in.
    // The first pass covers bytes 0–63. The next p would be 64, which is past last, so it drops
    // back to 16 and covers bytes 16–79, then the loop stops.
    const unsigned char* const last = p + bytes - 64;
    for (;; p += 64)
    {
        if (p > last)
            p = last;
        __builtin_prefetch(p + PREFETCH_BYTES); // the stream crosses pages, where the processor's own prefetch stops
        // Each lane takes 16 bytes of the block. Its two halves are folded together with the
        // lane's running value.
        for (int lane = 0; lane < 4; ++lane)
            h[lane] = Fold(Load(p + 16 * lane) ^ SECRET0, Load(p + 16 * lane + 8) ^ h[lane]);
        if (p == last)
            break;
    }
    // All four lanes are combined into one result.
    return Fold(h[0] ^ SECRET1, h[1] ^ SECRET2) ^ Fold(h[2] ^ SECRET2, h[3] ^ SECRET1);
}
} // namespace

// The text starts right after the start tag's name, at its terminator, and runs up to textEnd.
// m_begin stays non-const because SkipTo hands it to the document as a writable buffer.
CElementText::CElementText(const CPXCXMLElementEx& start, const char16_t* textEnd)
    : m_name(start.GetName()), m_nameLength(static_cast<size_t>(start.GetNameLength())),
      m_begin(const_cast<char16_t*>(start.GetName()) + start.GetNameLength()), m_textEnd(textEnd)
{
}

// Needs at least nameLength + 4 units before textEnd. For the name "task", that is 8 units:
// "</task>" plus one more, and at[7] must not be a NUL.
bool CElementText::IsEndTag(const char16_t* at) const
{
    // "</", the name, ">", and something after it.
    return static_cast<size_t>(m_textEnd - at) > m_nameLength + 3 && at[0] == u'<' && at[1] == u'/' &&
           std::char_traits<char16_t>::compare(at + 2, m_name, m_nameLength) == 0 && at[2 + m_nameLength] == u'>' &&
           at[3 + m_nameLength] != 0;
}

void CElementText::SetDigests(bool on)
{
    g_digests.store(on, std::memory_order_relaxed);
}

uint64_t CElementText::DigestIfEndsAt(size_t length, uint64_t context) const
{
    // Each case that returns 0 sends the caller back to reading the element: digests are off, the
    // text is empty, the length runs past the text, or no end tag sits at the end of the text.
    if (!g_digests.load(std::memory_order_relaxed) || length == 0 ||
        length > static_cast<size_t>(m_textEnd - m_begin) || !IsEndTag(m_begin + length))
        return 0;
    const uint64_t digest = Digest(m_begin, length, context);
    // A real digest of 0 becomes 1, so callers can always take 0 to mean "no digest".
    return digest != 0 ? digest : 1; // 0 means none
}

size_t CElementText::FindEnd() const
{
    if (m_begin >= m_textEnd)
        return 0;
    const char16_t* p = m_begin + 1; // past the start tag name's terminator
#ifdef __SSE2__
    // Candidates are "</" followed by the name's first unit; a NUL ends the search.
    const __m128i open = _mm_set1_epi16(u'<');
    const __m128i slash = _mm_set1_epi16(u'/');
    const __m128i first = _mm_set1_epi16(static_cast<short>(m_name[0]));
    const __m128i zero = _mm_setzero_si128();
    // Three unaligned 8-unit loads, at p, p+1 and p+2, reach up to p+9, so at least 10 units must
    // remain.
    while (m_textEnd - p >= 10)
    {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
        const __m128i tags = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(units, open), _mm_cmpeq_epi16(next, slash)),
                                           _mm_cmpeq_epi16(after, first));
        // Each unit gives two mask bits. A set pair marks a candidate "</x" or a NUL at that unit.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(tags, _mm_cmpeq_epi16(units, zero))));
        for (; mask; mask &= mask - 1)
        {
            // The unit index is half the bit index. For example, with ctz = 6, the unit is p + 3.
            const char16_t* at = p + (__builtin_ctz(mask) >> 1);
            // This clears the unit's second bit. The loop's own step clears the next lowest bit,
            // so both bits of the unit are gone before the next candidate.
            mask &= mask - 1; // each unit sets two bits
            if (*at == 0)
                return 0;
            if (IsEndTag(at))
                return static_cast<size_t>(at - m_begin);
        }
        // Only the 8 units at p were tested; the other loads only fed the neighbour comparisons.
        p += 8;
    }
#endif
    // Picks up the tail that was too short for a vector, or the whole text when SSE2 is missing.
    // The scan stops at the first NUL.
    for (; *p; ++p)
        if (*p == u'<' && IsEndTag(p))
            return static_cast<size_t>(p - m_begin);
    return 0;
}

bool CElementText::IsEndAt(const CPXCXMLElementEx& end, size_t length) const
{
    // The end element's name points just past "</", so pointer equality confirms that the walk
    // stopped at this very end tag.
    return end.GetName() == m_begin + length + 2;
}

void CElementText::SkipTo(CPXCXMLDocumentEx& document, size_t length) const
{
    // Skips "</", the name and ">". For example, with a 4-unit name and length 10, after lands at
    // m_begin + 17.
    char16_t* const after = m_begin + length + m_nameLength + 3;
    document.SetDocument(after, static_cast<size_t>(m_textEnd - after));
}
