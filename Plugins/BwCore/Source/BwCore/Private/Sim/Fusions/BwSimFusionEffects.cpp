#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwCascadeReport.h"
#include "Sim/Fusions/BwCascadeTowerNumbers.h"
#include "Sim/Fusions/BwCascadeTriggerInRoom.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Hits/BwStrike.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemiesAlongLineWithin.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwBurnDose.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "Sim/Towers/BwNearestNotExcluded.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Sim/Towers/BwTowerSpeed.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The 13 effects a fusion trigger sets off in a tower's cascade, one per fusion trait.

namespace BwSimFusionEffectsPrivate
{

// The nearest alive enemy within the radius, leaving out the enemy itself and those of the cascade's records
// that carry the visited flag. The test is called in place for each candidate that would win: a link or an arc
// asks it of most enemies near a crowd's.
int32 FindNearestUnvisited(FBwSimState& Sim, const FBwCascade& Cascade, const FVector& Point, const float Radius,
                           bool FBwCascadeEnemy::*const Visited, const int32 Self)
{
    return BwFindNearestNotExcluded(Sim, Point, Radius,
                                    [&Cascade, Visited, Self](const int32 EnemyId)
                                    {
                                        const FBwCascadeEnemy* const Record = Cascade.Enemies.Find(EnemyId);
                                        return EnemyId == Self || (Record && Record->*Visited);
                                    });
}

// Added to the radius of a lance's search, so that no rounding leaves out an enemy at the strip's corners.
constexpr double LanceSearchMargin = 1.0;

// The lists a shell's victims and a lance's candidates are found into, each borrowed on its first use in a drain of
// the cascade and kept to its end, rather than borrowed by each effect: a crowd's cascade centres a shell and starts
// a lance on most of the enemies it reaches. The effects of a drain run one after another, never one inside another,
// and what they borrow themselves they give back before the next, so one list of each serves them all and the pools
// get their lists back in the order lent.
class FEffectLists
{
public:
    explicit FEffectLists(FBwSimState& InSim) : Sim(InSim) {}
    ~FEffectLists()
    {
        if (LanceCandidates)
        {
            BwCombatScratchOf(Sim).Ranked.GiveBack();
        }
        if (ShellVictims)
        {
            BwCombatScratchOf(Sim).Ids.GiveBack();
        }
    }
    FEffectLists(const FEffectLists&) = delete;
    FEffectLists& operator=(const FEffectLists&) = delete;

    // Emptied for the effect.
    TArray<int32>& EmptyShellVictims()
    {
        if (!ShellVictims)
        {
            ShellVictims = &BwCombatScratchOf(Sim).Ids.Borrow();
        }
        ShellVictims->clear();
        return *ShellVictims;
    }
    TArray<FBwRankedEnemy>& EmptyLanceCandidates()
    {
        if (!LanceCandidates)
        {
            LanceCandidates = &BwCombatScratchOf(Sim).Ranked.Borrow();
        }
        LanceCandidates->clear();
        return *LanceCandidates;
    }

private:
    FBwSimState& Sim;
    TArray<int32>* ShellVictims = nullptr;
    TArray<FBwRankedEnemy>* LanceCandidates = nullptr;
};

// What one effect works with: the cascade's tower, its numbers and stats, and the strength of the trigger. Made once
// for a drain of the cascade: the trigger's strength is set for each trigger and the stats for each effect.
struct FEffectContext
{
    FBwSimState& Sim;
    int32 CascadeIndex = 0;
    FBwSimTower& Tower;
    const FBwCascadeTowerNumbers& Numbers;
    const FBwSignatureFusions& Fusions;
    FEffectLists& Lists;
    // The tower's stats asked for the effect.
    const FBwTowerStats* AskedStats = nullptr;
    // How strongly the trigger's trait counts on the tower.
    float TriggerStrength = 1.0f;

    const FBwTowerStats& Stats() const { return *AskedStats; }

