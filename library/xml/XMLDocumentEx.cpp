/*
 * Walks a NUL-terminated UTF-16 reply in place, one tag per call, writing NULs into the text so
 * that names and values can be handed out as pointers into it. GetNextElement asks the markup
 * finder for the next '<'; ReadElement reads that tag's name, its attributes through
 * ParseAttribute and its value through ParseContent, which can also consume the element's end tag.
 * Every scan classifies units through one table in which NUL belongs to no class, so scans stop at
 * the terminator or at a NUL the walk wrote.
 */
#include "library/xml/XMLDocumentEx.h"

#include <cstddef>
#include <string>

#include "library/xml/XMLAttributeEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

namespace
{
// Bit flags per unit; a run continues while the unit's table entry has the run's bit.
enum : uint8_t
{
    CLASS_WHITESPACE = 1,
    CLASS_ELEMENT_NAME = 2,
    CLASS_TEXT = 4,
    CLASS_ATTRIBUTE_NAME = 8,
    CLASS_SINGLE_QUOTED = 16,
    CLASS_DOUBLE_QUOTED = 32,
    // Units above 255 belong to every class but whitespace, so non-Latin names and values read whole.
    CLASS_WIDE = CLASS_ELEMENT_NAME | CLASS_TEXT | CLASS_ATTRIBUTE_NAME | CLASS_SINGLE_QUOTED | CLASS_DOUBLE_QUOTED,
};

// Indexed by the whole code unit, so a scan needs no range check per unit.
struct CharClasses
{
    uint8_t table[0x10000];

    CharClasses()
    {
        table[0] = 0;
        for (int c = 1; c < 0x10000; ++c)
        {
            if (c > 0xFF)
            {
                table[c] = CLASS_WIDE;
                continue;
            }
            const bool space = c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
            uint8_t bits = space ? CLASS_WHITESPACE : 0;
            // Example: "<a/>" reads the name a, while "<?xml" stops at '?' and reads no name.
            if (!space && c != '/' && c != '>' && c != '?')
                bits |= CLASS_ELEMENT_NAME;
            if (c != '<')
                bits |= CLASS_TEXT;
            if (!space && c != '!' && c != '/' && c != '<' && c != '=' && c != '>' && c != '?')
                bits |= CLASS_ATTRIBUTE_NAME;
            // Quoted values stop at their own quote and at '&', so an entity ends the value.
            if (c != '\'' && c != '&')
                bits |= CLASS_SINGLE_QUOTED;
            if (c != '"' && c != '&')
                bits |= CLASS_DOUBLE_QUOTED;
            table[c] = bits;
        }
    }
};

const CharClasses s_classes;

// Writable because the document's pointers are not const; as the default text it makes a walk
// before SetDocument end at once.
char16_t s_emptyText[1] = {0};
const char16_t s_emptyValue[1] = {0};
const char16_t s_flagValue[2] = {u'1', 0};
constexpr uint32_t FLAG_VALUE_HASH = 0x050C5D2Eu;

// How far ahead of the walk the text is asked for: the processor's own prefetch stops at each page.
constexpr ptrdiff_t PREFETCH_UNITS = 1024;

inline uint8_t ClassOf(char16_t c)
{
    return s_classes.table[c];
}

inline char16_t* SkipWhitespace(char16_t* p)
{
    while (ClassOf(*p) & CLASS_WHITESPACE)
        ++p;
    return p;
}

// NUL is in no class, so every run stops at the end of the text.
inline char16_t* ScanRun(char16_t* p, uint8_t charClass, uint32_t& hash)
{
    // Two units a round: half the loop's own steps.
    uint32_t h = PXC_FNV1_BASIS;
    // FNV-1 as in XmlHash, so a scanned name's hash equals XmlHash of the same text. When the
    // second unit fails, p stops on it after one step.
    for (;;)
    {
        const char16_t first = p[0];
        if (!(ClassOf(first) & charClass))
            break;
        h = (h * PXC_FNV1_PRIME) ^ first;
        const char16_t second = p[1];
        if (!(ClassOf(second) & charClass))
        {
            ++p;
            break;
        }
        h = (h * PXC_FNV1_PRIME) ^ second;
        p += 2;
    }
    hash = h;
    return p;
}

// The run of element-name characters at p. An end tag nearly always repeats its start tag's name, which is
// then compared whole instead of classified unit by unit.
inline char16_t* SkipEndTagName(char16_t* p, const char16_t* name, const char16_t* nameEnd, const char16_t* end)
{
    // On the fast path p[length] is at most the terminator, which is in no class. Example: for the
    // name "item", "item>" returns p + 4, while "items>" fails the class test and is scanned
    // instead.
    const size_t length = static_cast<size_t>(nameEnd - name);
    if (static_cast<size_t>(end - p) >= length && std::char_traits<char16_t>::compare(p, name, length) == 0 &&
        !(ClassOf(p[length]) & CLASS_ELEMENT_NAME))
        return p + length;
    while (ClassOf(*p) & CLASS_ELEMENT_NAME)
        ++p;
    return p;
}

inline bool StartsWith(const char16_t* p, const char16_t* prefix)
{
    for (; *prefix; ++p, ++prefix)
    {
        if (*p != *prefix)
            return false;
    }
    return true;
}

// Writes the terminator of a run that ends at `at`; steps `position` over it when it stands exactly there.
// An original NUL is the end of the text and is never stepped over.
inline void Terminate(char16_t* at, char16_t*& position)
{
    // Without the step, a position left on the new NUL would read as the end of the text. Example:
    // "</a>" ends its name at '>', which becomes NUL, and the position moves past it.
    if (*at == 0)
        return;
    *at = 0;
    if (position == at)
        ++position;
}
} // namespace

