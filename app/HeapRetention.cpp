#include "app/HeapRetention.h"

#include <malloc.h>

bool LimitHeapRetention()
{
    // Blocks from 1 MB up come from the system and go back to it; a fixed threshold is never raised.
    return mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1;
}
