#pragma once

// The simulated match: every tower and enemy as a plain record under its simulation id, the lanes they walk,
// the spatial grid that range queries use, the effect lists the phases tick and the mutator counters. It holds
// no actor and no engine object besides the rules, so a match, a tower trial or a check simulates by building
// one, adding towers, spawning enemies and stepping it.
//
// Where the code of each part lives (each part declares its own operations in its section below), by Sim/
// sub-folder:
//   State/      BwSimState.cpp (records, ids, grid, queries, kills, purges), BwSimStep.cpp (the step's phase
//               order, the quiet test), BwSimSnapshot.cpp (the snapshot)
//   Movement/   BwSimMovement.cpp: walking, routes, lanes, re-routing, ground-grid blockers, segments, summon posts
//   Towers/     BwSimTowerStats.cpp (stats, fusions, auras, reach, ranges), BwSimTowerAttack.cpp (one attack by
//               the delivery), BwSimAttackTurns.cpp, BwSimProjectile.cpp, BwSimTargetPicking.cpp, BwSimIncome.cpp
//   Hits/       BwSimHits.cpp (the one hit), BwSimDamage.cpp (damage and armour)
//   Statuses/   BwSimStatuses.cpp (putting statuses on), BwSimStatusSharing.cpp
//   Enemies/    BwSimEnemyStep.cpp (the per-enemy step), BwSimEnemyAbilities.cpp, BwSimDeath.cpp
//   Effects/    BwSimLinks.cpp, BwSimNovas.cpp, BwSimDetonation.cpp, BwSimGroundEffects.cpp, BwSimThrows.cpp
//   Fusions/    BwSimCascades.cpp, BwSimFusionEffects.cpp
//   Summons/    BwSimSummons.cpp, BwSimSummonBites.cpp, BwSimMartyrBlast.cpp
//   Eaters/     BwSimEaters.cpp, BwSimEaterRopes.cpp, BwSimEating.cpp

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"
#include "Sim/Eaters/BwMouthSlot.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/Effects/BwGroundEffects.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sim/Fusions/BwCascade.h"
#include "Sim/Hits/BwDamageKindShares.h"
#include "Sim/Summons/BwSimSummon.h"
#include "Sim/Towers/BwTowerContext.h"
#include "Text/String.h"

#include <array>
#include <limits>
#include <unordered_map>

class FArchive;
class FBwTraitDamages;
class IBwSimEvents;
class IBwSimRoute;
class UBwEnemyDefinition;
class UBwGameRules;
struct FBwClusterShare;
struct FBwCombatScratch;
struct FBwGroundGrid;
struct FBwMergeRules;

// A tower's signature fusions: for each of the 13 fusion traits (Crit, Splash, FrostNova, Chain, Burn, Poison,
// Pierce, Summon, Sunder, Income, Eat, Detonate, Boomerang), the mask of the traits it is paired with.
using FBwFusionRows = std::array<uint16, 13>;

// ---- Records

// One live tower. Where a name is the same, the field mirrors the tower actor's replicated property.
struct FBwSimTower
{
    int32 Id = 0;
    FVector Location = FVector::ZeroVector;
    FBwTowerSpec Spec;
    // Current level.
    int32 Tier = 1;
    // Chosen branch, -1 for none.
    int32 Branch = -1;
    int32 MasteryRank = 1;
    // The owner's training.
    FBwTraining Training;
    // Gold paid for the tower.
    int64 TotalSpent = 0;
    EBwTargetingMode TargetingMode = EBwTargetingMode::First;
    float RampBonus = 0.0f;
    int32 WavesStood = 0;
    int64 IncomePaid = 0;
    // Set whenever the tower attacks, summons or eats.
    bool bActed = false;
    // Damage dealt, by damage kind (EBwTrait number).
    TArray<float> DamageByKind;
    // Tallies, never below 0, saturating at the int64 maximum.
    int64 Slows = 0;
    int64 Freezes = 0;
    int64 Kills = 0;
    // Bumped when the tower spec, level or training changes or the tower moves or is loaded: the actor copies the
    // spec only when it changed.
    int32 SpecRevision = 0;
    // SimTime when the tower was added.
    double PlacedTime = 0.0;
    // 0..1, written by the attack step.
    float Fatigue = 0.0f;
    // Seconds to the next attack.
    float AttackCooldown = 0.0f;
    float FireFloorStretch = 1.0f;
    // No target search before this time.
    double ScanBackoffUntil = 0.0;
    float SummonCooldown = 0.0f;
    // The enemies in the tower's mouth.
    TArray<FBwMouthSlot> Mouth;
    int32 EatsDone = 0;
    int32 EatsTowardLife = 0;
    // Rhythm counter of the eater's crits.
    int32 EatHitCount = 0;
    float ChainHaste = 1.0f;
    // Rhythm counter of the tower's crits.
    int32 AttackCount = 0;
    // Rhythm counter of the summons' crits.
    int32 SummonHitCount = 0;
    // Seconds to the next frost nova.
    float NovaCountdown = 0.0f;
    int32 ChainJumpCount = 0;
    // End of the aura pulse shown on the actor.
    double AuraPulseUntil = -1.0;
    double LastAttackTime = 0.0;
    int32 FocusTargetId = 0;
    int32 FocusStacks = 0;
    FBwThrowPath OrbitPath;
    // The thrown weapon is out until this time.
    double OrbitUntil = -1.0;
    double NextOrbitHit = 0.0;
    float OrbitDamage = 0.0f;
    // Emptied when a snapshot is loaded.
    FBwAuraSourceList AuraSourceCache;
    FBwAuraSourceList ReachSourceCache;
    // The signature fusions, cached under the tower spec revision and rules they were found for (-1: none yet).
    FBwFusionRows FusionsCache{};
    int32 FusionsSpecRevision = -1;
    const UBwGameRules* FusionsRules = nullptr;
    // The trained stats, cached under the tier, mastery rank and rules they were made for (-1: none yet).
    FBwTowerStats CachedStats;
    int32 CachedTier = -1;
    int32 CachedMasteryRank = -1;
    const UBwGameRules* CachedRules = nullptr;

