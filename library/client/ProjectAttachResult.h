#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

// How an attach to a project ended. Texts are as the core client sent them, entity references included.
struct CProjectAttachResult
{
    // The core client's own attach error numbers that the library tells apart.
    static constexpr int32_t IN_PROGRESS = -204;
    static constexpr int32_t INVALID_URL = -189; // a URL the client cannot parse

    // The <error> text of a project_attach that the core client refused outright.
    wxString refusal;
    // <error_num> of the last project_attach_poll reply: 0 when attached; IN_PROGRESS when the wait ran out.
    int32_t errorNumber = 0;
    // The <message> texts of that reply.
    std::vector<wxString> messages;
};
