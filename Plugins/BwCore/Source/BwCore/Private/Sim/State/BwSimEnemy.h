#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Rules/BwEnemyStats.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/Statuses/BwDamageOverTime.h"

#include <limits>

class IBwSimRoute;
class UBwEnemyDefinition;
struct FBwStatusCurve;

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

// The statuses the status step looks after, one bit each in an enemy's StatusFlags.
namespace BwStatusBit
{
inline constexpr uint16 Slow = 1u << 0;
inline constexpr uint16 Goo = 1u << 1;
inline constexpr uint16 Bleed = 1u << 2;
inline constexpr uint16 TimedSlow = 1u << 3;
inline constexpr uint16 Chill = 1u << 4;
inline constexpr uint16 TowerSunder = 1u << 5;
inline constexpr uint16 Fuse = 1u << 6;
inline constexpr uint16 Burn = 1u << 7;
inline constexpr uint16 Poison = 1u << 8;
inline constexpr uint16 Strain = 1u << 9;
} // namespace BwStatusBit

// What an enemy's walk found of its plain walk (FBwSimEnemy::PlainWalk). The numbers are what a fresh record holds
// (0) and what the walk tests for first (1), its usual answer.
enum class EBwPlainWalk : uint8
{
    // Not found yet, or found not to walk plainly: the walk asks.
    Unknown = 0,
    // Walks plainly, and the Speed its last walk left stands with the answer.
    KeptSpeed = 1,
    // Walks plainly at a speed worked out each step: it sprints or walks in a pack, or its last walk found a chill
    // or a timed slow flagged.
    OwnPace = 2,
};

// The spatial grid's key of no cell.
inline constexpr int64 BwNoGridCell = std::numeric_limits<int64>::min();

// The least speed factor any slow leaves.
inline constexpr float BwMinSpeedFactor = 0.10000002f;

// An enemy's radius in world units per point of its Size.
inline constexpr float BwEnemyRadiusPerSize = 50.0f;

// What an enemy's stats let it do besides walking, one bit each in its Traits: a step skips the parts whose bit
// is clear without reading the stats behind them. Worked out once from the stats, which never change after.
namespace BwEnemyTrait
{
inline constexpr uint8 Summons = 1u << 0;
// Swallows, guards, throws or cures.
inline constexpr uint8 Abilities = 1u << 1;
inline constexpr uint8 Sprints = 1u << 2;
inline constexpr uint8 Regenerates = 1u << 3;
inline constexpr uint8 Shielded = 1u << 4;
// Takes less damage early on its way (its guard's FullDamageAtProgress), read by every damage call.
inline constexpr uint8 ProgressGuard = 1u << 5;
} // namespace BwEnemyTrait

// The traits of an enemy with these stats.
inline uint8 BwEnemyTraitsOf(const FBwEnemyStats& Stats)
{
    namespace Trait = BwEnemyTrait;
    const bool bAbilities = Stats.Swallow.bSwallows || Stats.Guard.bGuards || Stats.Throw.bThrows || Stats.Cure.bCures;
    return static_cast<uint8>((Stats.SummonEvery > 0.0f ? Trait::Summons : 0u) | (bAbilities ? Trait::Abilities : 0u) |
                              (Stats.SprintEvery > 0.0f ? Trait::Sprints : 0u) |
                              (Stats.RegenPerSecond > 0.0f ? Trait::Regenerates : 0u) |
                              (Stats.ShieldMax > 0.0f ? Trait::Shielded : 0u) |
                              (Stats.Guard.FullDamageAtProgress > 0.0f ? Trait::ProgressGuard : 0u));
}

// One enemy. SpawnEnemy gives the start values; status fields belong to the statuses that use them.
struct FBwSimEnemy
{
    FBwSimEnemy() : FBwSimEnemy(FBwEnemyStats()) {}
    // Its stats are fixed from here on: a record with other stats is another enemy.
    explicit FBwSimEnemy(const FBwEnemyStats& InStats)
        : Radius(InStats.Size * BwEnemyRadiusPerSize), Traits(BwEnemyTraitsOf(InStats)), Stats(InStats)
    {
    }

