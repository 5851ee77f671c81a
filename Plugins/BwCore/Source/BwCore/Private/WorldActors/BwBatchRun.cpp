#include "WorldActors/BwBatchRun.h"

#include "WorldActors/Audio/BwSoundSources.h"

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

void BwInstallBatchRunSoundSource()
{
    FBwSoundSources::Get().IsBatchRun = &BwIsBatchRun;
}
