#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Eaters/BwEaterRules.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwCritRhythm.h"
#include "Sim/Towers/BwRankedEnemySort.h"
#include "TowerNumbers/BwTowerKinds.h"

#include <algorithm>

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
        const EBwChewOutcome Outcome = Sim.ChewMouthSlot(Tower, Slot, ChewSeconds, StepSeconds, Stats, nullptr);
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

FBwSimSummon* BwFindSimSummon(FBwSimState& State, const int32 SummonId)
{
    if (SummonId == 0)
    {
        return nullptr;
    }
    for (FBwSimSummon& Summon : State.Summons)
    {
        if (Summon.Id == SummonId)
        {
            return &Summon;
        }
    }
    return nullptr;
}

void FBwSimState::StepEater(FBwSimTower& Tower, const float StepSeconds)
{
    using namespace BwSimEatersPrivate;
    const FBwTowerStats& Stats = Tower.GetStats(Rules);
    // A chewing eater keeps its ramp.
    if (Rules && Rules->Merge.bEaterRopes && Tower.Spec.HasTrait(EBwTrait::Ramp) && !Tower.Mouth.empty())
    {
        Tower.LastAttackTime = SimTime;
    }
    ChewMouth(*this, Tower, Stats, StepSeconds);
    // A feasting eater swallows nothing new while it chews.
    if (IsFeasting(*this, Tower) && !Tower.Mouth.empty())
    {
        return;
    }
    const size_t Capacity = static_cast<size_t>(FMath::Max(ApplyFeast(Tower, Stats), 0));
    if (Tower.Mouth.size() >= Capacity || WalkingIds.empty())
    {
        return;
    }

    const float Reach = GetTowerRange(Tower);
    FBwBorrowedIds Excluded(BwCombatScratchOf(*this).Ids);
    {
        FBwBorrowedIds Around(BwCombatScratchOf(*this).Ids);
        FindEnemiesInRadius(Tower.Location, Reach, *Around);
        for (const int32 EnemyId : *Around)
        {
            const FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
            if (Enemy && !CanEat(*Enemy, Stats))
            {
                Excluded->push_back(EnemyId);
            }
        }
    }
    const bool bRopes = HitsSpread(Tower, Stats);
    while (Tower.Mouth.size() < Capacity)
    {
        const int32 TargetId = PickTarget(Tower.Location, Reach, Tower.TargetingMode, &*Excluded, Tower.Spec);
        FBwSimEnemy* const Target = TargetId != 0 ? FindEnemy(TargetId) : nullptr;
        if (!Target)
        {
            return;
        }
        // An enemy that came within reach during the turn is checked before it is taken.
        if (!CanEat(*Target, Stats))
        {
            Excluded->push_back(TargetId);
            continue;
        }
        if (bRopes)
        {
            SwallowWithTraits(Tower, *Target, Stats, *Excluded, 0);
        }
        else
        {
            EatOne(Tower, *Target, Stats, 0);
            Excluded->push_back(TargetId);
        }
    }
}

void FBwSimState::SwallowFrozen(FBwSimTower& Tower, const TArray<int32>& EnemyIds)
{
    const FBwTowerStats& Stats = Tower.GetStats(Rules);
    FBwBorrowedRanked Frozen(BwCombatScratchOf(*this).Ranked);
    for (const int32 EnemyId : EnemyIds)
    {
        const FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
        if (Enemy && CanEat(*Enemy, Stats))
        {
            Frozen->push_back({EnemyId, FVector::DistSquared2D(Enemy->Location, Tower.Location)});
        }
    }
    BwSortNearestFirst(*this, *Frozen);
    // The plain count: the nova's swallow does not feast.
    const size_t Room = static_cast<size_t>(FMath::Max(Stats.EatCount, 0));
    for (const FBwRankedEnemy& Entry : *Frozen)
    {
        if (Tower.Mouth.size() >= Room)
        {
            return;
        }
        EatOne(Tower, *FindEnemy(Entry.EnemyId), Stats, 0);
    }
}