    // What every step reads of an enemy that carries no status and has no ability comes first, in the record's
    // first four cache lines (the burn and the first fields of Stats included), so that the enemy phase and the
    // range queries touch only those; the other statuses that towers put on follow the stats, and what abilities
    // and rare events read comes last.
    int32 Id = 0;
    // Its radius in world units, from Stats: GetRadius.
    const float Radius;
    // The spatial-grid cell the enemy is filed under.
    int64 GridCell = BwNoGridCell;
    // Never null while the enemy counts as alive.
    UBwEnemyDefinition* Definition = nullptr;
    float Health = 0.0f;
    // How far along its route.
    float Distance = 0.0f;
    // Speed of the last step, units per second.
    float Speed = 0.0f;
    // Killed or removed: the record waits for the purge. With Definition, Location and Radius, all that a range
    // or line query reads of a record, in its first line.
    bool bDead = false;
    // Out of play inside another enemy or a tower's mouth.
    bool bHeld = false;
    bool bSlowed = false;
    bool bChilled = false;
    FVector Location = FVector::ZeroVector;
    // The route's heading at Distance.
    FRotator Facing = FRotator::ZeroRotator;
    // Its own route; null means it walks its lane.
    TSharedPtr<IBwSimRoute> Route;
    // The statuses it may carry (BwStatusBit): NoteStatuses sets their bits wherever one is put on, the status
    // step clears them once they are gone, and an enemy whose word is 0 skips that part of its step.
    uint16 StatusFlags = 0;
    // Walks with the current pack.
    bool bInPack = false;
    // Found by its walk to have no turn of its own and none of the walk's rare parts of itself but a sprint or a
    // pack, so the walk asks no more: whatever writes a field that answer reads calls ForgetWalksPlainly, and end
    // times found past stay past. In the byte after bInPack, which the walk reads anyway, where it costs no room.
    // With KeptSpeed stands the Speed its walk left, which the plain walk then reads instead of working it out
    // (BwWalkPlainly): unless a chill or a timed slow is flagged, it is the speed of SlowMultiplier and Stats at
    // the state's KeptSpeedStampede, so a write of SlowMultiplier (SetSlowMultiplier), a swallow and a new
    // stampede forget it too, and a walk that finds a chill or a timed slow flagged leaves it at OwnPace.
    EBwPlainWalk PlainWalk = EBwPlainWalk::Unknown;
    // On a body segment: its head.
    int32 HeadId = 0;
    // Exactly 1 whenever bSlowed is false: only a slow's start (ApplySlow, a link's share) writes it, and it sets
    // bSlowed with it; the slow's end and a cure put both back. All of them write it by SetSlowMultiplier. The speed
    // factor reads it without asking bSlowed.
    float SlowMultiplier = 1.0f;
    int32 Lane = 0;
    float BleedPerMetre = 0.0f;
    int32 SwallowedId = 0;
    // When a thrown enemy lands.
    double FlightEndTime = 0.0;
    // No walking before this time.
    double StunEndTime = 0.0;
    double ConfettiEndTime = 0.0;
    TArray<FBwTimedSlow> TimedSlows;
    // On a segmented enemy's head: its body segments.
    TArray<int32> SegmentIds;
    // Read by every step of a slowed enemy, as most in a tower's reach are: with the walk's fields, not with the
    // statuses that only a hit or a tick reads.
    double SlowEndTime = 0.0;
    // Its place among its route's kept places, which the walk reads and writes every step.
    FBwRouteCursor RouteCursor;
    // What its stats let it do (BwEnemyTrait), from Stats.
    const uint8 Traits;
    bool bGooed = false;
    // Read by every step of a chilled enemy, as SlowMultiplier is of a slowed one.
    float ChillMultiplier = 1.0f;
    // A burn amplifies the hits the enemy takes, a poison its other statuses. The burn ticks in every step of an
    // enemy that burns, as half of a late board's crowd does and nearly all of one with fusions: in the walk's lines.
    FBwDamageOverTime Burn;
    // Set at spawn, never changed: Traits is worked out from it. Its first fields (health and speed) end the
    // walk's lines, its resists and shield lie in the line of the damage call's own fields after it. Not const,
    // only so that the record pool's moves take its lists instead of copying them; nothing writes it.
    FBwEnemyStats Stats;

    // ---- The statuses towers put on and what a damage call reads: first what every damage call reads, then the
    // poison and the chill, which a tick or a status step reads, then the other statuses' lists
    float Shield = 0.0f;
    // The combined value of TowerSunders.
    float TowerSunder = 0.0f;
    // The end of the Focus Mark power on it (its bonus and player stand further on).
    double MarkEndTime = 0.0;
    double RendEndTime = 0.0;
    // The Focus Mark power's bonus (its player stands further on).
    float MarkBonus = 0.0f;
    float RendBonus = 0.0f;
    float LostSegmentArmor = 0.0f;
    int32 GuardianId = 0;
    // The tower whose mouth or summon holds it.
    int32 HolderTowerId = 0;
    int32 KillerTowerId = 0;
    FBwDamageOverTime Poison;
    double NextContagionTime = 0.0;
    double ChillEndTime = 0.0;
    double ChillStartTime = 0.0;
    int32 ChillTowerId = 0;
    int32 ColdStacks = 0;
    TArray<FBwStrain> Strains;
    TArray<FBwTowerSunder> TowerSunders;
    // When the running poison began.
    double PoisonStartTime = 0.0;
    double ColdEndTime = 0.0;

