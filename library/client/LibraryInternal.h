#pragma once

// Included by every header whose calls may wait on the network. The windows' target defines PXC_GUI_LAYER, so
// that a window cannot reach such a call even by mistake: it posts a command (CClientState::PostCommand).
#ifdef PXC_GUI_LAYER
#error "library-internal header: a window posts a command through CClientState instead of waiting on the network"
#endif
