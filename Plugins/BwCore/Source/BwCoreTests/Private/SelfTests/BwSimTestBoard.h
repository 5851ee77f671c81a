#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwLookups.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "UObject/StrongObjectPtr.h"

#include <initializer_list>
#include <utility>

struct FBwSimEnemy;
struct FBwTowerSpec;
struct FBwTowerStats;

// The simulation cases' boards: a whole simulation of their own with fresh rules, one "Test enemy" definition, a
// straight lane along X (so an enemy's distance is its X), a recorder of what the simulation reports and a clock.
// A case makes its boards on its stack and drops them before it returns; they never see a world or the shipped
// rules.

// The board's lane: (clamped distance, 0, 0) up to 10000.
class FBwSimTestRoute : public IBwSimRoute
{
public:
    static constexpr float Length = 10000.0f;

    float GetLength() const override { return Length; }
    FVector GetLocationAtDistance(float Distance) const override;
    FRotator GetRotationAtDistance(float Distance) const override;
};

// A further lane beside the board's: (clamped distance, LateralOffset, 0) up to Length.
class FBwSimTestLaneRoute : public IBwSimRoute
{
public:
    FBwSimTestLaneRoute(float InLateralOffset, float InLength) : LateralOffset(InLateralOffset), Length(InLength) {}

    float GetLength() const override { return Length; }
    FVector GetLocationAtDistance(float Distance) const override;
    FRotator GetRotationAtDistance(float Distance) const override;

    float LateralOffset = 0.0f;
    float Length = 0.0f;
};

// What the board's simulation reported, as the cases read it. Other events are ignored. Copied whole (the back
// reference too) by the cases that return a board's record.
class FBwSimTestEvents : public IBwSimEvents
{
public:
    explicit FBwSimTestEvents(FBwSimState& InSim) : Sim(&InSim) {}

    TArray<uint8> FusionKinds;
    TArray<uint8> CascadeKinds;
    int32 CascadeShells = 0;
    TArray<int32> LeechedEnemies;
    // The largest single burn hit.
    float MaxFireHit = 0.0f;
    TArray<int32> Killed;
    // The tower credited with each kill, 0 for none; same index as Killed.
    TArray<int32> KilledBy;
    // Enemies that walked off the end of their route.
    TArray<int32> GotThrough;
    // Enemies that left without a kill (a segment of a removed head, a swallowed or digested enemy).
    TArray<int32> Gone;
    // (holder, held) of every swallower's hold that ended, digested or not.
    TArray<std::pair<int32, int32>> Released;
    TArray<std::pair<int32, int32>> HeldReleases;
    // Enemies a summon let go of alive.
    TArray<int32> LetGo;
    // Enemies a tower spat out alive, back on the road.
    TArray<int32> Returned;
    int32 Shots = 0;
    int32 Pierces = 0;
    TArray<FVector> PierceHits;
    int32 Boomerangs = 0;
    TArray<FVector> BoomerangHits;
    FVector LastBoomerangEnd = FVector::ZeroVector;
    FVector LastPierceEnd = FVector::ZeroVector;
    int32 Summoned = 0;
    int32 Clashes = 0;
    // By EBwEatEvent: 0 taken into the mouth, 1 eaten, 2 let go alive.
    int32 EatCounts[4] = {0, 0, 0, 0};
    int32 SummonEatCounts[4] = {0, 0, 0, 0};
    int32 LivesFromEating = 0;
    TArray<FVector> Bumps;
    // The board's simulation time at each bump.
    TArray<double> BumpTimes;
    int32 EnemiesReleased = 0;
    UBwEnemyDefinition* LastReleasedDefinition = nullptr;
    bool LastReleaseTimed = false;
    FBwSimState* Sim = nullptr;

    void OnEnemyKilled(const FBwSimEnemy& Enemy) override;
    void OnEnemyReachedEnd(const FBwSimEnemy& Enemy) override;
    void OnEnemyVanished(const FBwSimEnemy& Enemy) override;
    void OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* Definition, int32 Count,
                              bool bPeriodic) override;
    void OnEnemyDigested(const FBwSimEnemy& Swallower, const FBwSimEnemy* Victim, int32 VictimId) override;
    void OnEnemyDamaged(const FBwSimEnemy& Enemy, int32 TowerId, float Amount, uint8 DamageKind) override;
    void OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, uint8 Flags) override;
    void OnTowerPierce(const FBwSimTower& Tower, const FVector& LineEnd, const TArray<FVector>& HitPoints,
                       uint8 Flags) override;
    void OnTowerBoomerang(const FBwSimTower& Tower, const FBwThrowPath& Flight, const TArray<FVector>& HitPoints,
                          uint8 Flags) override;
    void OnTowerSummoned(const FBwSimTower& Tower, const FVector& Location) override;
    void OnTowerEat(const FBwSimTower& Tower, int32 EnemyId, const FVector& Location, uint8 Kind) override;
    void OnTowerEarnedLives(const FBwSimTower& Tower, int32 Lives) override;
    void OnSummonEat(const FBwSimTower& Tower, const FVector& SummonLocation, int32 EnemyId,
                     const FVector& EnemyLocation, uint8 Kind) override;
    void OnSummonClash(const FBwSimTower& Tower, const FVector& Location, uint8 Kind) override;
    void OnSummonBump(const FBwSimTower& Tower, const FVector& Location) override;
    void OnFusion(const FBwSimTower& Tower, int32 FusionId, const TArray<FVector>& Points, float Value) override;
    void OnCascadeLink(const FBwSimTower& Tower, int32 FusionId, const FVector& Centre, const TArray<FVector>& Shells,
                       const TArray<FVector>& Arcs, const TArray<FVector>& Points) override;
    void OnEnemyExtraBounty(const FBwSimTower& Tower, const FBwSimEnemy& Enemy, float Amount) override;
};

