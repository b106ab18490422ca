#pragma once

#include <wx/string.h>

// The environment variable that sends a copy of every log message to standard error.
constexpr const char* PXC_DEBUG_OUTPUT_VARIABLE = "PXC_DEBUG_OUTPUT";

// This platform has no debugger output channel: standard error stands in when asked for, else nothing.
void SendDebugOutput(const wxString& message);