    // The stats at Tier without training (mastery rank 1), or default stats when the tower spec has no traits.
    FBwTowerStats GetBaseStats(const UBwGameRules* Rules) const;

    // The snapshot's fields of the record, both ways: Location through PlacedTime (without SpecRevision),
    // AttackCooldown, ScanBackoffUntil, SummonCooldown, then EatsDone through FocusStacks. Loading bumps
    // SpecRevision and empties the caches that depend on what was loaded.
    void Serialize(FArchive& Ar);

    // ---- Damage (Hits/BwSimDamage.cpp)
    // Adds the amount to DamageByKind at the trait index (an EBwTrait number), growing the list as needed.
    void AddDamageByKind(uint8 TraitIndex, float Amount);

    // ---- Tower stats, fusions, auras and reach (Towers/BwSimTowerStats.cpp)
    // The tower's effective (trained) stats under the rules: a reference to its cache.
    const FBwTowerStats& GetStats(const UBwGameRules* Rules);
    // The tower's fusion table (cached).
    const FBwFusionRows& GetFusions(const UBwGameRules* Rules);
    // Whether this tower's reach bonus applies at the point: within its own range (without the reach it
    // receives), or anywhere when global.
    bool AuraReaches(const FVector& Point, const UBwGameRules* Rules);
    // 1 + (how strongly the tower holds the modifier) × max(Value - 1, 0): a rules multiplier scaled by it.
    float GetModifierFactor(EBwAttackModifier Modifier, float Value, const UBwGameRules* Rules) const;
    // Whether the tower stands inside a beam that it is not an end of.
    bool IsInBeaconBeam(const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge) const;
};

// A speed taken away for a while.
struct FBwTimedSlow
{
    // Share of speed taken away.
    float Amount = 0.0f;
    double EndTime = 0.0;
};

// Armour taken off by one ordered pair of towers (a single tower uses its own id twice).
struct FBwTowerSunder
{
    int32 TowerA = 0;
    int32 TowerB = 0;
    float Amount = 0.0f;
    double EndTime = 0.0;
};

// Damage still to come from a pierce or boomerang strain.
struct FBwStrain
{
    float Remaining = 0.0f;
    float PerSecond = 0.0f;
    int32 TowerId = 0;
};

// The spatial grid's key of no cell.
inline constexpr int64 BwNoGridCell = std::numeric_limits<int64>::min();

// An enemy's radius in world units per point of its Size.
inline constexpr float BwEnemyRadiusPerSize = 50.0f;

// One enemy. SpawnEnemy gives the start values; status fields belong to the statuses that use them.
struct FBwSimEnemy
{
    int32 Id = 0;
    // The spawner's running count: breaks ties between enemies in several orderings.
    int32 SpawnNumber = 0;
    // The spatial-grid cell the enemy is filed under.
    int64 GridCell = BwNoGridCell;
    // Never null while the enemy counts as alive.
    UBwEnemyDefinition* Definition = nullptr;
    FBwEnemyStats Stats;
    float Health = 0.0f;
    // How far along its route.
    float Distance = 0.0f;
    // Speed of the last step, units per second.
    float Speed = 0.0f;
    FVector Location = FVector::ZeroVector;
    // The route's heading at Distance.
    FRotator Facing = FRotator::ZeroRotator;
    // Its own route; null means it walks its lane.
    TSharedPtr<IBwSimRoute> Route;
    int32 Lane = 0;
    // Distance walked on earlier routes before a re-route.
    float Travelled = 0.0f;
    // Bumped each time Route is replaced.
    uint16 RouteRevision = 0;
    bool bSlowed = false;
    float SlowMultiplier = 1.0f;
    double SlowEndTime = 0.0;
    bool bChilled = false;
    float ChillMultiplier = 1.0f;
    double ChillStartTime = 0.0;
    double ChillEndTime = 0.0;
    int32 ChillTowerId = 0;
    int32 BurnStacks = 0;
    float BurnDamagePerSecond = 0.0f;
    float BurnAmpPerStack = 0.0f;
    double BurnEndTime = 0.0;
    int32 BurnTicks = 0;
    int32 BurnTowerId = 0;
    int32 PoisonStacks = 0;
    float PoisonDamagePerSecond = 0.0f;
    float PoisonAmpPerStack = 0.0f;
    double PoisonEndTime = 0.0;
    int32 PoisonTicks = 0;
    int32 PoisonTowerId = 0;
    double PoisonStartTime = 0.0;
    int32 ColdStacks = 0;
    double ColdEndTime = 0.0;
    // Delayed damage.
    double FuseTime = 0.0;
    int32 FuseTowerId = 0;
    double NextContagionTime = 0.0;
    // On a segmented enemy's head: its body segments.
    TArray<int32> SegmentIds;
    float SegmentSpacing = 0.0f;
    float ArmorPerLostSegment = 0.0f;
    float LostSegmentArmor = 0.0f;
    // On a body segment: its head.
    int32 HeadId = 0;
    // Head or segment of a segmented enemy.
    bool bSegmented = false;
    // The combined value of TowerSunders.
    float TowerSunder = 0.0f;
    TArray<FBwTowerSunder> TowerSunders;
    TArray<FBwTimedSlow> TimedSlows;
    TArray<FBwStrain> Strains;
    // Killed or removed: the record waits for the purge.
    bool bDead = false;
    // Out of play inside another enemy or a tower's mouth.
    bool bHeld = false;
    // The tower whose mouth or summon holds it.
    int32 HolderTowerId = 0;
    // Cannot be eaten again before this time.
    double EatImmuneUntil = 0.0;
    // Has swallowed an enemy.
    bool bDigesting = false;
    int32 SwallowedId = 0;
    // 0..255 share of the swallow cooldown that has run.
    uint8 SwallowReadiness = 255;
    // -1 for unlimited.
    int32 SwallowsLeft = -1;
    int32 GuardianId = 0;
    TArray<int32> WardIds;
    double SpawnTime = 0.0;
    double NextSummonTime = 0.0;
    double NextSwallowTime = 0.0;
    double DigestEndTime = 0.0;
    double NextThrowTime = 0.0;
    double NextCureTime = 0.0;
    // A thrown enemy's flight.
    double FlightStartTime = 0.0;
    double FlightEndTime = 0.0;
    float FlightSpeed = 0.0f;
    // No walking before this time.
    double StunEndTime = 0.0;
    double ShotHitUntil = 0.0;
    int32 KillerTowerId = 0;
    bool bKilledByCrit = false;
    bool bExtraBountyPaid = false;
    float Shield = 0.0f;
    double ShieldRefillTime = 0.0;
    bool bSecondWindUsed = false;
    double ConfettiEndTime = 0.0;
    // Walks with the current pack.
    bool bInPack = false;
    int32 NextSummonIndex = 0;
    // The Focus Mark power.
    double MarkEndTime = 0.0;
    float MarkBonus = 0.0f;
    int32 MarkPlayer = -1;
    double RendEndTime = 0.0;
    float RendBonus = 0.0f;
    bool bGooed = false;
    double GooEndTime = 0.0;
    float BleedPerMetre = 0.0f;
    double BleedEndTime = 0.0;
    int32 BleedTowerId = 0;