    FBwCascade& Cascade() const { return Sim.Cascades[static_cast<size_t>(CascadeIndex)]; }
    // Holds only until the cascade's next record is added.
    FBwCascadeEnemy& Record(const int32 EnemyId) const { return Cascade().FindOrAddEnemy(EnemyId); }
    float Strength(const EBwTrait Trait) const { return Numbers.GetTraitStrength(Trait); }
    void Hit(const int32 EnemyId, const float Damage, const bool bCrit, const EBwTrait Trait,
             const EBwDamageKind Kind = EBwDamageKind::Hit) const
    {
        HitEnemy(Sim, Tower, EnemyId, Damage, false, bCrit, Trait, Kind, nullptr);
    }
};

void MarkedShot(const FEffectContext& Effect, FBwSimEnemy& Enemy)
{
    FBwCascadeEnemy& Record = Effect.Record(Enemy.Id);
    if (Record.bMarked || !Enemy.IsAlive())
    {
        return;
    }
    Record.bMarked = true;
    const float Damage = Effect.Stats().CritMultiplier * Effect.Stats().Damage * Effect.Strength(EBwTrait::Crit) *
                         Effect.TriggerStrength * Effect.Fusions.MarkedShotStrength;
    // The hit inline with the stats just asked for the effect and the record just found: a crowd's cascades fire a
    // marked shot for most triggers, and nothing since has touched the tower or the enemies. Its Crit trigger goes
    // to the tower's cascade, this one.
    BwSimHitsPrivate::HitEnemyWithStats(Effect.Sim, Effect.Tower, Effect.Stats(), Enemy.Id, Damage, false, true,
                                        EBwTrait::Crit, EBwDamageKind::Hit, nullptr, &Enemy, Effect.CascadeIndex);
}

// The shell's test of a victim before its strike, whether the shell strikes it at all; it raises the victim's
// Splash trigger as it lets it through. An object rather than a lambda so that it can be marked to be inlined in a
// form every compiler takes: with the strike loop's several copies GCC would call it instead. It holds the state,
// the tower and the cascade's place itself rather than the effect's context, so that the strike's copy of it keeps
// them in registers instead of reading them through the context for every victim.
struct FShellVictimTest
{
    FBwSimState& Sim;
    FBwSimTower& Tower;
    int32 CascadeIndex;
    int32 HitsAllowed;
    // Whether any relay tower could take a trigger, asked once for the shell: the relay towers change only by a
    // command between steps.
    bool bRelays;

    [[gnu::always_inline]] bool operator()(const int32 VictimId) const
    {
        constexpr uint16 SplashBit = static_cast<uint16>(1u << BwFusionKind::Splash);
        // The cascades may have moved since the last victim: a trigger may add one.
        FBwCascadeEnemies& Enemies = Sim.Cascades[static_cast<size_t>(CascadeIndex)].Enemies;
        // Most of a crowd's enemies stand in several shells: once the cascade holds the victim's
        // Splash trigger and no relay tower could take one, raising it again would change nothing.
        bool bRaised = false;
        if (HitsAllowed > 0)
        {
            FBwCascadeEnemy& Victim = Enemies.FindOrAdd(VictimId);
            if (Victim.ShellHits >= HitsAllowed)
            {
                return false;
            }
            ++Victim.ShellHits;
            // The record just found (a reference holds until the next record is added) is the one
            // Find would give.
            bRaised = VictimId != 0 && (Victim.RaisedKinds & SplashBit) != 0;
        }
        else if (!bRelays)
        {
            // Every cascade is lent with room for its records, so its table has slots.
            const FBwCascadeEnemy* const Held = Enemies.FindInSlots(VictimId);
            bRaised = Held && (Held->RaisedKinds & SplashBit) != 0;
        }
        if (!bRaised || bRelays)
        {
            RaiseFusionTrigger(Sim, Tower, BwFusionKind::Splash, VictimId);
        }
        return true;
    }
};

// FShellVictimTest for the shell most are: no limit on the shells that hit an enemy and no relay tower. It lets
// every victim through, and the strike's loop then tests nothing of the shell's but the victim's Splash trigger.
struct FUnlimitedShellVictimTest
{
    FBwSimState& Sim;
    FBwSimTower& Tower;
    int32 CascadeIndex;

