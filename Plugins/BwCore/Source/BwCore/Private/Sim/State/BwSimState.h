#pragma once

// The simulated match: every tower and enemy as a plain record under its simulation id, the lanes they walk,
// the spatial grid that range queries use, the effect lists the phases tick and the mutator counters. It holds
// no actor and no engine object besides the rules, so a match, a tower trial or a check simulates by building
// one, adding towers, spawning enemies and stepping it.
//
// This header is the state's own: its records and fields, and the entry points the match, the HUD, the checks
// and the other sections call. What each section does with the state is declared in the section's own header,
// as functions that take the state first:
//   Movement/BwSimMovement.h   walking, getting through, segments, ground-grid blockers, summon posts
//   Towers/BwSimTowers.h       a tower's turn, its attacks, crit and nova rhythm, target picking
//   Hits/BwSimHits.h           the one hit, armour in force, cold stacks, cluster shells
//   Statuses/BwSimStatuses.h   what statuses do once on: sunder stacking, bleeding, shocks, spreading, sharing
//   Enemies/BwSimEnemies.h     the per-enemy step, enemy abilities, death
//   Effects/BwSimEffects.h     beams and pulses, novas, detonation, ground effects, thrown weapons, strains
//   Fusions/BwSimFusions.h     fusion triggers and cascades
//   Summons/BwSimSummons.h     summoning, the summons' phase, bites, martyr blasts, holds
//   Eaters/BwSimEaters.h       eating towers: swallowing, chewing, the lives eating earns
// The combat code's scratch lists are the state's private room (State/BwCombatScratch.h).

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
#include "Sim/State/BwEnemyRecordPool.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimEnemyMap.h"
#include "Sim/State/BwSimSettings.h"
#include "Sim/State/BwSimTower.h"
#include "Sim/Statuses/BwDamageOverTime.h"
#include "Sim/Summons/BwSimSummon.h"
#include "Sim/Towers/BwTowerContext.h"
#include "Text/String.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class FArchive;
class FBwPhaseRun;
struct FBwMouthKind;
class FBwTraitDamages;
class IBwSimEvents;
class IBwSimRoute;
class UBwEnemyDefinition;
class UBwGameRules;
struct FBwClusterShare;
struct FBwCombatScratch;
struct FBwGroundGrid;
struct FBwMergeRules;

// ---- Records: State/BwSimTower.h, State/BwSimEnemy.h

// How far past its table (in ids) a record may be and still be indexed.
inline constexpr int64 BwMaxIdTableGap = 4096;

// The spatial grid's cell side in world units.
inline constexpr double BwEnemyGridCellSize = 500.0;

// The cell key of a point: the x cell (floor(x / 500)) in the high 32 bits, the y cell in the low 32 bits.
int64 BwEnemyGridCellKey(const FVector& Location);

// Whether the coordinate lies in the band [Cell × 500, Cell × 500 + 499) of its cell, where the cell key's floor of
// the quotient gives Cell for certain: from the band's start the quotient is at least Cell, and 499 short of the
// next cell's start it stays far below Cell + 1 after rounding. The last unit of a cell is left to the division.
// Both ends are exact doubles, and the difference keeps its sign and cannot round across 499.
inline bool BwIsInGridCellBand(const double Coordinate, const int32 Cell)
{
    constexpr double Band = BwEnemyGridCellSize - 1.0;
    const double Into = Coordinate - static_cast<double>(Cell) * BwEnemyGridCellSize;
    return Into >= 0.0 && Into < Band;
}

#if defined(__SSE2__)
// BwIsSurelyInGridCell of a place's x and y held together (x low), for a caller that has them at hand.
inline bool BwIsSurelyInGridCellXY(const __m128d PlaceXY, const int64 CellKey)
{
    // Every walking enemy asks this every step: both axes at once, with the same sums as the band test of each.
    // The key holds y in its low half and x in its high one: swapped, the cells line up with the place's x and y.
    const __m128i Cells = _mm_shuffle_epi32(_mm_cvtsi64_si128(CellKey), _MM_SHUFFLE(3, 2, 0, 1));
    const __m128d Starts = _mm_mul_pd(_mm_cvtepi32_pd(Cells), _mm_set1_pd(BwEnemyGridCellSize));
    const __m128d Into = _mm_sub_pd(PlaceXY, Starts);
    const __m128d InBand =
        _mm_and_pd(_mm_cmpge_pd(Into, _mm_setzero_pd()), _mm_cmplt_pd(Into, _mm_set1_pd(BwEnemyGridCellSize - 1.0)));
    return _mm_movemask_pd(InBand) == 3;
}
#endif

