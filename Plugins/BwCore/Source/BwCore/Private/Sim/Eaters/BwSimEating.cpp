/*
 * Wears down a swallowed enemy step by step and turns finished meals into lives. ChewMouthSlot is
 * the way in: it takes the timed bites, works out the chewing damage, holds the enemy's clocks,
 * applies the damage and reports what became of the slot. A death in the mouth leads to NoteEaten,
 * which counts toward a life at the price GetEatsForLife sets. That price depends on
 * LivesEarnedByEating in the state, which the eaters share.
 */
#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwLookups.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"

#include <cmath>

// Chewing what a mouth holds, and the lives that eating earns back.

namespace BwSimEatingPrivate
{
// A bite is taken while more than this is left to chew; a summon with this much health or less is spent.
constexpr float ChewEpsilon = 0.0001f;
// The lives counted into the price of the next one, and the highest price.
constexpr int32 MaxLivesPriced = 60;
constexpr double MaxEatsForLife = 1073741823.0;

void TellEatOutcome(FBwSimState& Sim, const FBwSimTower& Tower, const FBwSimEnemy& Enemy,
                    const FBwSimSummon* const Summon, const EBwEatEvent Outcome)
{
    if (!Sim.Events)
    {
        return;
    }
    if (Summon)
    {
        Sim.Events->OnSummonEat(Tower, Summon->Location, Enemy.Id, Enemy.Location, static_cast<uint8>(Outcome));
    }
    else
    {
        Sim.Events->OnTowerEat(Tower, Enemy.Id, Enemy.Location, static_cast<uint8>(Outcome));
    }
}

// The bites that the chewing time gathered: each a hit of the tower with its statuses and the crit rhythm.
void TakeBites(FBwSimState& Sim, FBwSimTower& Tower, FBwMouthSlot& Slot, FBwSimEnemy& Enemy, const float ChewSeconds,
               const FBwTowerStats& Stats)
{
    if (!Sim.Rules || !(Sim.Rules->EatHitSeconds > 0.0f))
    {
        return;
    }
    const float BiteSeconds = Sim.Rules->EatHitSeconds;
    Slot.BiteTimer += ChewSeconds;
    // Time left over stays in BiteTimer: with a bite every 0.5 s, 0.3 gathered and 0.9 added give
    // 1.2, so two bites and 0.2 kept. ChewMouthSlot has already lowered ChewLeft, so the step that
    // ends the chew takes no bites.
    while (Slot.BiteTimer >= BiteSeconds && Slot.ChewLeft > ChewEpsilon && Enemy.IsAlive())
    {
        Slot.BiteTimer -= BiteSeconds;
        // Asked before the count goes up, because BwIsEaterCrit looks at EatHitCount + 1. The
        // answer stays in the slot and also sets the chewing damage until the next bite.
        const bool bCrit = BwIsEaterCrit(Tower, Stats);
        ++Tower.EatHitCount;
        Slot.bCrit = bCrit;
        HitEnemy(Sim, Tower, Enemy.Id, GetEaterPierceBite(Sim, Tower, Enemy, Stats), false, bCrit, EBwTrait::Eat,
                 EBwDamageKind::Eat, nullptr);
        if (Enemy.IsAlive())
        {
            RaiseFusionTrigger(Sim, Tower, BwFusionKind::Eat, Enemy.Id);
        }
    }
}

float GetChewingDamage(const FBwSimState& Sim, const FBwSimTower& Tower, const FBwMouthSlot& Slot,
                       const FBwSimEnemy& Enemy, const float ChewSeconds, const FBwTowerStats& Stats,
                       const FBwSimSummon* const Summon)
{
    const bool bPierces = Tower.Spec.HasTrait(EBwTrait::ArmorPierce) != nullptr;
    const float Factor = GetEatArmourFactor(Sim, Enemy, bPierces ? Stats.ArmorPierce : 0.0f, Slot.bCrit && bPierces);
    float Damage = ChewSeconds * Stats.EatDamagePerSecond * Factor * (Slot.bCrit ? Stats.CritMultiplier : 1.0f);
    if (Summon)
    {
        // The summon later loses as much health as it deals here, so it cannot deal more than it
        // has left: 20 damage with 12 health becomes 12.
        Damage = FMath::Max(FMath::Min(Damage, Summon->Health), 0.0f);
    }
    return Damage;
}

// Inside the mouth the enemy's own clocks stand still, but what this tower put on it keeps hurting.
void HoldClocksStill(FBwSimState& Sim, const FBwSimTower& Tower, FBwSimEnemy& Enemy, const float StepSeconds)
{
    if (Enemy.Poison.Stacks > 0 && Enemy.Poison.TowerId == Tower.Id)
    {
        // End times are points in sim time, so moving one by the whole step keeps the time left:
        // 12.0 at time 10.0 becomes 12.05 at 10.05, still 2 s.
        Enemy.Poison.EndTime += StepSeconds;
        const float Poison = GetFesterMultiplier(Sim, Enemy) * Enemy.Poison.DamagePerSecond *
                             static_cast<float>(Enemy.Poison.Stacks) * StepSeconds;
        Sim.ApplyDamage(Enemy.Id, Poison, EBwDamageKind::Poison, Tower.Id, false);
    }
    if (Enemy.IsAlive() && Enemy.Burn.Stacks > 0 && Enemy.Burn.TowerId == Tower.Id)
    {
        Enemy.Burn.EndTime += StepSeconds;
        Sim.ApplyDamage(Enemy.Id, static_cast<float>(Enemy.Burn.Stacks) * Enemy.Burn.DamagePerSecond * StepSeconds,
                        EBwDamageKind::Burn, Tower.Id, false);
    }
    if (Enemy.bSlowed)
    {
        Enemy.SlowEndTime += StepSeconds;
    }
    if (Enemy.SwallowedId != 0)
    {
        Enemy.DigestEndTime += StepSeconds;
    }
    if (Enemy.Stats.Swallow.bSwallows)
    {
        Enemy.NextSwallowTime += StepSeconds;
    }
    for (FBwTowerSunder& Sunder : Enemy.TowerSunders)
    {
        if (Sunder.TowerA == Tower.Id)
        {
            Sunder.EndTime += StepSeconds;
        }
    }
}

// A boss or miniboss that comes out of a mouth alive is rent for a while.
void RendSpatOut(FBwSimState& Sim, FBwSimEnemy& Enemy)
{
    const UBwGameRules* const Rules = Sim.Rules;
    if (!Rules || !(Rules->EatRendBonus > 0.0f) || !(Rules->EatRendSeconds > 0.0f) || !Enemy.IsAlive())
    {
        return;
    }
    // Definition is read without a test; this relies on CanEat having turned away enemies that
    // have none.
    if (Enemy.Stats.bBoss || Enemy.Definition->bMiniboss)
    {
        Enemy.RendEndTime = Sim.SimTime + Rules->EatRendSeconds;
        Enemy.RendBonus = Rules->EatRendBonus;
    }
}
} // namespace BwSimEatingPrivate