    [[gnu::always_inline]] bool operator()(const int32 VictimId) const
    {
        constexpr uint16 SplashBit = static_cast<uint16>(1u << BwFusionKind::Splash);
        // Every cascade is lent with room for its records, so its table has slots.
        const FBwCascadeEnemy* const Held =
            Sim.Cascades[static_cast<size_t>(CascadeIndex)].Enemies.FindInSlots(VictimId);
        if (!Held || (Held->RaisedKinds & SplashBit) == 0)
        {
            RaiseFusionTrigger(Sim, Tower, BwFusionKind::Splash, VictimId);
        }
        return true;
    }
};

void Shell(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    FBwSimState& Sim = Effect.Sim;
    const int32 MaxShells = FMath::Max(1, Effect.Numbers.GetCritVariants().SplashShells);
    FBwCascadeEnemy& Record = Effect.Record(Enemy.Id);
    if (Record.ShellsCentred >= MaxShells)
    {
        return;
    }
    ++Record.ShellsCentred;
    const FVector Centre = Enemy.Location;
    BwCascadeAddPoint(Effect.Cascade().Shells, Centre);
    const int32 HitsAllowed = Effect.Fusions.ShellHitsAnEnemy;
    const float Damage = Effect.Strength(EBwTrait::Splash) * Effect.Stats().Damage * Effect.TriggerStrength *
                         Effect.Fusions.ShellStrength;
    TArray<int32>& Around = Effect.Lists.EmptyShellVictims();
    Sim.FindEnemiesInRadius(Centre, Effect.Stats().SplashRadius, Around);
    // The stats just asked for the effect: nothing since has touched the tower.
    const FBwRepeatedHit Hit(Sim, Effect.Tower, Effect.Stats(), Damage, false, false, EBwTrait::Splash,
                             EBwDamageKind::Hit, nullptr);
    // The relay list's version asked here rather than in a call: the list is made again only when the towers changed.
    const bool bRelays = !(Sim.AuraTowerIdsVersion == static_cast<uint64>(Sim.TowerVersion) ? Sim.AuraTowerIds
                                                                                            : RefreshAuraTowerIds(Sim))
                              .empty();
    if (HitsAllowed <= 0 && !bRelays)
    {
        Hit.StrikeEach(Around, FUnlimitedShellVictimTest{Sim, Effect.Tower, Effect.CascadeIndex});
        return;
    }
    Hit.StrikeEach(Around, FShellVictimTest{Sim, Effect.Tower, Effect.CascadeIndex, HitsAllowed, bRelays});
}

void Chill(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    if (!Enemy.IsAlive() || !Effect.Tower.Spec.HasTrait(EBwTrait::Slow))
    {
        return;
    }
    Effect.Sim.AddTimedSlow(Enemy.Id, (1.0f - Effect.Stats().SlowMultiplier) * Effect.TriggerStrength,
                            Effect.Stats().SlowDuration, false);
}

void Arc(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    FBwSimState& Sim = Effect.Sim;
    // Once the cascade's jumps are spent, as they soon are in a crowd, its Chain effects end here.
    if (Effect.Cascade().ChainJumpsLeft < 1)
    {
        return;
    }
    const FVector From = Enemy.Location;
    const float Damage = Effect.Stats().ChainDamageFalloff * Effect.Stats().Damage * Effect.Strength(EBwTrait::Chain) *
                         Effect.TriggerStrength * Effect.Fusions.ArcStrength;
    while (Effect.Cascade().ChainJumpsLeft >= 1)
    {
        const int32 NextId = FindNearestUnvisited(Sim, Effect.Cascade(), From, Effect.Stats().ChainRange,
                                                  &FBwCascadeEnemy::bArcVisited, Enemy.Id);
        const FBwSimEnemy* const Next = NextId != 0 ? Sim.FindEnemy(NextId) : nullptr;
        if (!Next)
        {
            return;
        }
        --Effect.Cascade().ChainJumpsLeft;
        Effect.Cascade().ArcVisited.push_back(NextId);
        Effect.Record(NextId).bArcVisited = true;
        BwCascadeAddSegment(Effect.Cascade().Arcs, From, Next->Location);
        RaiseFusionTrigger(Sim, Effect.Tower, BwFusionKind::Chain, NextId);
        Effect.Hit(NextId, Damage, false, EBwTrait::Chain);
    }
}

// The burn effect's dose, stacked inline: a burning tower's cascade doses most enemies it reaches. bPlain: the dose's
// plain form, for an enemy BwBurnDosePlain passes.
template <bool bPlain>
[[gnu::always_inline]] inline void DoseBurn(const FEffectContext& Effect, FBwSimEnemy& Enemy)
{
    const FBwTowerStats& Stats = Effect.Stats();
    const FBwBurnDose Dose =
        BwMakeBurnDose<bPlain>(Effect.Sim, Stats.BurnDamagePerSecond, Stats.BurnDuration, Stats.BurnMaxStacks,
                               Stats.BurnDamageAmpPerStack, Effect.Tower.Id, 1, true, false);
    BwApplyBurnDose<bPlain>(Effect.Sim, Enemy, Enemy.Id, Dose);
}

// The dose that may make a call on the way, apart: the plain dose then saves no registers for the calls.
[[gnu::noinline]] void DoseBurnWithCalls(const FEffectContext& Effect, FBwSimEnemy& Enemy)
{
    DoseBurn<false>(Effect, Enemy);
}

// Burn itself stays a call: inline in the cascade's loop it saves a few instructions a dose and mispredicts more.
void Burn(const FEffectContext& Effect, FBwSimEnemy& Enemy)
{
    if (!Enemy.IsAlive())
    {
        return;
    }
    if (!BwBurnDosePlain(Effect.Sim, Enemy, Effect.Stats().BurnMaxStacks))
    {
        DoseBurnWithCalls(Effect, Enemy);
        return;
    }
    DoseBurn<true>(Effect, Enemy);
}

void Poison(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    if (!Enemy.IsAlive())
    {
        return;
    }
    const FBwTowerStats& Stats = Effect.Stats();
    const int32 StacksBefore = Enemy.Poison.Stacks;
    Effect.Sim.ApplyPoison(Enemy.Id, Stats.PoisonDamagePerSecond, Stats.PoisonDuration, Stats.PoisonMaxStacks,
                           Stats.PoisonEffectAmpPerStack, Effect.Tower.Id, 1);
    if (Enemy.Poison.Stacks > StacksBefore)
    {
        SpreadPoison(Effect.Sim, Effect.Tower, Enemy.Id);
    }
}

// A lance from the enemy away from the tower: its budget runs through the enemies behind until one survives.
void Lance(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    FBwSimState& Sim = Effect.Sim;
    FBwCascadeEnemy& Record = Effect.Record(Enemy.Id);
    if (Record.bLanced || !Enemy.IsAlive())
    {
        return;
    }
    Record.bLanced = true;
    const FVector Origin = Enemy.Location;
    FVector Direction(Origin.X - Effect.Tower.Location.X, Origin.Y - Effect.Tower.Location.Y, 0.0);
    Direction = Direction.SizeSquared2D() > 0.0 ? Direction / Direction.Size2D() : FVector(1.0, 0.0, 0.0);
    const double Reach = 0.5 * BwTowerRangeOf(Sim, Effect.Tower);
    const double HalfWidth = 0.5 * Effect.Stats().PierceWidth;

    // The strip lies within the circle round the enemy that reaches its far corners; the enemies are searched in
    // the smaller circle round the strip's middle and then held to the first, so that the same ones are found.
    const float SearchRadius =
        static_cast<float>(std::sqrt(Reach * Reach + FMath::Square(HalfWidth + Sim.MaxEnemyRadius)));
    const double SearchRadiusSquared = static_cast<double>(SearchRadius) * static_cast<double>(SearchRadius);
    const FVector Middle = Origin + Direction * (0.5 * Reach);
    const double MiddleRadius =
        std::sqrt(FMath::Square(0.5 * Reach) + FMath::Square(HalfWidth + Sim.MaxEnemyRadius)) + LanceSearchMargin;
    TArray<FBwRankedEnemy>& Candidates = Effect.Lists.EmptyLanceCandidates();
    const FBwLineStrip Strip{Origin, Direction, Reach, HalfWidth, EBwLineStart::Ahead};
    const size_t MaxCandidates = static_cast<size_t>(FMath::Max(1, Effect.Stats().PierceCount - 1));
    BwFindEnemiesAlongLineWithin(
        Sim, Strip, Middle, static_cast<float>(MiddleRadius),
        [&Enemy, &Origin, SearchRadiusSquared](const FBwSimEnemy& Other)
        {
            return &Other != &Enemy && Other.IsAlive() &&
                   FVector::DistSquared2D(Other.Location, Origin) <= SearchRadiusSquared;
        },
        Candidates, MaxCandidates);

    float Budget = Effect.Strength(EBwTrait::Pierce) * Effect.Stats().Damage * Effect.TriggerStrength *
                   Effect.Fusions.LanceStrength;
    const FBwSimEnemy* LastReached = nullptr;
    // The first hit takes the stats asked for the effect, which nothing since has touched; a kill may level the
    // tower, so each hit after one asks them again.
    const FBwTowerStats* HitStats = &Effect.Stats();
    for (const FBwRankedEnemy& Candidate : Candidates)
    {
        if (!(Budget > 0.0f))
        {
            break;
        }
        FBwSimEnemy* const Target = Sim.FindEnemy(Candidate.EnemyId);
        if (!Target)
        {
            continue;
        }
        const float HealthBefore = Target->Health;
        if (!BwRaiseFusionTriggerInRoom(Sim, Effect.Tower, Effect.Cascade(), BwFusionKind::Pierce, Target->Id))
        {
            RaiseFusionTrigger(Sim, Effect.Tower, BwFusionKind::Pierce, Target->Id);
        }
        // The record just found: the trigger touched no enemy.
        BwSimHitsPrivate::HitEnemyWithStats(Sim, Effect.Tower, *HitStats, Target->Id, Budget, false, false,
                                            EBwTrait::Pierce, EBwDamageKind::Hit, nullptr, Target);
        LastReached = Target;
        if (Target->IsAlive())
        {
            break;
        }
        Budget -= HealthBefore;
        HitStats = &Effect.Tower.GetStats(Sim.Rules);
    }
    if (LastReached)
    {
        BwCascadeAddSegment(Effect.Cascade().Arcs, Origin, LastReached->Location);
    }
}

void Spirit(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    FBwSimState& Sim = Effect.Sim;
    if (!Enemy.IsAlive() || Effect.Cascade().SpiritsSent >= FMath::Max(1, Effect.Stats().SummonMaxCount))
    {
        return;
    }
    ++Effect.Cascade().SpiritsSent;
    if (Sim.Events)
    {
        Sim.Events->OnSummonClash(Effect.Tower, Enemy.Location, static_cast<uint8>(EBwClashOutcome::Fell));
    }
    RaiseFusionTrigger(Sim, Effect.Tower, BwFusionKind::Summon, Enemy.Id);
    const float Damage = Effect.Strength(EBwTrait::Summon) * Effect.Stats().SummonHealth * Effect.TriggerStrength *
                         Effect.Fusions.SpiritStrength;
    Effect.Hit(Enemy.Id, Damage, false, EBwTrait::Summon, EBwDamageKind::Summon);
}

void Link(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    FBwSimState& Sim = Effect.Sim;
    if (!Enemy.IsAlive())
    {
        return;
    }
    if (Effect.Tower.Spec.HasTrait(EBwTrait::Sunder))
    {
        Sim.ApplyTowerSunder(Enemy.Id, Effect.Tower.Id, 0, Effect.Stats().SunderArmor,
                             Sim.SimTime + Effect.Stats().SunderDuration, false);
    }
    FBwCascadeEnemy& Record = Effect.Record(Enemy.Id);
    if (Record.bLinked || !Enemy.IsAlive())
    {
        return;
    }
    Record.bLinked = true;
    const int32 LinkedId =
        FindNearestUnvisited(Sim, Effect.Cascade(), Enemy.Location, BwTowerRangeOf(Sim, Effect.Tower),
                             &FBwCascadeEnemy::bLinkVisited, Enemy.Id);
    const FBwSimEnemy* const Linked = LinkedId != 0 ? Sim.FindEnemy(LinkedId) : nullptr;
    if (!Linked)
    {
        return;
    }
    Effect.Cascade().LinkVisited.push_back(LinkedId);
    Effect.Record(LinkedId).bLinkVisited = true;
    BwCascadeAddSegment(Effect.Cascade().Arcs, Enemy.Location, Linked->Location);
    ShareStatuses(Sim, Effect.Tower, Enemy.Id, LinkedId);
}

void Leech(const FEffectContext& Effect, FBwSimEnemy& Enemy)
{
    FBwSimState& Sim = Effect.Sim;
    // The extra bounty comes once per enemy.
    if (!Enemy.IsAlive() || Enemy.bExtraBountyPaid || !(Effect.Stats().IncomeLeech > 0.0f))
    {
        return;
    }
    Enemy.bExtraBountyPaid = true;
    if (Sim.Events)
    {
        const float Racket =
            BwProtectionRacketKillMultiplier(Effect.Tower.Spec, Effect.Tower.Training, Effect.Stats(), Sim.Rules);
        Sim.Events->OnEnemyExtraBounty(Effect.Tower, Enemy,
                                       Racket * Effect.Stats().IncomeLeech * Effect.TriggerStrength);
    }
}

void Gulp(const FEffectContext& Effect, FBwSimEnemy& Enemy)
{
    FBwSimState& Sim = Effect.Sim;
    FBwSimTower& Tower = Effect.Tower;
    if (!Enemy.IsAlive() || Enemy.HolderTowerId != 0 || !Tower.Spec.HasTrait(EBwTrait::Eat))
    {
        return;
    }
    if (static_cast<int32>(Tower.Mouth.size()) >= Effect.Stats().EatCount || !CanEat(Sim, Enemy, Effect.Stats()))
    {
        return;
    }
    const double Reach = Sim.GetTowerRange(Tower);
    if (FVector::DistSquared2D(Enemy.Location, Tower.Location) <= Reach * Reach)
    {
        Swallow(Sim, Tower, Enemy, Effect.Stats(), false, 0);
    }
}

void Detonation(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    FBwCascadeEnemy& Record = Effect.Record(Enemy.Id);
    if (Record.bDetonated || !Enemy.IsAlive() || !Effect.Tower.Spec.HasTrait(EBwTrait::Detonate) ||
        !(Effect.Fusions.DetonationStrength > 0.0f))
    {
        return;
    }
    Record.bDetonated = true;
    Detonate(Effect.Sim, Effect.Tower, Enemy.Id, EBwDetonateMode::FusionEffect,
             Effect.TriggerStrength * Effect.Fusions.DetonationStrength);
}

void Cut(const FEffectContext& Effect, const FBwSimEnemy& Enemy)
{
    FBwCascadeEnemy& Record = Effect.Record(Enemy.Id);
    if (Record.bCut || !Enemy.IsAlive() || !Effect.Tower.Spec.HasTrait(EBwTrait::Boomerang))
    {
        return;
    }
    Record.bCut = true;
    const float Damage = Effect.Strength(EBwTrait::Boomerang) * Effect.Stats().Damage * Effect.TriggerStrength *
                         Effect.Fusions.CutStrength;
    Effect.Hit(Enemy.Id, Damage, false, EBwTrait::Boomerang);
}

// Apply(Effect) for each effect the mask holds: Detonation first, then the rest in the order of their kinds. A test
// and a direct call per kind, not a switch in a loop over the bits: a crowd's cascades run about two effects a
// trigger, of kinds that change from one to the next, and the switch's one indirect jump mispredicted on most.
template <class TApply>
[[gnu::always_inline]] inline void ApplyEffectsInOrder(const uint32 Effects, const TApply& Apply)
{
    const auto Holds = [Effects](const int32 Kind) { return (Effects & (1u << Kind)) != 0; };
    if (Holds(BwFusionKind::Detonate))
    {
        Apply(Detonation);
    }
    if (Holds(BwFusionKind::Crit))
    {
        Apply(MarkedShot);
    }
    if (Holds(BwFusionKind::Splash))
    {
        Apply(Shell);
    }
    if (Holds(BwFusionKind::FrostNova))
    {
        Apply(Chill);
    }
    if (Holds(BwFusionKind::Chain))
    {
        Apply(Arc);
    }
    if (Holds(BwFusionKind::Burn))
    {
        Apply(Burn);
    }
    if (Holds(BwFusionKind::Poison))
    {
        Apply(Poison);
    }
    if (Holds(BwFusionKind::Pierce))
    {
        Apply(Lance);
    }
    // The kinds whose effects come after the lance's, which few fusions set off: most triggers end here.
    constexpr uint32 LaterKinds = (1u << BwFusionKind::Summon) | (1u << BwFusionKind::Sunder) |
                                  (1u << BwFusionKind::Income) | (1u << BwFusionKind::Eat) |
                                  (1u << BwFusionKind::Boomerang);
    if ((Effects & LaterKinds) == 0)
    {
        return;
    }
    if (Holds(BwFusionKind::Summon))
    {
        Apply(Spirit);
    }
    if (Holds(BwFusionKind::Sunder))
    {
        Apply(Link);
    }
    if (Holds(BwFusionKind::Income))
    {
        Apply(Leech);
    }
    if (Holds(BwFusionKind::Eat))
    {
        Apply(Gulp);
    }
    if (Holds(BwFusionKind::Boomerang))
    {
        Apply(Cut);
    }
}

// One effect of a trigger on its enemy, found again, with the stats asked again: an effect may change them. An
// object with its call marked to be inlined at each kind's test, so that each calls its effect directly (clang
// takes no attribute on a lambda).
struct FApplyToCascadeEnemy
{
    FEffectContext& Context;
    int32 EnemyId;
    // The record the caller has just found, for the first effect alone, or null: nothing has touched the state
    // since it was found, but an effect may kill the enemy or free the record.
    mutable FBwSimEnemy* Known = nullptr;

