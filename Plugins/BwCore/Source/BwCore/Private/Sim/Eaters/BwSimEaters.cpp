#include "Sim/Eaters/BwSimEaters.h"

#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummons.h"
#include "Sim/Towers/BwCritRhythm.h"
#include "Sim/Towers/BwRankedEnemySort.h"
#include "Sim/Towers/BwSimTowers.h"

#include <algorithm>
#include <limits>

// Eaters swallowing: the eater's turn, which enemies can be eaten, and one swallow by a tower or its summon.

namespace BwSimEatersPrivate
{
// A boss takes a quarter of a roped Pierce eater's bite.
constexpr float BossBiteShare = 0.25f;

void TakeOutOfPlay(FBwSimState& Sim, FBwSimEnemy& Enemy, const int32 HolderTowerId)
{
    Enemy.bHeld = true;
    Enemy.HolderTowerId = HolderTowerId;
    Enemy.Speed = 0.0f;
    Enemy.ForgetWalksPlainly();
    const auto Walking = std::lower_bound(Sim.WalkingIds.begin(), Sim.WalkingIds.end(), Enemy.Id);
    if (Walking != Sim.WalkingIds.end() && *Walking == Enemy.Id)
    {
        Sim.WalkingIds.erase(Walking);
    }
    Sim.ReleaseEnemy(Enemy);
    // One spat out earlier in this step is still listed until the lists are compacted.
    if (std::find(Sim.HeldIds.begin(), Sim.HeldIds.end(), Enemy.Id) == Sim.HeldIds.end())
    {
        Sim.HeldIds.push_back(Enemy.Id);
    }
}

// The eater's chewing in its turn: finished slots leave the mouth, the others move up.
void ChewMouth(FBwSimState& Sim, FBwSimTower& Tower, const FBwTowerStats& Stats, const float StepSeconds)
{
    const float ChewSeconds = Sim.GetTowerSpeedFactor(Tower) * StepSeconds;
    size_t Index = 0;
    while (Index < Tower.Mouth.size())
    {
        // Chewed as a copy: what the chew sets off must not leave it pointing into a changed mouth.
        FBwMouthSlot Slot = Tower.Mouth[Index];
        const EBwChewOutcome Outcome = ChewMouthSlot(Sim, Tower, Slot, ChewSeconds, StepSeconds, Stats, nullptr);
        if (Index >= Tower.Mouth.size() || Tower.Mouth[Index].EnemyId != Slot.EnemyId)
        {
            return;
        }
        if (Outcome == EBwChewOutcome::Going)
        {
            Tower.Mouth[Index] = Slot;
            ++Index;
        }
        else
        {
            Tower.Mouth.erase(Tower.Mouth.begin() + static_cast<std::ptrdiff_t>(Index));
        }
    }
}

bool IsFeasting(const FBwSimState& Sim, const FBwSimTower& Tower)
{
    return Sim.Rules && Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::Feast);
}
} // namespace BwSimEatersPrivate

bool BwIsEaterCrit(const FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    return BwIsCritInRhythm(Tower.Spec, Stats, static_cast<int64>(Tower.EatHitCount) + 1);
}

bool BwStartTake(FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    const bool bCrit = BwIsEaterCrit(Tower, Stats);
    ++Tower.EatHitCount;
    if (Tower.Takes < std::numeric_limits<int64>::max())
    {
        ++Tower.Takes;
    }
    return bCrit;
}

