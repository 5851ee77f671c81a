#pragma once

#include "CoreTypes.h"

// Heap allocations made by the whole program so far, through any form of operator new. The programs that link
// the counter (every test and benchmark program) use it to prove that a hot path allocates nothing.
int64 BwAllocationCount();