// Whether BwEnemyGridCellKey(Location) is certainly the key, without its divisions (never for NaN).
inline bool BwIsSurelyInGridCell(const FVector& Location, const int64 CellKey)
{
#if defined(__SSE2__)
    static_assert(offsetof(FVector, Y) == offsetof(FVector, X) + sizeof(double));
    return BwIsSurelyInGridCellXY(_mm_loadu_pd(&Location.X), CellKey);
#else
    const int32 CellX = static_cast<int32>(static_cast<uint64>(CellKey) >> 32);
    const int32 CellY = static_cast<int32>(static_cast<uint32>(static_cast<uint64>(CellKey)));
    return BwIsInGridCellBand(Location.X, CellX) && BwIsInGridCellBand(Location.Y, CellY);
#endif
}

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
// One occupied cell of the enemy grid: its enemies' ids, ascending, and each one's record beside it, so that a
// query reads the records without looking their ids up.
struct FBwEnemyGridCell
{
    TArray<int32> Ids;
    TArray<FBwSimEnemy*> Records;
};
using FBwEnemyGrid = std::unordered_map<int64, FBwEnemyGridCell, FBwEnemyGridKeyHash>;

// ---- The state

struct FBwSimState
{
    // ---- Records, ids, the grid and the queries (State/BwSimState.cpp)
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

    // ---- Changes the match makes to a tower record (Towers/BwSimTowerRecords.cpp)
    // A tower set up again under its id: spec, mastery rank, training and spent gold replaced, placed anew (its
    // first attack a quarter second away). False when there is no such tower.
    bool UpdateTower(int32 TowerId, const FBwTowerSpec& Spec, int32 MasteryRank, const FBwTraining& Training,
                     int64 TotalSpent);
    void SetTowerTargeting(int32 TowerId, EBwTargetingMode Mode);
    // The record changed a field its actor shows: the next sync copies it. Every change in play comes through
    // here, so the set's revision never stands still while a record's moves (a loaded record bumps its own, and
    // the load moves TowerVersion).
    void NoteTowerShown(FBwSimTower& Tower)
    {
        ++Tower.ShownRevision;
        ++TowersShownRevision;
    }

    // Returns the new enemy's id. Needs a definition and either a lane or a route (a programming error
    // otherwise). The route is taken over; null means the enemy walks its lane.
    int32 SpawnEnemy(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, float StartDistance, int32 SpawnNumber,
                     TSharedPtr<IBwSimRoute> Route, int32 Lane);
    // The record whatever its state (dead ones too, until the purge); callers test aliveness themselves.
    FBwSimEnemy* FindEnemy(int32 EnemyId);
    const FBwSimEnemy* FindEnemy(int32 EnemyId) const;
    // The record pool's count of changes (FBwEnemyRecordPool::GetChanges): while it stands, the records FindEnemy
    // found are where it found them, and an id that found none still finds none.
    uint64 GetEnemyRecordChanges() const { return EnemyRecords->GetChanges(); }
    // Asks the memory for the id table's entry of the id ahead of a FindEnemy of it, a hint that changes nothing.
    // Where enemies die and spawn all the time the living lie far apart in the table, a line or more each: a walk
    // over them in id order misses in it at every one.
    void PrefetchEnemyIndex(int32 EnemyId) const;
    // Asks ahead, for a loop that hits each listed enemy in turn and stands at Index, for the id table's entry of one
    // far ahead and the lines a hit reads of a nearer one's record: a hint that changes nothing. A range query reads
    // only a record's place, and on a board where enemies die and spawn all the time the ones it finds lie anywhere.
    void PrefetchStruckEnemies(const TArray<int32>& EnemyIds, size_t Index) const;
    // What an eating tower holds, grouped by enemy kind and boss flag in the order first held, each count at most
    // 255; ids of enemies gone or without a kind are left out.
    void BuildTowerMouth(const FBwSimTower& Tower, TArray<FBwMouthKind>& OutMouth) const;
    // Whether the enemy of that id exists and is alive (in play, not dead, not held).
    bool IsEnemyAlive(int32 EnemyId) const;
    // What a shot can still strike: an enemy that exists, is not dead, has a definition and is in play or held in
    // a tower's mouth.
    bool IsEnemyHittable(int32 EnemyId) const;
    // The same test on a record in hand; inline, as every damage entry asks.
    static bool IsEnemyHittable(const FBwSimEnemy& Enemy)
    {
        return !Enemy.bDead && Enemy.Definition && (!Enemy.bHeld || Enemy.HolderTowerId != 0);
    }
    // Takes an enemy out of play for good: its wards are let go, its living segments vanish first, and
    // OnEnemyRemoved comes last. The record stays, marked dead, until the purge.
    void KillEnemy(FBwSimEnemy& Enemy);
    // KillEnemy for an enemy that exists and is not dead.
    void RemoveEnemyById(int32 EnemyId);
    // While one stands, the enemies killed stay in WalkingIds, marked dead (as every walker of the list skips),
    // and the outermost one's end takes them all off in one pass, instead of each kill moving the list's tail.
    // The fixed step stands one; so may a caller that kills many enemies at once.
    class FKillBatch
    {
    public:
        explicit FKillBatch(FBwSimState& InState) : State(InState) { ++State.KillBatchDepth; }
        ~FKillBatch();
        FKillBatch(const FKillBatch&) = delete;
        FKillBatch& operator=(const FKillBatch&) = delete;

