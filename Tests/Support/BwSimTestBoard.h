#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Text/String.h"
#include "UObject/StrongObjectPtr.h"

#include <initializer_list>
#include <utility>

// The small board the simulation tests share: rules with their defaults, one straight lane, a listener that
// writes down every event, and steps of 1/60 s taken the way the game mode takes them. Extend it with what a
// test area needs; keep what is here working for the others.

// A straight route along +X from Start: the location at a distance is Start + (clamped distance, 0, 0), the
// heading yaw 0 everywhere (as the tower trial's straight route).
class FBwStraightTestRoute : public IBwSimRoute
{
public:
    explicit FBwStraightTestRoute(float InLength = 10000.0f, const FVector& InStart = FVector::ZeroVector);

    float GetLength() const override { return Length; }
    FVector GetLocationAtDistance(float Distance) const override;
    FRotator GetRotationAtDistance(float Distance) const override;

private:
    float Length = 0.0f;
    FVector Start = FVector::ZeroVector;
};

// Writes every event as one line, "<operation> <ids and values>", in the order raised, e.g. "OnEnemyRemoved 3"
// or "OnEnemyDamaged 3 tower 1 12.5 kind 0".
class FBwRecordingSimEvents : public IBwSimEvents
{
public:
    TArray<FString> Lines;
    // Damage reported per enemy id.
    TMap<int32, float> DamageByEnemy;

    // Lines that start with the text.
    int32 Count(const FString& Prefix) const;
    void Clear();

    void OnEnemyKilled(const FBwSimEnemy& Enemy) override;
    void OnEnemyReachedEnd(const FBwSimEnemy& Enemy) override;
    void OnEnemyVanished(const FBwSimEnemy& Enemy) override;
    void OnEnemyRemoved(const FBwSimEnemy& Enemy) override;
    void OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* Definition, int32 Count,
                              bool bPeriodic) override;
    void OnEnemyDigested(const FBwSimEnemy& Swallower, const FBwSimEnemy* Victim, int32 VictimId) override;
    void OnEnemyDamaged(const FBwSimEnemy& Enemy, int32 TowerId, float Amount, uint8 DamageKind) override;
    void OnEnemySwallowed(const FBwSimEnemy& Swallower, const FBwSimEnemy& Victim) override;
    void OnEnemyThrew(const FBwSimEnemy& Enemy, const TArray<FVector>& Points) override;
    void OnEnemyCured(const FBwSimEnemy& Enemy, const TArray<FVector>& Points) override;
    void OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, uint64 BlockerKey) override;
    void OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, uint8 Flags) override;
    void OnTowerPierce(const FBwSimTower& Tower, const FVector& LineEnd, const TArray<FVector>& HitPoints,
                       uint8 Flags) override;
    void OnTowerBoomerang(const FBwSimTower& Tower, const FBwThrowPath& Flight, const TArray<FVector>& HitPoints,
                          uint8 Flags) override;
    void OnTowerIncome(const FBwSimTower& Tower, int64 Amount, bool bCrit) override;
    void OnTowerSummoned(const FBwSimTower& Tower, const FVector& Location) override;
    void OnTowerEat(const FBwSimTower& Tower, int32 EnemyId, const FVector& Location, uint8 Kind) override;
    void OnTowerEarnedLives(const FBwSimTower& Tower, int32 Lives) override;
    void OnSummonEat(const FBwSimTower& Tower, const FVector& SummonLocation, int32 EnemyId,
                     const FVector& EnemyLocation, uint8 Kind) override;
    void OnSummonClash(const FBwSimTower& Tower, const FVector& Location, uint8 Kind) override;
    void OnSummonBump(const FBwSimTower& Tower, const FVector& Location) override;
    void OnNovaFusion(const FBwSimTower& Tower, const TArray<FVector>& Centres,
                      const TArray<FVector>& ArcPoints) override;
    void OnFusion(const FBwSimTower& Tower, int32 FusionId, const TArray<FVector>& Points, float Value) override;
    void OnCascadeLink(const FBwSimTower& Tower, int32 FusionId, const FVector& Centre, const TArray<FVector>& Shells,
                       const TArray<FVector>& Arcs, const TArray<FVector>& Points) override;
    void OnEnemyExtraBounty(const FBwSimTower& Tower, const FBwSimEnemy& Enemy, float Amount) override;
};

