#pragma once

#include <cstring>
#include <string>

#include "library/xml/Utf16.h"

// Reply text as the transport would hand it over: decoded from UTF-8 in one piece.
inline std::u16string Decode(const std::string& utf8)
{
    std::u16string text;
    CUtf8Decoder decoder;
    decoder.Decode(utf8.data(), utf8.size(), text);
    decoder.Finish(text);
    return text;
}

inline std::string Narrow(const char16_t* units, int length)
{
    std::string text;
    for (int i = 0; i < length; ++i)
        text += units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
    return text;
}