    private:
        FBwSimState& State;
    };
    // Frees the records of the enemies killed and the towers removed since the last purge. Once deaths and
    // spawns have scattered enough records in memory, moves them back into id order (no record's contents, id or
    // order of iteration change): no record may be held by address across it.
    void PurgeRemovedEnemies();

    // Takes the enemy out of the spatial grid.
    void ReleaseEnemy(FBwSimEnemy& Enemy);
    // Files the enemy under the cell of its location (a dead one is left alone).
    void UpdateEnemyCell(FBwSimEnemy& Enemy);
    // The same for an enemy its caller knows to be alive, without the test: the walk's, every step.
    void UpdateLivingEnemyCell(FBwSimEnemy& Enemy);
    // Puts the enemy there and refiles it; unknown ids are ignored.
    void SetEnemyLocation(int32 EnemyId, const FVector& Location);
    // Appends the ids filed in the cells the circle touches, then sorts the whole array ascending. Callers
    // filter by distance and aliveness.
    void QueryEnemies(const FVector& Point, float Radius, TArray<int32>& OutIds) const;
    // Appends the alive enemies within the radius (heights ignored), then those held by a tower within it.
    void FindEnemiesInRadius(const FVector& Point, float Radius, TArray<int32>& OutIds) const;
    // Whether FindEnemiesInRadius would list anyone, for a caller that lists them with it when it would: a search
    // that finds nobody is booked as FindEnemiesInRadius books it, one that finds someone is left to that call.
    bool FindsEnemiesInRadius(const FVector& Point, float Radius) const;
    // The grid's cell, or null when it is not occupied.
    const FBwEnemyGridCell* FindGridCell(int32 CellX, int32 CellY) const;
    // When the grid's flat window covers every cell from (MinX, MinY) to (MaxX, MaxY), its slot for (MinX, MinY)
    // (the cell there, or null when it is empty), with the cells up to MaxY after it and each next column
    // OutColumnStride slots on; null when it does not cover them all.
    const FBwEnemyGridCell* const* FindGridWindowBlock(int64 MinX, int64 MinY, int64 MaxX, int64 MaxY,
                                                       size_t& OutColumnStride) const;
    // While no occupied cell lies outside the flat window, narrows the cells from (MinX, MinY) to (MaxX, MaxY) to
    // the window's share of them, false when that is none; otherwise leaves them as they are.
    bool NarrowToGridWindow(int64& MinX, int64& MinY, int64& MaxX, int64& MaxY) const;

    // The Focus Mark power; false when the enemy is not in play or the seconds are not above 0.
    bool MarkEnemy(int32 EnemyId, float Seconds, float Bonus, int32 Player);
    // The Beacon Surge: auras and beams count the multiplier (at least 1) over for the seconds (at least 0), and
    // the towers' auras are worked out again.
    void StartSurge(float Seconds, float Multiplier);
    // Sets bInPack; the record, or null when there is no such enemy.
    FBwSimEnemy* SetEnemyPackFlag(int32 EnemyId);
    // Puts an enemy that a tower held or spat out back into play.
    void ReleaseHeldEnemy(FBwSimEnemy& Enemy);

