#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"
#include "Sim/Eaters/BwMouthSlot.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sim/Towers/BwTowerContext.h"
#include "UObject/ObjectMacros.h"

#include <array>

#include "BwSimTower.generated.h"

class FArchive;
class UBwGameRules;
struct FBwBeaconBeam;
struct FBwMergeRules;

// A tower's signature fusions: for each of the 13 fusion traits (Crit, Splash, FrostNova, Chain, Burn, Poison,
// Pierce, Summon, Sunder, Income, Eat, Detonate, Boomerang), the mask of the traits it is paired with.
using FBwFusionRows = std::array<uint16, 13>;

// One live tower. Where a name is the same, the field mirrors the tower actor's replicated property. Reflected,
// so that its one description is also its snapshot's layout: a new field is saved unless it is marked to skip
// serialisation (or is no reflected field at all).
USTRUCT()
struct alignas(64) FBwSimTower
{
    GENERATED_BODY()

    // The order of the fields is part of the turn's speed. A turn that does not fire reads five 64-byte lines: the
    // aura bonus's look-up, the spec's look and traits, the stats' cache beside Tier and MasteryRank, and the two
    // from RampBonus to NovaCountdown; what a firing turn reads follows them. Fields that are saved keep their
    // order among themselves, which is the snapshot's; the others stand where the turns want them. The record starts
    // a line, so that the lines are the same for every tower.
    // The caches (mutable) are filled by the queries that read them, which change nothing else. Emptied when a
    // snapshot is loaded.
    BW_NOT_REFLECTED mutable FBwAuraSourceList AuraSourceCache;
    UPROPERTY() FVector Location = FVector::ZeroVector;
    UPROPERTY() FBwTowerSpec Spec;
    // Current level.
    UPROPERTY() int32 Tier = 1;
    // Chosen branch, -1 for none.
    UPROPERTY() int32 Branch = -1;
    UPROPERTY() int32 MasteryRank = 1;
    // The trained stats (CachedStats), cached under the tier, mastery rank and rules they were made for (-1: none
    // yet): the keys stand beside Tier and MasteryRank, which every turn compares them with.
    BW_NOT_REFLECTED mutable int32 CachedTier = -1;
    BW_NOT_REFLECTED mutable int32 CachedMasteryRank = -1;
    // Spec.GetTraitMask(), made with the trained stats: whatever changes the spec empties both (CachedTier = -1).
    BW_NOT_REFLECTED mutable uint32 CachedTraitMask = 0;
    BW_NOT_REFLECTED mutable const UBwGameRules* CachedRules = nullptr;
    // The thrown weapon is out until this time.
    UPROPERTY(SkipSerialization) double OrbitUntil = -1.0;
    // 0..1, written by the attack step.
    UPROPERTY(SkipSerialization) float Fatigue = 0.0f;
    UPROPERTY(SkipSerialization) float FireFloorStretch = 1.0f;
    UPROPERTY(SkipSerialization) int32 Id = 0;
    // The owner's training.
    UPROPERTY() FBwTraining Training;
    // Gold paid for the tower.
    UPROPERTY() int64 TotalSpent = 0;
    UPROPERTY() EBwTargetingMode TargetingMode = EBwTargetingMode::First;
    // The signature fusions (FusionsCache), cached under the tower spec revision and rules they were found for (-1:
    // none yet).
    BW_NOT_REFLECTED mutable int32 FusionsSpecRevision = -1;
    // Bumped when the tower spec, level or training changes or the tower moves or is loaded: the actor copies the
    // spec only when it changed.
    UPROPERTY(SkipSerialization) int32 SpecRevision = 0;
    BW_NOT_REFLECTED mutable const UBwGameRules* FusionsRules = nullptr;
    // Bumped by whatever changes a field the tower actor copies outside its spec (spending, targeting, ramp,
    // waves stood, income, acting, tallies, damage, fatigue, eating, placing; FBwSimState::NoteTowerShown) or
    // loads the record: a sync passes over a tower whose record still has the revision it last copied.
    BW_NOT_REFLECTED uint32 ShownRevision = 0;
    UPROPERTY(SkipSerialization) float OrbitDamage = 0.0f;
    UPROPERTY(SkipSerialization) double NextOrbitHit = 0.0;
    UPROPERTY() float RampBonus = 0.0f;
    UPROPERTY() int32 WavesStood = 0;
    UPROPERTY() int64 IncomePaid = 0;
    // Set whenever the tower attacks, summons or eats.
    UPROPERTY() bool bActed = false;
    // Damage dealt, by damage kind (EBwTrait number).
    UPROPERTY() TArray<float> DamageByKind;
    // Tallies, never below 0, saturating at the int64 maximum.
    UPROPERTY() int64 Slows = 0;
    UPROPERTY() int64 Freezes = 0;
    UPROPERTY() int64 Kills = 0;
    // SimTime when the tower was added.
    UPROPERTY() double PlacedTime = 0.0;
    // Seconds to the next attack.
    UPROPERTY() float AttackCooldown = 0.0f;
    // No target search before this time.
    UPROPERTY() double ScanBackoffUntil = 0.0;
    UPROPERTY() float SummonCooldown = 0.0f;
    UPROPERTY() int32 EatsDone = 0;
    UPROPERTY() int32 EatsTowardLife = 0;
    // Rhythm counter of the eater's crits.
    UPROPERTY() int32 EatHitCount = 0;
    UPROPERTY() float ChainHaste = 1.0f;
    // Rhythm counter of the tower's crits.
    UPROPERTY() int32 AttackCount = 0;
    // Rhythm counter of the summons' crits.
    UPROPERTY() int32 SummonHitCount = 0;
    // Seconds to the next frost nova.
    UPROPERTY() float NovaCountdown = 0.0f;
    UPROPERTY() int32 ChainJumpCount = 0;
    // End of the aura pulse shown on the actor.
    UPROPERTY() double AuraPulseUntil = -1.0;
    UPROPERTY() double LastAttackTime = 0.0;
    UPROPERTY() int32 FocusTargetId = 0;
    UPROPERTY() int32 FocusStacks = 0;
    BW_NOT_REFLECTED mutable FBwAuraSourceList ReachSourceCache;
    // The towers a support tower's aura or reach touches, read when it fires.
    BW_NOT_REFLECTED mutable FBwTouchList TouchCache;
    // The signature fusions, under FusionsSpecRevision and FusionsRules.
    BW_NOT_REFLECTED mutable FBwFusionRows FusionsCache{};
    // An eater's takes: its swallow actions, each of which may hold several enemies. Not saved.
    UPROPERTY(SkipSerialization) int64 Takes = 0;
    // The trained stats, under CachedTier, CachedMasteryRank and CachedRules: starts a line, so that its 256 bytes
    // fill four.
    BW_NOT_REFLECTED mutable FBwTowerStats CachedStats;
    // The enemies in the tower's mouth.
    UPROPERTY(SkipSerialization) TArray<FBwMouthSlot> Mouth;
    BW_NOT_REFLECTED FBwThrowPath OrbitPath;

