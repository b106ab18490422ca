#pragma once

#include "library/client/PXCTypes.h"

// What another manager of the same core client does behind the program's back, over the program's own control
// connection; the program learns of it at its next synchronization. Waits on the network: tests only.

// Detaches the host from the project.
PXCERRCODE DetachProjectElsewhere(PXCPROJECT project);