    // ---- Lanes, routes and open ground (State/BwSimState.cpp, Movement/BwSimMovement.cpp)
    // The route an enemy walks: its own, else its lane (lane 0 for a lane out of range), else null.
    IBwSimRoute* GetEnemyRoute(const FBwSimEnemy& Enemy) const;
    // Location = the route's point at Distance plus the offset, Facing = its heading there; refiles the enemy.
    void PlaceEnemyOnRoute(FBwSimEnemy& Enemy, const FVector& Offset);
    // The same on a route the caller has just looked up with GetEnemyRoute (null: only refiles the enemy).
    void PlaceEnemyOnRoute(FBwSimEnemy& Enemy, const IBwSimRoute* Route, const FVector& Offset);
    // The share of its whole way the enemy has walked: t / (r + t), t walked, r left on its route; 0 when both
    // are 0.
    float GetEnemyWayFraction(const FBwSimEnemy& Enemy) const;
    // Route length minus Distance, never below 0; 0 without a route.
    float GetDistanceToGoal(const FBwSimEnemy& Enemy) const;
    // The lane whose nearest sampled point lies nearest the point (ties to the earlier lane), and that
    // distance on it; lane 0 and distance 0 without lanes.
    int32 FindNearestLane(const FVector& Point, float& OutDistance) const;
    // Hands the state its grid (null on maps without one) and the height of the ground under a point, and
    // registers every tower with the grid.
    void SetWalkableGround(TSharedPtr<FBwGroundGrid> Grid, TFunction<float(const FVector2D&)> HeightFunction);
    // A foliage patch's circle as a ground blocker (key 2^40 + its index), and its removal; nothing without a
    // grid.
    void AddFoliageBlocker(int32 Index, const FVector2D& Location, float Radius);
    void RemoveFoliageBlocker(int32 Index);
    // Phase 0: rebuild the ground grid and give every walking enemy with its own route a new route to a goal.
    void RerouteEnemies();
    // A new route of points from the point to the nearest goal (a ground grid must be set). With no way, the
    // route is the point alone, so the enemy gets through at its next step.
    TSharedPtr<IBwSimRoute> FindRouteToGoal(const FVector2D& Point);
    // The same, re-routing first when the grid changed; null without a ground grid.
    TSharedPtr<IBwSimRoute> FindRouteFrom(const FVector2D& Point);
    // Makes the enemies behind a head its body segments, in order, and places them; unknown heads are ignored.
    void SetEnemySegments(int32 HeadId, const TArray<int32>& SegmentIds, float Spacing, float ArmorPerLostSegment);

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

    // ---- Towers as the others see them (Towers/BwSimTowerStats.cpp, Effects/BwSimLinks.cpp,
    // Towers/BwSimIncome.cpp, Eaters/BwSimEating.cpp)
    // The context with its tower list rebuilt when the tower version or rules changed, time and surge fresh.
    const FBwTowerContext& GetTowerContext() const;
    // (1 + its reach Total) × the Range of its stats.
    float GetTowerRange(const FBwSimTower& Tower) const;
    // The stacked fire-rate bonus of the auras that reach the tower.
    float GetAuraBonus(const FBwSimTower& Tower) const;
    // Under the Fatigue mutator 1 - 1 / (m × FatiguePerMinute + 1), m the minutes of simulation time since the
    // tower was placed; else 0.
    float GetFatigue(const FBwSimTower& Tower) const;
    // (1 + RampBonus) × (1 + its aura bonus) × (1 - its fatigue now).
    float GetTowerSpeedFactor(const FBwSimTower& Tower) const;
    // BeamGrid, rebuilt first when the towers or the rules changed since it was built.
    const FBwBeamGrid& GetBeamGrid() const;
    // The tower's income at a wave's end, booked into its record and told; 0 when it pays none.
    int64 PayTowerIncome(int32 TowerId);
    // Adds an old tower's tallies to a tower that takes over its record; amounts of 0 or less count nothing.
    void AddTowerTallies(int32 TowerId, int64 Slows, int64 Freezes, int64 Kills);
    // Books damage of a trait (EBwTrait number) to the tower's DamageByKind; amounts of 0 or less are ignored.
    void AddTowerDamageByKind(int32 TowerId, uint8 TraitIndex, float Amount);
    // The eats the next life costs; every life eating earned in the match makes it dearer. 0 when the stats
    // earn no lives.
    int32 GetEatsForLife(const FBwTowerStats& Stats) const;

    // ---- Damage and statuses put on enemies (Hits/BwSimDamage.cpp, Statuses/BwSimStatuses.cpp)
    // Damage dealt, including what a guardian took for it; 0 when nothing happened.
    float ApplyDamage(int32 EnemyId, float Amount, EBwDamageKind Kind, int32 SourceTowerId, bool bCrit);
    // The same on records in hand: the enemy and the tower that deals it (null for none).
    float ApplyDamageTo(FBwSimEnemy& Enemy, float Amount, EBwDamageKind Kind, FBwSimTower* SourceTower, bool bCrit);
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
    // A shot moving on from the enemy it hit to a further one: the further enemy receives what the hit one is
    // still suffering (burn, poison stacks it lacks, slow, timed slows as one, bleed), credited to the tower, for
    // what is left of each. Read from a copy of the giver, which may be dead; nothing for a receiver out of play.
    void CarryStatuses(const FBwSimTower& SourceTower, int32 GiverId, int32 ReceiverId);
    // The armour the ordered pair (TowerA, TowerB) takes off; a single tower passes its id twice or B = 0.
    void ApplyTowerSunder(int32 EnemyId, int32 TowerA, int32 TowerB, float Amount, double EndTime, bool bRaw);