CPXCXMLDocumentEx::CPXCXMLDocumentEx() : m_text(s_emptyText), m_end(s_emptyText), m_cursor(s_emptyText), m_mark(nullptr)
{
}

void CPXCXMLDocumentEx::SetDocument(char16_t* text)
{
    if (text)
        SetDocument(text, std::char_traits<char16_t>::length(text));
}

void CPXCXMLDocumentEx::SetDocument(char16_t* text, size_t length)
{
    if (!text || length == 0 || *text == 0)
        return;
    m_text = text;
    m_end = text + length;
    m_cursor = text;
    m_mark = nullptr;
    m_fresh = true;
    m_markup.Reset();
}

void CPXCXMLDocumentEx::SetTextOnly(std::initializer_list<uint32_t> nameHashes)
{
    m_textOnlyCount = 0;
    m_textOnlyBits = 0;
    for (const uint32_t hash : nameHashes)
    {
        if (m_textOnlyCount == MAX_TEXT_ONLY)
            break;
        m_textOnly[m_textOnlyCount++] = hash;
        // Example: a hash whose low byte is 0x47 sets bit 7.
        m_textOnlyBits |= uint64_t(1) << (hash % 64);
    }
}

bool CPXCXMLDocumentEx::IsTextOnly(uint32_t nameHash) const
{
    // Several hashes share a bit, so a set bit still needs the list.
    if (!((m_textOnlyBits >> (nameHash % 64)) & 1))
        return false;
    for (size_t i = 0; i < m_textOnlyCount; ++i)
        if (m_textOnly[i] == nameHash)
            return true;
    return false;
}

char16_t* CPXCXMLDocumentEx::FindEndTag(char16_t* p, const char16_t* name, const char16_t* nameEnd)
{
    const size_t length = static_cast<size_t>(nameEnd - name);
    for (p = m_markup.Next(p, m_end); *p; p = m_markup.Next(p + 1, m_end))
    {
        // The strict bound keeps p[2 + length] inside the text; the class test rejects a longer
        // name with the same prefix.
        if (p[1] == u'/' && static_cast<size_t>(m_end - (p + 2)) > length &&
            std::char_traits<char16_t>::compare(p + 2, name, length) == 0 &&
            !(ClassOf(p[2 + length]) & CLASS_ELEMENT_NAME))
            return p;
    }
    return nullptr;
}