    // In play: not dead, not held, with a definition. Every query and phase tests exactly this (besides the
    // record still being in the state's map).
    bool IsAlive() const { return !bDead && !bHeld && Definition != nullptr; }

    // ---- Statuses (Statuses/BwSimStatuses.cpp)
    // 1 + the status curve of PoisonStacks × PoisonAmpPerStack.
    float GetPoisonAmp() const;
    // The speed multiplier of its strongest slow, never below 0.1.
    float GetSpeedFactor() const;
    // Appends a zeroed tower-sunder entry (ids 0, no amount, end 0) and returns it.
    FBwTowerSunder& AddTowerSunderEntry();
    // Tower-sunder entries made room for at spawn: an entry per pair of towers reaching the enemy at once, so
    // a settled board's sunders never touch the heap. More still fit; the list then grows and keeps its room.
    static constexpr size_t TowerSunderRoom = 8;
};

// The cell key of a point: the x cell (floor(x / 500)) in the high 32 bits, the y cell in the low 32 bits.
int64 BwEnemyGridCellKey(const FVector& Location);

// The enemy grid's own hash of a cell key: high × 23 + low, in 32 bits.
struct FBwEnemyGridKeyHash
{
    size_t operator()(const int64 Key) const
    {
        const uint32 High = static_cast<uint32>(static_cast<uint64>(Key) >> 32);
        const uint32 Low = static_cast<uint32>(static_cast<uint64>(Key));
        return static_cast<size_t>(High * 23u + Low);
    }
};

using FBwSimTowerMap = std::unordered_map<int32, TUniquePtr<FBwSimTower>>;
using FBwSimEnemyMap = std::unordered_map<int32, TUniquePtr<FBwSimEnemy>>;
using FBwEnemyGrid = std::unordered_map<int64, TArray<int32>, FBwEnemyGridKeyHash>;

// ---- The state

struct FBwSimState
{
    // ---- Records, ids, grid and queries (State/BwSimState.cpp)
    FBwSimState();
    ~FBwSimState();
    // Records are owned by pointer and never copied.
    FBwSimState(const FBwSimState&) = delete;
    FBwSimState& operator=(const FBwSimState&) = delete;

    // Returns the new tower's id. The first attack comes a quarter second after placing.
    int32 AddTower(const FBwTowerSpec& Spec, const FVector& Location, int32 MasteryRank, const FBwTraining& Training,
                   int64 TotalSpent);
    // The record, or null when there is no such tower; moving to the same place changes nothing.
    FBwSimTower* MoveTower(int32 TowerId, const FVector& Location);
    FBwSimTower* FindTower(int32 TowerId);
    const FBwSimTower* FindTower(int32 TowerId) const;
    // Releases what the tower holds, then moves its record to RemovedTowers until the next purge.
    void RemoveTower(int32 TowerId);

    // Returns the new enemy's id. Needs a definition and either a lane or a route (a programming error
    // otherwise). The route is taken over; null means the enemy walks its lane.
    int32 SpawnEnemy(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, float StartDistance, int32 SpawnNumber,
                     TSharedPtr<IBwSimRoute> Route, int32 Lane);
    // The record whatever its state (dead ones too, until the purge); callers test aliveness themselves.
    FBwSimEnemy* FindEnemy(int32 EnemyId);
    const FBwSimEnemy* FindEnemy(int32 EnemyId) const;
    // Whether the enemy of that id exists and is alive (in play, not dead, not held).
    bool IsEnemyAlive(int32 EnemyId) const;
    // Takes an enemy out of play for good: its wards are let go, its living segments vanish first, and
    // OnEnemyRemoved comes last. The record stays, marked dead, until the purge.
    void KillEnemy(FBwSimEnemy& Enemy);
    // KillEnemy for an enemy that exists and is not dead.
    void RemoveEnemyById(int32 EnemyId);
    // Frees the records of the enemies killed and the towers removed since the last purge.
    void PurgeRemovedEnemies();

    // Takes the enemy out of the spatial grid.
    void ReleaseEnemy(FBwSimEnemy& Enemy);
    // Files the enemy under the cell of its location (a dead one is left alone).
    void UpdateEnemyCell(FBwSimEnemy& Enemy);
    // Puts the enemy there and refiles it; unknown ids are ignored.
    void SetEnemyLocation(int32 EnemyId, const FVector& Location);
    // Appends the ids filed in the cells the circle touches, then sorts the whole array ascending. Callers
    // filter by distance and aliveness.
    void QueryEnemies(const FVector& Point, float Radius, TArray<int32>& OutIds) const;
    // Appends the alive enemies within the radius (heights ignored), then those held by a tower within it.
    void FindEnemiesInRadius(const FVector& Point, float Radius, TArray<int32>& OutIds) const;