    // ---- What the match drives at waves and levels (State/BwSimMatch.cpp)
    // The pack a boss wave's leader heads (0 for none) and its speed cap; a negative cap counts as 0.
    void SetPack(int32 Pack, float Strength);
    // The simulation's share of a wave's start: lives earned by eating count from 0 again, and towers that
    // deliver nothing and neither summon nor eat have acted (shooters, summoners and eaters only once they do).
    void OnWaveStart();
    // Raises the tower one level, choosing the branch at a branch point (ChooseMastery gives the owner's mastery
    // rank of the branched spec, -1 to keep the rank); false changes nothing.
    bool LevelUpTower(int32 TowerId, int64 GoldPaid, int32 BranchIndex,
                      const TFunction<int32(const FBwTowerSpec&)>& ChooseMastery);

    // ---- Fields, in the order of the data model

    // Towers that relay fusion triggers, and the TowerVersion they were gathered at (a cache).
    mutable TArray<int32> AuraTowerIds;
    mutable uint64 AuraTowerIdsVersion = 0;
    // Towers that sunder every enemy within their range each step, and the TowerVersion and rules they were
    // gathered for (a cache): most boards have none, and their step need not look at every tower to know it.
    mutable TArray<int32> SunderPulseTowerIds;
    mutable int64 SunderPulseTowerIdsVersion = 0;
    mutable const UBwGameRules* SunderPulseTowerIdsRules = nullptr;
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
    // The process's settings when the state was made, unless the match or a test sets others.
    FBwSimSettings Settings = BwGetProcessSimSettings();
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
    // The live towers by id (null for an id removed or never used), so that FindTower is an index.
    TArray<FBwSimTower*> TowerById;
    int32 NextTowerId = 1;
    // Bumped whenever a tower is added, moved or removed, a surge starts or a snapshot is loaded: caches keyed
    // by it rebuild.
    int64 TowerVersion = 1;
    // Moves with every record's ShownRevision (NoteTowerShown): while it stands still, no tower actor has
    // anything new to copy.
    uint64 TowersShownRevision = 0;
    // Every enemy record not yet purged (each made in and handed back to the state's record pool).
    FBwSimEnemyMap Enemies;
    // The same records by id, from EnemyIdBase on (null once purged), so that FindEnemy is an index. Ids only
    // grow, so the purged ones at the front are dropped now and again and the table stays the size of the board.
    TArray<FBwSimEnemy*> EnemyById;
    int32 EnemyIdBase = 1;
    // Records whose ids lie more than BwMaxIdTableGap past a table (ids a resume point gave): the tables stay
    // small whatever a file says, and these are found through the maps.
    int32 UnindexedTowers = 0;
    int32 UnindexedEnemies = 0;
    // The enemies in play, ascending (which is spawn order); while a kill batch stands, its killed too, dead.
    TArray<int32> WalkingIds;
    // The enemies held by a tower.
    TArray<int32> HeldIds;
    // The spatial index: each occupied cell's ids.
    FBwEnemyGrid EnemyGrid;
    // The largest enemy radius seen: widens queries that must reach an enemy's edge.
    float MaxEnemyRadius = BwEnemyRadiusPerSize;
    int32 NextEnemyId = 1;
    TArray<FBwSimSummon> Summons;
    int32 NextSummonId = 1;
    TArray<FBwBurningPatch> BurningGround;
    TArray<FBwConfettiPatch> ConfettiPatches;
    double NextConfettiTick = 0.0;
    // The mutators' values, worked out before every step, and what Arms Race counts.
    float StampedeBonus = 0.0f;
    // The stampede's factor the speeds kept with the plain walk's answers (FBwSimEnemy::PlainWalk)
    // stand at: the enemy phase forgets them all when its own factor is another.
    float KeptSpeedStampede = 1.0f;
    int64 ArmsRaceCount = 0;
    float ArmsRaceBonus = 0.0f;
    float MedicsHealPerSecond = 0.0f;
    double MedicsNextLook = 0.0;
    // Lives the eating towers have earned so far.
    int32 LivesEarnedByEating = 0;
    // Towers, rules, time and surge as the aura and reach code sees them (a cache).
    mutable FBwTowerContext TowerContext;
    // The Beacon-beam cache.
    mutable FBwBeamGrid BeamGrid;
    // Towers removed since the last purge.
    TArray<TUniquePtr<FBwSimTower>> RemovedTowers;
    // Enemies killed since the last purge, each once.
    TArray<int32> RemovedEnemyIds;

private:
    // The combat code's scratch lists (State/BwCombatScratch.h), reached through BwCombatScratchOf.
    TUniquePtr<FBwCombatScratch> CombatScratch;
    // Where the enemy records live (State/BwEnemyRecordPool.h). The destructor hands them back first.
    TUniquePtr<FBwEnemyRecordPool> EnemyRecords;
    friend FBwCombatScratch& BwCombatScratchOf(const FBwSimState& State);

