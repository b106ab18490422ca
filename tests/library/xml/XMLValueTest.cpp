#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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
    explicit ValueReader(const std::string& xml) : m_text(Decode(xml))
    {
        m_document.SetDocument(m_text.data(), m_text.size());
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
    return ValueReader("<v><![CDATA[" + value + "]]></v>");
}
} // namespace

TEST(XMLValueTest, IntegersFollowTheCLibrary)
{
    const char* cases[] = {"42",
                           "-17",
                           "+5",
                           " \t\n12",
                           "12abc",
                           "abc",
                           "-",
                           "0",
                           "007",
                           "2147483647",
                           "2147483648",
                           "-2147483649",
                           "3000000000",
                           "4294967295",
                           "4294967296",
                           "-1",
                           "8589934592.000000",
                           "9223372036854775807",
                           "9223372036854775808",
                           "-9223372036854775808",
                           "-9223372036854775809",
                           "18446744073709551615",
                           "18446744073709551616",
                           "99999999999999999999999",
                           "- 5",
                           "1e3"};
    for (const char* text : cases)
    {
        const ValueReader reader = Raw(text);
        EXPECT_EQ(static_cast<int32_t>(std::strtol(text, nullptr, 10)), XmlToLong(reader.Element())) << text;
        EXPECT_EQ(static_cast<uint32_t>(std::strtoul(text, nullptr, 10)), XmlToULong(reader.Element())) << text;
        EXPECT_EQ(std::strtoull(text, nullptr, 10), XmlToULongLong(reader.Element())) << text;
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
                           "1e400",
                           "-1e400",
                           "2.2250738585072014e-308",
                           "9007199254740993",
                           "1e22",
                           "1e23",
                           "inf",
                           "-Infinity",
                           "12345678901234567890.5",
                           "0.00000000000000000000123456789012345678901"};
    for (const char* text : cases)
    {
        const double expected = std::strtod(text, nullptr);
        const double actual = XmlToDouble(Raw(text).Element());
        EXPECT_EQ(expected, actual) << text;
        EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << text;
    }
    EXPECT_TRUE(std::isnan(XmlToDouble(Raw("nan").Element())));
}

TEST(XMLValueTest, ElementWithoutValue)
{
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
    EXPECT_TRUE(XmlToString(ValueReader("<v>Zo\xC3\xAB \xF0\x9F\x98\x80</v>").Element()) ==
                wxString(L"Zo\u00EB \U0001F600"));
    EXPECT_TRUE(XmlToString(ValueReader("<v></v>").Element()).empty());
    EXPECT_TRUE(XmlToString(ValueReader("<v>a&amp;b</v>").Element()) == wxT("a&amp;b"));

    EXPECT_EQ(wxLongLong(1702345678000LL), XmlToDateTime(Raw("1702345678.987654").Element()).GetValue());
    EXPECT_EQ(wxLongLong(3600), XmlToTimeSpan(Raw("3600.75").Element()).GetSeconds());
    // Seconds past what milliseconds can hold wrap instead of overflowing.
    const uint64_t huge = 170234561702345678ull;
    EXPECT_EQ(wxLongLong(static_cast<wxLongLong_t>(huge * 1000)),
              XmlToTimeSpan(Raw("170234561702345678").Element()).GetValue());
    EXPECT_EQ(wxLongLong(static_cast<wxLongLong_t>(huge * 1000)),
              XmlToDateTime(Raw("170234561702345678").Element()).GetValue());

    const struct
    {
        const char* xml;
        bool flag;
    } flags[] = {{"<v/>", true},     {"<v>1</v>", true},  {"<v>10</v>", true},   {"<v>0</v>", false},
                 {"<v></v>", false}, {"<v> 1</v>", true}, {"<v>true</v>", false}};
    for (const auto& c : flags)
        EXPECT_EQ(c.flag, XmlToFlag(ValueReader(c.xml).Element())) << c.xml;
}
