#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

struct FBwSimEnemy;
struct FBwSimTower;
struct FBwThrowPath;
class UBwEnemyDefinition;

// The bits of the Flags byte of a tower's fired, pierce and boomerang events.
enum class EBwShotFlags : uint8
{
    None = 0,
    Crit = 1,
    Nova = 2,
};

// The Flags byte of a shot that crits, carries a ready nova, both or neither.
constexpr uint8 BwShotFlags(const bool bCrit, const bool bNova)
{
    return static_cast<uint8>((bCrit ? static_cast<uint8>(EBwShotFlags::Crit) : 0) |
                              (bNova ? static_cast<uint8>(EBwShotFlags::Nova) : 0));
}

// The report code of OnEnemyDamaged (its DamageKind byte): how the damage is shown.
enum class EBwDamageReport : uint8
{
    Plain = 0,
    Crit = 1,
    Armoured = 2,
    Burn = 3,
    Poison = 4,
    Summon = 5,
    Eat = 6,
};

// The Kind byte of OnTowerEat and OnSummonEat.
enum class EBwEatEvent : uint8
{
    Swallowed = 0,
    // Died in the mouth.
    Eaten = 1,
    // Spat out or let go alive.
    LetGo = 2,
};

// The Kind byte of OnSummonClash: whether the summon fell in the clash.
enum class EBwClashOutcome : uint8
{
    Stood = 0,
    Fell = 1,
};

// What the simulation tells its listener, synchronously from inside the step. The slot order is fixed: it is
// the order the listener (the simulation subsystem) and the tower trial implement. Every slot does nothing unless
// a listener overrides it, so a listener writes only what it hears. Records are passed as they stand in the
// middle of the step: a listener reads them and must not purge or destroy any.
class IBwSimEvents
{
public:
    virtual ~IBwSimEvents() = default;

    // 1: an enemy died with a bounty.
    virtual void OnEnemyKilled(const FBwSimEnemy& Enemy);
    // 2: an enemy walked past the end of its route (the enemy it had swallowed is told first).
    virtual void OnEnemyReachedEnd(const FBwSimEnemy& Enemy);
    // 3: an enemy left without a kill: a segment of a removed head, a digested victim, a swallower's victim.
    virtual void OnEnemyVanished(const FBwSimEnemy& Enemy);
    // 4: every enemy, last, when it is taken out of play.
    virtual void OnEnemyRemoved(const FBwSimEnemy& Enemy);
    // 5: splits on death, summons at health thresholds and periodic summons.
    virtual void OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* Definition, int32 Count,
                                      bool bPeriodic);
    // 6: a swallower finished digesting; the victim's record may already be gone, its id is given apart.
    virtual void OnEnemyDigested(const FBwSimEnemy& Swallower, const FBwSimEnemy* Victim, int32 VictimId);
    // 7: every damage dealt; DamageKind is its EBwDamageReport.
    virtual void OnEnemyDamaged(const FBwSimEnemy& Enemy, int32 TowerId, float Amount, uint8 DamageKind);
    // 8
    virtual void OnEnemySwallowed(const FBwSimEnemy& Swallower, const FBwSimEnemy& Victim);
    // 9: the thrown allies' locations.
    virtual void OnEnemyThrew(const FBwSimEnemy& Enemy, const TArray<FVector>& Points);
    // 10: the cured allies' locations.
    virtual void OnEnemyCured(const FBwSimEnemy& Enemy, const TArray<FVector>& Points);
    // 11: an enemy on open ground stands in a cell that a tower or obstacle blocks.
    virtual void OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, uint64 BlockerKey);
    // 12; Flags are EBwShotFlags bits (BwShotFlags), as for 13 and 14.
    virtual void OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, uint8 Flags);
    // 13
    virtual void OnTowerPierce(const FBwSimTower& Tower, const FVector& LineEnd, const TArray<FVector>& HitPoints,
                               uint8 Flags);
    // 14: the thrown weapon's flight, its origin, forward and side directions, reach and width across.
    virtual void OnTowerBoomerang(const FBwSimTower& Tower, const FBwThrowPath& Flight,
                                  const TArray<FVector>& HitPoints, uint8 Flags);
    // 15
    virtual void OnTowerIncome(const FBwSimTower& Tower, int64 Amount, bool bCrit);
    // 16
    virtual void OnTowerSummoned(const FBwSimTower& Tower, const FVector& Location);
    // 17: a tower eats (or lets go of) an enemy; Kind is an EBwEatEvent.
    virtual void OnTowerEat(const FBwSimTower& Tower, int32 EnemyId, const FVector& Location, uint8 Kind);
    // 18
    virtual void OnTowerEarnedLives(const FBwSimTower& Tower, int32 Lives);
    // 19: a summon eats, holds or lets go of an enemy; Kind is an EBwEatEvent.
    virtual void OnSummonEat(const FBwSimTower& Tower, const FVector& SummonLocation, int32 EnemyId,
                             const FVector& EnemyLocation, uint8 Kind);
    // 20: Kind is an EBwClashOutcome.
    virtual void OnSummonClash(const FBwSimTower& Tower, const FVector& Location, uint8 Kind);
    // 21
    virtual void OnSummonBump(const FBwSimTower& Tower, const FVector& Location);
    // 22: the shatter centres and the arc points.
    virtual void OnNovaFusion(const FBwSimTower& Tower, const TArray<FVector>& Centres,
                              const TArray<FVector>& ArcPoints);
    // 23
    virtual void OnFusion(const FBwSimTower& Tower, int32 FusionId, const TArray<FVector>& Points, float Value);
    // 24: a cascade and its shells, arcs (in pairs) and further trigger points.
    virtual void OnCascadeLink(const FBwSimTower& Tower, int32 FusionId, const FVector& Centre,
                               const TArray<FVector>& Shells, const TArray<FVector>& Arcs,
                               const TArray<FVector>& Points);
    // 25: once per enemy.
    virtual void OnEnemyExtraBounty(const FBwSimTower& Tower, const FBwSimEnemy& Enemy, float Amount);
};