bool CPXCXMLDocumentEx::GetNextElement(CPXCXMLElementEx& element)
{
    if (*m_cursor == 0)
        return false;
    // One step keeps Next from returning the same '<' when the cursor still stands on the last
    // read position; m_fresh keeps the first call on a new document from stepping.
    if (!m_fresh && m_cursor == m_mark)
        ++m_cursor;
    if (m_end - m_cursor > PREFETCH_UNITS)
        __builtin_prefetch(m_cursor + PREFETCH_UNITS);
    char16_t* tag = m_markup.Next(m_cursor, m_end);
    if (*tag == 0)
    {
        m_cursor = tag;
        return false;
    }
    m_cursor = m_mark = tag;
    m_fresh = false;
    element.Reset();
    ReadElement(element);
    return true;
}

int CPXCXMLDocumentEx::ParseElement(CPXCXMLElementEx& element)
{
    // Unlike GetNextElement, the element is not reset, and optional whitespace then '<' must be at
    // the cursor; otherwise PARSE_NOTHING with nothing moved.
    return ReadElement(element);
}

// Inlined into the walk's loop, with the content: the calls' own steps were a tenth of the walk.
[[gnu::always_inline]] inline int CPXCXMLDocumentEx::ReadElement(CPXCXMLElementEx& element)
{
    char16_t* const start = m_cursor;
    char16_t* p = SkipWhitespace(start);
    if (*p != u'<')
        return PARSE_NOTHING;
    ++p;

    char16_t* name = p;
    char16_t* nameEnd = p;
    uint32_t nameHash = PXC_FNV1_BASIS;
    char16_t* final;
    // A comment runs to "-->", or to the end of the text if unclosed, and sets no name or value.
    if (p[0] == u'!' && p[1] == u'-' && p[2] == u'-')
    {
        p += 3;
        while (*p && !(p[0] == u'-' && p[1] == u'-' && p[2] == u'>'))
            ++p;
        final = *p ? p + 3 : p;
    }
    else if (*p == u'/')
    {
        // End tag: the value is empty with hash 0, and the walk resumes past the unit that ends
        // the name.
        name = p + 1;
        nameEnd = ScanRun(name, CLASS_ELEMENT_NAME, nameHash);
        element.SetFixedValue(s_emptyValue, 0, 0);
        final = nameEnd;
    }
    else
    {
        nameEnd = ScanRun(name, CLASS_ELEMENT_NAME, nameHash);
        m_mark = m_cursor;
        m_cursor = SkipWhitespace(nameEnd);
        for (;;)
        {
            const char16_t c = *m_cursor;
            if (c == u'/')
            {
                element.SetFixedValue(s_flagValue, 1, FLAG_VALUE_HASH);
                final = m_cursor;
                break;
            }
            if (c == u'>')
            {
                final = ParseContent(element, m_cursor + 1, name, nameEnd, nameHash);
                break;
            }
            // An attribute without a name would consume nothing: it ends the tag.
            if (ParseAttribute(element.FreeAttributeSlot()) != PARSE_READ)
            {
                element.SetFixedValue(s_emptyValue, 0, 0);
                final = m_cursor;
                break;
            }
            // The slot counts only after a successful read, so a failed one leaves it free.
            ++element.m_attributesInUse;
        }
    }

    // Terminated only now: the attribute loop still read the unit after the name, as in "<a>"
    // where that unit is '>'.
    if (nameEnd != name)
    {
        element.m_name = name;
        element.m_nameHash = nameHash;
        element.m_nameLength = static_cast<int32_t>(nameEnd - name);
        Terminate(nameEnd, final);
    }
    m_mark = start;
    m_cursor = final;
    return PARSE_READ;
}

