#pragma once

#include <cstdint>

#include <wx/string.h>

#include "library/client/LibraryInternal.h"
#include "library/client/PXCTypes.h"

class CPXCCommand;
struct CProjectAttachResult;

// The library's blocking exchanges with core clients: they run on the calling thread for the whole exchange,
// so only the state manager's workers (and the library's tests) call them.
class CClientExchanges
{
public:
    // Connection 0 carries the workers' synchronizations, connection 1 what a user asked for.
    enum Connection : int
    {
        BACKGROUND = 0,
        CONTROL = 1,
    };

    // One synchronization of `kind` (PXCSYNC_HOST to PXCSYNC_TRANSFERS) of the host; messages and notices
    // numbered after `afterSeqno`.
    static PXCERRCODE Synchronize(PXCHOST host, int32_t kind, int connection = BACKGROUND, int32_t afterSeqno = 0);
    // Runs the command to its end. On a failure `reason` (when given) holds the core client's own words;
    // `attach` (when given) how an attach ended.
    static PXCERRCODE Run(const CPXCCommand& command, wxString* reason = nullptr,
                          CProjectAttachResult* attach = nullptr);
};
