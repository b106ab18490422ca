#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

// Turns reply bytes into 16-bit code units as they arrive: a sequence split between two chunks decodes as if
// whole, invalid input becomes U+FFFD (one per maximal invalid subpart), characters past U+FFFF become pairs.
class CUtf8Decoder
{
public:
    void Decode(const char* bytes, size_t count, std::u16string& out);
    // Ends the input: a sequence left incomplete becomes U+FFFD.
    void Finish(std::u16string& out);

private:
    char16_t* DecodeBlock(const unsigned char* in, size_t count, char16_t* out);
    void ResetSequence();

    uint32_t m_codePoint = 0;
    int m_needed = 0;             // continuation bytes still expected
    unsigned char m_lower = 0x80; // range allowed for the next continuation byte
    unsigned char m_upper = 0xBF;
};

// Surrogate pairs become one character; a lone surrogate becomes U+FFFD.
wxString Utf16ToString(const char16_t* units, size_t count);
std::u16string StringToUtf16(const wxString& text);
// The hash of a string the library sets itself: 0 for the empty string, otherwise the hash of its 16-bit form,
// so it equals the value hash of the same text read from a reply.
uint32_t HashString(const wxString& text);
