#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

class CPXCXMLElementEx;

// Conversions of an element's value. A null element, or one without value, yields 0, the empty string or the epoch.
// Numbers read the leading part of the value as the C library does (leading whitespace, sign, base 10).
wxString XmlToString(const CPXCXMLElementEx* element);
double XmlToDouble(const CPXCXMLElementEx* element);
int32_t XmlToLong(const CPXCXMLElementEx* element);
uint32_t XmlToULong(const CPXCXMLElementEx* element);
uint64_t XmlToULongLong(const CPXCXMLElementEx* element);
wxDateTime XmlToDateTime(const CPXCXMLElementEx* element);
wxTimeSpan XmlToTimeSpan(const CPXCXMLElementEx* element);
bool XmlToFlag(const CPXCXMLElementEx* element);
