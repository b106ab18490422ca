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
    double scaled = 0.0; // the whole value, when it carries an exponent ("1e308")
    bool exponent = false;
};

double ParseDouble(Span s);

// The leading integer part; a value in floating notation with an exponent is read whole as a double.
Magnitude ReadMagnitude(const CPXCXMLElementEx* element)
{
    Span s = ValueOf(element);
    const Span whole = s;
    Magnitude m;
    m.negative = SkipSpaceAndSign(s);
    constexpr uint64_t cutoff = std::numeric_limits<uint64_t>::max() / 10;
    constexpr uint64_t lastDigit = std::numeric_limits<uint64_t>::max() % 10;
    const char16_t* const digits = s.p;
    for (; s.p < s.end && IsDigit(*s.p); ++s.p)
    {
        const uint64_t digit = *s.p - u'0';
        if (m.value > cutoff || (m.value == cutoff && digit > lastDigit))
            m.overflow = true;
        else
            m.value = m.value * 10 + digit;
    }
    if (s.p == digits)
        return m;
    while (s.p < s.end && (IsDigit(*s.p) || *s.p == u'.'))
        ++s.p;
    if (s.p + 1 < s.end && (*s.p == u'e' || *s.p == u'E') &&
        (IsDigit(s.p[1]) || (s.p + 2 < s.end && (s.p[1] == u'-' || s.p[1] == u'+') && IsDigit(s.p[2]))))
    {
        m.exponent = true;
        m.scaled = ParseDouble(whole);
    }
    return m;
}

// A double's integer part within [low, high]; NaN reads as 0.
template <class T> T Clamped(double value)
{
    constexpr T low = std::numeric_limits<T>::min();
    constexpr T high = std::numeric_limits<T>::max();
    if (!(value == value))
        return 0;
    if (value <= static_cast<double>(low))
        return low;
    if (value >= static_cast<double>(high))
        return high;
    return static_cast<T>(value);
}

// The value within [low, high]: a negative one is at least low, an overflow at most high.
template <class T> T Clamped(const Magnitude& m)
{
    if (m.exponent)
        return Clamped<T>(m.scaled);
    constexpr T low = std::numeric_limits<T>::min();
    constexpr T high = std::numeric_limits<T>::max();
    if (m.negative)
    {
        const uint64_t limit = 0 - static_cast<uint64_t>(static_cast<int64_t>(low)); // 0 for unsigned types
        return m.overflow || m.value > limit ? low : static_cast<T>(0 - static_cast<int64_t>(m.value));
    }
    return m.overflow || m.value > static_cast<uint64_t>(high) ? high : static_cast<T>(m.value);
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
double ParseDouble(Span s)
{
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

// Whole seconds as milliseconds, at most what a date-time holds.
wxLongLong_t Milliseconds(const CPXCXMLElementEx* element)
{
    constexpr uint64_t maxSeconds = static_cast<uint64_t>(std::numeric_limits<wxLongLong_t>::max()) / 1000;
    return static_cast<wxLongLong_t>(std::min(Clamped<uint64_t>(ReadMagnitude(element)), maxSeconds) * 1000);
}
} // namespace

wxString XmlToString(const CPXCXMLElementEx* element)
{
    const Span s = ValueOf(element);
    return s.p == s.end ? wxString() : Utf16ToString(s.p, static_cast<size_t>(s.end - s.p));
}

double XmlToDouble(const CPXCXMLElementEx* element)
{
    // Infinities and NaN would make every comparison of the record fail, and no field means them.
    const double value = ParseDouble(ValueOf(element));
    if (!(value == value))
        return 0.0;
    return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

int32_t XmlToLong(const CPXCXMLElementEx* element)
{
    return Clamped<int32_t>(ReadMagnitude(element));
}

uint32_t XmlToULong(const CPXCXMLElementEx* element)
{
    return Clamped<uint32_t>(ReadMagnitude(element));
}

uint64_t XmlToULongLong(const CPXCXMLElementEx* element)
{
    return Clamped<uint64_t>(ReadMagnitude(element));
}

wxDateTime XmlToDateTime(const CPXCXMLElementEx* element)
{
    return wxDateTime(wxLongLong(Milliseconds(element)));
}

wxTimeSpan XmlToTimeSpan(const CPXCXMLElementEx* element)
{
    // Milliseconds are formed here: the toolkit's own scaling would overflow.
    return wxTimeSpan::Milliseconds(wxLongLong(Milliseconds(element)));
}

bool XmlToFlag(const CPXCXMLElementEx* element)
{
    const Span s = ValueOf(element);
    return s.p != s.end && *s.p == u'1';
}
