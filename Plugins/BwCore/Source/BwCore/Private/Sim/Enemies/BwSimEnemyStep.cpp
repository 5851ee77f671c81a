#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwSimDamage.h"
#include "Sim/Movement/BwSimMovement.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/Movement/BwSimWalking.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwEnemyRecordPool.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The per-enemy step: statuses, then abilities, then walking.

namespace BwSimEnemyStepPrivate
{
constexpr float StrainEmpty = 0.0001f;
constexpr float ConfettiPerUnit = 0.01f;

// Whether a burn or poison has a tick to give now; one whose time ran out ends here.
inline bool IsTicking(FBwDamageOverTime& Status, const double Now)
{
    if (Status.Stacks <= 0)
    {
        return false;
    }
    if (Now >= Status.EndTime)
    {
        Status.Expire();
        return false;
    }
    return true;
}

// Finds the burn's or poison's tower of that id for the phase's entry: the tower, and the crit rhythm of its status
// in the rules (Known's, when Known was worked out for the same Every); for a poison also whether it festers and
// spreads. Towers and their stats stand for the phase (only a command between steps changes them), so each tower's
// entry is found once a phase. Should the towers change inside the phase after all (one added, moved, levelled or
// removed: the state's TowerVersion moves), it is found again, so that no record gone or moved is read.
template <bool bPoison>
[[gnu::always_inline]] inline void FillTickTower(FBwTickTower& Entry, FBwSimState& Sim, const int32 TowerId,
                                                 int32 FBwCritVariants::*const Every, FBwKnownTickRhythm& Known,
                                                 const uint64 Phase)
{
    Entry.Key = TowerId;
    Entry.Version = Sim.TowerVersion;
    Entry.Phase = Phase;
    FBwSimTower* const Tower = Sim.FindTower(TowerId);
    Entry.Tower = Tower;
    const FBwTowerStats* const Stats = Tower ? &Tower->GetStats(Sim.Rules) : nullptr;
    // The traits as the stats' cache holds them (GetTraitMask's answer, once the stats' call has made the cache
    // hold): a walk of them would end at a different entry for each kind of tower.
    Entry.bCrits = Stats && (Tower->CachedTraitMask & BwTraitBit(EBwTrait::Crit)) != 0;
    if (Entry.bCrits)
    {
        Entry.CritFactors[1] = Stats->CritMultiplier;
        // The rules' own variants, read in place.
        const FBwCritVariants& Variants = Sim.Rules ? Sim.Rules->CritVariants : BwGetCritVariants(nullptr);
        const int32 RhythmEvery = FMath::Max(Variants.*Every, 1);
        if (Known.Every != RhythmEvery) [[unlikely]]
        {
            Known.Every = RhythmEvery;
            Known.Rhythm = FBwTickCritRhythm(RhythmEvery);
        }
        Entry.CritRhythm = Known.Rhythm;
    }
    if constexpr (bPoison)
    {
        // Festering is an attack modifier: a tower without any (nearly every one) has none, known without the
        // call.
        Entry.bMayFester = Tower && !Tower->Training.AttackModifiers.empty();
        Entry.bAlwaysSpreads = !Stats || BwSpreadsContagion(*Stats);
    }
}

// The phase's entries for the burns' and the poisons' towers, by tower id in the state's scratch room, so that a
// tick finds its tower's entry in whatever order the walk meets the towers (the order a board whose enemies died
// and were replaced for long walks them in follows no tower). Enemies burned or poisoned by one tower mostly stand
// together in the walk's order (about five ticks in six follow one of the same tower on a fresh board), so the
// last entry found for each of the two is asked first.
struct FTickTowers
{
    explicit FTickTowers(FBwSimState& Sim)
        : Scratch(BwCombatScratchOf(Sim)), Phase(++Scratch.TickPhase), LastBurn(&SpareBurn), LastPoison(&SparePoison)
    {
        // Room for every tower id there is; only a tower added makes more, and one added inside the phase goes by a
        // spare entry (the tower set then moved, so no last entry found before it is asked again).
        const size_t Room = Sim.TowerById.size();
        if (Scratch.BurnTickTowers.size() < Room)
        {
            Scratch.BurnTickTowers.resize(Room);
            Scratch.PoisonTickTowers.resize(Room);
        }
    }
    // The ticks' damage calls to the frame profile's count, once, as the phase ends. Called, not left to a
    // destructor: one would make every call of the walk a place to clean up from, which cost the walk registers.
    void CountCalls() const { BwFrameProfile::AddCount(EBwFrameCounter::DamageCalls, UncountedCalls); }

    // The entry of the tower that burns (or poisons) with that id, found for the phase.
    template <bool bPoison>
    [[gnu::always_inline]] inline const FBwTickTower& Find(FBwSimState& Sim, const int32 TowerId,
                                                           int32 FBwCritVariants::*const Every)
    {
        const FBwTickTower*& Last = bPoison ? LastPoison : LastBurn;
        // The expectation on the whole test rather than [[likely]] on the statement: with the attribute the found
        // entry's path was laid out of line, a jump there and one back on every tick.
        if (__builtin_expect(TowerId == Last->Key && Sim.TowerVersion == Last->Version, 1))
        {
            return *Last;
        }
        TArray<FBwTickTower>& Table = bPoison ? Scratch.PoisonTickTowers : Scratch.BurnTickTowers;
        FBwTickTower* Entry = bPoison ? &SparePoison : &SpareBurn;
        if (static_cast<uint32>(TowerId) < Table.size()) [[likely]]
        {
            // A table entry holds its own index as its id once found, and Phase says whether it was found this
            // phase: the id needs no test.
            Entry = &Table[static_cast<uint32>(TowerId)];
            if (Entry->Phase == Phase && Entry->Version == Sim.TowerVersion) [[likely]]
            {
                return SetLast<bPoison>(*Entry);
            }
        }
        else if (Entry->Key == TowerId && Entry->Phase == Phase && Entry->Version == Sim.TowerVersion)
        {
            return SetLast<bPoison>(*Entry);
        }
        FillTickTower<bPoison>(*Entry, Sim, TowerId, Every, bPoison ? Scratch.PoisonTickRhythm : Scratch.BurnTickRhythm,
                               Phase);
        return SetLast<bPoison>(*Entry);
    }