// Enemy stats with the numbers a test cares about; the rest keep their defaults.
FBwEnemyStats BwMakeTestEnemyStats(float MaxHealth = 100.0f, float Speed = 300.0f, float Size = 1.0f);
// A standing enemy of 1000 health that throws up to MaxThrown allies within 300 units that far, every Cooldown
// seconds; each flies for FlightSeconds, then is stunned for 0.6 s.
FBwEnemyStats BwMakeTestThrowerStats(float Distance = 900.0f, float FlightSeconds = 0.5f, int32 MaxThrown = 2,
                                     float Cooldown = 1.0f);
// A tower spec of the delivery with the traits, each primary, in order.
FBwTowerSpec BwMakeTestTowerSpec(EBwDelivery Delivery, std::initializer_list<EBwTrait> Traits,
                                 const char* DisplayName = "Test Tower");
// A projectile Splash tower spec whose levels cost the listed amounts from level 1 on, with WayCount ways at
// BranchTier when given.
FBwTowerSpec BwMakePricedTestTowerSpec(const TArray<int32>& LevelCosts, int32 BranchTier = 0, int32 WayCount = 0);

// Support towers without a delivery: an Aura tower giving FireRateBonus and a Reach tower giving RangeBonus,
// each within Range (or everywhere when global).
FBwTowerSpec BwMakeTestAuraSpec(float FireRateBonus, float Range, bool bGlobal = false);
FBwTowerSpec BwMakeTestReachSpec(float RangeBonus, float Range, bool bGlobal = false);

// In a namespace of its own: the game's simulation self tests have a board of this name too (in BwCoreTests,
// which the tests link), and the two must not share a symbol.
namespace BwUnitTestBoard
{
struct FBwSimTestBoard
{
    static constexpr float StepSeconds = 1.0f / 60.0f;
    static constexpr float LaneLength = 10000.0f;

    // A state with the board's rules, its lane and its listener.
    FBwSimTestBoard();
    ~FBwSimTestBoard();
    FBwSimTestBoard(const FBwSimTestBoard&) = delete;
    FBwSimTestBoard& operator=(const FBwSimTestBoard&) = delete;

    // An enemy of the board's kind on the lane (or its own route); returns its id.
    int32 SpawnEnemy(float Distance = 0.0f);
    int32 SpawnEnemy(const FBwEnemyStats& Stats, float Distance = 0.0f, TSharedPtr<IBwSimRoute> Route = nullptr);
    // The record, which must exist.
    FBwSimEnemy& GetEnemy(int32 EnemyId);
    // A tower with mastery rank 1, no training and nothing spent; returns its id.
    int32 AddTower(const FBwTowerSpec& Spec, const FVector& Location);
    // Steps as the game mode does, Count times: purge, advance the clock, step.
    void Step(int32 Count = 1);

    TStrongObjectPtr<UBwGameRules> Rules;
    // Display name "Grunt".
    TStrongObjectPtr<UBwEnemyDefinition> Definition;
    FBwRecordingSimEvents Events;
    FBwSimState State;
    // The board's clock: the time after the last step.
    double Time = 0.0;
};
} // namespace BwUnitTestBoard
using BwUnitTestBoard::FBwSimTestBoard;

// ---- Open ground (movement)
struct FBwGroundGrid;

// A strip of open ground from (0, 0): Width × Height walkable cells of CellSize, the last column the goal of
// every way, the field rebuilt.
TSharedPtr<FBwGroundGrid> BwMakeTestGroundStrip(int32 Width = 40, int32 Height = 10, float CellSize = 100.0f);
// Turns the board into an open map: no lanes, the grid handed to the state (heights 0).
void BwUseOpenGround(FBwSimTestBoard& Board, TSharedPtr<FBwGroundGrid> Grid);
// An enemy of the board's kind at the speed on its own way from the point to the goal; returns its id.
int32 BwSpawnEnemyOnGround(FBwSimTestBoard& Board, const FVector2D& Point, float Speed = 300.0f);

// ---- Combat
// The tower record, which must exist.
FBwSimTower& BwGetTestTower(FBwSimTestBoard& Board, int32 TowerId);
// An enemy with the stats standing at the point: on the lane at the point's x, then moved to the point. A speed of
// 0 keeps it there while the board steps.
int32 BwSpawnTestEnemyAt(FBwSimTestBoard& Board, const FVector& Location, const FBwEnemyStats& Stats);
// The damage events raised for the enemy, as (amount, report code) in the order raised.
TArray<std::pair<float, int32>> BwDamageReports(const FBwSimTestBoard& Board, int32 EnemyId);
// One shot of the tower at the target at the damage scale, as its projectile attack fires it, without a crit.
void BwFireTestShot(FBwSimTestBoard& Board, int32 TowerId, int32 TargetId, float Scale = 1.0f, bool bFirstShot = true);