    // The Focus Mark power; false when the enemy is not in play or the seconds are not above 0.
    bool MarkEnemy(int32 EnemyId, float Seconds, float Bonus, int32 Player);
    // Sets bInPack; the record, or null when there is no such enemy.
    FBwSimEnemy* SetEnemyPackFlag(int32 EnemyId);
    // Puts an enemy that a tower held or spat out back into play.
    void ReleaseHeldEnemy(FBwSimEnemy& Enemy);
    // Ends a summon's hold: its enemy, when still held by the summon's tower, goes back into play.
    void EndTowerHold(FBwSimSummon& Summon);

    // The route an enemy walks: its own, else its lane (lane 0 for a lane out of range), else null.
    IBwSimRoute* GetEnemyRoute(const FBwSimEnemy& Enemy) const;
    // Location = the route's point at Distance plus the offset, Facing = its heading there; refiles the enemy.
    void PlaceEnemyOnRoute(FBwSimEnemy& Enemy, const FVector& Offset);
    // The share of its whole way the enemy has walked: t / (r + t), t walked, r left on its route; 0 when both
    // are 0.
    float GetEnemyWayFraction(const FBwSimEnemy& Enemy) const;
    // Route length minus Distance, never below 0; 0 without a route.
    float GetDistanceToGoal(const FBwSimEnemy& Enemy) const;

    // ---- The step (State/BwSimStep.cpp)
    // One fixed step: the work before the step, then the phases in their fixed order.
    void Step(float StepSeconds, double Time);
    // Debug stepping: the work before the step and one enemy's own step.
    void StepSingleEnemy(int32 EnemyId, float StepSeconds, double Time);
    // One tower's burning patches, cascades, attack turn and summons.
    void StepSingleTower(int32 TowerId, float StepSeconds, double Time);
    // The mutator values worked out before every step.
    void PreStep(float StepSeconds);
    // Empty when nothing is alive, held or out that a resume point would lose; else the reason.
    FString WhyNotQuiet() const;

    // ---- Enemy movement and routes (Movement/BwSimMovement.cpp)
    // Phase 0: rebuild the ground grid and give every walking enemy with its own route a new route to a goal.
    void RerouteEnemies();
    // Whether a ground grid is set and marked changed.
    bool IsGroundGridChanged() const;
    // The walking part of the per-enemy step, for an alive enemy with a route: a body segment follows its
    // head, a thrown enemy flies, a stunned one stands, the others walk and get through at the route's end.
    void WalkEnemy(FBwSimEnemy& Enemy, float StepSeconds);
    // The speed of a walking enemy this step: its slows, the stampede, its sprint and its pack.
    float GetWalkingSpeed(const FBwSimEnemy& Enemy) const;
    // An enemy past the end of its route: it (and what it swallowed) reached the end and is taken out of play.
    void GetEnemyThrough(FBwSimEnemy& Enemy);
    // Lets go of the enemy a swallower holds; the record when it is still there to be told and killed.
    FBwSimEnemy* TakeSwallowedEnemy(FBwSimEnemy& Swallower);
    // On open ground, for an enemy with its own route: when a blocker covers the cell under its route point,
    // it breaks through it and is taken out of play. Returns whether it did.
    bool CheckBreakThrough(FBwSimEnemy& Enemy);
    // The ground grid's blocker of a tower (key = its id), when a grid is set.
    void AddTowerBlocker(const FBwSimTower& Tower);
    void RemoveTowerBlocker(int32 TowerId);
    // Hands the state its grid (null on maps without one) and the height of the ground under a point, and
    // registers every tower with the grid.
    void SetWalkableGround(TSharedPtr<FBwGroundGrid> Grid, TFunction<float(const FVector2D&)> HeightFunction);
    // A new route of points from the point to the nearest goal (a ground grid must be set). With no way, the
    // route is the point alone, so the enemy gets through at its next step.
    TSharedPtr<IBwSimRoute> FindRouteToGoal(const FVector2D& Point);
    // The same, re-routing first when the grid changed; null without a ground grid.
    TSharedPtr<IBwSimRoute> FindRouteFrom(const FVector2D& Point);
    // Makes the enemies behind a head its body segments, in order, and places them; unknown heads are ignored.
    void SetEnemySegments(int32 HeadId, const TArray<int32>& SegmentIds, float Spacing, float ArmorPerLostSegment);
    // The head's living segments on its route, each Spacing behind the one before.
    void PlaceSegments(FBwSimEnemy& Head);
    // The lane whose nearest sampled point lies nearest the point (ties to the earlier lane), and that
    // distance on it; lane 0 and distance 0 without lanes.
    int32 FindNearestLane(const FVector& Point, float& OutDistance) const;
    // Where a tower's summon takes its post: spread across the nearest lane (lane and distance written out),
    // or without lanes on the way from the tower toward a goal, within 85% of the reach.
    FVector GetSummonPost(const FBwSimTower& Tower, float Reach, int32 SummonIndex, float& OutLaneDistance,
                          int32& OutLane);
    // Puts a new summon between its tower and the enemy it should meet, or where the enemies will come.
    void PlaceSummon(const FBwSimTower& Tower, float Reach, FBwSimSummon& Summon);
    // The candidates of the summon placement, kept for their room.
    TArray<int32> SummonPlacementScratch;

