#pragma once

#include <wx/string.h>

#include "library/client/PXCTypes.h"

// Why a connect to a core client failed and what the user can do about it, in one or two sentences.
// `systemError` is the system's error number behind a socket failure (0 when there was none).
wxString DescribeConnectFailure(const wxString& host, const wxString& port, PXCERRCODE result, int systemError);
