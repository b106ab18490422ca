/*
 * DecodeReply feeds the decoder slices of at most 32767 bytes, so multi-byte characters can be
 * split across calls as in real receives. WalkReply sums each element's name hash XORed with its
 * value hash or value length, so the result depends on every element.
 */
#include "bench/ReplyText.h"

#include <algorithm>

#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"

namespace
{
constexpr size_t RECEIVE_CHUNK = 32767; // the most one receive hands to the decoder
} // namespace

void DecodeReply(const std::string& reply, std::u16string& text)
{
    text.clear();
    CUtf8Decoder decoder;
    for (size_t at = 0; at < reply.size(); at += RECEIVE_CHUNK)
        decoder.Decode(reply.data() + at, std::min(RECEIVE_CHUNK, reply.size() - at), text);
    decoder.Finish(text);
}

uint32_t WalkReply(std::u16string& text, bool allValueHashes)
{
    CPXCXMLDocumentEx document;
    document.SetDocument(text.data(), text.size());
    CPXCXMLElementEx element;
    uint32_t sum = 0;
    while (document.GetNextElement(element))
        sum += element.GetNameHash() ^ (allValueHashes ? element.GetValueHash() : element.GetValueLength());
    return sum;
}
