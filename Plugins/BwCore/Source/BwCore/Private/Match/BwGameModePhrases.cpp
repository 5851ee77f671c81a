#include "Match/BwGameMode.h"

// Filled by the gold phrases.
FString ABwGameMode::DescribeGold() const
{
    return FString();
}

// Filled by the wave phrases.
FString ABwGameMode::DescribeWaveGroups(const FBwWave&) const
{
    return FString();
}