    // The entry found, kept as the last of its kind; for a poison with the id its tick's spread goes quiet for.
    template <bool bPoison>
    [[gnu::always_inline]] inline const FBwTickTower& SetLast(const FBwTickTower& Entry)
    {
        if constexpr (bPoison)
        {
            LastPoison = &Entry;
            QuietPoisonKey = Entry.bAlwaysSpreads ? NoQuietTower : static_cast<int64>(Entry.Key);
        }
        else
        {
            LastBurn = &Entry;
        }
        return Entry;
    }

    // Whether a poison's tick must ask its spread: its tower, the last poison entry found, spreads (or is gone),
    // or the tick handed the poison to another tower.
    bool PoisonMaySpread(const int32 PoisonTowerId) const
    {
        return static_cast<int64>(PoisonTowerId) != QuietPoisonKey;
    }

    FBwCombatScratch& Scratch;
    uint64 Phase;
    // The ticks that called the damage entry so far, not yet in the frame profile's count.
    int64 UncountedCalls = 0;
    // For a tower id past the tables (0, or a tower added inside the phase): found again for each other id.
    FBwTickTower SpareBurn;
    FBwTickTower SparePoison;
    // The last entry found for each of the two, which says itself what tower id and TowerVersion it holds: what
    // else finds it again (a phase run by a tick's events, for a table entry) finds it for the same id. At first a
    // spare not yet found, which no tick's tower matches.
    const FBwTickTower* LastBurn;
    const FBwTickTower* LastPoison;
    // The id of LastPoison's tower when a poison of it, still its after the tick, spreads nothing; else one no
    // int32 id is. Only Find sets it, and a tick's events run a phase of their own, so it stands through the tick.
    // Set with the first poison entry found (the spare matches no tick) before any tick reads it, so the phase
    // starts without a store of its own.
    static constexpr int64 NoQuietTower = std::numeric_limits<int64>::min();
    int64 QuietPoisonKey;
};

// A tick's damage before its crit: its stacks times its rate over the step and, for a poison that may fester, the
// fester multiplier.
[[gnu::always_inline]] inline float GetTickDamage(const FBwSimState& Sim, const FBwSimEnemy& Enemy,
                                                  const FBwDamageOverTime& Status, const FBwTickTower& Source,
                                                  const bool bMayFester, const float StepSeconds)
{
    float Damage = static_cast<float>(Status.Stacks) * Status.DamagePerSecond * StepSeconds;
    // Only a poison that may fester takes the product: any other's multiplier is 1, and a product by 1 is the
    // number itself, so its ticks need neither a 1 loaded nor the product.
    if (bMayFester)
    {
        Damage *= GetFesterMultiplier(Sim, Enemy, Source.Tower);
    }
    return Damage;
}

// A tick's damage to the entry, in a phase timed or not; whether the enemy is still in play.
template <bool bTimed>
[[gnu::always_inline]] inline bool DealTick(FBwSimState& Sim, FBwSimEnemy& Enemy, FTickTowers& Towers,
                                            const FBwTickTower& Source, const float Damage, const EBwDamageKind Kind,
                                            const bool bCrit)
{
    // The enemy is in play here; a tick the entry refuses leaves it so.
    return !BwApplyDamageInPlay<bTimed>(Sim, Enemy, Damage, Kind, Source.Tower, bCrit, Towers.UncountedCalls) ||
           Enemy.IsAlive();
}

// One tick of a burn or poison for its tower, critical on the tower's rhythm, in a phase timed or not. Returns
// whether the enemy is still in play.
template <bool bTimed>
[[gnu::always_inline]] inline bool
TickDamageOverTime(FBwSimState& Sim, FBwSimEnemy& Enemy, FBwDamageOverTime& Status, FTickTowers& Towers,
                   const FBwTickTower& Source, const bool bMayFester, const EBwDamageKind Kind, const float StepSeconds)
{
    if (!Source.bCrits)
    {
        // A tower that cannot crit counts no tick and its factor is 1, which leaves every number as it is: its
        // ticks take neither the factor's load nor the product (the branch is the tower's, the same for its run).
        return DealTick<bTimed>(Sim, Enemy, Towers, Source,
                                GetTickDamage(Sim, Enemy, Status, Source, bMayFester, StepSeconds), Kind, false);
    }
    // Only a tower that crits counts the tick in.
    const bool bCrit = Source.CritRhythm.IsCritTick(Status.Ticks);
    const float Damage = GetTickDamage(Sim, Enemy, Status, Source, bMayFester, StepSeconds) *
                         Source.CritFactors[static_cast<size_t>(bCrit)];
    return DealTick<bTimed>(Sim, Enemy, Towers, Source, Damage, Kind, bCrit);
}

// Inline into the status step: nearly every enemy on a fusion board burns, and the call's own cost was about a
// tenth of the tick.
template <bool bTimed>
[[gnu::always_inline]] inline bool TickBurn(FBwSimState& Sim, FBwSimEnemy& Enemy, FTickTowers& Towers,
                                            const float StepSeconds, const double Now)
{
    if (!IsTicking(Enemy.Burn, Now))
    {
        return true;
    }
    const FBwTickTower& Source = Towers.Find<false>(Sim, Enemy.Burn.TowerId, &FBwCritVariants::BurnTickEvery);
    return TickDamageOverTime<bTimed>(Sim, Enemy, Enemy.Burn, Towers, Source, false, EBwDamageKind::Burn, StepSeconds);
}

// Inline into the status step as the burn's tick is: a poisoned crowd pays the call on every enemy.
template <bool bTimed>
[[gnu::always_inline]] inline bool TickPoison(FBwSimState& Sim, FBwSimEnemy& Enemy, FTickTowers& Towers,
                                              const float StepSeconds, const double Now)
{
    if (Enemy.Poison.Stacks > 0 && Now >= Enemy.Poison.EndTime)
    {
        // An ended poison has nothing left to pass on.
        Enemy.NextContagionTime = 0.0;
    }
    if (!IsTicking(Enemy.Poison, Now))
    {
        return true;
    }
    // Nothing between the festering and the tick can change the tower: it is found once for both.
    const FBwTickTower& Source = Towers.Find<true>(Sim, Enemy.Poison.TowerId, &FBwCritVariants::PoisonTickEvery);
    // The tower the spread is handed is read before the tick: the tick's events may run another phase, which finds
    // the entries again.
    FBwSimTower* const Tower = Source.Tower;
    if (!TickDamageOverTime<bTimed>(Sim, Enemy, Enemy.Poison, Towers, Source, Source.bMayFester, EBwDamageKind::Poison,
                                    StepSeconds))
    {
        return false;
    }
    // A tower that spreads nothing, still the poison's after the tick, is known here without the call: the
    // spread would find the same tower and stop at the same test. One compare against the id Find kept, in place
    // of the flag's test and the tower's id read.
    if (Towers.PoisonMaySpread(Enemy.Poison.TowerId))
    {
        SpreadContagion(Sim, Enemy, Tower, Now);
        // What the spread sets off among the neighbours may reach back.
        return Enemy.IsAlive();
    }
    // The tick left the enemy in play, and nothing has run since.
    return true;
}

bool DrainStrains(FBwSimState& Sim, FBwSimEnemy& Enemy, const float StepSeconds)
{
    for (int32 Index = static_cast<int32>(Enemy.Strains.size()) - 1; Index >= 0; --Index)
    {
        if (Index >= static_cast<int32>(Enemy.Strains.size()))
        {
            continue;
        }
        FBwStrain& Strain = Enemy.Strains[static_cast<size_t>(Index)];
        const float Drained = FMath::Min(StepSeconds * Strain.PerSecond, Strain.Remaining);
        Strain.Remaining -= Drained;
        const int32 TowerId = Strain.TowerId;
        if (Strain.Remaining <= StrainEmpty)
        {
            Enemy.Strains.erase(Enemy.Strains.begin() + Index);
        }
        Sim.ApplyDamage(Enemy.Id, Drained, EBwDamageKind::Strain, TowerId, false);
        if (!Enemy.IsAlive())
        {
            return false;
        }
    }
    return true;
}

// Whether the enemy's word marks the status. A status whose bit is clear is off, so its part is skipped; the bit
// is read afresh before each part, since a part before it may have put the status on.
bool IsMarked(const FBwSimEnemy& Enemy, const uint16 Bit)
{
    return (Enemy.StatusFlags & Bit) != 0;
}

// Clears the status's bit unless it is still on.
void KeepMarkIf(FBwSimEnemy& Enemy, const uint16 Bit, const bool bStillOn)
{
    if (!bStillOn)
    {
        Enemy.StatusFlags &= static_cast<uint16>(~Bit);
    }
}

// The tower sunders' part: their ends (the call only once one is due, as an enemy sundered is most steps between
// two ends), and the mark kept while any is left.
inline void StepTowerSunders(FBwSimState& Sim, FBwSimEnemy& Enemy, const double Now)
{
    for (const FBwTowerSunder& Entry : Enemy.TowerSunders)
    {
        if (Now >= Entry.EndTime)
        {
            ExpireTowerSunders(Sim, Enemy, Now);
            break;
        }
    }
    KeepMarkIf(Enemy, BwStatusBit::TowerSunder, !Enemy.TowerSunders.empty());
}

// Whether the enemy's chill ends now.
inline bool ChillEnds(const FBwSimEnemy& Enemy, const double Now)
{
    return Enemy.bChilled && Now >= Enemy.ChillEndTime;
}

// The statuses between the slow and the burn, which most enemies carry none of: goo, bleed, timed slows, chill,
// tower sunders and the fuse end (and a chill's end and a fuse burst); false once the enemy is out of play.
bool StepEndingStatuses(FBwSimState& Sim, FBwSimEnemy& Enemy, const double Now)
{
    namespace Bit = BwStatusBit;
    if (IsMarked(Enemy, Bit::Goo))
    {
        if (Enemy.bGooed && Now >= Enemy.GooEndTime)
        {
            Enemy.bGooed = false;
        }
        KeepMarkIf(Enemy, Bit::Goo, Enemy.bGooed);
    }
    if (IsMarked(Enemy, Bit::Bleed))
    {
        if (Enemy.BleedPerMetre > 0.0f && Now >= Enemy.BleedEndTime)
        {
            Enemy.BleedPerMetre = 0.0f;
            Enemy.BleedTowerId = 0;
        }
        KeepMarkIf(Enemy, Bit::Bleed, Enemy.BleedPerMetre > 0.0f);
    }
    if (IsMarked(Enemy, Bit::TimedSlow))
    {
        std::erase_if(Enemy.TimedSlows, [Now](const FBwTimedSlow& Slow) { return Now >= Slow.EndTime; });
        KeepMarkIf(Enemy, Bit::TimedSlow, !Enemy.TimedSlows.empty());
    }
    if (IsMarked(Enemy, Bit::Chill))
    {
        if (ChillEnds(Enemy, Now))
        {
            Enemy.bChilled = false;
            Enemy.StatusFlags &= static_cast<uint16>(~Bit::Chill);
            ThermalShock(Sim, Enemy);
            if (!Enemy.IsAlive())
            {
                return false;
            }
        }
        else
        {
            KeepMarkIf(Enemy, Bit::Chill, Enemy.bChilled);
        }
    }
    if (IsMarked(Enemy, Bit::TowerSunder))
    {
        StepTowerSunders(Sim, Enemy, Now);
    }
    if (IsMarked(Enemy, Bit::Fuse))
    {
        if (Enemy.FuseTime > 0.0 && Now >= Enemy.FuseTime)
        {
            const int32 FuseTowerId = Enemy.FuseTowerId;
            Enemy.FuseTime = 0.0;
            Enemy.FuseTowerId = 0;
            Enemy.StatusFlags &= static_cast<uint16>(~Bit::Fuse);
            if (FBwSimTower* const Tower = Sim.FindTower(FuseTowerId))
            {
                Detonate(Sim, *Tower, Enemy.Id, EBwDetonateMode::Fuse, 1.0f);
                if (!Enemy.IsAlive())
                {
                    return false;
                }
            }
        }
        else
        {
            KeepMarkIf(Enemy, Bit::Fuse, Enemy.FuseTime > 0.0);
        }
    }
    return true;
}

// The slow's end, the first of the statuses that towers put on and the one nearly every enemy in range carries.
inline void EndSlow(FBwSimEnemy& Enemy, const double Now)
{
    if (IsMarked(Enemy, BwStatusBit::Slow))
    {
        if (Enemy.bSlowed && Now >= Enemy.SlowEndTime)
        {
            Enemy.bSlowed = false;
            Enemy.SetSlowMultiplier(1.0f);
        }
        KeepMarkIf(Enemy, BwStatusBit::Slow, Enemy.bSlowed);
    }
}

// The other statuses that towers put on, after the slow: their ends, ticks and bursts; false once the enemy is
// out of play. Built into the enemy phase's walk: about half the enemies in a tower's reach burn, and a call of
// its own cost nearly as much as the burn's tick.
template <bool bTimed>
[[gnu::always_inline]] inline bool StepCarriedStatuses(FBwSimState& Sim, FBwSimEnemy& Enemy, FTickTowers& Towers,
                                                       const float StepSeconds, const double Now)
{
    namespace Bit = BwStatusBit;
    constexpr uint16 EndingBits = Bit::Goo | Bit::Bleed | Bit::TimedSlow | Bit::Chill | Bit::TowerSunder | Bit::Fuse;
    if (IsMarked(Enemy, EndingBits))
    {
        // The usual ones alone (a sundering tower or a frost nova reaches many) take their part without the call for
        // all six: the sunders', and a chill's that lasts on (one that ends, with its thermal shock, takes the call).
        const uint16 Ending = Enemy.StatusFlags & EndingBits;
        if (Ending == Bit::TowerSunder)
        {
            StepTowerSunders(Sim, Enemy, Now);
        }
        else if (Ending == Bit::Chill && !ChillEnds(Enemy, Now))
        {
            KeepMarkIf(Enemy, Bit::Chill, Enemy.bChilled);
        }
        else if (!StepEndingStatuses(Sim, Enemy, Now))
        {
            return false;
        }
    }
    if (IsMarked(Enemy, Bit::Burn))
    {
        if (!TickBurn<bTimed>(Sim, Enemy, Towers, StepSeconds, Now))
        {
            return false;
        }
        KeepMarkIf(Enemy, Bit::Burn, Enemy.Burn.Stacks > 0);
    }
    if (IsMarked(Enemy, Bit::Poison))
    {
        if (!TickPoison<bTimed>(Sim, Enemy, Towers, StepSeconds, Now))
        {
            return false;
        }
        KeepMarkIf(Enemy, Bit::Poison, Enemy.Poison.Stacks > 0);
    }
    if (IsMarked(Enemy, Bit::Strain))
    {
        if (!DrainStrains(Sim, Enemy, StepSeconds))
        {
            return false;
        }
        KeepMarkIf(Enemy, Bit::Strain, !Enemy.Strains.empty());
    }
    return true;
}

// The statuses towers put on, the first part of the enemy's turn; whether the enemy is still in play after it.
// Always inline, as it runs for every enemy and a call of its own cost more than most of its checks.
template <bool bTimed>
[[gnu::always_inline]] inline bool StepTowersStatuses(FBwSimState& Sim, FBwSimEnemy& Enemy, FTickTowers& Towers,
                                                      const float StepSeconds, const double Now)
{
    EndSlow(Enemy, Now);
    // An enemy that is only slowed (or carries nothing) is done with them.
    return (Enemy.StatusFlags & static_cast<uint16>(~BwStatusBit::Slow)) == 0 ||
           StepCarriedStatuses<bTimed>(Sim, Enemy, Towers, StepSeconds, Now);
}

// Whether the enemy itself has parts of its turn besides the statuses towers put on and its walk: a shield to
// refill, a regeneration, a summon or another ability, an enemy it holds or confetti on it. One test in place of
// one each, asked after the towers' statuses: until the parts it stands for run, nothing changes its answer.
[[gnu::always_inline]] inline bool HasOwnTurnOfItself(const FBwSimEnemy& Enemy, const double Now)
{
    namespace Trait = BwEnemyTrait;
    constexpr uint8 ActingTraits = Trait::Shielded | Trait::Regenerates | Trait::Summons | Trait::Abilities;
    return Enemy.HasTrait(ActingTraits) | (Enemy.SwallowedId != 0) | (Now < Enemy.ConfettiEndTime);
}

// The rest of the statuses' part, for an enemy with a turn of its own: its shield, confetti and healing; whether it is
// still in play after it (each part that may take it out of play asks).
bool StepOwnStatuses(FBwSimState& Sim, FBwSimEnemy& Enemy, const float StepSeconds, const double Now)
{
    const FBwEnemyStats& Stats = Enemy.Stats;
    if (Enemy.HasTrait(BwEnemyTrait::Shielded) && Enemy.Shield < Stats.ShieldMax && Now >= Enemy.ShieldRefillTime)
    {
        // The whole shield returns at once.
        Enemy.Shield = Stats.ShieldMax;
    }
    if (Now < Enemy.ConfettiEndTime)
    {
        const FBwMutatorRules& Mutators = BwGetRulesOrDefaults(Sim.Rules).MutatorRules;
        const float Share = FMath::Min(
            FMath::Max(Enemy.Speed, 0.0f) * Mutators.ConfettiBleedPerMetre * StepSeconds * ConfettiPerUnit, 1.0f);
        if (Share > 0.0f)
        {
            Sim.ApplyDamage(Enemy.Id, Share * Enemy.Health, EBwDamageKind::Confetti, 0, false);
            if (!Enemy.IsAlive())
            {
                return false;
            }
        }
    }
    if (Sim.MedicsHealPerSecond > 0.0f && Enemy.Health < Stats.MaxHealth)
    {
        Enemy.Health = FMath::Min(Enemy.Health + Sim.MedicsHealPerSecond * StepSeconds, Stats.MaxHealth);
    }
    if (Enemy.HasTrait(BwEnemyTrait::Regenerates) && Enemy.Burn.Stacks <= 0 && Enemy.Poison.Stacks <= 0 &&
        Enemy.Health < Stats.MaxHealth)
    {
        Enemy.Health = FMath::Min(Enemy.Health + Stats.RegenPerSecond * Stats.MaxHealth * StepSeconds, Stats.MaxHealth);
    }
    return true;
}

} // namespace BwSimEnemyStepPrivate

