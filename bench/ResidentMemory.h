#pragma once

#include <sys/types.h>

// The resident memory of a process (this one by default), in megabytes; 0 when it cannot be read.
double ResidentMegabytes(pid_t pid = 0);