    // ---- Scratch room reused by the step, so that a steady state allocates nothing
    // Kill batches standing, and the ids their kills left in WalkingIds (once each, in the order killed).
    int32 KillBatchDepth = 0;
    TArray<int32> KilledWhileListed;
    // Takes a killed enemy off WalkingIds, or leaves it there for the kill batch to take.
    void UnlistKilledEnemy(int32 EnemyId, bool bWasDead);
    // Takes the kill batch's enemies off WalkingIds.
    void UnlistBatchedKills();
    // The copy of TowerIds that the tower phase walks. The enemy phase walks WalkingIds itself: its walk finds every
    // listed record before the first turn, and reads the list no more.
    TArray<int32> TowerStepIds;
    // The TowerVersion TowerStepIds was copied at: every change of TowerIds moves the version, so while it stands
    // the copy still holds (0: none made yet).
    int64 TowerStepIdsVersion = 0;
    // Grid cells whose arrays emptied, kept with their room for the next cell to be occupied.
    TArray<FBwEnemyGrid::node_type> SpareGridCells;
    // The room every grid cell has: doubled for all of them (spares too) when one fills up, so that crowds
    // bunching up stop regrowing cells once the board has seen its worst.
    size_t GridCellRoom = 0;
    // A flat window over the occupied region, column by column, each slot an occupied cell or null, so that
    // a query finds its cells by index instead of hashing. It is laid anew, with a margin, when a cell is made
    // outside it; a cell it cannot take (the region has grown past its limit) is found through the map and
    // counted, and while none is counted a cell outside the window is known to be empty.
    TArray<FBwEnemyGridCell*> GridWindow;
    int64 GridWindowX = 0;
    int64 GridWindowY = 0;
    uint64 GridWindowWidth = 0;
    uint64 GridWindowHeight = 0;
    int64 CellsOutsideWindow = 0;
    // FindGridCell by key, for the grid's upkeep.
    FBwEnemyGridCell* FindGridCellOf(int64 CellKey);
    // The slot of the cell, or null when the window does not cover it.
    FBwEnemyGridCell* const* FindGridWindowSlot(int32 CellX, int32 CellY) const;
    FBwEnemyGridCell** FindGridWindowSlot(int32 CellX, int32 CellY);
    // Records a cell just made (the map's own) in the window, laying the window anew when it lies outside.
    void AddCellToWindow(int64 CellKey, FBwEnemyGridCell& Cell);
    // Forgets a cell about to leave the map.
    void RemoveCellFromWindow(int64 CellKey);
    const FBwEnemyGridCell* FindGridCellOutsideWindow(int32 CellX, int32 CellY) const;
    // FindNearestLane's answers (summon posts ask it about the same few points again and again, and each answer
    // samples every lane whole), valid while Lanes holds the routes they were found on, which the memo keeps.
    struct FNearestLane
    {
        FVector Point = FVector::ZeroVector;
        int32 Lane = 0;
        float Distance = 0.0f;
    };
    static constexpr size_t NearestLaneMemoRoom = 64;
    mutable TArray<FNearestLane> NearestLaneMemo;
    mutable TArray<TSharedPtr<IBwSimRoute>> NearestLaneMemoLanes;

    // The empty slots at the front of EnemyById: its first record stands at this index.
    size_t EnemyByIdLeading = 0;
    // Room for every enemy on the board in each list of enemies the step fills, grown with the board, so
    // that crowds bunching up behind a slow never regrow one.
    size_t EnemyRoom = 0;
    void MakeRoomForEnemies();
    // Room for a cascade of every tower at once, in the pending list and among the spares, grown with the
    // towers, so that a step whose towers all fire at once never grows either.
    void MakeRoomForCascades();