// A spec "Test fusion": a projectile tower with the traits in order (the first primary, the rest secondary) and
// Range 800.
FBwTowerSpec BwMakeTestSpec(std::initializer_list<EBwTrait> Traits);

struct FBwSimTestBoard
{
    static constexpr float StepSeconds = 1.0f / 60.0f;

    FBwSimTestBoard();
    ~FBwSimTestBoard();
    FBwSimTestBoard(const FBwSimTestBoard&) = delete;
    FBwSimTestBoard& operator=(const FBwSimTestBoard&) = delete;

    // Fixed steps of 1/60 s for the span, rounded to the nearest step (half steps down): purge, clock, step;
    // one purge more at the end, so nothing removed is still read.
    void Advance(float Seconds);
    // A "Test enemy" with default stats but these, on the board's lane at the distance (clamped to the lane).
    int32 AddEnemy(float MaxHealth, float Speed, float Distance, float Armor);
    // A "Test tower" with one primary ArmorPierce trait, at (X, 200, 0).
    int32 AddTestTower(float X, float Damage, float FireInterval, float Range);
    // BwMakeTestSpec of the traits with FireInterval 10 and NovaSeconds 0, then the case's changes.
    int32 AddTowerWithStats(std::initializer_list<EBwTrait> Traits, const TFunction<void(FBwTowerStats&)>& SetStats,
                            const FVector& Location);
    // A "Test gourmand": one primary Eat trait, no delivery, Range 800 and the eat values, at (X, 200, 0).
    int32 AddGourmand(int32 EatCount, float EatSeconds, float EatDamagePerSecond, int32 EatsPerLife, float X);
    // A "Test rope gourmand" on the road at its start: Eat primary, the extra traits secondary, a chew of 10 a
    // second over a 4 s hold, ropes of 450 and 100, a ramp of 0.1 a take, and the numbers given.
    int32 AddRopeGourmand(int32 EatCount, std::initializer_list<EBwTrait> ExtraTraits, int32 PierceCount,
                          int32 ChainJumps, float MaxHealthDamage, float SplashRadius, float ArmorPierce);
    // A "Test eating summoner" at (500, 200, 0): Summon and Eat (the first primary, the other secondary), then the
    // extra traits as tertiary; Range 400, a summon a second at 1000.
    int32 AddEatingSummoner(float SummonHealth, float EatDamagePerSecond, float EatSeconds, int32 SummonMaxCount,
                            int32 EatCount, bool bSummonFirst, std::initializer_list<EBwTrait> ExtraTraits,
                            float SplashRadius);
    // Places the spec as an untrained tower that cost its Cost.
    int32 AddTower(const FBwTowerSpec& Spec, const FVector& Location);
    // The sum of the tower's damage credit over every kind; 0 for no such tower.
    float TotalCredit(int32 TowerId) const;
    // The enemy's health, -1 once the simulation holds it no more.
    float HealthOf(int32 EnemyId) const;

    // Puts the status-curve override back as it was when the board was made.
    FBwGlobalSwitchScope SavedSwitches;
    TStrongObjectPtr<UBwGameRules> Rules;
    TStrongObjectPtr<UBwEnemyDefinition> EnemyDefinition;
    FBwSimState Sim;
    FBwSimTestEvents Events;
    double Clock = 0.0;
    // The spawn number the next AddEnemy gives.
    int32 EnemyCount = 0;
};

// A tower's damage credit of one kind (EBwTrait number); 0 past the list or for no such tower.
float BwTowerCredit(const FBwSimState& Sim, int32 TowerId, EBwTrait Kind);

// Whether the enemy suffers any status: burn, poison, slow, freeze, sunder, timed slows, goo or bleed.
bool BwEnemyHasStatus(const FBwSimEnemy& Enemy);

// What a detonation scenario measured: the damage dealt, when the shot came, the stacks it left, and the coat
// and burn time left after it.
struct FBwDetonationResult
{
    float DamageDealt = 0.0f;
    float ShotTime = 0.0f;
    int32 BurnStacks = 0;
    int32 PoisonStacks = 0;
    bool bCoated = false;
    float CoatLeft = 0.0f;
    float BurnLeft = 0.0f;
};

// One shot of a (Detonate or plain) tower at an enemy already burning and poisoned by the given applications.
FBwDetonationResult BwRunDetonation(bool bDetonator, bool bWithArmorPierce, int32 BurnApplications,
                                    int32 PoisonApplications);

// Seconds until an enemy of 1e12 health walking at 300 under every control there is (the strongest slow, a timed
// slow, a nova chill and fifty poison stacks, renewed every 0.1 s, then the action) is gone from the road; -1 when
// it is still there after 600 s. Plays by the given rules, or the board's fresh ones without.
float BwTimeHunt(const UBwGameRules* OverrideRules, TFunction<void(FBwSimState& Sim, int32 EnemyId)> PerTickAction);
