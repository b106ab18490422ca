/*
 * Tests the pull parser that walks UTF-16 text one element at a time, plus the dictionary built
 * from a full walk. Each GetNextElement fills one CPXCXMLElementEx from the shared cursor with
 * name, value, attributes and their hashes, and reports an end tag as its own element unless it
 * closes a value. Names and values are compared as narrowed text, and hashes against XmlHash of
 * the same text. The tests cover value trimming, CDATA, text-only elements that run to their own
 * end tag, attribute quoting, malformed and truncated input, and independence from where markup
 * falls in the text.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "library/xml/XMLDictionaryEx.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "tests/library/xml/XMLTestHelpers.h"

namespace
{
// One element as seen by the walk, kept after the element object is reused for the next read.
struct Read
{
    std::string name;
    std::string value; // "<none>" when the element has no value
    uint32_t valueHash;
    int valueLength;
};

std::vector<Read> Walk(std::u16string text, std::initializer_list<uint32_t> textOnly = {})
{
    CPXCXMLDocumentEx document;
    document.SetDocument(text.data(), text.size());
    // The text-only set holds name hashes. Elements whose name hash is in it take their value as
    // raw text up to their own end tag.
    document.SetTextOnly(textOnly);
    CPXCXMLElementEx element;
    std::vector<Read> reads;
    // One element object is reused for every read, so each field is copied out before the next
    // call.
    while (document.GetNextElement(element))
    {
        const char16_t* value = element.GetValue();
        reads.push_back({Narrow(element.GetName(), element.GetNameLength()),
                         value ? Narrow(value, element.GetValueLength()) : "<none>", element.GetValueHash(),
                         element.GetValueLength()});
    }
    return reads;
}

std::vector<Read> Walk(const std::string& utf8, std::initializer_list<uint32_t> textOnly = {})
{
    return Walk(Decode(utf8), textOnly);
}

std::string Names(const std::vector<Read>& reads)
{
    std::string names;
    for (const Read& read : reads)
        names += (names.empty() ? "" : " ") + (read.name.empty() ? std::string("-") : read.name);
    return names;
}

constexpr uint32_t FLAG_HASH = 0x050C5D2Eu;
} // namespace

TEST(XMLHashTest, KnownNames)
{
    // The static_asserts show that XmlHash on a narrow literal is usable at compile time and
    // agrees with the UTF-16 overload below.
    static_assert(XmlHash("host_info") == 0x98F5D37Eu);
    static_assert(XmlHash("cc_status") == 0xF4466F80u);
    static_assert(XmlHash("1") == FLAG_HASH);
    EXPECT_NE(XmlHash("host_info"), XmlHash("Host_Info"));
    const std::u16string name = u"host_info";
    EXPECT_EQ(0x98F5D37Eu, XmlHash(name.data(), name.size()));
    // The hash of zero units is the basis itself, so an empty CDATA or attribute value hashes to
    // PXC_FNV1_BASIS, not 0.
    EXPECT_EQ(PXC_FNV1_BASIS, XmlHash(u"", 0));
}

TEST(XMLDocumentTest, MinimalReply)
{
    const auto reads = Walk("<boinc_gui_rpc_reply>\n<success/>\n</boinc_gui_rpc_reply>\n\x03");
    ASSERT_EQ(3u, reads.size());
    EXPECT_EQ("boinc_gui_rpc_reply", reads[0].name);
    // An element that holds children has an empty value with hash 0, the same as its end tag.
    EXPECT_EQ("", reads[0].value);
    EXPECT_EQ(0u, reads[0].valueHash);
    EXPECT_EQ("success", reads[1].name);
    // A self-closing element reads as the value "1", so a flag can be tested like any other value.
    EXPECT_EQ("1", reads[1].value);
    EXPECT_EQ(FLAG_HASH, reads[1].valueHash);
    // The end tag of an element with children comes back as a third element of the same name. The
    // trailing 0x03 adds none.
    EXPECT_EQ("boinc_gui_rpc_reply", reads[2].name);
    EXPECT_EQ(0u, reads[2].valueHash);
}

TEST(XMLDocumentTest, ValueShapes)
{
    const struct
    {
        const char* xml;
        const char* value;
        // The flag value 1 cannot clash with the other hashes used here: 0 for no text, FLAG_HASH,
        // and PXC_FNV1_BASIS.
        uint32_t hash; // 1: the hash of the value text itself
    } cases[] = {
        {"<a>  x y  </a>", "x y  ", 1},
        {"<a></a>", "", 0},
        {"<a>\n</a>", "", 0},
        {"<a/>", "1", FLAG_HASH},
        {"<a />", "1", FLAG_HASH},
        {"<a><![CDATA[if (a<b) x]]></a>", "if (a<b) x", 1},
        {"<a>\n  <![CDATA[<b>]]>\n</a>", "<b>", 1},
        {"<a><![CDATA[]]></a>", "", PXC_FNV1_BASIS},
        {"<a>&amp;lt;</a>", "&amp;lt;", 1},
        {"<a>x", "x", 1},
        {"<a>", "", 0},
    };
    for (const auto& c : cases)
    {
        const auto reads = Walk(std::string(c.xml));
        ASSERT_LE(1u, reads.size()) << c.xml;
        EXPECT_EQ("a", reads[0].name) << c.xml;
        EXPECT_EQ(c.value, reads[0].value) << c.xml;
        const std::u16string value = Decode(c.value);
        EXPECT_EQ(c.hash == 1 ? XmlHash(value.data(), value.size()) : c.hash, reads[0].valueHash) << c.xml;
        EXPECT_EQ(static_cast<int>(value.size()), reads[0].valueLength) << c.xml;
        // Each case must read as one element: an end tag straight after a value is consumed with
        // it, and a missing end tag adds nothing.
        EXPECT_EQ(1u, reads.size()) << c.xml << ": " << Names(reads);
    }
}

TEST(XMLDocumentTest, NestedElementsReportStartAndEndTags)
{
    const auto reads = Walk("<project>\n  <name>Einstein</name>\n  <!-- a comment -->\n  <gui_urls>\n"
                            "    <gui_url><url>https://x/?a=1&amp;b=2</url></gui_url>\n  </gui_urls>\n"
                            "  <suspended_via_gui/>\n</project>\n");
    // The comment shows as "-". url and name consume their end tags with their values, while
    // gui_url, gui_urls and project, which hold children, report theirs.
    EXPECT_EQ("project name - gui_urls gui_url url gui_url gui_urls suspended_via_gui project", Names(reads));
    ASSERT_EQ(10u, reads.size());
    EXPECT_EQ("Einstein", reads[1].value);
    EXPECT_EQ("https://x/?a=1&amp;b=2", reads[5].value);
    EXPECT_EQ("1", reads[8].value);
    // Entries 6, 7 and 9 are the reported end tags, and they carry no value hash.
    for (int end : {6, 7, 9})
        EXPECT_EQ(0u, reads[end].valueHash) << reads[end].name;
}

// The core client writes some names unescaped. Read as markup, "Alpha & <Co>" would end at its '<', and its own end
// tag would come as a second, empty element of the same name.
TEST(XMLDocumentTest, TextOnlyElementsRunToTheirOwnEndTag)
{
    const struct
    {
        const char* xml;
        const char* names;
        const char* value; // of the first element after p
    } cases[] = {
        {"<p><n>Alpha & <Co></n><m>x</m></p>", "p n m p", "Alpha & <Co>"},
        {"<p><n><Co> & Alpha</n></p>", "p n p", "<Co> & Alpha"},
        {"<p><n>a</b>c</n></p>", "p n p", "a</b>c"},
        {"<p><n>  x <y/>  </n></p>", "p n p", "x <y/>  "},
        {"<p><n>Alpha</n><n>Beta</n></p>", "p n n p", "Alpha"},
        {"<p><n></n><m>x</m></p>", "p n m p", ""},
        {"<p><n><![CDATA[<b>]]></n></p>", "p n p", "<b>"},
        {"<p><n/><m>x</m></p>", "p n m p", "1"},
        // Without its own end tag the text is read as any other.
        {"<p><n>a<m>x</m></p>", "p n m p", "a"},
        // Other elements are read as markup.
        {"<p><m>a<b>c</b></m></p>", "p m b m p", "a"},
    };
    for (const auto& c : cases)
    {
        // XmlHash("other") matches no element here, so the set may hold names that never appear.
        const auto reads = Walk(std::string(c.xml), {XmlHash("n"), XmlHash("other")});
        EXPECT_EQ(c.names, Names(reads)) << c.xml;
        ASSERT_LE(2u, reads.size()) << c.xml;
        EXPECT_EQ(c.value, reads[1].value) << c.xml;
        const std::u16string value = Decode(c.value);
        // An empty text-only value hashes to 0 here, like an element with no text.
        EXPECT_EQ(value.empty() ? 0u : XmlHash(value.data(), value.size()), reads[1].valueHash) << c.xml;
    }
    // Read without the text-only set, the same input yields n twice, as the comment above the test
    // describes.
    EXPECT_EQ("p n n p", Names(Walk(std::string("<p><n>Alpha & <Co></n></p>"))));
}

TEST(XMLDocumentTest, RecordReaderStopsAtItsOwnEndTag)
{
    std::u16string text = Decode("<results><result><name>r1</name><state>2</state></result>"
                                 "<result><name>r2</name></result></results>");
    CPXCXMLDocumentEx document;
    document.SetDocument(text.data());
    CPXCXMLElementEx element;
    std::vector<std::string> names;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("result"))
            continue;
        // What a record reader does: reads on from the same cursor until its own tag comes again.
        while (document.GetNextElement(element) && element.GetNameHash() != XmlHash("result"))
        {
            if (element.GetNameHash() == XmlHash("name"))
                names.push_back(Narrow(element.GetValue(), element.GetValueLength()));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"r1", "r2"}), names);
}

TEST(XMLDocumentTest, Attributes)
{
    std::u16string text = Decode("<msg seqno=\"12\" pri = 'a\"b' empty=\"\"><t>v</t></msg><b one='1'/><c/>"
                                 "<z body=\"x&amp;y\"/>");
    CPXCXMLDocumentEx document;
    document.SetDocument(text.data(), text.size());
    CPXCXMLElementEx element;
    ASSERT_TRUE(document.GetNextElement(element));
    // Attribute values may be quoted with either quote kind, may hold the other kind inside, and
    // may have spaces around '='.
    ASSERT_EQ(3, element.GetAttributeCount());
    const struct
    {
        const char* name;
        const char* value;
        uint32_t hash;
    } expected[] = {{"seqno", "12", XmlHash("12")}, {"pri", "a\"b", XmlHash("a\"b")}, {"empty", "", PXC_FNV1_BASIS}};
    for (int i = 0; i < 3; ++i)
    {
        const CPXCXMLAttributeEx* attribute = element.GetAttribute(i);
        ASSERT_NE(nullptr, attribute);
        EXPECT_EQ(expected[i].name, Narrow(attribute->GetName(), attribute->GetNameLength())) << i;
        EXPECT_EQ(XmlHash(expected[i].name), attribute->GetNameHash()) << i;
        EXPECT_EQ(expected[i].value, Narrow(attribute->GetValue(), attribute->GetValueLength())) << i;
        EXPECT_EQ(expected[i].hash, attribute->GetValueHash()) << i;
        // Each attribute value is NUL-terminated in place, right after its last unit.
        EXPECT_EQ(0, attribute->GetValue()[attribute->GetValueLength()]) << i;
    }
    EXPECT_EQ(nullptr, element.GetAttribute(3));
    // Indexes outside 0 to count-1, negative ones included, return nullptr instead of failing.
    EXPECT_EQ(nullptr, element.GetAttribute(-1));
    EXPECT_EQ(XmlHash("msg"), element.GetNameHash());
    EXPECT_EQ(0u, element.GetValueHash());

    ASSERT_TRUE(document.GetNextElement(element));
    EXPECT_EQ(XmlHash("t"), element.GetNameHash());
    EXPECT_EQ(0, element.GetAttributeCount());
    EXPECT_EQ(nullptr, element.GetAttribute(0));
    // t consumed its end tag with its value, so the next read is msg's end tag.
    ASSERT_TRUE(document.GetNextElement(element));
    EXPECT_EQ(XmlHash("msg"), element.GetNameHash());
    ASSERT_TRUE(document.GetNextElement(element));
    EXPECT_EQ(XmlHash("b"), element.GetNameHash());
    ASSERT_EQ(1, element.GetAttributeCount());
    EXPECT_EQ(XmlHash("1"), element.GetAttribute(0)->GetValueHash());
    // Attributes do not change a self-closing element's flag value.
    EXPECT_EQ(FLAG_HASH, element.GetValueHash());
    ASSERT_TRUE(document.GetNextElement(element));
    EXPECT_EQ(XmlHash("c"), element.GetNameHash());
    EXPECT_EQ(0, element.GetAttributeCount());

    // A value ends at '&'.
    ASSERT_TRUE(document.GetNextElement(element));
    EXPECT_EQ(XmlHash("z"), element.GetNameHash());
    ASSERT_LE(1, element.GetAttributeCount());
    // The value of body is cut at '&' to "x", length 1.
    EXPECT_EQ(1, element.GetAttribute(0)->GetValueLength());
    EXPECT_EQ(XmlHash("x"), element.GetAttribute(0)->GetValueHash());
}

TEST(XMLDocumentTest, NonAsciiNamesAndValues)
{
    // U+00E9 is a Latin-1 unit, U+540D is above 255, U+1F600 arrives as a surrogate pair.
    std::u16string text =
        Decode("<proj\xC3\xA9t>Zo\xC3\xAB \xE5\x90\x8D \xF0\x9F\x98\x80</proj\xC3\xA9t><x>\xE5\x90\x8D</x>");
    CPXCXMLDocumentEx document;
    document.SetDocument(text.data());
    CPXCXMLElementEx element;
    ASSERT_TRUE(document.GetNextElement(element));
    // GetName and GetValue are NUL-terminated, so a u16string can be built straight from the
    // pointer.
    EXPECT_EQ(std::u16string(u"proj\u00E9t"), std::u16string(element.GetName()));
    EXPECT_EQ(std::u16string(u"Zo\u00EB \u540D \U0001F600"), std::u16string(element.GetValue()));
    // The value hash over the decoded units, surrogate pair included, equals HashString of the
    // same text held as a wxString.
    EXPECT_EQ(HashString(wxString::FromUTF8("Zo\xC3\xAB \xE5\x90\x8D \xF0\x9F\x98\x80")), element.GetValueHash());
    ASSERT_TRUE(document.GetNextElement(element));
    EXPECT_EQ(std::u16string(u"\u540D"), std::u16string(element.GetValue()));
    // x consumed its end tag, so nothing is left.
    EXPECT_FALSE(document.GetNextElement(element));
}

TEST(XMLDocumentTest, DocumentWithoutText)
{
    CPXCXMLDocumentEx document;
    CPXCXMLElementEx element;
    // A document that was never given text reads no elements.
    EXPECT_FALSE(document.GetNextElement(element));
    char16_t empty[1] = {0};
    document.SetDocument(empty);
    // SetDocument takes both an empty text and a null pointer without error.
    document.SetDocument(nullptr);
    EXPECT_FALSE(document.GetNextElement(element));
    // Text with no '<' yields no elements at all.
    EXPECT_TRUE(Walk(std::string("just text, no markup")).empty());
}

TEST(XMLDocumentTest, MalformedMarkupEndsTheTag)
{
    const struct
    {
        const char* xml;
        const char* names;
    } cases[] = {
        {"<?xml version=\"1.0\"?><a>1</a>", "- a"},
        {"<a =\"x\"><b>2</b>", "a b"},
        {"<a <b>2</b>", "a b"},
        {"<a x=\"1\" /y><b/>", "a b"},
        {"<!-- open comment <a>1</a>", "-"},
        {"<a><![CDATA[open <b>1</b>", "a"},
        {"<a", "a"},
        {"<", "-"},
        {"</", "-"},
        {"<!DOCTYPE x><a/>", "!DOCTYPE"},
        {"< a>1</a>", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, Names(Walk(std::string(c.xml)))) << c.xml;
}

namespace
{
// Walks every prefix of a text in a buffer of exactly that size, so that a read past it is caught by the address
// sanitizer; the count bound catches a walk that does not progress.
void WalkEveryPrefix(const std::string& utf8, std::initializer_list<uint32_t> textOnly = {})
{
    const std::u16string whole = Decode(utf8);
    for (size_t length = 0; length <= whole.size(); ++length)
    {
        for (bool knownLength : {false, true})
        {
            // A fresh buffer of exactly length+1 units is made for each prefix, so the terminator
            // is the last readable unit.
            std::unique_ptr<char16_t[]> text(new char16_t[length + 1]);
            std::copy(whole.begin(), whole.begin() + length, text.get());
            text[length] = 0;
            CPXCXMLDocumentEx document;
            if (knownLength)
                document.SetDocument(text.get(), length);
            else
                document.SetDocument(text.get());
            document.SetTextOnly(textOnly);
            CPXCXMLElementEx element;
            size_t count = 0;
            while (document.GetNextElement(element))
            {
                // Every element takes at least one unit of text, so more reads than units means
                // the walk has stopped moving forward.
                ASSERT_LE(++count, length) << utf8.substr(0, length);
                if (element.GetName())
                {
                    ASSERT_EQ(0, element.GetName()[element.GetNameLength()]);
                }
                if (element.GetValue())
                {
                    ASSERT_EQ(0, element.GetValue()[element.GetValueLength()]);
                }
                // The hash is read only so that its computation also runs over the truncated text.
                element.GetValueHash();
                for (int i = 0; i < element.GetAttributeCount(); ++i)
                {
                    const CPXCXMLAttributeEx* attribute = element.GetAttribute(i);
                    ASSERT_EQ(0, attribute->GetName()[attribute->GetNameLength()]);
                    ASSERT_EQ(0, attribute->GetValue()[attribute->GetValueLength()]);
                }
            }
            // After the walk ends, a further call must keep returning false.
            ASSERT_FALSE(document.GetNextElement(element));
        }
    }
}
} // namespace

TEST(XMLDocumentTest, EveryTruncationEndsTheWalk)
{
    WalkEveryPrefix(
        "<boinc_gui_rpc_reply>\n<msgs>\n <msg seqno=\"7\" pri='1'>\n  <body><![CDATA[\nStarting "
        "<b>BOINC</b>]]></body>\n  <time>1702345678</time>\n </msg>\n</msgs>\n</boinc_gui_rpc_reply>\n\x03");
    WalkEveryPrefix("<?xml version=\"1.0\"?>\n<!-- comment - -> -->\n<a x = 'y' z=\"&amp;\"/>\n<b>  t &amp; u  "
                    "</b>\n<c>\n</c><d/><e></e>");
    WalkEveryPrefix("<name>Zo\xC3\xAB \xF0\x9F\x98\x80</name><\xE5\x90\x8D \xE5\x90\x8D='\xE5\x90\x8D'/>< =><a <b>");
    // The second project_name has a broken end tag before its real one, so prefixes also cut a
    // text-only value inside and just after that broken tag.
    WalkEveryPrefix("<project>\n<project_name>Alpha & <Co></project_name>\n<project_name> <x></project_nam"
                    "</project_name>\n</project>\n",
                    {XmlHash("project_name")});
}

// The search for '<' works on blocks of the text: a reply must read the same wherever its markup falls in them,
// also where a value runs across several blocks and where the walk has written terminators into a block.
TEST(XMLDocumentTest, ReadsTheSameAtEveryOffset)
{
    const std::string reply = "<result>\n<name>" + std::string(150, 'n') + "</name>\n<a>1</a><b>22</b><c/>" +
                              "<d><![CDATA[<" + std::string(70, 'c') + ">]]></d><e>\xE5\x90\x8D</e>\n</result>\n";
    // The unshifted walk is the reference. Leading spaces produce no element, so every shift must
    // give the same list.
    const std::vector<Read> expected = Walk(reply);
    ASSERT_EQ("result name a b c d e result", Names(expected));
    // Shifts from 1 to 70 move each tag to every position within blocks of up to 70 units. The
    // 150-unit name and the 70-unit CDATA span several blocks.
    for (size_t offset = 1; offset <= 70; ++offset)
    {
        const std::vector<Read> reads = Walk(std::string(offset, ' ') + reply);
        ASSERT_EQ(expected.size(), reads.size()) << offset;
        for (size_t i = 0; i < reads.size(); ++i)
        {
            EXPECT_EQ(expected[i].name, reads[i].name) << offset;
            EXPECT_EQ(expected[i].value, reads[i].value) << offset;
        }
    }
}

TEST(XMLDictionaryTest, ReadsEveryElementInOrder)
{
    std::u16string text = Decode("<boinc_gui_rpc_reply>\n<server_version>\n<major>7</major>\n<minor>20</minor>\n"
                                 "</server_version>\n<nonce>1702.5</nonce><authorized/>\n</boinc_gui_rpc_reply>\n");
    CPXCXMLDocumentEx document;
    document.SetDocument(text.data(), text.size());
    CPXCXMLDictionaryEx dictionary;
    dictionary.Parse(document);
    // Parse stores every element the walk reports, end tags included: the reply, server_version,
    // major, minor, the server_version end tag, nonce, authorized and the reply end tag.
    ASSERT_EQ(8, dictionary.GetCount());
    EXPECT_EQ(XmlHash("server_version"), dictionary.GetElement(4)->GetNameHash()); // its end tag
    EXPECT_EQ(nullptr, dictionary.GetElement(8));

    const CPXCXMLElementEx* minor = dictionary.Find(XmlHash("minor"));
    ASSERT_NE(nullptr, minor);
    EXPECT_EQ(std::u16string(u"20"), std::u16string(minor->GetValue()));
    EXPECT_EQ(XmlHash("20"), minor->GetValueHash());
    // Find returns the first element with the given hash, so here it is the start tag and not the
    // end tag at 4.
    EXPECT_EQ(dictionary.GetElement(1), dictionary.Find(XmlHash("server_version"))); // the first of the two
    EXPECT_EQ(FLAG_HASH, dictionary.Find(XmlHash("authorized"))->GetValueHash());
    EXPECT_EQ(nullptr, dictionary.Find(XmlHash("unauthorized")));

    // Reset empties the dictionary, so the same object can be filled again by another Parse.
    dictionary.Reset();
    EXPECT_EQ(0, dictionary.GetCount());
    EXPECT_EQ(nullptr, dictionary.Find(XmlHash("minor")));
}

TEST(XMLDictionaryTest, EntriesKeepTheirAttributes)
{
    std::u16string text = Decode("<a one='1' two=\"2\"/><b three='3'>x</b>");
    CPXCXMLDocumentEx document;
    document.SetDocument(text.data());
    CPXCXMLDictionaryEx dictionary;
    dictionary.Parse(document);
    const CPXCXMLElementEx* a = dictionary.Find(XmlHash("a"));
    const CPXCXMLElementEx* b = dictionary.Find(XmlHash("b"));
    // The stored entries keep their attributes after the walk has moved past them.
    ASSERT_TRUE(a && b);
    ASSERT_EQ(2, a->GetAttributeCount());
    EXPECT_EQ(XmlHash("2"), a->GetAttribute(1)->GetValueHash());
    ASSERT_EQ(1, b->GetAttributeCount());
    EXPECT_EQ(XmlHash("three"), b->GetAttribute(0)->GetNameHash());
    EXPECT_EQ(XmlHash("x"), b->GetValueHash());
}
