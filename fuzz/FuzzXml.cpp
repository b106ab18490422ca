// Reply bytes through the whole reading path: decoding in several chunk splits (which must agree), the streaming
// walk with every attribute and value read through the helpers, and the dictionary.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "library/xml/Utf16.h"
#include "library/xml/XMLDictionaryEx.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/XMLValue.h"

namespace
{
// Seed 0 decodes the whole input in one chunk. Any other seed steps a linear congruential
// generator per chunk, giving sizes 1 + (seed >> 16) % 7, that is 1 to 7 bytes.
std::u16string DecodeInChunks(const char* bytes, size_t size, uint32_t seed)
{
    std::u16string out;
    CUtf8Decoder decoder;
    const bool whole = seed == 0;
    for (size_t at = 0; at < size;)
    {
        seed = seed * 1103515245u + 12345u;
        const size_t chunk = whole ? size : 1 + (seed >> 16) % 7;
        // The last chunk is clipped to the bytes that remain.
        const size_t count = chunk < size - at ? chunk : size - at;
        decoder.Decode(bytes + at, count, out);
        at += count;
    }
    decoder.Finish(out);
    return out;
}

// A copy in a buffer of exactly its size, so that a read past the text is caught.
std::unique_ptr<char16_t[]> ExactCopy(const std::u16string& text)
{
    std::unique_ptr<char16_t[]> copy(new char16_t[text.size() + 1]);
    text.copy(copy.get(), text.size());
    copy[text.size()] = 0;
    return copy;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void ReadElement(const CPXCXMLElementEx& element)
{
    // Each name and value must end in a 0 at its stated length, and each stored hash must equal
    // XmlHash of the same text.
    Check(element.GetNameHash() == XmlHash(element.GetName(), static_cast<size_t>(element.GetNameLength())));
    if (element.GetName())
        Check(element.GetName()[element.GetNameLength()] == 0);
    if (element.GetValue())
    {
        Check(element.GetValue()[element.GetValueLength()] == 0);
        if (element.GetValueLength() > 0)
            Check(element.GetValueHash() == XmlHash(element.GetValue(), static_cast<size_t>(element.GetValueLength())));
    }
    // Called for the null-value and empty-value cases too, to exercise it without checking its
    // result.
    element.GetValueHash();
    for (int i = 0; i < element.GetAttributeCount(); ++i)
    {
        const CPXCXMLAttributeEx* attribute = element.GetAttribute(i);
        Check(attribute->GetNameLength() > 0 && attribute->GetName()[attribute->GetNameLength()] == 0);
        Check(attribute->GetValue()[attribute->GetValueLength()] == 0);
        Check(attribute->GetNameHash() == XmlHash(attribute->GetName(), size_t(attribute->GetNameLength())));
        Check(attribute->GetValueHash() == XmlHash(attribute->GetValue(), size_t(attribute->GetValueLength())));
    }
    // The converted text may not be longer than the raw value.
    Check(XmlToString(&element).length() <= static_cast<size_t>(element.GetValueLength()));
    // These conversions run only so that a crash or sanitizer report shows; their results are not
    // checked.
    XmlToDouble(&element);
    XmlToLong(&element);
    XmlToULong(&element);
    XmlToULongLong(&element);
    XmlToDateTime(&element);
    XmlToTimeSpan(&element);
    XmlToFlag(&element);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::u16string text = DecodeInChunks(bytes, size, 0);
    // The |1 makes the seed odd and so never 0, so this call always decodes in small chunks.
    Check(DecodeInChunks(bytes, size, static_cast<uint32_t>(size) | 1) == text);
    Check(DecodeInChunks(bytes, size, 0x9E3779B9u) == text);
    // Decoding never yields more UTF-16 units than there were input bytes.
    Check(text.size() <= size);

    auto walked = ExactCopy(text);
    CPXCXMLDocumentEx document;
    document.SetDocument(walked.get(), text.size());
    CPXCXMLElementEx element;
    size_t count = 0;
    while (document.GetNextElement(element))
    {
        // A walk that yields more elements than there are characters is treated as looping.
        Check(++count <= text.size());
        ReadElement(element);
    }
    // Once the walk has ended, a further call must still return false.
    Check(!document.GetNextElement(element));

    auto listed = ExactCopy(text);
    CPXCXMLDocumentEx shortReply;
    // Without a length, this document depends on ExactCopy's terminating 0.
    shortReply.SetDocument(listed.get());
    CPXCXMLDictionaryEx dictionary;
    dictionary.Parse(shortReply);
    Check(static_cast<size_t>(dictionary.GetCount()) <= text.size());
    for (int i = 0; i < dictionary.GetCount(); ++i)
        ReadElement(*dictionary.GetElement(i));
    // The empty name is included. Any element that a lookup returns must carry the hash it was
    // asked for.
    for (uint32_t hash : {XmlHash("nonce"), XmlHash("authorized"), XmlHash("major"), XmlHash("")})
    {
        if (const CPXCXMLElementEx* found = dictionary.Find(hash))
            Check(found->GetNameHash() == hash);
    }
    dictionary.Reset();
    Check(dictionary.GetCount() == 0);
    return 0;
}
