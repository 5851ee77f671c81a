#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwTowerSpec.h"

class ABwGameMode;
class ABwTowerBase;

// The tower-making steps of the hat showcase: what every tower kind looks like after three merges, with
// partners of its own kind (pure) or of the kinds after it (impure). Towers are made out of sight, below the map.
class BwHatShowcase
{
public:
    // The kinds, by their specs, and the game mode whose rules give the merge and level settings.
    BwHatShowcase(ABwGameMode& InGameMode, TArray<FBwTowerSpec> InKinds);

    // A tower of the spec at the hidden spot, owned by nobody; null when it can't be spawned.
    ABwTowerBase* SpawnTower(const FBwTowerSpec& Spec) const;
    // The tower three merges of kind KindIndex make; every tower on the way is destroyed but the result.
    ABwTowerBase* MergeThrice(int32 KindIndex, bool bPure) const;

private:
    ABwGameMode& GameMode;
    TArray<FBwTowerSpec> Kinds;
};
