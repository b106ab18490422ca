#pragma once

#include <wx/string.h>

// Compares names as people count: "host-2" before "host-10", letters without regard to case. Negative, 0 or
// positive, as Cmp. Allocates nothing: tables sort thousands of rows with it.
int CompareNatural(const wxString& a, const wxString& b);
