#pragma once

#include "CoreTypes.h"

// Heap allocations made by the whole program so far, through any form of operator new. The programs that link
// the counter (every test and benchmark program) use it to prove that a hot path allocates nothing.
int64 BwAllocationCount();

// The largest single heap allocation since the last BwResetLargestAllocation (or the start), in bytes: for the
// checks that a reader refuses an oversized value before it allocates for it.
int64 BwLargestAllocation();
void BwResetLargestAllocation();