bool FBwSimState::CanEat(const FBwSimEnemy& Enemy, const FBwTowerStats& Stats) const
{
    if (Enemy.bDead || Enemy.bHeld || !Enemy.Definition || SimTime < Enemy.EatImmuneUntil)
    {
        return false;
    }
    if (Enemy.bSegmented || Enemy.HeadId != 0 || SimTime < Enemy.FlightEndTime)
    {
        return false;
    }
    if (!Enemy.Stats.bBoss && !Enemy.Definition->bMiniboss)
    {
        return true;
    }
    if (!Rules || Rules->bEatBosses)
    {
        return true;
    }
    if (!(Rules->EatBossHealthShare > 0.0f))
    {
        return false;
    }
    // A boss goes down whole only when one full chew would nearly finish it.
    const float Armour = Enemy.Stats.Armor - Enemy.LostSegmentArmor - Enemy.TowerSunder;
    const float ArmourShare = Armour > 0.0f ? 0.5f : 1.0f;
    const float GuardShare = Enemy.Stats.Guard.GetDamageTakenShare(GetEnemyWayFraction(Enemy));
    return Enemy.Health <=
           Stats.EatDamagePerSecond * Stats.EatSeconds * ArmourShare * GuardShare * Rules->EatBossHealthShare;
}

void FBwSimState::Swallow(FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, const bool bCrit,
                          const int32 SummonId)
{
    using namespace BwSimEatersPrivate;
    if (SummonId != 0)
    {
        const FBwSimSummon* const Summon = BwFindSimSummon(*this, SummonId);
        if (!Summon || Summon->Hold.EnemyId != 0)
        {
            return;
        }
    }
    // The bite carries the tower's statuses even when it deals nothing.
    HitEnemy(Tower, Enemy.Id, GetEaterPierceBite(Tower, Enemy, Stats), false, bCrit, EBwTrait::Eat, EBwDamageKind::Eat,
             nullptr);
    // Killed by the bite, or taken by a swallowing enemy as it died: nothing left to swallow.
    if (!Enemy.IsAlive())
    {
        return;
    }
    // Looked up again: the bite may have changed the summons.
    FBwSimSummon* const Summon = BwFindSimSummon(*this, SummonId);
    if (SummonId != 0 && !Summon)
    {
        return;
    }

    TakeOutOfPlay(*this, Enemy, Tower.Id);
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
    if (Events)
    {
        if (Summon)
        {
            Events->OnSummonEat(Tower, Summon->Location, Enemy.Id, Enemy.Location,
                                static_cast<uint8>(EBwEatEvent::Swallowed));
        }
        else
        {
            Events->OnTowerEat(Tower, Enemy.Id, Enemy.Location, static_cast<uint8>(EBwEatEvent::Swallowed));
        }
    }
    RaiseFusionTrigger(Tower, BwFusionKind::Eat, Enemy.Id);
}

void FBwSimState::EatOne(FBwSimTower& Tower, FBwSimEnemy& Enemy, const FBwTowerStats& Stats, const int32 SummonId)
{
    const bool bCrit = BwIsEaterCrit(Tower, Stats);
    ++Tower.EatHitCount;
    Swallow(Tower, Enemy, Stats, bCrit, SummonId);
    AddEaterRamp(Tower, Stats, bCrit);
}

void FBwSimState::AddEaterRamp(FBwSimTower& Tower, const FBwTowerStats& Stats, const bool bCrit)
{
    if (!Rules || !Rules->Merge.bEaterRopes || !Tower.Spec.HasTrait(EBwTrait::Ramp))
    {
        return;
    }
    const int32 Steps = 1 + (bCrit ? BwGetCritVariants(Rules).RampExtraSteps : 0);
    Tower.RampBonus = FMath::Min(Tower.RampBonus + static_cast<float>(Steps) * Stats.RampPerShot, Stats.RampMaxBonus);
    Tower.LastAttackTime = SimTime;
}

float FBwSimState::GetEaterPierceBite(const FBwSimTower& Tower, const FBwSimEnemy& Enemy,
                                      const FBwTowerStats& Stats) const
{
    if (!Rules || !Rules->Merge.bEaterRopes || !Tower.Spec.HasTrait(EBwTrait::Pierce) ||
        !(Stats.MaxHealthDamage > 0.0f))
    {
        return 0.0f;
    }
    const float BossShare = Enemy.Stats.bBoss ? BwSimEatersPrivate::BossBiteShare : 1.0f;
    return Tower.Spec.GetTraitStrength(EBwTrait::Pierce, Rules) * Enemy.Health * Stats.MaxHealthDamage * BossShare;
}

bool FBwSimState::HitsSpread(const FBwSimTower& Tower, const FBwTowerStats& Stats) const
{
    if (!Rules || !Rules->Merge.bEaterRopes)
    {
        return false;
    }
    const FBwTowerSpec& Spec = Tower.Spec;
    return (Spec.HasTrait(EBwTrait::Pierce) && Stats.PierceCount > 1) ||
           (Spec.HasTrait(EBwTrait::Chain) && Stats.ChainJumps > 0) ||
           (Spec.HasTrait(EBwTrait::Splash) && Stats.SplashRadius > 0.0f);
}
