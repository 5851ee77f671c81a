#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sim/State/BwCombatScratch.h"

#include <optional>

struct FBwShotContext;
struct FBwShotHit;

// What one shot carries beyond its chain: a boomerang's loop with its extra hits and orbit, and a pierce through
// the chain or along a line. The shot makes one once its chain and points are built and calls it at each of its
// stages; it lives for that shot and keeps the chain lists it is given.
class FBwSimThrowPasses
{
public:
    // Scale is the shot's damage scale after focus fire, Kind its event flags, OverloadSeries V (1 without
    // Overload).
    FBwSimThrowPasses(FBwShotContext& InShot, float InScale, uint8 InKind, bool bInFirstShot, float InOverloadSeries,
                      const TArray<int32>& InChain, const TArray<FVector>& InPoints);
    FBwSimThrowPasses(const FBwSimThrowPasses&) = delete;
    FBwSimThrowPasses& operator=(const FBwSimThrowPasses&) = delete;

    // A pierce through the chain deals the chain's damage itself: its members take no best hit. Inline, as a shot
    // asks it of every victim and most towers do not pierce their chain.
    bool LeavesOutOfBestHits(const int32 EnemyId) const { return bPierceChain && ChainHolds(EnemyId); }
    // The trait the shot's first target is hit as: the tower's primary, else Crit.
    EBwTrait GetLeadTrait() const { return LeadTrait; }
    // The shot's event: the boomerang's throw (after finding its extra hits), else the plain shot unless a pierce
    // reports itself later.
    void Report();
    // Before the best hits land: the boomerang's extra hits join them and its orbit starts; a line pierce takes
    // the first target out of them unless a splash or chain gave it its best hit.
    void BeforeDelivery(TArray<FBwShotHit>& Hits);
    // After the best hits landed: the pierce through the chain or along the line.
    void AfterDelivery(const TArray<FBwShotHit>& Hits);

private:
    bool ChainHolds(int32 EnemyId) const;
    void ThrowBoomerang();
    void AddBoomerangHits(TArray<FBwShotHit>& Hits);
    void PierceChain();
    void PierceLine(const TArray<FBwShotHit>& Hits);
    // The line's candidates: hittable enemies without a best hit on the line, nearest along it first.
    void FindLineCandidates(const FVector& Along, float Range, const TArray<FBwShotHit>& Hits,
                            TArray<FBwRankedEnemy>& Out);
    void Ricochet(const TArray<int32>& Pierced);
    // One strike of a pierce on a hittable enemy: what it has left, as HitTrait and booked to ShareTrait. A
    // survivor takes the pierce's strain and stops it. Whether the enemy survived; OutHealth is its health before.
    bool PierceStrike(int32 EnemyId, float Left, EBwTrait HitTrait, EBwTrait ShareTrait, float PierceStrength,
                      float& OutHealth);
    // x × Damage × FireFloorStretch × C.
    float GetShotDamage() const;

    FBwShotContext& Shot;
    const float Scale;
    const uint8 Kind;
    const bool bFirstShot;
    const float OverloadSeries;
    const TArray<int32>& Chain;
    const TArray<FVector>& Points;
    const float CritFactor;
    const EBwTrait LeadTrait;
    const bool bBoomerang;
    const bool bPierceChain;
    const bool bPierceLine;
    FBwThrowPath Path;
    // Borrowed by the boomerang's throw, the only pass that finds extra hits.
    std::optional<FBwBorrowedIds> ExtraHits;
};