    // ---- Tower stats, auras, reach and targeting (Towers/BwSimTowerStats.cpp)
    // The context with its tower list rebuilt when the tower version or rules changed, time and surge fresh.
    FBwTowerContext& GetTowerContext();
    // (1 + its reach Total) × the Range of its stats.
    float GetTowerRange(FBwSimTower& Tower);
    // The stacked fire-rate bonus of the auras that reach the tower.
    float GetAuraBonus(FBwSimTower& Tower);
    // Under the Fatigue mutator 1 - 1 / (m × FatiguePerMinute + 1), m the minutes since the tower was placed;
    // else 0.
    float GetTowerFatigue(const FBwSimTower& Tower, double Time) const;
    // (1 + RampBonus) × (1 + its aura bonus) × (1 - its fatigue now).
    float GetTowerSpeedFactor(FBwSimTower& Tower);
    // The stats' EatCount, raised (never lowered) by the Feast modifier.
    int32 ApplyFeast(const FBwSimTower& Tower, const FBwTowerStats& Stats) const;
    // One attack by the tower's delivery (Towers/BwSimTowerAttack.cpp); whether the tower acted. A tower without a
    // delivery acts when its aura or reach touches another tower; an eater may set off its frost nova first.
    bool RunTowerAttack(FBwSimTower& Tower);
    // An eater's frost nova, when ready and an enemy stands within its radius; whether it went off.
    bool TryEaterNova(FBwSimTower& Tower);

    // Target picking (Towers/BwSimTargetPicking.cpp). Enemies held by a tower are candidates where they are held.
    // The sim id of the enemy to attack within the range by the mode, or 0; a marked enemy beats unmarked ones
    // while a Focus Mark runs. The tower spec tells which statuses the tower applies (Unafflicted); a tower
    // spec without traits stands for none.
    int32 PickTarget(const FVector& Point, float Range, EBwTargetingMode Mode, const TArray<int32>* ExcludeIds,
                     const FBwTowerSpec& Spec) const;
    // The nearest alive enemy that passes the filter, searching outward from 1000 units; null when none, and
    // the float maximum as its squared distance. The filter may pick targets, but not call this again.
    FBwSimEnemy* FindNearestTarget(const FVector& Point, const TFunction<bool(const FBwSimEnemy&)>& Filter,
                                   float* OutDistanceSquared = nullptr);
    // The nearest enemy within the radius, or 0; of equally near ones the last found.
    int32 FindNearestEnemy(const FVector& Point, float Radius, const TArray<int32>* ExcludeIds) const;
    // The candidates of the searches, kept for their room: one for the picks, one for the outward search.
    mutable TArray<int32> TargetScratch;
    TArray<int32> NearestScratch;

    // ---- The per-enemy step, damage and statuses (Enemies/BwSimEnemyStep.cpp, Hits/BwSimDamage.cpp,
    // Statuses/BwSimStatuses.cpp, Statuses/BwSimStatusSharing.cpp)
    // Statuses, abilities, then walking, for one enemy that is alive and has a route.
    void StepEnemy(FBwSimEnemy& Enemy, float StepSeconds, double Now);
    // Damage dealt, including what a guardian took for it; 0 when nothing happened.
    float ApplyDamage(int32 EnemyId, float Amount, EBwDamageKind Kind, int32 SourceTowerId, bool bCrit);
    // Stats.Armor - LostSegmentArmor - TowerSunder + ArmsRaceBonus; negative armour adds damage.
    float GetArmorInForce(const FBwSimEnemy& Enemy) const;
    // The statuses a tower, a pulse or an effect puts on an enemy. Raw values skip the poison amplifier (and,
    // for burns, the tamed stack cap). Each does nothing for an enemy that is not in play.
    void ApplyBurn(int32 EnemyId, float DamagePerSecond, float Seconds, int32 MaxStacks, float AmpPerStack,
                   int32 SourceTowerId, int32 StacksPerHit, bool bOverflowMayCombust, bool bRaw);
    void ApplyPoison(int32 EnemyId, float DamagePerSecond, float Seconds, int32 MaxStacks, float AmpPerStack,
                     int32 SourceTowerId, int32 StacksPerHit);
    void ApplySlow(int32 EnemyId, float SpeedMultiplier, float Seconds, bool bRaw);
    void AddTimedSlow(int32 EnemyId, float Strength, float Seconds, bool bRaw);
    void ApplyNovaChill(int32 EnemyId, float Seconds);
    void ApplyGoo(int32 EnemyId, float Seconds);
    void ApplyBleed(int32 EnemyId, float PerMetre, float Seconds, int32 SourceTowerId);
    // The armour the ordered pair (TowerA, TowerB) takes off; a single tower passes its id twice or B = 0.
    void ApplyTowerSunder(int32 EnemyId, int32 TowerA, int32 TowerB, float Amount, double EndTime, bool bRaw);
    // TowerSunder = the entries' amounts stacked with the aura falloff.
    void RecomputeTowerSunder(FBwSimEnemy& Enemy);
    void ExpireTowerSunders(FBwSimEnemy& Enemy, double Now);
    // The bleeding of a walk of that many world units; the walking calls it.
    void BleedOnWalk(FBwSimEnemy& Enemy, float Walked);
    // The burst when a burning enemy's chill ends, for the tower that chilled it.
    void ThermalShock(FBwSimEnemy& Enemy);
    // A poisoned enemy passing stacks to its least poisoned neighbours, once a second.
    void SpreadContagion(FBwSimEnemy& Enemy, double Now);
    // The tower's poison spreading from a freshly poisoned enemy to the others within its spread radius.
    void SpreadPoison(FBwSimTower& Tower, int32 EnemyId);
    // The second enemy, when alive, takes over what the first carries of the tower's statuses.
    void ShareStatuses(FBwSimTower& Tower, int32 FromEnemyId, int32 ToEnemyId);
    // How much the Festering modifier of the enemy's poison tower has grown its poison: 1 to the maximum.
    float GetFesterMultiplier(const FBwSimEnemy& Enemy);

