#pragma once

#include <wx/object.h>

#include "library/client/LibraryInternal.h"
#include "library/client/PXCTypes.h"

class CHost;

// Connects hosts: opens both connections, authorizes each and exchanges versions.
class CRPCManager : public wxObject
{
public:
    // Runs on the calling thread; the host ends Connected or in one of the failure states, with its event.
    PXCERRCODE Connect(CHost* host);
};