namespace BwSimEnemyStepWalkPrivate
{
// How many enemies ahead of the one it steps the enemy phase asks for a record's lines: about a memory read's wait
// in enemy steps.
constexpr size_t EnemyLookAhead = 10;

// A phase timer while deep profiling is on, nothing at all while it is off: the step asks once, not once a part.
template <bool bTimed>
struct TEnemyPhase
{
    explicit TEnemyPhase(EBwFramePhase) {}
};

template <>
struct TEnemyPhase<true>
{
    explicit TEnemyPhase(const EBwFramePhase Phase) : Timer(Phase) {}
    FBwScopedPhaseTimer Timer;
};

// The route the enemy walks after its statuses and abilities: the one its caller found before them, unless the
// enemy is on open ground. Only a re-route changes an enemy's route once it walks, and only open ground re-routes;
// the lanes stand for the whole match.
[[gnu::always_inline]] inline const IBwSimRoute* RouteAfterTurn(const FBwSimState& State, const FBwSimEnemy& Enemy,
                                                                const IBwSimRoute& Found)
{
    return State.GroundGrid ? State.GetEnemyRoute(Enemy) : &Found;
}

// What every walk of a step reads alike, read once for the step: the mutators' values are worked out before it and
// stand through it. The kept speeds are kept at its stampede.
struct FWalkPhase
{
    explicit FWalkPhase(FBwSimState& State)
        : bMedicsHeal(State.MedicsHealPerSecond > 0.0f), bPlainBoard(!bMedicsHeal && !State.GroundGrid),
          Stampede(1.0f + State.StampedeBonus)
    {
        BwKeepSpeedsAtStampede(State, Stampede);
    }