[[gnu::always_inline]] inline char16_t* CPXCXMLDocumentEx::ParseContent(CPXCXMLElementEx& element, char16_t* p,
                                                                        const char16_t* name, const char16_t* nameEnd,
                                                                        uint32_t nameHash)
{
    p = SkipWhitespace(p);
    if (*p && IsTextOnly(nameHash) && !StartsWith(p, u"<![CDATA["))
    {
        // Writing NUL over the end tag's '<' leaves the walk on its '/', so the end tag is not
        // reported.
        if (char16_t* valueEnd = FindEndTag(p, name, nameEnd); valueEnd && valueEnd != p)
        {
            element.SetValue(p, static_cast<int32_t>(valueEnd - p));
            char16_t* final = valueEnd;
            Terminate(valueEnd, final);
            return final;
        }
    }
    if (*p != u'<')
    {
        if (*p == 0)
        {
            element.SetFixedValue(s_emptyValue, 0, 0);
            return p;
        }
        // Example: in "<n>abc</n>" the value is "abc", its end becomes NUL and the walk resumes at
        // '/', so the tag starting there is not reported.
        char16_t* valueEnd = m_markup.Next(p, m_end);
        element.SetValue(p, static_cast<int32_t>(valueEnd - p));
        char16_t* final = valueEnd;
        Terminate(valueEnd, final);
        return final;
    }
    if (StartsWith(p, u"<![CDATA["))
    {
        char16_t* value = p + 9;
        char16_t* valueEnd = value;
        while (*valueEnd && !(valueEnd[0] == u']' && valueEnd[1] == u']' && valueEnd[2] == u'>'))
            ++valueEnd;
        char16_t* final = valueEnd;
        if (*valueEnd)
        {
            // The element's own end tag follows: step into it so that it is not reported.
            final = m_markup.Next(valueEnd + 3, m_end);
            if (*final)
                ++final;
        }
        // An empty section keeps the basis as its hash; the other empty values here get 0.
        if (valueEnd != value)
        {
            element.SetValue(value, static_cast<int32_t>(valueEnd - value));
            Terminate(valueEnd, final);
        }
        else
            element.SetFixedValue(s_emptyValue, 0, PXC_FNV1_BASIS);
        return final;
    }
    element.SetFixedValue(s_emptyValue, 0, 0);
    // An end tag here is consumed, whatever its name, as in "<a></a>"; any other tag stays for the
    // next call.
    if (p[1] == u'/')
        return SkipEndTagName(p + 2, name, nameEnd, m_end);
    return p;
}

int CPXCXMLDocumentEx::ParseAttribute(CPXCXMLAttributeEx& attribute)
{
    attribute.Reset();
    char16_t* const name = SkipWhitespace(m_cursor);
    uint32_t nameHash;
    char16_t* const nameEnd = ScanRun(name, CLASS_ATTRIBUTE_NAME, nameHash);
    if (nameEnd == name)
        return PARSE_NOTHING;

    // Neither the '=' nor the quotes are checked; only the end of the text stops the steps.
    char16_t* p = SkipWhitespace(nameEnd);
    if (*p)
        ++p;
    p = SkipWhitespace(p);
    // Whatever unit stands here is taken as the quote; only '\'' selects the single-quoted class.
    const char16_t quote = *p;
    if (quote)
        ++p;
    char16_t* const value = p;
    uint32_t valueHash;
    // Example: for x='1' the value is 1 of length 1, '=' and the closing quote become NUL, and the
    // cursor ends after the quote and any whitespace.
    char16_t* const valueEnd = ScanRun(value, quote == u'\'' ? CLASS_SINGLE_QUOTED : CLASS_DOUBLE_QUOTED, valueHash);
    p = valueEnd;
    if (*p)
        ++p;
    p = SkipWhitespace(p);

    attribute.m_name = name;
    attribute.m_nameHash = nameHash;
    attribute.m_nameLength = static_cast<int32_t>(nameEnd - name);
    // An empty value points at the shared empty string, with the basis as its hash.
    attribute.m_value = valueEnd != value ? value : s_emptyValue;
    attribute.m_valueHash = valueHash;
    attribute.m_valueLength = static_cast<int32_t>(valueEnd - value);
    Terminate(nameEnd, p);
    if (valueEnd != value)
        Terminate(valueEnd, p);
    m_mark = m_cursor;
    m_cursor = p;
    return PARSE_READ;
}
