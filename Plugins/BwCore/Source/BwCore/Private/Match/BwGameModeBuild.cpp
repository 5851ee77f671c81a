#include "Match/BwGameMode.h"

// Filled by building towers: every check and refusal text.
FString ABwGameMode::TryBuildTower(AController*, const FVector&, int32, int32, int32, bool*)
{
    return "Building comes with the build handler.";
}

// Filled by building rows.
FString ABwGameMode::TryBuildRow(AController*, const TArray<FVector>&, int32, int32, int32, const TArray<int32>&,
                                 int32*)
{
    return "Building comes with the build handler.";
}

// Filled by building combos.
FString ABwGameMode::TryBuildCombo(AController*, const FVector&, const TArray<int32>&, bool*)
{
    return "Building comes with the build handler.";
}

// Filled by paying for an upgrade.
void ABwGameMode::PayAndLevelUpTower(AController*, ABwTowerBase*, int64, int32) {}
