#pragma once

#include "CoreTypes.h"

// What the process and the machine use of memory, in bytes, as the operating system reports it now.
struct FPlatformMemoryStats
{
    // The process's resident physical memory, and the most it has held.
    uint64 UsedPhysical = 0;
    uint64 PeakUsedPhysical = 0;
    // The process's virtual memory.
    uint64 UsedVirtual = 0;
    // The machine's physical memory that can be had without swapping, and all of it.
    uint64 AvailablePhysical = 0;
    uint64 TotalPhysical = 0;
};

struct FPlatformMemory
{
    // Fields the system can't tell stay 0.
    static FPlatformMemoryStats GetStats();
};
