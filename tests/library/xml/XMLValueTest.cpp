/*
 * Tests the functions that turn one XML element's text into strings, numbers, times and flags.
 * Each case wraps its text in a one-element reply, decodes it from UTF-8 to UTF-16 as the
 * transport would, and reads the element with the document parser. Integer cases check that only
 * the leading number is read, that fractions are dropped, and that each target type clamps on its
 * own. Double cases are checked bit for bit against strtod. A missing element or one never filled
 * must give empty, zero or false, and the remaining cases cover text, dates, spans and flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLValue.h"
#include "tests/library/xml/XMLTestHelpers.h"

namespace
{
// One element read from a reply; the value is wrapped in CDATA so that it reaches the helpers byte for byte.
class ValueReader
{
public:
    // SetDocument gets only a pointer and length into m_text, so the decoded text is held by the
    // reader next to the document that parses it.
    explicit ValueReader(const std::string& xml) : m_text(Decode(xml))
    {
        m_document.SetDocument(m_text.data(), m_text.size());
        // m_read records whether an element was found; without one, Element hands out null rather
        // than an element that was never filled.
        m_read = m_document.GetNextElement(m_element);
    }
    const CPXCXMLElementEx* Element() const { return m_read ? &m_element : nullptr; }

private:
    std::u16string m_text;
    CPXCXMLDocumentEx m_document;
    CPXCXMLElementEx m_element;
    bool m_read = false;
};

ValueReader Raw(const std::string& value)
{
    // For example, Raw("12abc") parses "<v><![CDATA[12abc]]></v>".
    return ValueReader("<v><![CDATA[" + value + "]]></v>");
}
} // namespace

TEST(XMLValueTest, IntegersReadTheLeadingPartAndClampToTheirType)
{
    constexpr int32_t I32_MIN = std::numeric_limits<int32_t>::min();
    constexpr int32_t I32_MAX = std::numeric_limits<int32_t>::max();
    constexpr uint32_t U32_MAX = std::numeric_limits<uint32_t>::max();
    constexpr uint64_t U64_MAX = std::numeric_limits<uint64_t>::max();
    // Every type clamps: a count or size beyond its range is best kept as the largest one, a negative one in an
    // unsigned field as none. An exponent is read whole, a fraction dropped.
    const struct
    {
        const char* text;
        // Expected results of XmlToLong, XmlToULong and XmlToULongLong for the same text. For
        // example, "2147483648" is past int32_t and gives I32_MAX, but still fits both unsigned
        // types.
        int32_t asLong;
        uint32_t asULong;
        uint64_t asULongLong;
    } cases[] = {
        {"42", 42, 42, 42},
        {"-17", -17, 0, 0},
        {"+5", 5, 5, 5},
        {" \t\n12", 12, 12, 12},
        {"12abc", 12, 12, 12},
        {"abc", 0, 0, 0},
        {"-", 0, 0, 0},
        {"- 5", 0, 0, 0},
        {"007", 7, 7, 7},
        {"-0", 0, 0, 0},
        {"2147483647", I32_MAX, 2147483647u, 2147483647u},
        {"2147483648", I32_MAX, 2147483648u, 2147483648u},
        {"-2147483648", I32_MIN, 0, 0},
        {"-2147483649", I32_MIN, 0, 0},
        {"3000000000", I32_MAX, 3000000000u, 3000000000u},
        {"4294967295", I32_MAX, U32_MAX, 4294967295u},
        {"4294967296", I32_MAX, U32_MAX, 4294967296u},
        {"-1", -1, 0, 0},
        {"8589934592.000000", I32_MAX, U32_MAX, 8589934592u},
        {"1702345678.750000", 1702345678, 1702345678u, 1702345678u},
        {"-0.5", 0, 0, 0},
        {"9223372036854775808", I32_MAX, U32_MAX, 9223372036854775808u},
        {"18446744073709551615", I32_MAX, U32_MAX, U64_MAX},
        {"18446744073709551616", I32_MAX, U32_MAX, U64_MAX},
        {"99999999999999999999999", I32_MAX, U32_MAX, U64_MAX},
        {"-99999999999999999999999", I32_MIN, 0, 0},
        {"1e3", 1000, 1000u, 1000u},
        {"1.5E3", 1500, 1500u, 1500u},
        {"2.5e-1", 0, 0, 0},
        {"1e308", I32_MAX, U32_MAX, U64_MAX},
        {"-1e308", I32_MIN, 0, 0},
        {"1e999", I32_MAX, U32_MAX, U64_MAX},
        {"1e", 1, 1, 1},
        {"1e+x", 1, 1, 1},
        {"7elf", 7, 7, 7},
    };
    // Each text goes through all three integer helpers on the same element, so one row shows how
    // the clamping differs by type. "8589934592.000000" is above uint32_t and gives U32_MAX, yet
    // reads exactly as a uint64_t.
    for (const auto& c : cases)
    {
        const ValueReader reader = Raw(c.text);
        EXPECT_EQ(c.asLong, XmlToLong(reader.Element())) << c.text;
        EXPECT_EQ(c.asULong, XmlToULong(reader.Element())) << c.text;
        EXPECT_EQ(c.asULongLong, XmlToULongLong(reader.Element())) << c.text;
    }
}

TEST(XMLValueTest, DoublesFollowTheCLibrary)
{
    const char* cases[] = {"0.5",
                           "-2.25e3",
                           "1702345678.123456",
                           "3600.000000",
                           "  3.14xyz",
                           "abc",
                           ".5",
                           "5.",
                           ".",
                           "1e",
                           "1e+",
                           "1E-3",
                           "-0",
                           "0.1",
                           "0.3",
                           "123456789012345678901234",
                           "0.000000000000000000000000000001",
                           "1.7976931348623157e308",
                           "2.2250738585072014e-308",
                           "9007199254740993",
                           "1e22",
                           "1e23",
                           "12345678901234567890.5",
                           "0.00000000000000000000123456789012345678901"};
    for (const char* text : cases)
    {
        // strtod on the same bytes sets the expected value, so rounding, partial parses such as "
        // 3.14xyz" and text with no number all have to match the C library exactly.
        const double expected = std::strtod(text, nullptr);
        const double actual = XmlToDouble(Raw(text).Element());
        EXPECT_EQ(expected, actual) << text;
        // Checked apart from the value because "-0" and "0" compare equal, and only the sign bit
        // tells them apart.
        EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << text;
    }
    // Out of range, a double clamps to the largest finite one; NaN, which no comparison would find equal to
    // itself, reads as 0.
    const struct
    {
        const char* text;
        double expected;
    } clamped[] = {
        {"1e400", std::numeric_limits<double>::max()},
        {"-1e400", -std::numeric_limits<double>::max()},
        {"inf", std::numeric_limits<double>::max()},
        {"-Infinity", -std::numeric_limits<double>::max()},
        {"nan", 0.0},
        {"-nan", 0.0},
    };
    // NaN texts expect 0.0, so EXPECT_EQ can compare them like any other number.
    for (const auto& c : clamped)
        EXPECT_EQ(c.expected, XmlToDouble(Raw(c.text).Element())) << c.text;
}

TEST(XMLValueTest, ElementWithoutValue)
{
    // Built directly and never given to a document, so it carries no text. The helpers must treat
    // it the same way as null.
    const CPXCXMLElementEx unread;
    const CPXCXMLElementEx* const elements[] = {nullptr, &unread};
    for (const CPXCXMLElementEx* element : elements)
    {
        EXPECT_TRUE(XmlToString(element).empty());
        EXPECT_EQ(0.0, XmlToDouble(element));
        EXPECT_EQ(0, XmlToLong(element));
        EXPECT_EQ(0u, XmlToULong(element));
        EXPECT_EQ(0u, XmlToULongLong(element));
        EXPECT_EQ(0, XmlToDateTime(element).GetValue());
        EXPECT_EQ(0, XmlToTimeSpan(element).GetValue());
        EXPECT_FALSE(XmlToFlag(element));
    }
}

TEST(XMLValueTest, TextDatesSpansAndFlags)
{
    // The UTF-8 bytes include a character outside the BMP, so the decoded text needs a surrogate
    // pair. The comparison is made as wxString.
    EXPECT_TRUE(XmlToString(ValueReader("<v>Zo\xC3\xAB \xF0\x9F\x98\x80</v>").Element()) ==
                wxString(L"Zo\u00EB \U0001F600"));
    EXPECT_TRUE(XmlToString(ValueReader("<v></v>").Element()).empty());
    // The entity comes back as "&amp;" and is not decoded to '&'.
    EXPECT_TRUE(XmlToString(ValueReader("<v>a&amp;b</v>").Element()) == wxT("a&amp;b"));

    // 1702345678.987654 seconds becomes 1702345678000 ms. The fraction is dropped, not rounded.
    EXPECT_EQ(wxLongLong(1702345678000LL), XmlToDateTime(Raw("1702345678.987654").Element()).GetValue());
    // 3600.75 seconds gives a span of 3600 seconds.
    EXPECT_EQ(wxLongLong(3600), XmlToTimeSpan(Raw("3600.75").Element()).GetSeconds());
    // Seconds past what milliseconds can hold, or before 1970, clamp.
    const wxLongLong latest(std::numeric_limits<wxLongLong_t>::max() / 1000 * 1000);
    // 170234561702345678 seconds times 1000 is past the range of wxLongLong_t, and 1e308 is far
    // past it. Both clamp to the largest whole second that milliseconds can still hold.
    for (const char* text : {"170234561702345678", "1e308"})
    {
        EXPECT_EQ(latest, XmlToTimeSpan(Raw(text).Element()).GetValue()) << text;
        EXPECT_EQ(latest, XmlToDateTime(Raw(text).Element()).GetValue()) << text;
    }
    EXPECT_EQ(wxLongLong(0), XmlToDateTime(Raw("-5").Element()).GetValue());

    const struct
    {
        const char* xml;
        bool flag;
    } flags[] = {{"<v/>", true},     {"<v>1</v>", true},  {"<v>10</v>", true},   {"<v>0</v>", false},
                 {"<v></v>", false}, {"<v> 1</v>", true}, {"<v>true</v>", false}};
    for (const auto& c : flags)
        EXPECT_EQ(c.flag, XmlToFlag(ValueReader(c.xml).Element())) << c.xml;
}
