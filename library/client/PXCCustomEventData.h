#pragma once

#include <wx/object.h>

// Common base of every public record and of every library event's payload.
class CPXCCustomEventData : public wxObject
{
};
