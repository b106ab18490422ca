/*
 * Writes a message to standard error as one UTF-8 line ending in CR LF, only when PXC_DEBUG_OUTPUT
 * is exactly "1".
 */
#include "app/base/DebugOutput.h"

#include <cstdio>

#include <wx/utils.h>

void SendDebugOutput(const wxString& message)
{
    wxString value;
    if (!wxGetEnv(PXC_DEBUG_OUTPUT_VARIABLE, &value) || value != "1")
        return;
    const wxString line = message + "\r\n";
    const wxScopedCharBuffer text = line.utf8_str();
    std::fwrite(text.data(), 1, text.length(), stderr);
}