void StepEater(FBwSimState& State, FBwSimTower& Tower, const float StepSeconds)
{
    using namespace BwSimEatersPrivate;
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    // A chewing eater keeps its ramp.
    if (State.Rules && State.Rules->Merge.bEaterRopes && Tower.Spec.HasTrait(EBwTrait::Ramp) && !Tower.Mouth.empty())
    {
        Tower.LastAttackTime = State.SimTime;
    }
    ChewMouth(State, Tower, Stats, StepSeconds);
    // A feasting eater swallows nothing new while it chews.
    if (!Tower.Mouth.empty() && IsFeasting(State, Tower))
    {
        return;
    }
    const size_t Capacity = static_cast<size_t>(FMath::Max(ApplyFeast(State, Tower, Stats), 0));
    if (Tower.Mouth.size() >= Capacity || State.WalkingIds.empty())
    {
        return;
    }

    const float Reach = State.GetTowerRange(Tower);
    // The pick below looks in the same circle: with nobody in it there is nobody to pick, and an idle eater finds
    // it empty on most steps.
    if (!State.FindsEnemiesInRadius(Tower.Location, Reach))
    {
        return;
    }
    FBwBorrowedIds Excluded(BwCombatScratchOf(State).Ids);
    {
        FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
        State.FindEnemiesInRadius(Tower.Location, Reach, *Around);
        for (const int32 EnemyId : *Around)
        {
            const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
            if (Enemy && !CanEat(State, *Enemy, Stats))
            {
                Excluded->push_back(EnemyId);
            }
        }
    }
    const bool bRopes = HitsSpread(State, Tower, Stats);
    while (Tower.Mouth.size() < Capacity)
    {
        const int32 TargetId = PickTarget(State, Tower.Location, Reach, Tower.TargetingMode, &*Excluded, Tower.Spec);
        FBwSimEnemy* const Target = TargetId != 0 ? State.FindEnemy(TargetId) : nullptr;
        if (!Target)
        {
            return;
        }
        // An enemy that came within reach during the turn is checked before it is taken.
        if (!CanEat(State, *Target, Stats))
        {
            Excluded->push_back(TargetId);
            continue;
        }
        if (bRopes)
        {
            SwallowWithTraits(State, Tower, *Target, Stats, *Excluded, 0);
        }
        else
        {
            EatOne(State, Tower, *Target, Stats, 0);
            Excluded->push_back(TargetId);
        }
    }
}

void SwallowFrozen(FBwSimState& State, FBwSimTower& Tower, const TArray<int32>& EnemyIds)
{
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    FBwBorrowedRanked Frozen(BwCombatScratchOf(State).Ranked);
    for (const int32 EnemyId : EnemyIds)
    {
        const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
        if (Enemy && CanEat(State, *Enemy, Stats))
        {
            Frozen->push_back({EnemyId, FVector::DistSquared2D(Enemy->Location, Tower.Location)});
        }
    }
    BwSortNearestFirst(State, *Frozen);
    // The plain count: the nova's swallow does not feast.
    const size_t Room = static_cast<size_t>(FMath::Max(Stats.EatCount, 0));
    for (const FBwRankedEnemy& Entry : *Frozen)
    {
        if (Tower.Mouth.size() >= Room)
        {
            return;
        }
        EatOne(State, Tower, *State.FindEnemy(Entry.EnemyId), Stats, 0);
    }
}

bool CanEat(const FBwSimState& State, const FBwSimEnemy& Enemy, const FBwTowerStats& Stats)
{
    if (Enemy.bDead || Enemy.bHeld || !Enemy.Definition || State.SimTime < Enemy.EatImmuneUntil)
    {
        return false;
    }
    if (Enemy.bSegmented || Enemy.HeadId != 0 || State.SimTime < Enemy.FlightEndTime)
    {
        return false;
    }
    if (!Enemy.Stats.bBoss && !Enemy.Definition->bMiniboss)
    {
        return true;
    }
    if (!State.Rules || State.Rules->bEatBosses)
    {
        return true;
    }
    if (!(State.Rules->EatBossHealthShare > 0.0f))
    {
        return false;
    }
    // A boss goes down whole only when one full chew would nearly finish it.
    const float Armour = Enemy.Stats.Armor - Enemy.LostSegmentArmor - Enemy.TowerSunder;
    const float ArmourShare = Armour > 0.0f ? 0.5f : 1.0f;
    const float GuardShare = Enemy.Stats.Guard.GetDamageTakenShare(State.GetEnemyWayFraction(Enemy));
    return Enemy.Health <=
           Stats.EatDamagePerSecond * Stats.EatSeconds * ArmourShare * GuardShare * State.Rules->EatBossHealthShare;
}