EBwChewOutcome ChewMouthSlot(FBwSimState& State, FBwSimTower& Tower, FBwMouthSlot& Slot, const float ChewSeconds,
                             const float StepSeconds, const FBwTowerStats& Stats, FBwSimSummon* const Summon)
{
    using namespace BwSimEatingPrivate;
    FBwSimEnemy* const Enemy = State.FindEnemy(Slot.EnemyId);
    if (!Enemy || Enemy->bDead || Enemy->HolderTowerId != Tower.Id)
    {
        return EBwChewOutcome::Gone;
    }
    Slot.ChewLeft -= ChewSeconds;
    // Let out of the held state for the chew, so that damage reaches it.
    Enemy->bHeld = false;
    TakeBites(State, Tower, Slot, *Enemy, ChewSeconds, Stats);
    // Worked out after the bites, which may have changed the slot's crit and the enemy's armour.
    const float Damage = GetChewingDamage(State, Tower, Slot, *Enemy, ChewSeconds, Stats, Summon);
    HoldClocksStill(State, Tower, *Enemy, StepSeconds);

    // A bite, poison or burn may have killed it already; then the summon pays no health for this
    // step.
    if (Enemy->IsAlive())
    {
        State.ApplyDamage(Enemy->Id, Damage, EBwDamageKind::Eat, Tower.Id, false);
        if (Summon)
        {
            Summon->Health -= Damage;
        }
    }
    if (Enemy->bDead)
    {
        TellEatOutcome(State, Tower, *Enemy, Summon, EBwEatEvent::Eaten);
        NoteEaten(State, Tower, Stats);
        RaiseFusionTrigger(State, Tower, BwFusionKind::Income, Enemy->Id);
        return EBwChewOutcome::Eaten;
    }

    Enemy->bHeld = true;
    if (Summon && Summon->Health <= ChewEpsilon)
    {
        // A spent summon ends the chew early, and the enemy is let go in this same step.
        Slot.ChewLeft = 0.0f;
    }
    if (Slot.ChewLeft > 0.0f)
    {
        return EBwChewOutcome::Going;
    }
    State.ReleaseHeldEnemy(*Enemy);
    RendSpatOut(State, *Enemy);
    TellEatOutcome(State, Tower, *Enemy, Summon, EBwEatEvent::LetGo);
    return EBwChewOutcome::SpatOut;
}