    // ---- Attack turns, shots and hits (Towers/BwSimAttackTurns.cpp, Towers/BwSimProjectile.cpp,
    // Towers/BwShotContext.*, Hits/BwSimHits.cpp)
    // One tower's attack turn.
    void StepTowerAttack(FBwSimTower& Tower, float StepSeconds, double Time);
    // The attack of a pulse tower: every enemy around it. True when someone was in reach.
    bool FirePulse(FBwSimTower& Tower);
    // The attack of a projectile tower: its shots. True when a target was found.
    bool FireProjectile(FBwSimTower& Tower);
    // The frost nova burst around the tower.
    void FireNova(FBwSimTower& Tower, bool bCrit);
    // A critical support tower's aura counts CritMultiplier times for a while.
    void PulseAura(FBwSimTower& Tower);
    // One tick of a thrown boomerang's orbit.
    void StepOrbit(FBwSimTower& Tower);
    // The tower's crit rhythm holds for its next attack.
    bool IsCritAttack(FBwSimTower& Tower);
    // The tower has a frost nova ready.
    bool IsNovaReady(FBwSimTower& Tower);
    // The one hit through which every attack, pulse, nova, bite and fusion of a tower reaches an enemy: the
    // statuses of its traits, the crit share and the attribution of the damage to traits (Shares may be null).
    void HitEnemy(FBwSimTower& Tower, int32 EnemyId, float Damage, bool bFreeze, bool bCrit, EBwTrait SourceTrait,
                  EBwDamageKind Kind, const FBwTraitDamages* Shares);
    // Damage booked wholly to one trait: no status, no crit.
    void DamageAsTrait(FBwSimTower& Tower, int32 EnemyId, float Damage, EBwTrait Trait);
    // The slow strength a hit with the ColdStacks modifier applies.
    float ApplyColdStacks(FBwSimTower& Tower, int32 EnemyId, float Strength);
    // The blasts of a cluster shell at the impact: the enemies reached and, for each, the share of the blasts.
    void ClusterShell(FBwSimTower& Tower, const FVector& Impact, float SplashRadius, TArray<FBwClusterShare>& Out);

    // ---- Cascades (Fusions/BwSimCascades.cpp)
    // Drains every pending cascade.
    void RunCascades();
    // Raises a fusion trigger of kind 0..12 of the tower on the enemy.
    void RaiseFusionTrigger(FBwSimTower& Tower, int32 Kind, int32 EnemyId);
    // Queues the trigger in the tower's cascade unless the enemy already raised that kind in it.
    void EnqueueCascadeTrigger(int32 TowerId, int32 Kind, int32 EnemyId);
    // The towers that relay fusion triggers (Aura trait and a Sunder fusion), rebuilt when the towers changed.
    const TArray<int32>& RefreshAuraTowerIds();
    // Handles the pending triggers of one cascade.
    void RunCascadeStep(int32 CascadeIndex);
    void ApplyFusionEffect(int32 CascadeIndex, int32 Effect, int32 EnemyId, int32 TriggerKind);

    // ---- Enemy death (Enemies/BwSimDeath.cpp)
    // A death with a bounty, splits and the swallowed enemy's fate; ends in KillEnemy.
    void HandleEnemyDeath(FBwSimEnemy& Enemy);
    // Ends an enemy that was held out of play: killed (with the killer) or gone without bounty.
    void FinishHeldEnemy(FBwSimEnemy& Enemy, bool bKilled, bool bReachedEnd, int32 KillerTowerId);
    // Releases the definition's summons whose health marks the enemy's health has fallen to.
    void SpawnThresholdSummons(IBwSimEvents* Sink, FBwSimEnemy& Enemy);

    // ---- Tower links and sunder pulses, phase 2 (Effects/BwSimLinks.cpp)
    // Beacon beams between linked towers, then in-range sunder pulses; both run at SimTime.
    void StepTowerLinks(float StepSeconds);
    void StepSunderPulses(float StepSeconds);
    // BeamGrid, rebuilt first when the towers or the rules changed since it was built.
    FBwBeamGrid& GetBeamGrid();
    // An enemy's first touch of a beam: the Sunder trigger waits until every enemy was handled.
    struct FBwBeamContact
    {
        int32 BeamIndex = 0;
        int32 WalkingIndex = 0;
        int32 EnemyId = 0;
    };
    // The beam phase's room, kept from step to step: each beam's amount and seconds, and the new contacts.
    TArray<float> BeamAmounts;
    TArray<float> BeamSeconds;
    TArray<FBwBeamContact> BeamContacts;

    // ---- Novas, detonations and signature bursts (Effects/BwSimNovas.cpp, BwSimDetonation.cpp)
    // After a frost nova struck the enemies: the shatter of a Splash tower and the arcs of a Chain tower.
    void NovaFusion(FBwSimTower& Tower, const TArray<int32>& EnemyIds, bool bCrit);
    // The Chain Nova fusion: a freezing burst round each enemy the chain reached.
    void ChainNova(FBwSimTower& Tower, const TArray<int32>& EnemyIds, bool bCrit);
    // Goo, then the burst of the enemy's remaining burn, poison and bleed (or, from a hit under TimeFuse, only
    // the fuse). Mode 0 from a hit, 1 a time fuse going off, 2 a fusion effect.
    void Detonate(FBwSimTower& Tower, int32 EnemyId, int32 Mode, float Share);
    // A crit on a burning, poisoned enemy: the tower's burn spreads round it and its poison bursts.
    void Plaguefire(FBwSimTower& Tower, int32 EnemyId);

    // ---- Ground and timed effects, phase 3 (Effects/BwSimGroundEffects.cpp)
    void AddBurningGround(FBwSimTower& Tower, const FVector& Location);
    void AddConfettiPatch(const FVector& Location);
    // Burning ground (of one tower, or of all with 0), then confetti.
    void StepBurningGround(float StepSeconds, int32 OnlyTowerId = 0);
    void StepConfetti(float StepSeconds);

    // ---- Enemy abilities (Enemies/BwSimEnemyAbilities.cpp)
    // Digestion, swallow readiness, guard, throw and cure, in that order.
    void StepEnemyAbilities(FBwSimEnemy& Enemy, double Now);
    // The live enemies within the radius of the centre (heights ignored) that pass the filter, nearest first by
    // 3D distance, ties to the smaller SpawnNumber, at most MaxCount of them, written over OutIds. The centre
    // is not left out: the filter decides.
    void FindAllies(const FBwSimEnemy& Centre, float Radius, int32 MaxCount,
                    const TFunction<bool(const FBwSimEnemy&)>& Filter, TArray<int32>& OutIds);
    // A guardian lets go of the wards it lost and takes on the nearest unguarded allies up to its maximum.
    void StepGuard(FBwSimEnemy& Guardian);
    // Sends the nearest allies flying up their route; whether anyone was thrown.
    bool ThrowAllies(FBwSimEnemy& Thrower, double Now);
    // Clears the statuses of the nearest afflicted allies, or heals those without any; whether anyone was cured.
    bool CureAllies(FBwSimEnemy& Curer);
    // A dying enemy taken in by the nearest ready swallower instead of dying: then it survives, held, and this
    // returns true.
    bool TrySwallowDying(FBwSimEnemy& Enemy, double Now);