    // ---- Read now and then: abilities, summons, segments, flights and rare events
    double ShieldRefillTime = 0.0;
    double NextSummonTime = 0.0;
    int32 NextSummonIndex = 0;
    // The spawner's running count: breaks ties between enemies in several orderings.
    int32 SpawnNumber = 0;
    // Distance walked on earlier routes before a re-route.
    float Travelled = 0.0f;
    // Bumped each time Route is replaced.
    uint16 RouteRevision = 0;
    // Has swallowed an enemy.
    bool bDigesting = false;
    // 0..255 share of the swallow cooldown that has run.
    uint8 SwallowReadiness = 255;
    bool bKilledByCrit = false;
    bool bSecondWindUsed = false;
    bool bExtraBountyPaid = false;
    // Head or segment of a segmented enemy.
    bool bSegmented = false;
    // Delayed damage.
    double FuseTime = 0.0;
    int32 FuseTowerId = 0;
    // -1 for unlimited.
    int32 SwallowsLeft = -1;
    // A segmented head's spacing and armour per lost segment (its segments stand near the start, LostSegmentArmor
    // with what a hit reads).
    float SegmentSpacing = 0.0f;
    float ArmorPerLostSegment = 0.0f;
    // Cannot be eaten again before this time.
    double EatImmuneUntil = 0.0;
    TArray<int32> WardIds;
    double SpawnTime = 0.0;
    double NextSwallowTime = 0.0;
    double DigestEndTime = 0.0;
    double NextThrowTime = 0.0;
    double NextCureTime = 0.0;
    // A thrown enemy's flight (its landing stands near the start).
    double FlightStartTime = 0.0;
    double ShotHitUntil = 0.0;
    float FlightSpeed = 0.0f;
    int32 MarkPlayer = -1;
    double GooEndTime = 0.0;
    double BleedEndTime = 0.0;
    int32 BleedTowerId = 0;

    // In play: not dead, not held, with a definition. Every query and phase tests exactly this (besides the
    // record still being in the state's map).
    bool IsAlive() const { return !bDead && !bHeld && Definition != nullptr; }
    // Whether its stats give it the trait (a BwEnemyTrait bit).
    bool HasTrait(const uint8 Trait) const { return (Traits & Trait) != 0; }
    // Whether StepEnemyAbilities has anything to do for it: a swallowed enemy to digest or an ability to use.
    bool HasAbilitiesToStep() const { return SwallowedId != 0 || HasTrait(BwEnemyTrait::Abilities); }
    // Its radius in world units: its Size × BwEnemyRadiusPerSize.
    float GetRadius() const { return Radius; }
    // Has the walk ask again whether it walks plainly of itself: called beside every write that may give it a
    // head, a pack, a bleed, a swallowed enemy, segments, or a flight, stun or confetti to come. A write that only
    // takes one away need not: it leaves a plain walker plain. What changes the speed kept with the answer calls it
    // too (see PlainWalk), a slow's end among them.
    void ForgetWalksPlainly() { PlainWalk = EBwPlainWalk::Unknown; }
    // SlowMultiplier = Multiplier, the one way a slow's start, end or cure writes it: the speed kept with the walk's
    // answer (PlainWalk) read it.
    void SetSlowMultiplier(const float Multiplier)
    {
        SlowMultiplier = Multiplier;
        ForgetWalksPlainly();
    }

    // ---- Statuses (Statuses/BwSimStatuses.cpp)
    // How much more of its statuses the poison makes it take: the poison's GetAmp.
    float GetPoisonAmp(const FBwStatusCurve& Curve) const { return Poison.GetAmp(Curve); }
    // The speed multiplier of its strongest slow, never below BwMinSpeedFactor.
    float GetSpeedFactor() const { return FMath::Max(GetUnflooredSpeedFactor(), BwMinSpeedFactor); }
    // GetSpeedFactor before its floor, for the walk, every step, whose own floor lies above it.
    float GetUnflooredSpeedFactor() const
    {
        // No pick on bSlowed (SlowMultiplier is 1 without a slow), nor a branch for an enemy nothing slows, which
        // misses where slowed and unslowed walkers stand mixed: 1 - (1 - 1) is 1. ChillMultiplier keeps its pick,
        // as a nova that finds the enemy resting writes it without a chill.
        const float Chilled = bChilled ? ChillMultiplier : 1.0f;
        // FMath::Min's pick as a less-than pick, the one instruction of a minimum: the two part only on a tie of a
        // nought with a minus nought, and 1 less either is 1.
        const float Slowest = SlowMultiplier < Chilled ? SlowMultiplier : Chilled;
        float Taken = 1.0f - Slowest;
        for (const FBwTimedSlow& Slow : TimedSlows)
        {
            Taken = FMath::Max(Taken, Slow.Amount);
        }
        return 1.0f - Taken;
    }
    // StatusFlags as the status fields stand: a bit for each status that is on. Code that writes a status field
    // itself calls it afterwards.
    void NoteStatuses();
    // Appends a zeroed tower-sunder entry (ids 0, no amount, end 0) and returns it.
    FBwTowerSunder& AddTowerSunderEntry();
    // Tower-sunder entries made room for at spawn: an entry per pair of towers reaching the enemy at once, so
    // a settled board's sunders never touch the heap. More still fit; the list then grows and keeps its room.
    static constexpr size_t TowerSunderRoom = 8;
};
