/*
 * Holds one process-wide flag, false until set, behind a getter and setter.
 */
#include "WorldActors/BwBatchRun.h"

namespace BwBatchRunPrivate
{
bool bBatchRun = false;
} // namespace BwBatchRunPrivate

bool BwIsBatchRun()
{
    return BwBatchRunPrivate::bBatchRun;
}

void BwSetBatchRun(const bool bBatch)
{
    BwBatchRunPrivate::bBatchRun = bBatch;
}
