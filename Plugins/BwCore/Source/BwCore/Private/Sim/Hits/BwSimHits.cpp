/*
 * Brings a tower's hit to one enemy, with the statuses, tallies and fusion triggers that go with
 * it. HitEnemy and FBwRepeatedHit::Strike hand over to the shared strike code, while DamageAsTrait
 * goes straight to the damage entry with its own booking. What the damage is booked to travels
 * through slots on the sim state, which hold for one damage call and have to be put back after it.
 * Enemies are named by id and looked up again between steps, as a step may leave the enemy gone.
 * ClusterShell deals nothing itself: it only works out who is reached and how much.
 */
#include "Sim/Hits/BwSimHits.h"

#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwStrike.h"
#include "Sim/Hits/BwTraitDamages.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwBurnDose.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "Sim/Towers/BwSimTowers.h"
#include "TowerNumbers/BwFusionTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

// The tower's hit on one enemy, through which every attack, pulse, nova, bite and fusion reaches it.

namespace BwSimHitsPrivate
{
constexpr double BrittleSeconds = 0.5;
constexpr int32 MinClusterBlasts = 2;
constexpr double ClusterTurnPerAttack = 0.7;

// The shares add up to 1: Crit goes to the crit trait and the rest is split in proportion to the
// damages, negative ones counting as 0. With Crit 0.25 and damages of 30 and 10 the entries are
// 0.5625, 0.1875 and 0.25.
void FillKindShares(FBwDamageKindShares& Out, const EBwTrait Source, const float Crit,
                    const FBwTraitDamages* const Shares)
{
    Out.Reset();
    float Sum = 0.0f;
    if (Shares)
    {
        for (int32 Index = 0; Index < Shares->Num(); ++Index)
        {
            Sum += FMath::Max((*Shares)[Index].Damage, 0.0f);
        }
    }
    // Without a positive sum there is nothing to divide by, so the source trait takes the whole
    // part that is not crit.
    if (Sum > 0.0f)
    {
        for (int32 Index = 0; Index < Shares->Num(); ++Index)
        {
            const FBwTraitDamage& Entry = (*Shares)[Index];
            Out.Add({static_cast<uint8>(Entry.Trait), (1.0f - Crit) * FMath::Max(Entry.Damage, 0.0f) / Sum});
        }
    }
    else
    {
        Out.Add({static_cast<uint8>(Source), 1.0f - Crit});
    }
    if (Crit > 0.0f)
    {
        Out.Add({static_cast<uint8>(EBwTrait::Crit), Crit});
    }
}

void AddTally(int64& Tally)
{
    // Stops at the largest value, as a signed overflow would be undefined.
    if (Tally < std::numeric_limits<int64>::max())
    {
        ++Tally;
    }
}

// Returns the hit's damage, which only the brittle part raises. The order counts: the detonation
// comes before this hit's own poison and slow, and cold stacks are read before the slow is
// applied.
[[gnu::noinline]] float ApplyStatusesBeforeBurn(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats,
                                                const uint32 Traits, const int32 EnemyId, float Damage,
                                                const bool bFreeze, const bool bCrit, const bool bSpread)
{
    const FBwTowerSpec& Spec = Tower.Spec;
    // Only a crit reads the variants.
    const FBwCritVariants* const Variants = bCrit ? &BwGetCritVariants(State.Rules) : nullptr;
    const float CritFactor = bCrit ? Stats.CritMultiplier : 1.0f;
    const auto Carries = [Traits](const EBwTrait Trait) { return (Traits & BwTraitBit(Trait)) != 0; };

    if (Carries(EBwTrait::Detonate) && !bFreeze && !bSpread)
    {
        Detonate(State, Tower, EnemyId, EBwDetonateMode::FromHit, 1.0f);
    }
    if (Carries(EBwTrait::Poison))
    {
        State.ApplyPoison(EnemyId, Stats.PoisonDamagePerSecond, Stats.PoisonDuration, Stats.PoisonMaxStacks,
                          Stats.PoisonEffectAmpPerStack, Tower.Id, Stats.PoisonStacksPerHit);
        // A hit flagged as spread still poisons its enemy but does not pass the poison on, so one
        // hit cannot run on from enemy to enemy.
        if (State.FindEnemy(EnemyId) && !bFreeze && !bSpread)
        {
            SpreadPoison(State, Tower, EnemyId);
        }
    }
    if (Carries(EBwTrait::Slow))
    {
        float Strength = 1.0f - Stats.SlowMultiplier;
        if (bCrit)
        {
            // A slow multiplier of 0.6 is a strength of 0.4; a crit variant of 1.5 makes it 0.6.
            // The outer maximum keeps a slow that is already deeper than the cap from being
            // weakened by a crit.
            Strength = FMath::Max(FMath::Min(Strength * Variants->SlowStrength, BwMaxSlowShare), Strength);
        }
        // Most trainings hold no attack modifier at all: their slows need not ask for the one.
        if (State.Rules && !Tower.Training.AttackModifiers.empty() &&
            Tower.Training.HasAttackModifier(Spec, EBwAttackModifier::ColdStacks) && State.FindEnemy(EnemyId))
        {
            Strength = ApplyColdStacks(State, Tower, EnemyId, Strength);
        }
        State.ApplySlow(EnemyId, 1.0f - Strength, CritFactor * Stats.SlowDuration, false);
        AddTally(Tower.Slows);
        State.NoteTowerShown(Tower);
    }
    const bool bCritChill = !bFreeze && bCrit && Carries(EBwTrait::FrostNova);
    if (bFreeze || bCritChill)
    {
        // A freezing hit wins over the crit chill and gets the full duration. The crit chill gets
        // its share of the lengthened one: 2 s at a crit multiplier of 3 and a share of 0.25 give
        // 1.5 s.
        const float Share = bFreeze ? 1.0f : Variants->FreezeShare;
        State.ApplyNovaChill(EnemyId, CritFactor * Stats.NovaFreezeDuration * Share);
        AddTally(Tower.Freezes);
        State.NoteTowerShown(Tower);
        FBwSimEnemy* const Chilled = State.FindEnemy(EnemyId);
        if (Chilled && Chilled->bChilled && TowerFusionWorks(Tower, BwFusionId::ThermalShock, State.Rules))
        {
            Chilled->ChillTowerId = Tower.Id;
        }
    }
    if (Carries(EBwTrait::Boomerang))
    {
        const FBwSimEnemy* const Bled = State.FindEnemy(EnemyId);
        // Poison on the enemy deepens the bleed, up to the stat's maximum; an enemy no longer
        // found counts as unamplified.
        const float Amplifier = Bled ? Bled->GetPoisonAmp(State.Settings.StatusCurve) : 1.0f;
        State.ApplyBleed(EnemyId, FMath::Min(Amplifier * Stats.BleedPerMetre, BwGetStatMax(EBwStat::BleedPerMetre)),
                         Stats.BleedSeconds, Tower.Id);
        RaiseFusionTrigger(State, Tower, BwFusionKind::Boomerang, EnemyId);
    }
    if (Stats.BrittleHit > 0.0f && !bFreeze && Carries(EBwTrait::FrostNova))
    {
        State.ApplyTowerSunder(EnemyId, Tower.Id, Tower.Id, Stats.BrittleHit, State.SimTime + BrittleSeconds, false);
        Damage += Stats.BrittleHit;
    }
    if (Carries(EBwTrait::Sunder))
    {
        State.ApplyTowerSunder(EnemyId, Tower.Id, 0, CritFactor * Stats.SunderArmor,
                               State.SimTime + Stats.SunderDuration, false);
    }
    return Damage;
}

[[gnu::noinline]] void LogBurning(const FBwSimState& State, const FBwSimTower& Tower, const int32 EnemyId)
{
    const FBwSimEnemy* const Burning = State.FindEnemy(EnemyId);
    UE_LOG(LogBwCore, Verbose, "Tower #%d set enemy #%d burning (%d stacks).", Tower.Id, EnemyId,
           Burning ? Burning->Burn.Stacks : 0);
}

// From the fusion table's row (a table built once): most crits come from towers without them all, and those need not
// ask TowerFusionWorks. A hit made before the library has loaded would find no traits needed, and so only ask it.
const uint32 PlaguefireTraitsNeeded = []
{
    const FBwFusionRow* const Row = BwFusionRow(BwFusionId::Plaguefire);
    if (!Row)
    {
        return 0u;
    }
    uint32 Traits = BwTraitBit(Row->TraitA) | BwTraitBit(Row->TraitB);
    // The third and fourth traits are optional, and their fields count only when the row says it
    // has them.
    Traits |= Row->bHasTraitC ? BwTraitBit(Row->TraitC) : 0u;
    Traits |= Row->bHasTraitD ? BwTraitBit(Row->TraitD) : 0u;
    return Traits;
}();

// Tells the caller whether the fusion went off.
[[gnu::noinline]] bool RaisePlaguefire(FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId)
{
    if (!TowerFusionWorks(Tower, BwFusionId::Plaguefire, State.Rules))
    {
        return false;
    }
    Plaguefire(State, Tower, EnemyId);
    return true;
}

} // namespace BwSimHitsPrivate