    void IndexTower(FBwSimTower& Tower);
    void UnindexTower(const FBwSimTower& Tower);
    void IndexEnemy(FBwSimEnemy& Enemy);
    void UnindexEnemy(const FBwSimEnemy& Enemy);
    FBwSimTower* FindUnindexedTower(int32 TowerId) const;
    FBwSimEnemy* FindUnindexedEnemy(int32 EnemyId) const;
    // UpdateEnemyCell past its quick answer: the cell worked out and the enemy moved to it if it changed.
    void RefileEnemy(FBwSimEnemy& Enemy);
    void FileEnemyInCell(FBwSimEnemy& Enemy, int64 CellKey);
    void RemoveFromCell(int32 EnemyId, int64 CellKey);
    void ReleaseTowerHolds(FBwSimTower& Tower);
    // Closes some of the gaps the dead left among the enemy records, a sweep's bounded share a purge, and tells
    // every table the moved records' new places.
    void SweepEnemyRecords();
    // The records a sweep moved, kept with its room.
    TArray<FBwSimEnemy*> SweptRecords;
    // The purged records' tower-sunder lists, emptied, whose room the next spawns take: a board where enemies
    // die and spawn all the time then neither frees nor allocates one.
    TArray<TArray<FBwTowerSunder>> SpareTowerSunders;
    // After a record moved: the id table and the map point at its new place (its grid cell is the caller's).
    void RepointEnemy(FBwSimEnemy& Enemy);
    // Moves the enemy records into id order in their pool and tells every table their new places.
    void CompactEnemyRecords();
    // Its lists of the records in id order and of their ids, kept with their room.
    TArray<FBwSimEnemy*> CompactionOrder;
    TArray<int32> CompactionIds;
    // The newest record's id, and whether a record was made under a lower id than one made before it (a counter
    // set back): a sweep keeps the records in the order they were made, so only Compact puts those in id order.
    int32 NewestRecordId = 0;
    bool bRecordsOutOfIdOrder = false;
    void CompactHeldIds();
    void RunTowerTurns(float StepSeconds, double Time, FBwPhaseRun& Phases);
};

inline FBwSimTower* FBwSimState::FindTower(const int32 TowerId)
{
    // One unsigned test: a negative id turns into one past the table's end, and slot 0 is never filled.
    const size_t Slot = static_cast<uint32>(TowerId);
    FBwSimTower* const Indexed = Slot < TowerById.size() ? TowerById[Slot] : nullptr;
    return Indexed || UnindexedTowers == 0 ? Indexed : FindUnindexedTower(TowerId);
}

inline const FBwSimTower* FBwSimState::FindTower(const int32 TowerId) const
{
    return const_cast<FBwSimState*>(this)->FindTower(TowerId);
}

inline FBwSimEnemy* FBwSimState::FindEnemy(const int32 EnemyId)
{
    // One unsigned test: a slot before the table's first turns into one past its end.
    const uint64 Slot = static_cast<uint64>(static_cast<int64>(EnemyId) - EnemyIdBase);
    FBwSimEnemy* const Indexed = Slot < EnemyById.size() ? EnemyById[static_cast<size_t>(Slot)] : nullptr;
    return Indexed || UnindexedEnemies == 0 ? Indexed : FindUnindexedEnemy(EnemyId);
}

inline void FBwSimState::UpdateEnemyCell(FBwSimEnemy& Enemy)
{
    if (!Enemy.bDead)
    {
        UpdateLivingEnemyCell(Enemy);
    }
}

inline void FBwSimState::UpdateLivingEnemyCell(FBwSimEnemy& Enemy)
{
    // Most steps leave an enemy well inside its cell. The key of no cell is also a cell's key: it takes the long
    // way, as an unfiled enemy must.
    if (Enemy.GridCell != BwNoGridCell && BwIsSurelyInGridCell(Enemy.Location, Enemy.GridCell))
    {
        return;
    }
    RefileEnemy(Enemy);
}

inline const FBwEnemyGridCell* const* FBwSimState::FindGridWindowBlock(const int64 MinX, const int64 MinY,
                                                                       const int64 MaxX, const int64 MaxY,
                                                                       size_t& OutColumnStride) const
{
    // Left of or below the window a difference wraps round to far past it.
    const uint64 FirstColumn = static_cast<uint64>(MinX - GridWindowX);
    const uint64 FirstRow = static_cast<uint64>(MinY - GridWindowY);
    if (FirstColumn >= GridWindowWidth || FirstRow >= GridWindowHeight ||
        static_cast<uint64>(MaxX - GridWindowX) >= GridWindowWidth ||
        static_cast<uint64>(MaxY - GridWindowY) >= GridWindowHeight)
    {
        return nullptr;
    }
    OutColumnStride = static_cast<size_t>(GridWindowHeight);
    return GridWindow.data() + FirstColumn * GridWindowHeight + FirstRow;
}