    // Each field stands in an 8-byte word of its own: packed into one word, the compiler kept the three as one
    // number, which each walker took apart again for the flag's test and the factor.
    // Whether the Field Medics heal, which gives every enemy a turn of its own.
    alignas(8) bool bMedicsHeal;
    // Whether the board lets an enemy walk plainly: no medics healing and no open ground, which is laid once for
    // the match.
    alignas(8) bool bPlainBoard;
    // The stampede's factor on the walking speed.
    alignas(8) float Stampede;
};

// The lane the enemies before walked, by its number, with its length, found once for the file of them on it: the
// lanes stand for the whole match, and none changes its length inside a step. An enemy's own route is asked every
// time, as another route may take the place in memory of one freed during the phase.
struct FFileLane
{
    // The route the enemy walks, as GetEnemyRoute gives it, with its length; null for none. The walk reads the
    // lane's length where it is kept instead of a copy made for each walker.
    const FBwWalkedRoute* Find(const FBwSimState& State, const FBwSimEnemy& Enemy)
    {
        // Routes of their own are what open ground gives its walkers: on lanes, the lanes' walkers come first.
        if (const IBwSimRoute* const Own = Enemy.Route.get()) [[unlikely]]
        {
            OwnRoute = {Own, Own->GetLength()};
            return &OwnRoute;
        }
        // A lane found is never null, so the walker after it needs no test of its own; a number that finds none is
        // not kept, so it is asked again each time, with the same answer.
        if (static_cast<int64>(Enemy.Lane) == Number) [[likely]]
        {
            // Told to the compiler, which then leaves out the walker's test.
            if (!Lane.Route)
            {
                __builtin_unreachable();
            }
            return &Lane;
        }
        const IBwSimRoute* const Found = State.GetEnemyRoute(Enemy);
        if (!Found)
        {
            Number = NoLane;
            return nullptr;
        }
        Number = Enemy.Lane;
        Lane = {Found, Found->GetLength()};
        return &Lane;
    }