    // ---- Summons in the field (Summons/BwSimSummons.cpp, BwSimSummonBites.cpp)
    // Summoning in a tower's attack turn.
    void StepSummoning(FBwSimTower& Tower, float StepSeconds);
    // Phase 5: the summons of one tower, or of all with 0.
    void StepSummons(float StepSeconds, int32 OnlyTowerId = 0);
    // A summon's clash whose damage carries its summoner's other traits: splash, chain, pierce, nova,
    // firestorm and the eater's rope, each enemy taking its best hit once.
    void SummonBite(FBwSimTower& Tower, int32 FoeId, float Damage, const FVector& BiteLocation);
    // An eating summon swallows its foe (with the tower's traits when its hits spread), then its nova and
    // firestorm go off round the foe.
    void SummonEats(FBwSimTower& Tower, int32 SummonId, FBwSimEnemy& Foe, const FBwTowerStats& Stats);

    // ---- Eaters and eating (Eaters/BwSimEaters.cpp, BwSimEaterRopes.cpp, BwSimEating.cpp; income and tallies
    // Towers/BwSimIncome.cpp)
    // The eater's part of its attack turn: it chews what its mouth holds, then swallows what fits.
    void StepEater(FBwSimTower& Tower, float StepSeconds);
    // An eater swallowing the enemies its nova froze, nearest first, while its plain EatCount has room.
    void SwallowFrozen(FBwSimTower& Tower, const TArray<int32>& EnemyIds);
    // Whether the enemy can be swallowed by an eater of these stats.
    bool CanEat(const FBwSimEnemy& Enemy, const FBwTowerStats& Stats) const;
    // One swallow into the tower's mouth, or into the summon's hold (SummonId 0: the tower itself). The bite
    // comes first; an enemy it kills is not swallowed.
    void Swallow(FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, bool bCrit, int32 SummonId);
    // The eater's crit rhythm, one swallow, then the eater ramp.
    void EatOne(FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, int32 SummonId);
    // The eater ropes: one swallow that its Pierce, Splash and Chain carry on to further enemies, which go into
    // the tower's own mouth while it has room. Visited (in and out) lists the enemies already taken or tried.
    void SwallowWithTraits(FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, TArray<int32>& Visited,
                           int32 SummonId);
    // With eater ropes and Ramp, a swallow ramps the eater up as a shot ramps a shooter.
    void AddEaterRamp(FBwSimTower& Tower, const FBwTowerStats& Stats, bool bCrit);
    // The damage of a swallow's bite: a share of the enemy's health for a roped Pierce eater, else 0.
    float GetEaterPierceBite(const FBwSimTower& Tower, const FBwSimEnemy& Enemy, const FBwTowerStats& Stats) const;
    // With rules and eater ropes, whether the tower's hits spread (Pierce, Chain or Splash that reach further).
    bool HitsSpread(const FBwSimTower& Tower, const FBwTowerStats& Stats) const;
    // Chews one slot by ChewSeconds of chewing within a step of StepSeconds; Summon is the eating summon whose
    // Hold the slot is, or null. Returns one of the Chew outcomes below.
    int32 ChewMouthSlot(FBwSimTower& Tower, FBwMouthSlot& Slot, float ChewSeconds, float StepSeconds,
                        const FBwTowerStats& Stats, FBwSimSummon* Summon);
    static constexpr int32 ChewGoing = 0;
    static constexpr int32 ChewEaten = 1;
    static constexpr int32 ChewSpatOut = 2;
    // The slot's enemy is no longer there, dead, or held by another tower.
    static constexpr int32 ChewGone = 3;
    // The factor on chewing damage that the enemy's armour leaves.
    float GetEatArmourFactor(const FBwSimEnemy& Enemy, float ArmourPierce, bool bCritPierce) const;
    // The eats the next life costs; every life eating earned in the match makes it dearer. 0 when the stats
    // earn no lives.
    int32 GetEatsForLife(const FBwTowerStats& Stats) const;
    // Books one eaten enemy toward the lives eating earns.
    void NoteEaten(FBwSimTower& Tower, const FBwTowerStats& Stats);
    // The tower's income at a wave's end, booked into its record and told; 0 when it pays none.
    int64 PayTowerIncome(int32 TowerId);
    // Adds an old tower's tallies to a tower that takes over its record; amounts of 0 or less count nothing.
    void AddTowerTallies(int32 TowerId, int64 Slows, int64 Freezes, int64 Kills);
    // Books damage of a trait (EBwTrait number) to the tower's DamageByKind; amounts of 0 or less are ignored.
    void AddTowerDamageByKind(int32 TowerId, uint8 TraitIndex, float Amount);

    // ---- Boomerangs, piercing shots and attack modifier effects (Effects/BwSimThrows.cpp,
    // Hits/BwSimThrowPasses.*, Summons/BwSimMartyrBlast.cpp; the cluster shell and cold stacks are with the hits,
    // the orbit's tick with the attack turn)
    // The enemies a thrown weapon's loop strikes, in the order it reaches them (ties to the smaller id), at most
    // Limit, written over OutIds.
    void FindEnemiesOnThrowPath(const FBwThrowPath& Path, const TArray<int32>* ExcludeIds, int32 Limit,
                                TArray<int32>& OutIds);
    // What a shot can still strike: an enemy that exists, is not dead, has a definition and is in play or held in
    // a tower's mouth.
    bool IsEnemyHittable(int32 EnemyId) const;
    // The same test on a record in hand.
    static bool IsEnemyHittable(const FBwSimEnemy& Enemy);
    // A pierce's wound on an enemy in play, draining Amount within a second. An enemy carries at most two: a
    // third replaces the one with the least left, however small the new one is.
    void AddStrain(int32 EnemyId, float Amount, int32 TowerId);
    // A martyr summon fallen in a clash blasts the enemies round its foe, sparing the foe itself.
    void MartyrBlast(FBwSimTower& Tower, int32 FoeId, const FVector& FoeLocation, float SummonHealth);