    template <class TEffect>
    [[gnu::always_inline]] void operator()(const TEffect Effect) const
    {
        FBwSimState& State = Context.Sim;
        FBwSimEnemy* const Enemy = Known ? Known : State.FindEnemy(EnemyId);
        Known = nullptr;
        if (!Enemy)
        {
            return;
        }
        Context.AskedStats = &Context.Tower.GetStats(State.Rules);
        Effect(Context, *Enemy);
    }
};

// ApplyFusionEffects in the context made for the cascade. Inline in the cascade's loop over its triggers: a crowd's
// cascade runs hundreds of triggers of one or two effects each, where a call's arguments, saved registers and
// context cost as much as the effects' own tests. Known is the enemy's record when the caller has just found it,
// else null.
[[gnu::always_inline]] inline void ApplyEffectsOfTrigger(FEffectContext& Context, const int32 EnemyId,
                                                         const int32 TriggerKind, FBwSimEnemy* const Known = nullptr)
{
    constexpr uint16 ChainBit = static_cast<uint16>(1u << BwFusionKind::Chain);
    uint16 Effects = Context.Numbers.EffectsOf(TriggerKind);
    // Once the cascade's jumps are spent, as they soon are in a crowd, Arc does nothing, and nothing before it in
    // the order gives any back: it is left out before its enemy and stats are looked up for it.
    if ((Effects & ChainBit) != 0 && Context.Cascade().ChainJumpsLeft < 1)
    {
        Effects &= static_cast<uint16>(~ChainBit);
    }
    // A kind without effects leaves its strength unread.
    Context.TriggerStrength = Context.Numbers.GetFusedTriggerStrength(TriggerKind);
    const FApplyToCascadeEnemy Apply{Context, EnemyId, Known};
    ApplyEffectsInOrder(Effects, Apply);
}

} // namespace BwSimFusionEffectsPrivate

