#include "library/xml/XMLValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "library/xml/Utf16.h"
#include "library/xml/XMLElementEx.h"

namespace
{
struct Span
{
    const char16_t* p = nullptr;
    const char16_t* end = nullptr;
};

Span ValueOf(const CPXCXMLElementEx* element)
{
    if (!element || !element->GetValue())
        return {};
    return {element->GetValue(), element->GetValue() + element->GetValueLength()};
}

inline bool IsCSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

inline bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Whitespace and sign, as the C library's conversions skip them.
bool SkipSpaceAndSign(Span& s)
{
    while (s.p < s.end && IsCSpace(*s.p))
        ++s.p;
    bool negative = false;
    if (s.p < s.end && (*s.p == u'-' || *s.p == u'+'))
        negative = *s.p++ == u'-';
    return negative;
}

struct Magnitude
{
    uint64_t value = 0;
    bool negative = false;
    bool overflow = false;
};

Magnitude ReadMagnitude(const CPXCXMLElementEx* element)
{
    Span s = ValueOf(element);
    Magnitude m;
    m.negative = SkipSpaceAndSign(s);
    constexpr uint64_t cutoff = std::numeric_limits<uint64_t>::max() / 10;
    constexpr uint64_t lastDigit = std::numeric_limits<uint64_t>::max() % 10;
    for (; s.p < s.end && IsDigit(*s.p); ++s.p)
    {
        const uint64_t digit = *s.p - u'0';
        if (m.value > cutoff || (m.value == cutoff && digit > lastDigit))
            m.overflow = true;
        else
            m.value = m.value * 10 + digit;
    }
    return m;
}

// strtoull: an overflow saturates, a minus sign negates modulo 2^64.
uint64_t ToUnsigned(const Magnitude& m)
{
    if (m.overflow)
        return std::numeric_limits<uint64_t>::max();
    return m.negative ? 0 - m.value : m.value;
}

// strtol with a 64-bit long: saturates at the limits.
int64_t ToSigned(const Magnitude& m)
{
    constexpr uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (m.negative)
        return m.overflow || m.value > limit + 1 ? std::numeric_limits<int64_t>::min()
                                                 : static_cast<int64_t>(0 - m.value);
    return m.overflow || m.value > limit ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(m.value);
}

// Slow path for what the exact fast path cannot take: long mantissas, large exponents, inf and nan.
double ParseDoubleSlow(const char16_t* p, const char16_t* end, int magnitude)
{
    std::string ascii;
    for (; p<end&& * p> u' ' && *p < 0x80; ++p)
        ascii += static_cast<char>(*p);
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return magnitude > 0 ? HUGE_VAL : 0.0;
    return result.ec == std::errc() ? value : 0.0;
}
} // namespace

wxString XmlToString(const CPXCXMLElementEx* element)
{
    const Span s = ValueOf(element);
    return s.p == s.end ? wxString() : Utf16ToString(s.p, static_cast<size_t>(s.end - s.p));
}

double XmlToDouble(const CPXCXMLElementEx* element)
{
    Span s = ValueOf(element);
    const bool negative = SkipSpaceAndSign(s);
    const char16_t* const number = s.p;

    // Up to 19 significant digits and a power of ten up to 22: both exact in a double when the mantissa fits 53
    // bits, so one multiplication or division rounds correctly, as strtod would.
    uint64_t mantissa = 0;
    int significant = 0;
    int exponent = 0;
    bool digits = false;
    bool lost = false;
    for (bool fraction = false; s.p < s.end; ++s.p)
    {
        const char16_t c = *s.p;
        if (c == u'.' && !fraction)
        {
            fraction = true;
            continue;
        }
        if (!IsDigit(c))
            break;
        digits = true;
        if (mantissa == 0 && c == u'0')
        {
            exponent -= fraction;
            continue;
        }
        if (significant < 19)
        {
            mantissa = mantissa * 10 + (c - u'0');
            ++significant;
            exponent -= fraction;
        }
        else
        {
            lost = true;
            exponent += !fraction;
        }
    }
    if (digits && s.p < s.end && (*s.p == u'e' || *s.p == u'E'))
    {
        const char16_t* e = s.p + 1;
        bool negativeExponent = false;
        if (e < s.end && (*e == u'-' || *e == u'+'))
            negativeExponent = *e++ == u'-';
        int value = 0;
        for (; e < s.end && IsDigit(*e); ++e)
            value = std::min(value * 10 + (*e - u'0'), 100000);
        exponent += negativeExponent ? -value : value;
    }
    if (!digits)
        return ParseDoubleSlow(number, s.end, 0) * (negative ? -1.0 : 1.0);

    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double value;
    if (mantissa == 0)
        value = 0.0;
    else if (!lost && mantissa <= (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22)
        value = exponent < 0 ? double(mantissa) / powers[-exponent] : double(mantissa) * powers[exponent];
    else
        value = ParseDoubleSlow(number, s.end, exponent + significant);
    return negative ? -value : value;
}

int32_t XmlToLong(const CPXCXMLElementEx* element)
{
    return static_cast<int32_t>(ToSigned(ReadMagnitude(element)));
}

uint32_t XmlToULong(const CPXCXMLElementEx* element)
{
    return static_cast<uint32_t>(ToUnsigned(ReadMagnitude(element)));
}

uint64_t XmlToULongLong(const CPXCXMLElementEx* element)
{
    return ToUnsigned(ReadMagnitude(element));
}

wxDateTime XmlToDateTime(const CPXCXMLElementEx* element)
{
    const uint64_t seconds = XmlToULongLong(element);
    return wxDateTime(wxLongLong(static_cast<wxLongLong_t>(seconds * 1000)));
}

wxTimeSpan XmlToTimeSpan(const CPXCXMLElementEx* element)
{
    // Milliseconds are formed here, wrapping as the date-time's do: the toolkit's own scaling would overflow.
    const uint64_t seconds = XmlToULongLong(element);
    return wxTimeSpan::Milliseconds(wxLongLong(static_cast<wxLongLong_t>(seconds * 1000)));
}

bool XmlToFlag(const CPXCXMLElementEx* element)
{
    const Span s = ValueOf(element);
    return s.p != s.end && *s.p == u'1';
}
