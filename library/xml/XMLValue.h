#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

class CPXCXMLElementEx;

// Conversions of an element's value. A null element, or one without value, yields 0, the empty string or the epoch.
// Numbers read the leading part of the value as the C library does (leading whitespace, sign, base 10); an integer
// written with an exponent ("1e3") is read whole. A value out of its type's range clamps to the nearest end (dates
// and spans to what milliseconds hold); NaN reads as 0.
wxString XmlToString(const CPXCXMLElementEx* element);
double XmlToDouble(const CPXCXMLElementEx* element);
int32_t XmlToLong(const CPXCXMLElementEx* element);
uint32_t XmlToULong(const CPXCXMLElementEx* element);
uint64_t XmlToULongLong(const CPXCXMLElementEx* element);
wxDateTime XmlToDateTime(const CPXCXMLElementEx* element);
wxTimeSpan XmlToTimeSpan(const CPXCXMLElementEx* element);
bool XmlToFlag(const CPXCXMLElementEx* element);
