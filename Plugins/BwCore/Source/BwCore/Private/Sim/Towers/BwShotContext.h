#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"

struct FBwCritVariants;
struct FBwShotHit;
struct FBwSimState;
struct FBwSimTower;
struct FBwTowerStats;

// What one projectile attack hands to each of its shots. It lives for one attack; a shot resolves at once,
// nothing stays in flight.
struct FBwShotContext
{
    // 1 = the attack crits, 2 = it carries a ready nova.
    uint8& KindFlags;
    bool& bCrit;
    FBwSimState& Sim;
    FBwSimTower& Tower;
    // The tower's effective stats.
    const FBwTowerStats& Stats;
    const FBwCritVariants& CritVariants;
    // The tower has the Crit trait.
    bool& bHasCrit;
    // The Arc Strike fusion works for the tower.
    bool& bArcStrike;

    // One shot at the target at a damage scale: it grows into its chain and splash, keeps for every enemy only
    // its strongest contribution, delivers the hits and reports itself. Fills the chain's enemies and their
    // positions.
    void Fire(int32 TargetId, float Scale, bool bFirstShot, TArray<int32>& OutHits, TArray<FVector>& OutPoints);

private:
    // The focus-fire factor of a first shot (1 without the modifier); moves the tower's focus.
    float TakeFocusFactor(int32 TargetId);
    // Appends the chain's jumps from the target; returns the Overload series (1 without it).
    float BuildChain(TArray<int32>& Chain, bool bFirstShot, bool bOverload);
};
