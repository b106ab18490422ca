/*
 * Tests UTF-8 to UTF-16 decoding, UTF-16 to wxString conversion and string hashing. Each decoder
 * case is fed whole, one byte at a time and split at every byte, so sequences cut across Decode
 * calls must come out the same as unbroken ones, with Finish flushing whatever is pending. The
 * hash tests tie the two paths together: text decoded from a reply and the same text held in a
 * wxString must hash equally.
 */
#include <gtest/gtest.h>

#include <string>

#include "library/xml/Utf16.h"
#include "library/xml/XMLHash.h"

namespace
{
std::u16string DecodeInChunks(const std::string& bytes, size_t chunk)
{
    std::u16string out;
    CUtf8Decoder decoder;
    for (size_t at = 0; at < bytes.size(); at += chunk)
        decoder.Decode(bytes.data() + at, std::min(chunk, bytes.size() - at), out);
    // Finish must come last: a sequence still incomplete at the end of input only turns into
    // U+FFFD here.
    decoder.Finish(out);
    return out;
}

std::u16string DecodeSplit(const std::string& bytes, size_t split)
{
    std::u16string out;
    CUtf8Decoder decoder;
    // A split of 0 or of the full size makes one of the calls zero-length, which must leave the
    // output unchanged.
    decoder.Decode(bytes.data(), split, out);
    decoder.Decode(bytes.data() + split, bytes.size() - split, out);
    decoder.Finish(out);
    return out;
}

// Units are compared as hex text so that a failure shows which unit differs. Each entry is four
// digits and a space, which fits in the 8-byte buffer.
std::string Hex(const std::u16string& units)
{
    std::string text;
    char buffer[8];
    for (char16_t unit : units)
    {
        snprintf(buffer, sizeof buffer, "%04X ", unit);
        text += buffer;
    }
    return text;
}

// Each rejected byte of an overlong, surrogate or out-of-range sequence gives its own R. A
// sequence cut short by the next lead byte, by ASCII or by the end gives a single R, and the
// interrupting byte is then decoded afresh.
constexpr char16_t R = 0xFFFD;

const struct
{
    const char* name;
    std::string bytes;
    std::u16string expected;
} s_cases[] = {
    {"ascii", "abc", u"abc"},
    {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
    {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
    {"four-byte to a pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
    {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"overlong two-byte", "\xC0\x80x", {R, R, u'x'}},
    {"overlong three-byte", "\xE0\x80\x80", {R, R, R}},
    {"overlong four-byte", "\xF0\x80\x80\x80", {R, R, R, R}},
    {"encoded surrogate", "\xED\xA0\x80z", {R, R, R, u'z'}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"invalid lead bytes", "\xF5\xFF\xFE", {R, R, R}},
    {"lone continuation", "a\x80\xBF", {u'a', R, R}},
    {"truncated by the next lead", "\xE2\x82\xC3\xA9", {R, 0xE9}},
    {"truncated by ascii", "\xF0\x9F\x98z", {R, u'z'}},
    {"truncated at the end", "ok\xF0\x9F\x98", {u'o', u'k', R}},
    {"long runs around multi-byte",
     std::string(37, 'a') + "\xC3\xA9" + std::string(20, 'b') + "\xF0\x9F\x98\x80" + std::string(16, 'c'),
     std::u16string(37, u'a') + u"\u00E9" + std::u16string(20, u'b') + u"\U0001F600" + std::u16string(16, u'c')},
};
} // namespace

TEST(Utf8DecoderTest, Cases)
{
    for (const auto& c : s_cases)
    {
        // A chunk of size+1 feeds the whole input in one call.
        EXPECT_EQ(Hex(c.expected), Hex(DecodeInChunks(c.bytes, c.bytes.size() + 1))) << c.name;
        EXPECT_EQ(Hex(c.expected), Hex(DecodeInChunks(c.bytes, 1))) << c.name << ", one byte per chunk";
        for (size_t split = 0; split <= c.bytes.size(); ++split)
            EXPECT_EQ(Hex(c.expected), Hex(DecodeSplit(c.bytes, split))) << c.name << ", split at " << split;
    }
}

TEST(Utf8DecoderTest, LargeChunksAppend)
{
    // Crosses the decoder's internal block size with a sequence on the boundary.
    std::string bytes(16383, 'x');
    bytes += "\xE2\x82\xAC";
    bytes += std::string(40000, 'y');
    std::u16string expected(16383, u'x');
    expected += u'\u20AC';
    expected += std::u16string(40000, u'y');

    // The output starts non-empty to show that Decode appends to it rather than replacing it.
    std::u16string out = u"kept";
    CUtf8Decoder decoder;
    // The 3-byte sequence starts at byte 16383 and runs across 16384. The 32767 split lands in the
    // run of y's, so the two Decode calls also differ in size.
    decoder.Decode(bytes.data(), 32767, out);
    decoder.Decode(bytes.data() + 32767, bytes.size() - 32767, out);
    decoder.Finish(out);
    EXPECT_TRUE(out == u"kept" + expected);
}

TEST(Utf16Test, ToString)
{
    const struct
    {
        const char* name;
        std::u16string units;
        std::wstring expected;
    } cases[] = {
        {"bmp", u"Zo\u00EB \u540D", L"Zo\u00EB \u540D"},
        {"pair", u"a\U0001F600b", L"a\U0001F600b"},
        {"lone high", {u'a', 0xD83D, u'b'}, {L'a', 0xFFFD, L'b'}},
        {"lone high at the end", {u'a', 0xD83D}, {L'a', 0xFFFD}},
        {"lone low", {0xDE00, u'b'}, {0xFFFD, L'b'}},
        {"reversed pair", {0xDE00, 0xD83D}, {0xFFFD, 0xFFFD}},
        {"empty", u"", L""},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Utf16ToString(c.units.data(), c.units.size()) == wxString(c.expected)) << c.name;
}

TEST(Utf16Test, FromStringAndHash)
{
    const wxString text(L"Zo\u00EB \U0001F600");
    EXPECT_TRUE(StringToUtf16(text) == u"Zo\u00EB \U0001F600");
    EXPECT_TRUE(StringToUtf16(wxString()).empty());

    // The hash of a string set by the library equals the hash of the same text read from a reply.
    const std::string utf8 = "Zo\xC3\xAB \xF0\x9F\x98\x80";
    const std::u16string decoded = DecodeInChunks(utf8, utf8.size());
    // Both sides must see the same UTF-16 units, including the surrogate pair, for these to be
    // equal.
    EXPECT_EQ(XmlHash(decoded.data(), decoded.size()), HashString(wxString::FromUTF8(utf8.c_str())));
    EXPECT_EQ(XmlHash(decoded.data(), decoded.size()), HashString(text));
    EXPECT_EQ(0x98F5D37Eu, HashString(wxT("host_info")));
    // An empty wxString hashes to 0, while XmlHash over an empty unit range gives PXC_FNV1_BASIS,
    // as XMLDocumentTest checks.
    EXPECT_EQ(0u, HashString(wxString()));
}