float GetEatArmourFactor(const FBwSimState& State, const FBwSimEnemy& Enemy, const float ArmourPierce,
                         const bool bCritPierce)
{
    const float Armour = Enemy.Stats.Armor - Enemy.LostSegmentArmor - Enemy.TowerSunder;
    if (!(Armour > 0.0f))
    {
        return 1.0f;
    }
    if (!State.Rules || !State.Rules->Merge.bEaterRopes)
    {
        return 0.5f;
    }
    if (bCritPierce)
    {
        return 1.0f;
    }
    // Armour takes away at most half, and piercing gives back its part: armour 40 with pierce 10
    // leaves 1 - 30 / 40 * 0.5 = 0.625, pierce 0 leaves 0.5, and pierce 40 or more leaves 1.
    return 1.0f - FMath::Max(Armour - ArmourPierce, 0.0f) / Armour * 0.5f;
}

int32 FBwSimState::GetEatsForLife(const FBwTowerStats& Stats) const
{
    using namespace BwSimEatingPrivate;
    if (Stats.EatsPerLife < 1)
    {
        return 0;
    }
    const int32 Lives = FMath::Clamp(LivesEarnedByEating, 0, MaxLivesPriced);
    // Each life already earned multiplies the price by 1.5, rounded to a whole number: with
    // EatsPerLife 10 the prices run 10, 15, 23 (from 22.5).
    const double Eats = std::floor(std::pow(1.5, Lives) * static_cast<double>(Stats.EatsPerLife) + 0.5);
    // At 60 lives the power alone is about 3.7e10, more than an int32 holds, so the clamp has to
    // come before the cast.
    return static_cast<int32>(FMath::Clamp(Eats, 1.0, MaxEatsForLife));
}

void NoteEaten(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    ++Tower.EatsDone;
    State.NoteTowerShown(Tower);
    if (Stats.EatsPerLife <= 0)
    {
        return;
    }
    ++Tower.EatsTowardLife;
    // Read before the new life is counted. One eaten enemy earns at most one life, and progress
    // beyond the price is kept. A life earned by one eater also raises the price for the others:
    // with EatsPerLife 10, one at 12 of 15 then needs 23.
    const int32 Price = State.GetEatsForLife(Stats);
    if (Tower.EatsTowardLife < Price)
    {
        return;
    }
    Tower.EatsTowardLife -= Price;
    ++State.LivesEarnedByEating;
    if (State.Events)
    {
        State.Events->OnTowerEarnedLives(Tower, 1);
    }
}
