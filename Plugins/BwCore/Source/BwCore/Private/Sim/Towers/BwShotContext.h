#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"

class FBwSimThrowPasses;
struct FBwClusterShare;
struct FBwCritVariants;
struct FBwShotHit;
struct FBwSimState;
struct FBwSimTower;
struct FBwTowerStats;

// A shot's splash, the same for each of its links: whether it splashes, as a cluster shell, and how far.
struct FBwShotSplash
{
    bool bSplash = false;
    bool bCluster = false;
    float Radius = 0.0f;
};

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
    // Every enemy's best hit along the chain and its splash, in order of first contribution.
    void GatherBestHits(float Scale, const TArray<int32>& Chain, const TArray<FVector>& Points,
                        const FBwSimThrowPasses& Passes, bool bOverload, float OverloadSeries,
                        TArray<FBwShotHit>& OutHits);
    // The damage of the Index-th link from its fallen-off Base: a jump's own crit rhythm, and Arc Strike's full
    // damage on a critical jump. Whether the jump crits.
    float GetJumpDamage(size_t Index, float Scale, float Base, bool& bOutJumpCrit);
    // The enemies one link's splash reaches, each with its share of the blasts: a cluster shell's or a splash's;
    // they raise the Splash trigger, a jumped-to link the Chain trigger.
    void GatherVictims(size_t Index, int32 Link, const FVector& Point, const FBwShotSplash& Splash,
                       TArray<FBwClusterShare>& OutVictims);
    // Each enemy takes its best hit; its shares keep every trait that touched it.
    void Deliver(const TArray<FBwShotHit>& Hits);
};