    // ---- Fields, in the order of the data model

    // Towers that relay fusion triggers, and the TowerVersion they were gathered at.
    TArray<int32> AuraTowerIds;
    uint64 AuraTowerIdsVersion = 0;
    // Pending cascade triggers and their bursts.
    TArray<FBwCascade> Cascades;
    // Set while the cascade drain runs.
    bool bRunningCascades = false;
    // When false, no fusion trigger is raised.
    bool bCreditTowers = true;
    // When false, the step leaves the Field Medics' sample of the towers' damage at 0 (a tower trial's state).
    bool bSampleTowersForMedics = true;
    // Set around the damage of a detonation.
    bool bDetonating = false;
    // Null means no rules: every rule-driven feature is off.
    const UBwGameRules* Rules = nullptr;
    // When set, the damage entry resists a hit as the damage type of this trait; set around one damage call.
    TOptional<EBwTrait> CreditKindOverride;
    // How the next damage is split over damage kinds for the tower's tallies.
    FBwDamageKindShares DamageKindShares;
    // The map's lanes, in lane order.
    TArray<TSharedPtr<IBwSimRoute>> Lanes;
    // Null means nobody listens.
    IBwSimEvents* Events = nullptr;
    // Set on open maps only.
    TSharedPtr<FBwGroundGrid> GroundGrid;
    // While true the damage entry deals no damage.
    bool bImmortalEnemies = false;
    // Gives route points their height on open maps.
    TFunction<float(const FVector2D&)> GroundHeight;
    // Match time of the step in progress.
    double SimTime = 0.0;
    // The enemy that leads the current pack (0 for none) and the pack's speed cap (never below 0).
    int32 PackLeaderId = 0;
    float PackSpeed = 0.0f;
    // The latest end time of any Focus Mark given.
    double LatestMarkEnd = 0.0;
    // The Beacon surge: its end and its multiplier (never below 1).
    double SurgeUntil = -1.0;
    float SurgeMultiplier = 1.0f;
    // Every live tower, and their ids in the order they were added.
    FBwSimTowerMap Towers;
    TArray<int32> TowerIds;
    int32 NextTowerId = 1;
    // Bumped whenever a tower is added, moved or removed, a surge starts or a snapshot is loaded: caches keyed
    // by it rebuild.
    int64 TowerVersion = 1;
    // Every enemy record not yet purged.
    FBwSimEnemyMap Enemies;
    // The enemies in play, ascending (which is spawn order).
    TArray<int32> WalkingIds;
    // The enemies held by a tower.
    TArray<int32> HeldIds;
    // The spatial index: each occupied cell's ids.
    FBwEnemyGrid EnemyGrid;
    // The largest enemy size seen × 50: widens queries that must reach an enemy's edge.
    float MaxEnemyRadius = 50.0f;
    int32 NextEnemyId = 1;
    TArray<FBwSimSummon> Summons;
    int32 NextSummonId = 1;
    TArray<FBwBurningPatch> BurningGround;
    TArray<FBwConfettiPatch> ConfettiPatches;
    double NextConfettiTick = 0.0;
    // The mutators' values, worked out before every step, and what Arms Race counts.
    float StampedeBonus = 0.0f;
    int64 ArmsRaceCount = 0;
    float ArmsRaceBonus = 0.0f;
    float MedicsHealPerSecond = 0.0f;
    double MedicsNextLook = 0.0;
    // Lives the eating towers have earned so far.
    int32 LivesEarnedByEating = 0;
    // Towers, rules, time and surge as the aura and reach code sees them.
    FBwTowerContext TowerContext;
    // The Beacon-beam cache.
    FBwBeamGrid BeamGrid;
    // Towers removed since the last purge.
    TArray<TUniquePtr<FBwSimTower>> RemovedTowers;
    // Enemies killed since the last purge, each once.
    TArray<int32> RemovedEnemyIds;

    // ---- Scratch room reused by the step, so that a steady state allocates nothing
    // The copies of WalkingIds and TowerIds that the enemy and tower phases walk.
    TArray<int32> EnemyStepIds;
    TArray<int32> TowerStepIds;
    // ---- Scratch room of the combat code (State/BwCombatScratch.h): the lists its attacks, hits and
    // deaths lend out, made on first use.
    TSharedPtr<FBwCombatScratch> CombatScratch;

private:
    // Grid cells whose arrays emptied, kept with their room for the next cell to be occupied.
    TArray<FBwEnemyGrid::node_type> SpareGridCells;
    // The candidates of FindEnemiesInRadius.
    mutable TArray<int32> RadiusScratch;

    // Room for every enemy on the board in each list of enemies the step fills, grown with the board, so
    // that crowds bunching up behind a slow never regrow one.
    size_t EnemyRoom = 0;
    void MakeRoomForEnemies();

    void FileEnemyInCell(FBwSimEnemy& Enemy, int64 CellKey);
    void RemoveFromCell(int32 EnemyId, int64 CellKey);
    void ReleaseTowerHolds(FBwSimTower& Tower);
    void CompactHeldIds();
    void RunTowerTurns(float StepSeconds, double Time);
};

// The state's snapshot fields, both ways, in order: SimTime, the three id counters, ArmsRaceCount, the surge,
// the Field Medics values, NextConfettiTick, then the summons, burning patches and confetti patches as bounded
// arrays. Reading bumps TowerVersion. Enemies are not part of it: resume points are taken when all is quiet.
void BwSerializeSimSnapshot(FArchive& Ar, FBwSimState& State);
