#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

// What the record reader tests share.

// A reply walked up to the start tag of a record, as the synchronization code hands it to a reader.
class CReply
{
public:
    CReply(const std::string& utf8, const char* tag) : m_text(StringToUtf16(wxString::FromUTF8(utf8)))
    {
        m_document.SetDocument(m_text.data());
        CPXCXMLElementEx element;
        while (m_document.GetNextElement(element))
            if (element.GetNameHash() == XmlHash(tag))
                return;
        ADD_FAILURE() << "no " << tag << " in the reply";
    }

    CPXCXMLDocumentEx& Document() { return m_document; }

    // The name of the next element: where the reader left the document.
    std::string NextName()
    {
        CPXCXMLElementEx element;
        return m_document.GetNextElement(element) ? Name(element) : "(end)";
    }

    // The same with the element's value, when it has one.
    std::string NextNameAndValue()
    {
        CPXCXMLElementEx element;
        if (!m_document.GetNextElement(element))
            return "(end)";
        std::string next = Name(element);
        if (element.GetValueLength() > 0)
            next += "=" + Utf16ToString(element.GetValue(), element.GetValueLength()).ToStdString();
        return next;
    }

private:
    static std::string Name(const CPXCXMLElementEx& element)
    {
        return Utf16ToString(element.GetName(), element.GetNameLength()).ToStdString();
    }

    std::u16string m_text;
    CPXCXMLDocumentEx m_document;
};

inline uint32_t Hash(const char* text)
{
    return HashString(wxString::FromUTF8(text));
}

inline int64_t Ms(const wxDateTime& date)
{
    return date.GetValue().GetValue();
}

inline int64_t Ms(const wxTimeSpan& span)
{
    return span.GetValue().GetValue();
}

// A fixture changed in one place: `tag` names the element, `value` its original value.
struct CMutation
{
    std::string tag;
    std::string value;
    std::string xml;
};

// Every leaf <tag>value</tag> of a fixture (between two markers, when given) with its value changed, so that a
// number, a flag, a date and a text all read differently: a leading '1' becomes '2', anything else gets a '1'.
inline std::vector<CMutation> LeafMutations(const std::string& xml, const std::string& from = {},
                                            const std::string& until = {})
{
    std::vector<CMutation> mutations;
    const std::regex leaf(R"(<(\w+)>([^<]+)</\1>)");
    const size_t begin = from.empty() ? 0 : xml.find(from);
    const size_t end = until.empty() ? xml.size() : xml.find(until, begin);
    for (auto it = std::sregex_iterator(xml.begin() + static_cast<std::ptrdiff_t>(begin),
                                        xml.begin() + static_cast<std::ptrdiff_t>(end), leaf);
         it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        std::string value = m[2].str();
        value = value[0] == '1' ? "2" + value.substr(1) : "1" + value;
        const size_t at = begin + static_cast<size_t>(m.position(2));
        mutations.push_back({m[1].str(), m[2].str(), xml.substr(0, at) + value + xml.substr(at + m[2].length())});
    }
    return mutations;
}

// Every self-closing flag of a fixture removed.
inline std::vector<CMutation> FlagMutations(const std::string& xml)
{
    std::vector<CMutation> mutations;
    const std::regex flag(R"(<(\w+)/>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), flag); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        const size_t at = static_cast<size_t>(m.position(0));
        mutations.push_back({m[1].str(), "1", xml.substr(0, at) + xml.substr(at + m[0].length())});
    }
    return mutations;
}