void ApplyFusionEffect(FBwSimState& State, const int32 CascadeIndex, const int32 Effect, const int32 EnemyId,
                       const int32 TriggerKind)
{
    using namespace BwSimFusionEffectsPrivate;
    FBwSimTower* const Tower = State.FindTower(State.Cascades[static_cast<size_t>(CascadeIndex)].TowerId);
    FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    if (!Tower || !Enemy)
    {
        return;
    }
    const FBwCascadeTowerNumbers Numbers(*Tower, State.Rules);
    FEffectLists Lists(State);
    const FEffectContext Context{State,
                                 CascadeIndex,
                                 *Tower,
                                 Numbers,
                                 Numbers.GetSignatureFusions(),
                                 Lists,
                                 &Tower->GetStats(State.Rules),
                                 Numbers.GetTriggerStrength(TriggerKind)};
    // An effect outside the kinds does nothing.
    const uint32 Effects = Effect >= 0 && Effect < BwFusionKind::Count ? 1u << Effect : 0u;
    ApplyEffectsInOrder(Effects, [&Context, Enemy](const auto EffectFunction) { EffectFunction(Context, *Enemy); });
}

void ApplyFusionEffects(FBwSimState& State, const int32 CascadeIndex, FBwSimTower& Tower,
                        const FBwCascadeTowerNumbers& Numbers, const int32 EnemyId, const int32 TriggerKind)
{
    using namespace BwSimFusionEffectsPrivate;
    FEffectLists Lists(State);
    FEffectContext Context{State, CascadeIndex, Tower, Numbers, Numbers.GetSignatureFusions(), Lists};
    ApplyEffectsOfTrigger(Context, EnemyId, TriggerKind);
}

