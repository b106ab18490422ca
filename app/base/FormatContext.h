#pragma once

#include <wx/datetime.h>

#include "library/client/PXCApp.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCProject.h"

class CPXCTaskInstance;
class CPXCTransfer;

// What a record's text depends on besides the record: copied out of the library's model once for a burst of
// events, so that the formatters only format what they are given.
struct CFormatContext
{
    CPXCHostStatus hostStatus;
    CPXCProject project; // a task instance's; empty for a transfer
    CPXCApp app;         // a task instance's; empty for a transfer
    wxDateTime now;      // the local clock, against which a retry is measured

    // The context of a record as the library holds it now.
    static CFormatContext ForTaskInstance(const CPXCTaskInstance& taskInstance);
    static CFormatContext ForTransfer(const CPXCTransfer& transfer);
};
