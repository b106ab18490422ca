#pragma once

// Raises the soft limit of open files to the hard limit: every host holds two sockets.
// True when the soft limit equals the hard limit afterwards.
bool RaiseOpenFileLimit();