    // The stats at Tier without training (mastery rank 1), or default stats when the tower spec has no traits.
    FBwTowerStats GetBaseStats(const UBwGameRules* Rules) const;

    // The snapshot's fields of the record, both ways: every reflected field in declaration order but those that
    // skip serialisation (BwSerializeRecord). Loading bumps SpecRevision and empties the caches that depend on
    // what was loaded.
    void Serialize(FArchive& Ar);

    // ---- Damage (Hits/BwSimDamage.cpp)
    // Adds the amount to DamageByKind at the trait index (an EBwTrait number), growing the list as needed. The
    // caller notes the tower shown (FBwSimState::NoteTowerShown).
    void AddDamageByKind(uint8 TraitIndex, float Amount);

    // ---- Tower stats, fusions, auras and reach (Towers/BwSimTowerStats.cpp)
    // The tower's effective (trained) stats under the rules: a reference to its cache. Inline while the cache
    // holds: every hit and status tick asks.
    const FBwTowerStats& GetStats(const UBwGameRules* InRules) const
    {
        if (CachedTier == Tier && CachedMasteryRank == MasteryRank && CachedRules == InRules && !Spec.Traits.empty())
            [[likely]]
        {
            return CachedStats;
        }
        return RefreshStats(InRules);
    }
    // GetStats when its cache does not hold: default stats without traits, else the cache made again.
    const FBwTowerStats& RefreshStats(const UBwGameRules* InRules) const;
    // Spec.GetTraitMask() from the stats' cache, so that a hit does not walk the traits again.
    uint32 GetTraitMask(const UBwGameRules* InRules) const
    {
        GetStats(InRules);
        return CachedTraitMask;
    }
    // The tower's fusion table (cached). Inline while the cache holds: every fusion trigger asks, for the tower
    // and for each relay.
    const FBwFusionRows& GetFusions(const UBwGameRules* InRules) const
    {
        if (FusionsSpecRevision == SpecRevision && FusionsRules == InRules)
        {
            return FusionsCache;
        }
        return RefreshFusions(InRules);
    }
    // The cached fusion table while the cache holds, else null.
    const FBwFusionRows* FindCachedFusions(const UBwGameRules* InRules) const
    {
        return FusionsSpecRevision == SpecRevision && FusionsRules == InRules ? &FusionsCache : nullptr;
    }
    // GetFusions when its cache does not hold: the table found again.
    const FBwFusionRows& RefreshFusions(const UBwGameRules* InRules) const;
    // Whether this tower's reach bonus applies at the point: within its own range (without the reach it
    // receives), or anywhere when global.
    bool AuraReaches(const FVector& Point, const UBwGameRules* Rules) const;
    // 1 + (how strongly the tower holds the modifier) × max(Value - 1, 0): a rules multiplier scaled by it.
    float GetModifierFactor(EBwAttackModifier Modifier, float Value, const UBwGameRules* Rules) const;
    // Whether the tower stands inside a beam that it is not an end of.
    bool IsInBeaconBeam(const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge) const;
};

// Whether tower A comes before tower B by place: location y ascending, then x. The automatic merge takes its
// candidates in this order and the Beacons pair up in it. A missing record counts as standing at the origin.
inline bool BwCompareTowersByLocation(const FBwSimTower* const A, const FBwSimTower* const B)
{
    const FVector LocationA = A ? A->Location : FVector::ZeroVector;
    const FVector LocationB = B ? B->Location : FVector::ZeroVector;
    return LocationA.Y != LocationB.Y ? LocationA.Y < LocationB.Y : LocationA.X < LocationB.X;
}
