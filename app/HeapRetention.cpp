#include "app/HeapRetention.h"

#include <malloc.h>

bool LimitHeapRetention()
{
    // Blocks from 1 MB up come from the system and go back to it; a fixed threshold is never raised. One arena:
    // the library's workers allocate and free on different threads, and with an arena each the memory freed in
    // one sits idle while another grows (small blocks still come from each thread's own cache).
    return mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1 && mallopt(M_ARENA_MAX, 1) == 1;
}