inline bool FBwSimState::NarrowToGridWindow(int64& MinX, int64& MinY, int64& MaxX, int64& MaxY) const
{
    if (CellsOutsideWindow != 0)
    {
        return true;
    }
    // The window's last column and row: an empty window's lie before its first, and nothing is left.
    MinX = std::max(MinX, GridWindowX);
    MinY = std::max(MinY, GridWindowY);
    MaxX = std::min(MaxX, GridWindowX + static_cast<int64>(GridWindowWidth) - 1);
    MaxY = std::min(MaxY, GridWindowY + static_cast<int64>(GridWindowHeight) - 1);
    return MinX <= MaxX && MinY <= MaxY;
}

inline FBwEnemyGridCell* const* FBwSimState::FindGridWindowSlot(const int32 CellX, const int32 CellY) const
{
    // Left of or below the window the difference wraps round to a slot far past it.
    const uint64 Column = static_cast<uint64>(static_cast<int64>(CellX) - GridWindowX);
    const uint64 Row = static_cast<uint64>(static_cast<int64>(CellY) - GridWindowY);
    return Column < GridWindowWidth && Row < GridWindowHeight ? &GridWindow[Column * GridWindowHeight + Row] : nullptr;
}

inline const FBwEnemyGridCell* FBwSimState::FindGridCell(const int32 CellX, const int32 CellY) const
{
    if (FBwEnemyGridCell* const* const Slot = FindGridWindowSlot(CellX, CellY))
    {
        return *Slot;
    }
    return CellsOutsideWindow == 0 ? nullptr : FindGridCellOutsideWindow(CellX, CellY);
}

inline void FBwSimState::PrefetchEnemyIndex(const int32 EnemyId) const
{
    // A prefetch never faults, so an id outside the table asks for a line nobody reads and no more; the compiler
    // drops a prefetch behind the bounds test here, so there is none.
    const uintptr_t Entry = reinterpret_cast<uintptr_t>(EnemyById.data()) +
                            static_cast<uintptr_t>(static_cast<int64>(EnemyId) - EnemyIdBase) * sizeof(FBwSimEnemy*);
    __builtin_prefetch(reinterpret_cast<const void*>(Entry));
}

inline const FBwSimEnemy* FBwSimState::FindEnemy(const int32 EnemyId) const
{
    return const_cast<FBwSimState*>(this)->FindEnemy(EnemyId);
}

inline void FBwSimState::PrefetchStruckEnemies(const TArray<int32>& EnemyIds, const size_t Index) const
{
    constexpr size_t RecordAhead = 4;
    constexpr size_t IndexAhead = 2 * RecordAhead;
    if (Index + IndexAhead < EnemyIds.size())
    {
        PrefetchEnemyIndex(EnemyIds[Index + IndexAhead]);
    }
    if (Index + RecordAhead >= EnemyIds.size())
    {
        return;
    }
    if (const FBwSimEnemy* const Ahead = FindEnemy(EnemyIds[Index + RecordAhead]))
    {
        // The statuses, the resistances and armour, the shield and marks, the burn and the poison.
        __builtin_prefetch(&Ahead->StatusFlags);
        __builtin_prefetch(&Ahead->Stats);
        __builtin_prefetch(&Ahead->Shield);
        __builtin_prefetch(&Ahead->Burn);
        __builtin_prefetch(&Ahead->Poison);
    }
}

// Strike(EnemyId) for each listed id in turn, asking ahead as PrefetchStruckEnemies does.
template <class FStrike>
void BwForEachStruckEnemy(const FBwSimState& State, const TArray<int32>& EnemyIds, FStrike&& Strike)
{
    for (size_t Index = 0; Index < EnemyIds.size(); ++Index)
    {
        State.PrefetchStruckEnemies(EnemyIds, Index);
        Strike(EnemyIds[Index]);
    }
}

inline IBwSimRoute* FBwSimState::GetEnemyRoute(const FBwSimEnemy& Enemy) const
{
    if (Enemy.Route)
    {
        return Enemy.Route.get();
    }
    if (Lanes.empty())
    {
        return nullptr;
    }
    // One unsigned test: a negative lane turns into a number past every lane.
    const size_t Lane = static_cast<uint32>(Enemy.Lane);
    return Lanes[Lane < Lanes.size() ? Lane : 0].get();
}

// The state's snapshot fields, both ways, in order: SimTime, the three id counters, ArmsRaceCount, the surge,
// the Field Medics values, NextConfettiTick, the summons, burning patches and confetti patches as bounded
// arrays, then LivesEarnedByEating (a negative count read is refused and reads as 0). Reading bumps
// TowerVersion. Enemies are not part of it: resume points are taken when all is quiet.
void BwSerializeSimSnapshot(FArchive& Ar, FBwSimState& State);