    // No lane's number: none is found yet. Wider than a number, so that one test asks both.
    static constexpr int64 NoLane = std::numeric_limits<int64>::min();
    int64 Number = NoLane;
    FBwWalkedRoute Lane;
    // The last walker's own route.
    FBwWalkedRoute OwnRoute;
};

// The abilities' part of the turn of an enemy with a turn of its own: its summon and its abilities; whether these may
// have taken it out of play.
bool StepOwnAbilities(FBwSimState& State, FBwSimEnemy& Enemy, const double Now)
{
    bool bMayBeOut = false;
    const FBwEnemyStats& Stats = Enemy.Stats;
    if (Enemy.HasTrait(BwEnemyTrait::Summons) && Stats.SummonEnemy && Now >= Enemy.NextSummonTime)
    {
        // One summon a step at most: a late enemy catches up one period a step.
        Enemy.NextSummonTime += Stats.SummonEvery;
        if (State.Events)
        {
            State.Events->OnEnemySpawnsEnemies(Enemy, Stats.SummonEnemy.Get(), Stats.SummonCount, true);
            bMayBeOut = true;
        }
    }
    // An enemy holding no one and without any of the four abilities has nothing there to do.
    if (Enemy.HasAbilitiesToStep())
    {
        StepEnemyAbilities(State, Enemy, Now);
        bMayBeOut = true;
    }
    return bMayBeOut;
}

// Built into the phase's walk, which runs it for every enemy, on the route the caller found for it and that
// route's length; with the phase's bPlainBoard.
template <bool bTimed, bool bPlainBoard>
[[gnu::always_inline]] inline void StepLivingEnemy(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Found,
                                                   const float FoundLength, const FWalkPhase& Phase,
                                                   BwSimEnemyStepPrivate::FTickTowers& TickTowers,
                                                   const float StepSeconds, const double Now)
{
    using namespace BwSimEnemyStepPrivate;
    bool bOwnTurn = false;
    bool bPlain = false;
    bool bSpeedKept = false;
    {
        const TEnemyPhase<bTimed> Timer(EBwFramePhase::DeepEnemyStatus);
        if (!StepTowersStatuses<bTimed>(State, Enemy, TickTowers, StepSeconds, Now))
        {
            return;
        }
        // Most enemies have no turn of their own and walk plainly: both are asked here, together, and the board's
        // part of both once for the phase. Without a turn of its own nothing runs before the walk, so the walk's
        // answer asked here stands. An enemy found plain stays so until a writer of what the answer reads says
        // otherwise, so it is asked once, not every step. A sprint or a pack only sets the plain walk's pace.
        bool bActs = false;
        // The usual answer, asked first: the speed its last walk left stands with it, and nothing since flagged a
        // chill or a timed slow. Nothing that runs before a plain walker's walk changes the flags.
        bSpeedKept = BwReadsKeptSpeed(Enemy);
        bool bPlainOfItself = true;
        if (!bSpeedKept) [[unlikely]]
        {
            bPlainOfItself = Enemy.PlainWalk != EBwPlainWalk::Unknown;
            if (!bPlainOfItself)
            {
                bActs = HasOwnTurnOfItself(Enemy, Now);
                bPlainOfItself = !(bActs | BwWalksRarelyButForPace(State, Enemy));
                // The walk says whether its speed stands.
                Enemy.PlainWalk = bPlainOfItself ? EBwPlainWalk::OwnPace : EBwPlainWalk::Unknown;
            }
        }
        bPlain = bPlainBoard && bPlainOfItself;
        // Its turn has parts of its own when it has them itself or the Field Medics heal every enemy. A plain walker
        // has none of its own, and a board that lets it walk plainly has no medics healing: it is known here
        // without asking the medics again.
        bOwnTurn = !bPlain && (bActs || (!bPlainBoard && Phase.bMedicsHeal));
        if (bOwnTurn && !StepOwnStatuses(State, Enemy, StepSeconds, Now))
        {
            return;
        }
    }
    // The statuses answer whether the enemy is still in play; after a summon or an ability it is asked again.
    bool bMayBeOut = false;
    {
        const TEnemyPhase<bTimed> Timer(EBwFramePhase::DeepEnemyAbility);
        bMayBeOut = bOwnTurn && StepOwnAbilities(State, Enemy, Now);
    }
    // A plain walk leaves out open ground: its route is the one found for it, and BwWalkEnemyAlong's own test would
    // only be asked again.
    if (bPlain)
    {
        const TEnemyPhase<bTimed> Timer(EBwFramePhase::DeepEnemyMove);
        const float Speed =
            bSpeedKept ? Enemy.Speed
                       : BwWorkOutPlainSpeed(State, Enemy, FBwWalkedRoute{&Found, FoundLength}, Phase.Stampede);
        BwWalkPlainlyAt(State, Enemy, Found, FoundLength, StepSeconds, Speed);
        return;
    }
    const IBwSimRoute* const Route = RouteAfterTurn(State, Enemy, Found);
    if ((bMayBeOut && !Enemy.IsAlive()) || !Route)
    {
        return;
    }
    const TEnemyPhase<bTimed> Timer(EBwFramePhase::DeepEnemyMove);
    BwWalkEnemyAlong(State, Enemy, *Route, Route == &Found ? FoundLength : Route->GetLength(), StepSeconds);
}

// The record of each listed enemy (null for an id that finds none), found in one pass before the walk, then
// EnemyLookAhead nulls: records stay where they are until the purge, and an id listed for the phase finds the same
// record (or none) all through it. The ids ascend, and so do their entries in the id table: the pass reads both in
// order, as the hardware prefetcher follows, where the walk's own look-ups would each have had to ask for their
// entry ahead. Built into the walk: most calls of a match list a handful of enemies, and the call's own cost was
// a good part of the pass.
[[gnu::always_inline]] inline void FindListedRecords(FBwSimState& State, const TArray<int32>& EnemyIds,
                                                     TArray<FBwSimEnemy*>& OutRecords)
{
    const size_t Count = EnemyIds.size();
    OutRecords.resize(Count + EnemyLookAhead);
    const int32* const Ids = EnemyIds.data();
    FBwSimEnemy** const Records = OutRecords.data();
    // A run of a known length, written in place rather than by a call to fill memory.
    for (size_t Index = 0; Index < EnemyLookAhead; ++Index)
    {
        Records[Count + Index] = nullptr;
    }
    // The table read once, not again after each record written down: the records are the caller's to change, the
    // lookup only reads the table.
    const FBwEnemyLookup Lookup(State);
    if (!Lookup.IsAllIndexed())
    {
        for (size_t Index = 0; Index < Count; ++Index)
        {
            Records[Index] = const_cast<FBwSimEnemy*>(Lookup.Find(Ids[Index]));
        }
        return;
    }
    // Every record is in the table, the usual case: an id off it finds none, with no search of its own to ask for.
    // Two ids a turn share the loop's own count and test.
#pragma GCC unroll 2
    for (size_t Index = 0; Index < Count; ++Index)
    {
        Records[Index] = const_cast<FBwSimEnemy*>(Lookup.FindIndexed(Ids[Index]));
    }
}

// The records FindListedRecords finds for the listed ids, the ones the walk before found where they still hold: the
// same ids listed, and no record made, released or moved since. Most steps of a match walk the walkers of the step
// before, and their records stand where they stood. The ids are kept for the next walk only when no record changed
// since the walk before, as where records change every step (a crowd dying and spawning) they would be kept for
// nothing: the walk after a change finds the records again and keeps its ids, and the next one reads them.
[[gnu::always_inline]] inline void FindOrKeepListedRecords(FBwSimState& State, const TArray<int32>& EnemyIds,
                                                           FBwCombatScratch& Scratch)
{
    const uint64 Changes = State.GetEnemyRecordChanges();
    const bool bSteady = Changes == Scratch.EnemyStepRecordChanges;
    if (bSteady && Scratch.bEnemyStepRecordIdsKept && EnemyIds == Scratch.EnemyStepRecordIds)
    {
        return;
    }
    FindListedRecords(State, EnemyIds, Scratch.EnemyStepRecords);
    if (bSteady)
    {
        Scratch.EnemyStepRecordIds.assign(EnemyIds.begin(), EnemyIds.end());
    }
    Scratch.bEnemyStepRecordIdsKept = bSteady;
    Scratch.EnemyStepRecordChanges = Changes;
}

// FBwSimEnemy::IsAlive in two tests, the pair of flags read as one number (as BwIsAliveUnbranched reads it), then
// the definition: nearly every listed enemy is alive, so both branches go one way, and the walk keeps the registers
// the combined form took.
[[gnu::always_inline]] inline bool IsListedAlive(const FBwSimEnemy& Enemy)
{
    static_assert(offsetof(FBwSimEnemy, bHeld) == offsetof(FBwSimEnemy, bDead) + 1 && sizeof(bool) == 1);
    uint16 Flags = 0;
    std::memcpy(&Flags, &Enemy.bDead, sizeof(Flags));
    if (Flags != 0) [[unlikely]]
    {
        return false;
    }
    return Enemy.Definition != nullptr;
}

// FBwEnemyRecordPool::Prefetch of a record or of null, which asks for lines nobody reads and no more (a prefetch
// never faults): the lines' places are summed as numbers, as a sum on a null pointer is not defined.
[[gnu::always_inline]] inline void PrefetchRecordOrNull(const FBwSimEnemy* const Record)
{
    const uintptr_t Start = reinterpret_cast<uintptr_t>(Record);
    for (size_t Line = 0; Line < FBwEnemyRecordPool::HotLines; ++Line)
    {
        __builtin_prefetch(reinterpret_cast<const void*>(Start + Line * FBwEnemyRecordPool::CacheLine));
    }
}

// The walk of the listed records from Index on, up to Count or, on a walk that samples its enemies' costs, up to the
// first record of another object than RunObject: returns where it stopped. Counts the ids that found no record in
// Missing and, while sampling, the records it walked in Passes.
template <bool bTimed, bool bSampling, bool bPlainBoard>
[[gnu::always_inline]] inline size_t
WalkListedRecords(FBwSimState& State, FBwSimEnemy* const* const Found, size_t Index, const size_t Count,
                  const UObject* const RunObject, int32& Passes, int64& Missing, FFileLane& FileLane,
                  BwSimEnemyStepPrivate::FTickTowers& TickTowers, const FWalkPhase& Phase, const float StepSeconds,
                  const double Now)
{
    for (; Index < Count; ++Index)
    {
        // Every record is asked for ahead, gaps or none: the lines the walk reads of one record lie far apart and a
        // record's length from the next one's, a pattern the hardware prefetcher does not follow on a board too big
        // for the cache. A null (an id without a record, or past the list's end) needs no test of its own.
        PrefetchRecordOrNull(Found[Index + EnemyLookAhead]);
        FBwSimEnemy* const Enemy = Found[Index];
        if (!Enemy)
        {
            ++Missing;
            continue;
        }
        if constexpr (bSampling)
        {
            if (Enemy->Definition != RunObject)
            {
                return Index;
            }
            ++Passes;
        }
        if (!IsListedAlive(*Enemy)) [[unlikely]]
        {
            continue;
        }
        if (const FBwWalkedRoute* const Walked = FileLane.Find(State, *Enemy))
        {
            StepLivingEnemy<bTimed, bPlainBoard>(State, *Enemy, *Walked->Route, Walked->Length, Phase, TickTowers,
                                                 StepSeconds, Now);
        }
    }
    return Count;
}

// The phase's walk over its list, with the deep profile's phase timers or without, with the cost samples or
// without, and on a board that lets enemies walk plainly or not: the step asks once, not once an enemy. Returns how
// many listed ids found a record.
template <bool bTimed, bool bSampling, bool bPlainBoard>
int64 StepListedEnemies(FBwSimState& State, const TArray<int32>& EnemyIds, const FWalkPhase& Phase,
                        FBwCostSample& Sample, const bool bSampled, const float StepSeconds, const double Now)
{
    FFileLane FileLane;
    BwSimEnemyStepPrivate::FTickTowers TickTowers(State);
    TArray<FBwSimEnemy*>& Records = TickTowers.Scratch.EnemyStepRecords;
    FindOrKeepListedRecords(State, EnemyIds, TickTowers.Scratch);
    // Held here, not read again after each walker: the list stays where it is through the walk, as only the
    // phase's own pass above fills it (the walk's calls might, for all the compiler knows).
    FBwSimEnemy* const* const Found = Records.data();
    // The ids that found none, counted where they are met, off the walkers' way.
    int64 Missing = 0;
    const size_t Count = EnemyIds.size();
    int32 Passes = 0;
    if constexpr (!bSampling)
    {
        WalkListedRecords<bTimed, false, bPlainBoard>(State, Found, 0, Count, nullptr, Passes, Missing, FileLane,
                                                      TickTowers, Phase, StepSeconds, Now);
    }
    else
    {
        // Each record starts the sample of its object, which goes on through the records of the same object after
        // it: a run of them is walked as one, the sample told of its passes at the run's end, so that the walkers
        // carry none of the sample's state. A record's object is set when it is made and stands until the purge.
        FBwObjectSampleRun SampleRun(Sample, 0, bSampled);
        size_t Index = 0;
        while (Index < Count)
        {
            const FBwSimEnemy* const First = Found[Index];
            if (!First)
            {
                PrefetchRecordOrNull(Found[Index + EnemyLookAhead]);
                ++Missing;
                ++Index;
                continue;
            }
            SampleRun.StartNext(First->Definition);
            // A sample that does not count the object's passes by itself is asked again by the next record.
            const size_t RunEnd = SampleRun.CountsPasses() ? Count : Index + 1;
            Passes = 0;
            Index =
                WalkListedRecords<bTimed, true, bPlainBoard>(State, Found, Index, RunEnd, First->Definition, Passes,
                                                             Missing, FileLane, TickTowers, Phase, StepSeconds, Now);
            // The run's first pass is the one its start counted.
            SampleRun.AddPasses(Passes - 1);
        }
    }
    TickTowers.CountCalls();
    return static_cast<int64>(Count) - Missing;
}

// StepListedEnemies for the board as the phase finds it.
template <bool bTimed, bool bSampling>
int64 StepListedEnemiesOfPhase(FBwSimState& State, const TArray<int32>& EnemyIds, FBwCostSample& Sample,
                               const bool bSampled, const float StepSeconds, const double Now)
{
    const FWalkPhase Phase(State);
    return Phase.bPlainBoard
               ? StepListedEnemies<bTimed, bSampling, true>(State, EnemyIds, Phase, Sample, bSampled, StepSeconds, Now)
               : StepListedEnemies<bTimed, bSampling, false>(State, EnemyIds, Phase, Sample, bSampled, StepSeconds,
                                                             Now);
}

// One enemy's turn outside the phase's walk, on its route.
template <bool bTimed>
void StepOneEnemy(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Route, const float StepSeconds,
                  const double Now)
{
    const FWalkPhase Phase(State);
    BwSimEnemyStepPrivate::FTickTowers TickTowers(State);
    if (Phase.bPlainBoard)
    {
        StepLivingEnemy<bTimed, true>(State, Enemy, Route, Route.GetLength(), Phase, TickTowers, StepSeconds, Now);
    }
    else
    {
        StepLivingEnemy<bTimed, false>(State, Enemy, Route, Route.GetLength(), Phase, TickTowers, StepSeconds, Now);
    }
    TickTowers.CountCalls();
}
} // namespace BwSimEnemyStepWalkPrivate