void RunCascadeStep(FBwSimState& State, const int32 CascadeIndex)
{
    using namespace BwSimFusionEffectsPrivate;
    const size_t Index = static_cast<size_t>(CascadeIndex);
    FBwSimTower* const Tower = State.FindTower(State.Cascades[Index].TowerId);
    if (!Tower)
    {
        // A cascade whose tower is gone is dropped without effect.
        State.Cascades[Index].Processed = static_cast<int32>(State.Cascades[Index].Triggers.size());
        return;
    }
    if (State.Cascades[Index].ChainJumpsLeft == -1)
    {
        State.Cascades[Index].ChainJumpsLeft =
            Tower->Spec.HasTrait(EBwTrait::Chain) ? Tower->GetStats(State.Rules).ChainJumps : 0;
    }
    const FBwCascadeTowerNumbers Numbers(*Tower, State.Rules);
    FEffectLists Lists(State);
    FEffectContext Context{State, CascadeIndex, *Tower, Numbers, Numbers.GetSignatureFusions(), Lists};
    // Triggers of the first batch are not shown as further points, nor any once the list of points is full. Only
    // this loop sets the centre and adds points, so it keeps both answers rather than asking the cascade each time.
    int32 PointsFrom =
        State.Cascades[Index].Processed == 0 ? static_cast<int32>(State.Cascades[Index].Triggers.size()) : 0;
    if (State.Cascades[Index].Points.size() >= BwCascadeMaxPoints)
    {
        PointsFrom = std::numeric_limits<int32>::max();
    }
    bool bCentred = State.Cascades[Index].Centre.has_value();
    while (State.Cascades[Index].HasPendingTriggers())
    {
        // Effects may append triggers and cascades: the cascade is looked up by index every time.
        const int32 TriggerIndex = State.Cascades[Index].Processed++;
        const FBwCascadeTrigger Trigger = State.Cascades[Index].Triggers[static_cast<size_t>(TriggerIndex)];
        FBwSimEnemy* Enemy = State.FindEnemy(Trigger.EnemyId);
        if (!Enemy)
        {
            continue;
        }
        if (Trigger.Kind == BwFusionKind::Income && !Enemy->IsAlive())
        {
            // An Income trigger of a kill jumps to the nearest live enemy within the tower's reach.
            const int32 NearestId = FindNearestEnemy(State, Enemy->Location, State.GetTowerRange(*Tower), nullptr);
            FBwSimEnemy* const Nearest = NearestId != 0 ? State.FindEnemy(NearestId) : nullptr;
            if (!Nearest)
            {
                continue;
            }
            BwCascadeAddSegment(State.Cascades[Index].Arcs, Enemy->Location, Nearest->Location);
            Enemy = Nearest;
        }
        if (!bCentred)
        {
            State.Cascades[Index].Centre = Enemy->Location;
            bCentred = true;
        }
        else if (TriggerIndex >= PointsFrom)
        {
            TArray<FVector>& Points = State.Cascades[Index].Points;
            BwCascadeAddPoint(Points, Enemy->Location);
            if (Points.size() >= BwCascadeMaxPoints)
            {
                PointsFrom = std::numeric_limits<int32>::max();
            }
        }

        // The record just found: the points and the Income jump's search touched no enemy.
        ApplyEffectsOfTrigger(Context, Enemy->Id, Trigger.Kind, Enemy);
    }
}
