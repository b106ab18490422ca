/*
 * Orders strings as people count: runs of digits compare by numeric value and other characters
 * compare without regard to case, walking both strings with iterators and copying nothing.
 */
#include "app/base/NaturalOrder.h"

#include <wx/wxcrt.h>

namespace
{
bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}
} // namespace

int CompareNatural(const wxString& a, const wxString& b)
{
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end())
    {
        // Leading zeros are skipped, so "007" and "7" compare equal and the walk goes on after
        // them.
        if (IsDigit(*i) && IsDigit(*j))
        {
            while (i != a.end() && *i == '0')
                ++i;
            while (j != b.end() && *j == '0')
                ++j;
            auto endI = i, endJ = j;
            while (endI != a.end() && IsDigit(*endI))
                ++endI;
            while (endJ != b.end() && IsDigit(*endJ))
                ++endJ;
            // The longer run of digits, without its leading zeros, is the larger number.
            const auto lengthI = endI - i, lengthJ = endJ - j;
            if (lengthI != lengthJ)
                return lengthI < lengthJ ? -1 : 1;
            // Equal lengths: the first differing digit decides, e.g. "129" before "135" at '2'
            // against '3'.
            for (; i != endI; ++i, ++j)
                if (*i != *j)
                    return *i < *j ? -1 : 1;
            continue;
        }
        const wxUniChar x = wxTolower(*i), y = wxTolower(*j);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // A string that ends first sorts first: "host" before "host-2".
    if (i == a.end())
        return j == b.end() ? 0 : -1;
    return 1;
}