int64 StepEnemies(FBwSimState& State, const TArray<int32>& EnemyIds, FBwCostSample& Sample, const bool bSampled,
                  const float StepSeconds, const double Now)
{
    using namespace BwSimEnemyStepWalkPrivate;
    // Many steps of a match have nobody walking: with no walker none of the walk's set-up has anything to serve.
    if (EnemyIds.empty())
    {
        return 0;
    }
    // One sample after the other: a clock read between two enemies ends the one and starts the next. On a step
    // not sampled the sample neither runs nor starts, and none is asked of it.
    const bool bSampling = bSampled || Sample.bRunning;
    if (BwFrameProfile::IsOn())
    {
        return bSampling ? StepListedEnemiesOfPhase<true, true>(State, EnemyIds, Sample, bSampled, StepSeconds, Now)
                         : StepListedEnemiesOfPhase<true, false>(State, EnemyIds, Sample, bSampled, StepSeconds, Now);
    }
    return bSampling ? StepListedEnemiesOfPhase<false, true>(State, EnemyIds, Sample, bSampled, StepSeconds, Now)
                     : StepListedEnemiesOfPhase<false, false>(State, EnemyIds, Sample, bSampled, StepSeconds, Now);
}

void StepEnemy(FBwSimState& State, FBwSimEnemy& Enemy, const float StepSeconds, const double Now)
{
    using namespace BwSimEnemyStepWalkPrivate;
    const IBwSimRoute* const Route = Enemy.IsAlive() ? State.GetEnemyRoute(Enemy) : nullptr;
    if (!Route)
    {
        return;
    }
    if (BwFrameProfile::IsOn())
    {
        StepOneEnemy<true>(State, Enemy, *Route, StepSeconds, Now);
    }
    else
    {
        StepOneEnemy<false>(State, Enemy, *Route, StepSeconds, Now);
    }
}