FBwRepeatedHit::~FBwRepeatedHit()
{
    // Slots a strike left taken are given back here, so the sim state has to outlive this object.
    BwSimHitsPrivate::ReleaseSlots(Hit.State, &bHoldsSlots);
}

void FBwRepeatedHit::Strike(const int32 EnemyId) const
{
    // The burn and the slot flag are kept across strikes, so later strikes can use what an earlier
    // one set up. A null flag tells the strike that it may not keep the slots.
    BwSimHitsPrivate::StrikeWith<true>(Hit, EnemyId, &Burn, bMayHoldSlots ? &bHoldsSlots : nullptr);
}

void HitEnemy(FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId, const float Damage, const bool bFreeze,
              const bool bCrit, const EBwTrait SourceTrait, const EBwDamageKind Kind,
              const FBwTraitDamages* const Shares)
{
    BwSimHitsPrivate::HitEnemyWithStats(State, Tower, Tower.GetStats(State.Rules), EnemyId, Damage, bFreeze, bCrit,
                                        SourceTrait, Kind, Shares);
}

void DamageAsTrait(FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId, const float Damage,
                   const EBwTrait Trait)
{
    // The scope has to stand before the slots are written, as it puts back what an outer attack
    // had set there. The override also picks the damage type that the enemy resists, and the
    // damage still meets guardian and armour as any hit does.
    const BwSimHitsPrivate::FDamageSlotsScope Slots(State);
    State.DamageKindShares.Reset();
    State.DamageKindShares.Add({static_cast<uint8>(Trait), 1.0f});
    State.CreditKindOverride = Trait;
    State.ApplyDamage(EnemyId, Damage, EBwDamageKind::Hit, Tower.Id, false);
}

