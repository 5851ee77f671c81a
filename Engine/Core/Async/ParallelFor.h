#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

enum class EParallelForFlags : uint8
{
    None = 0,
    ForceSingleThread = 1,
};

// Calls Body(Index) for every index below Num, spread over the thread pool, and returns when all are done. The
// calling thread takes part, so a parallel loop started on a pool worker can't wait on itself. Indexes are
// handed out in batches of at least MinBatchSize; the order in which they run is not fixed.
void ParallelFor(int32 Num, const TFunction<void(int32)>& Body, bool bForceSingleThread = false);
// The engine's named form; the name is for profilers and isn't used here.
void ParallelFor(const TCHAR* DebugName, int32 Num, int32 MinBatchSize, const TFunction<void(int32)>& Body,
                 EParallelForFlags Flags = EParallelForFlags::None);
