#pragma once

#include <cstdint>

#include <wx/datetime.h>

#include "library/client/PXCTypes.h"

// How a host that the library connects again by itself stands: when it tries next and why the last try failed.
// Copied out by CClientState::GetConnectionRetry.
struct CPXCConnectionRetry
{
    bool reconnects = false;      // the host was added to be kept connected
    bool scheduled = false;       // a try is due at nextTry
    wxDateTime nextTry;           // on the library clock (UTC); invalid when none is scheduled
    int32_t failedTries = 0;      // since the host was last connected or told to try now
    PXCERRCODE lastFailure = 0;   // the last connect's result; PXCERR_SUCCESS when it connected
    int systemError = 0;          // the system's error number behind lastFailure, 0 when none
    bool passwordRefused = false; // the client refused the password: no more tries until a new one is given
};
