/*
 * Keeps a shared atomic tally that AddJobs raises, FinishJobs lowers and GetNumRemainingJobs reads
 * without a lock.
 */
#include "ShaderCompilingManager.h"

#include <algorithm>

namespace ShaderCompilingManagerPrivate
{
FShaderCompilingManager Manager;
} // namespace ShaderCompilingManagerPrivate

FShaderCompilingManager* GShaderCompilingManager = &ShaderCompilingManagerPrivate::Manager;

void FShaderCompilingManager::AddJobs(const int32 Count)
{
    Remaining += std::max(Count, 0);
}

void FShaderCompilingManager::FinishJobs(const int32 Count)
{
    Remaining -= std::max(Count, 0);
}

uint32 FShaderCompilingManager::GetNumRemainingJobs() const
{
    // The stored total may dip below zero: finishing 2 before adding 3 reads 0, then 1.
    return static_cast<uint32>(std::max(Remaining.load(), 0));
}