float ApplyColdStacks(FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId, const float Strength)
{
    FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    if (!Enemy || !State.Rules)
    {
        return Strength;
    }
    const FBwModifierRules& Modifiers = State.Rules->Modifiers;
    // Judged on the slow from earlier hits: once it has run out, the stacks start again from 1.
    if (!Enemy->bSlowed || Enemy->SlowEndTime <= State.SimTime)
    {
        Enemy->ColdStacks = 0;
    }
    // A stack at most once per ColdStackSeconds, however often the enemy is hit.
    if (Enemy->ColdStacks < 1 || Enemy->ColdEndTime <= State.SimTime)
    {
        Enemy->ColdStacks = FMath::Min(Enemy->ColdStacks + 1, FMath::Max(Modifiers.ColdMaxStacks, 1));
        Enemy->ColdEndTime = State.SimTime + Modifiers.ColdStackSeconds;
    }
    const float Held = Tower.Training.GetAttackModifierStrength(Tower.Spec, EBwAttackModifier::ColdStacks, State.Rules);
    // The first stack adds nothing. At strength 0.3, held strength 1, a step of 0.2 and 3 stacks
    // the slow becomes 1.4 × 0.3 = 0.42.
    const float Deeper = (Held * Modifiers.ColdDepthStep * static_cast<float>(Enemy->ColdStacks - 1) + 1.0f) * Strength;
    // The cap limits only the deepening; a strength already above it comes back as it was.
    return FMath::Max(FMath::Min(Modifiers.ColdMaxSlow, Deeper), Strength);
}

// Adds to Out without clearing it, in the order enemies are first reached. Of 5 blasts each is
// worth 0.2, so an enemy within 3 of them gets 0.6.
void ClusterShell(FBwSimState& State, FBwSimTower& Tower, const FVector& Impact, const float SplashRadius,
                  TArray<FBwClusterShare>& Out)
{
    using namespace BwSimHitsPrivate;
    const FBwModifierRules& Modifiers = BwGetRulesOrDefaults(State.Rules).Modifiers;
    // At least two blasts, as the ring's angle divides by the count less one.
    const int32 Blasts = FMath::Max(MinClusterBlasts, Modifiers.ClusterBlasts);
    const float BlastRadius = SplashRadius * Modifiers.ClusterRadiusShare;
    const double Spread = static_cast<double>(SplashRadius) * Modifiers.ClusterSpread;
    const float SharePerBlast = 1.0f / static_cast<float>(Blasts);
    FBwBorrowedIds Reached(BwCombatScratchOf(State).Ids);
    for (int32 Blast = 0; Blast < Blasts; ++Blast)
    {
        FVector Centre = Impact;
        // The first blast stays on the impact; the others share a full circle around it, a quarter
        // turn apart when there are 5 in all.
        if (Blast > 0)
        {
            // The ring of blasts turns from one shot to the next.
            const double Angle = static_cast<double>(Blast - 1) * 2.0 * std::numbers::pi / (Blasts - 1) +
                                 static_cast<double>(Tower.AttackCount) * ClusterTurnPerAttack;
            Centre.X += Spread * std::cos(Angle);
            Centre.Y += Spread * std::sin(Angle);
        }
        Reached->clear();
        State.FindEnemiesInRadius(Centre, BlastRadius, *Reached);
        for (const int32 EnemyId : *Reached)
        {
            auto Found = std::find_if(Out.begin(), Out.end(),
                                      [EnemyId](const FBwClusterShare& Entry) { return Entry.EnemyId == EnemyId; });
            if (Found == Out.end())
            {
                Out.push_back({EnemyId, 0.0f});
                Found = Out.end() - 1;
            }
            Found->Share += SharePerBlast;
        }
    }
}