void Swallow(FBwSimState& State, FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, const bool bCrit,
             const int32 SummonId)
{
    using namespace BwSimEatersPrivate;
    if (SummonId != 0)
    {
        const FBwSimSummon* const Summon = BwFindSimSummon(State, SummonId);
        if (!Summon || Summon->Hold.EnemyId != 0)
        {
            return;
        }
    }
    // The bite carries the tower's statuses even when it deals nothing.
    HitEnemy(State, Tower, Enemy.Id, GetEaterPierceBite(State, Tower, Enemy, Stats), false, bCrit, EBwTrait::Eat,
             EBwDamageKind::Eat, nullptr);
    // Killed by the bite, or taken by a swallowing enemy as it died: nothing left to swallow.
    if (!Enemy.IsAlive())
    {
        return;
    }
    // Looked up again: the bite may have changed the summons.
    FBwSimSummon* const Summon = BwFindSimSummon(State, SummonId);
    if (SummonId != 0 && !Summon)
    {
        return;
    }

    TakeOutOfPlay(State, Enemy, Tower.Id);
    const FBwMouthSlot Slot{Enemy.Id, Stats.EatSeconds, bCrit, 0.0f};
    if (Summon)
    {
        Summon->Hold = Slot;
    }
    else
    {
        Tower.Mouth.push_back(Slot);
    }
    Tower.bActed = true;
    State.NoteTowerShown(Tower);
    if (State.Events)
    {
        if (Summon)
        {
            State.Events->OnSummonEat(Tower, Summon->Location, Enemy.Id, Enemy.Location,
                                      static_cast<uint8>(EBwEatEvent::Swallowed));
        }
        else
        {
            State.Events->OnTowerEat(Tower, Enemy.Id, Enemy.Location, static_cast<uint8>(EBwEatEvent::Swallowed));
        }
    }
    RaiseFusionTrigger(State, Tower, BwFusionKind::Eat, Enemy.Id);
}

void EatOne(FBwSimState& State, FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats,
            const int32 SummonId)
{
    const bool bCrit = BwStartTake(Tower, Stats);
    Swallow(State, Tower, Enemy, Stats, bCrit, SummonId);
    AddEaterRamp(State, Tower, Stats, bCrit);
}

void AddEaterRamp(FBwSimState& State, FBwSimTower& Tower, const FBwTowerStats& Stats, const bool bCrit)
{
    if (!State.Rules || !State.Rules->Merge.bEaterRopes || !Tower.Spec.HasTrait(EBwTrait::Ramp))
    {
        return;
    }
    const int32 Steps = 1 + (bCrit ? BwGetCritVariants(State.Rules).RampExtraSteps : 0);
    Tower.RampBonus = FMath::Min(Tower.RampBonus + static_cast<float>(Steps) * Stats.RampPerShot, Stats.RampMaxBonus);
    State.NoteTowerShown(Tower);
    Tower.LastAttackTime = State.SimTime;
}

float GetEaterPierceBite(const FBwSimState& State, const FBwSimTower& Tower, const FBwSimEnemy& Enemy,
                         const FBwTowerStats& Stats)
{
    if (!State.Rules || !State.Rules->Merge.bEaterRopes || !Tower.Spec.HasTrait(EBwTrait::Pierce) ||
        !(Stats.MaxHealthDamage > 0.0f))
    {
        return 0.0f;
    }
    const float BossShare = Enemy.Stats.bBoss ? BwSimEatersPrivate::BossBiteShare : 1.0f;
    return Tower.Spec.GetTraitStrength(EBwTrait::Pierce, State.Rules) * Enemy.Health * Stats.MaxHealthDamage *
           BossShare;
}

bool HitsSpread(const FBwSimState& State, const FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    if (!State.Rules || !State.Rules->Merge.bEaterRopes)
    {
        return false;
    }
    const FBwTowerSpec& Spec = Tower.Spec;
    return (Spec.HasTrait(EBwTrait::Pierce) && Stats.PierceCount > 1) ||
           (Spec.HasTrait(EBwTrait::Chain) && Stats.ChainJumps > 0) ||
           (Spec.HasTrait(EBwTrait::Splash) && Stats.SplashRadius > 0.0f);
}
