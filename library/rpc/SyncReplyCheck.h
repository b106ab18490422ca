#pragma once

#include <string>

#include "library/client/PXCTypes.h"

// Whether a synchronization reply may be merged at all, decided before its walk changes anything:
// PXCERR_UNAUTHORIZED when the core client answered <unauthorized/>, PXCERR_FAILURE when it answered
// <error> or the reply is cut short (it does not end with its closing element), PXCERR_SUCCESS otherwise.
// The text is only read: the walk terminates it in place afterwards. A NUL inside the text, where the
// walk stops early, is the walk's to notice.
[[nodiscard]] PXCERRCODE CheckSyncReply(const std::u16string& reply);
