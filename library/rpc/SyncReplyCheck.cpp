/*
 * Decides from the raw text whether a synchronization reply may be merged. It looks at two things:
 * the name of the first element inside the root, with declarations, comments and end tags passed
 * over, and whether the text ends with the root's closing tag.
 */
#include "library/rpc/SyncReplyCheck.h"

#include <string_view>

namespace
{
constexpr std::u16string_view ROOT = u"boinc_gui_rpc_reply";
constexpr std::u16string_view ROOT_END = u"</boinc_gui_rpc_reply>";

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The name of the first element inside the reply's root element; the core client answers a refused
// request with nothing but <error> or <unauthorized/> there.
std::u16string_view FirstChild(std::u16string_view text)
{
    for (size_t at = text.find(u'<'); at != std::u16string_view::npos; at = text.find(u'<', at + 1))
    {
        const size_t begin = at + 1;
        // A '<' followed by '?', '!' or '/' opens no element, so the search moves to the next '<'.
        if (begin < text.size() && (text[begin] == u'?' || text[begin] == u'!' || text[begin] == u'/'))
            continue;
        size_t end = begin;
        while (end < text.size() && !IsSpace(text[end]) && text[end] != u'/' && text[end] != u'>')
            ++end;
        const std::u16string_view name = text.substr(begin, end - begin);
        // The root's own name is passed over, and the next name is returned. A text with no other
        // element gives an empty view, which leads to the end check.
        if (name != ROOT)
            return name;
    }
    return {};
}

bool EndsWithRoot(std::u16string_view text)
{
    size_t end = text.size();
    // Trailing whitespace and \x03 units are dropped before the closing tag is compared.
    while (end > 0 && (IsSpace(text[end - 1]) || text[end - 1] == u'\x03'))
        --end;
    return end >= ROOT_END.size() && text.substr(end - ROOT_END.size(), ROOT_END.size()) == ROOT_END;
}
} // namespace

PXCERRCODE CheckSyncReply(const std::u16string& reply)
{
    const std::u16string_view text = reply;
    const std::u16string_view first = FirstChild(text);
    if (first == u"unauthorized")
        return PXCERR_UNAUTHORIZED;
    if (first == u"error")
        return PXCERR_FAILURE;
    return EndsWithRoot(text) ? PXCERR_SUCCESS : PXCERR_FAILURE;
}
