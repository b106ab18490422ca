#pragma once

// Makes the allocator hand every large block back to the system when it is freed. The reply of a host with
// thousands of tasks is tens of megabytes, taken and freed every second on whichever worker runs the exchange;
// by default the allocator raises its threshold for such blocks once the first is freed and keeps the later
// ones in the workers' heaps, each of which then holds several replies' worth. Also keeps the workers' small
// blocks in one heap. True when the allocator agreed.
bool LimitHeapRetention();
