/*
 * Carries out an enemy's death and the other ways it leaves play. HandleEnemyDeath marks the enemy
 * dead, runs the effects that read its state, undoes its ties, and calls itself for its segments
 * and for a swallowed victim before State.KillEnemy ends it. FinishHeldEnemy sends a killed enemy
 * down that path and any other straight to KillEnemy. SpawnThresholdSummons stands apart: it
 * releases summons as health falls past their marks.
 */
#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>
#include <cmath>

// An enemy's death and what it sets off: the burn it passes on, confetti, the ties it breaks, the enemies it
// splits into, and the segments and victim that go with it.

namespace BwSimDeathPrivate
{
// Wildfire: a burning enemy killed under a tower with the modifier passes part of its burn to its neighbours.
void SpreadWildfire(FBwSimState& Sim, const FBwSimEnemy& Enemy)
{
    if (!Sim.Rules || Enemy.Burn.Stacks < 1 || Enemy.Burn.EndTime <= Sim.SimTime)
    {
        return;
    }
    // The tower that lit the burn decides, not the one that made the kill, so another tower's
    // killing blow still spreads it.
    FBwSimTower* const Tower = Sim.FindTower(Enemy.Burn.TowerId);
    if (!Tower || !Tower->Training.HasAttackModifier(Tower->Spec, EBwAttackModifier::Wildfire))
    {
        return;
    }
    const FBwModifierRules& Modifiers = Sim.Rules->Modifiers;
    const float Strength =
        Tower->Training.GetAttackModifierStrength(Tower->Spec, EBwAttackModifier::Wildfire, Sim.Rules);
    // Rounded up and at least 1: 5 stacks at a share of 0.5 and strength 1 give 2.5 and pass on 3.
    const int32 Stacks = FMath::Max(1, static_cast<int32>(std::ceil(static_cast<float>(Enemy.Burn.Stacks) *
                                                                    Modifiers.WildfireStackShare * Strength)));
    // Neighbours get only the time the burn had left: one ending at 12 passes on 2.5 seconds at
    // 9.5.
    const float SecondsLeft = static_cast<float>(Enemy.Burn.EndTime - Sim.SimTime);
    const int32 MaxStacks = Tower->GetStats(Sim.Rules).BurnMaxStacks;
    FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
    Sim.FindEnemiesInRadius(Enemy.Location, Modifiers.WildfireRadius, *Around);
    for (const int32 OtherId : *Around)
    {
        if (OtherId == Enemy.Id)
        {
            continue;
        }
        Sim.ApplyBurn(OtherId, Enemy.Burn.DamagePerSecond, SecondsLeft, MaxStacks, Enemy.Burn.AmpPerStack, Tower->Id,
                      Stacks, false, false);
    }
}

void ReleaseWards(FBwSimState& Sim, FBwSimEnemy& Enemy)
{
    for (const int32 WardId : Enemy.WardIds)
    {
        FBwSimEnemy* const Ward = Sim.FindEnemy(WardId);
        // A ward that has since come under another guardian keeps it.
        if (Ward && Ward->GuardianId == Enemy.Id)
        {
            Ward->GuardianId = 0;
        }
    }
    Enemy.WardIds.clear();
}

void AnnounceDeath(FBwSimState& Sim, FBwSimEnemy& Enemy)
{
    if (!Sim.Events)
    {
        return;
    }
    Sim.Events->OnEnemyKilled(Enemy);
    const UBwEnemyDefinition* const Definition = Enemy.Definition;
    if (Definition && Definition->SplitsInto && Definition->SplitCount > 0)
    {
        // The definition's split and the one in the stats are separate, and an enemy with both
        // announces both. ExtraSplits raises only the definition's count, so 2 with 1 extra makes
        // 3.
        Sim.Events->OnEnemySpawnsEnemies(Enemy, Definition->SplitsInto.Get(),
                                         Definition->SplitCount + Enemy.Stats.ExtraSplits, false);
    }
    if (Enemy.Stats.SplitEnemy && Enemy.Stats.SplitCount > 0)
    {
        Sim.Events->OnEnemySpawnsEnemies(Enemy, Enemy.Stats.SplitEnemy.Get(), Enemy.Stats.SplitCount, false);
    }
}

// A lost segment takes its share of armour off its head, never more than the head has.
void LoseSegment(FBwSimState& Sim, const FBwSimEnemy& Segment)
{
    FBwSimEnemy* const Head = Segment.HeadId != 0 ? Sim.FindEnemy(Segment.HeadId) : nullptr;
    // When the head's own death takes its segments along, the head is already dead and its armour
    // is left alone.
    if (!Head || !Head->IsAlive())
    {
        return;
    }
    std::erase(Head->SegmentIds, Segment.Id);
    // With 8 lost, 5 per segment and 10 armour, the loss stops at 10 instead of 13.
    Head->LostSegmentArmor =
        FMath::Max(FMath::Min(Head->LostSegmentArmor + Head->ArmorPerLostSegment, Head->Stats.Armor), 0.0f);
}
} // namespace BwSimDeathPrivate

void HandleEnemyDeath(FBwSimState& State, FBwSimEnemy& Enemy)
{
    using namespace BwSimDeathPrivate;
    // Set first, so that the ties leading back to this enemy find it dead and do not run it again.
    Enemy.bDead = true;
    SpreadWildfire(State, Enemy);
    if (State.Rules && State.Rules->MutatorRules.bConfetti)
    {
        AddConfettiPatch(State, Enemy.Location);
    }
    if (State.PackLeaderId == Enemy.Id)
    {
        State.PackLeaderId = 0;
        State.PackSpeed = 0.0f;
    }
    ReleaseWards(State, Enemy);
    AnnounceDeath(State, Enemy);
    LoseSegment(State, Enemy);

    if (!Enemy.SegmentIds.empty())
    {
        // Moved to a local list, so the nested deaths cannot change the list being walked.
        const TArray<int32> Segments = std::move(Enemy.SegmentIds);
        Enemy.SegmentIds.clear();
        for (const int32 SegmentId : Segments)
        {
            FBwSimEnemy* const Segment = State.FindEnemy(SegmentId);
            if (Segment && Segment->IsAlive())
            {
                // Copied before the nested call, so the segment's death runs with the same killer.
                Segment->KillerTowerId = Enemy.KillerTowerId;
                HandleEnemyDeath(State, *Segment);
            }
        }
    }

    FBwSimEnemy* const Victim = Enemy.SwallowedId != 0 ? State.FindEnemy(Enemy.SwallowedId) : nullptr;
    if (Victim)
    {
        // Cleared before the victim is dealt with, so the tie is gone when events or the nested
        // death run.
        Enemy.SwallowedId = 0;
        if (Enemy.HolderTowerId != 0)
        {
            // Inside a tower's mouth the victim is digested, without a bounty.
            if (State.Events)
            {
                State.Events->OnEnemyDigested(Enemy, Victim, Victim->Id);
            }
            Victim->bHeld = false;
            if (State.Events)
            {
                State.Events->OnEnemyVanished(*Victim);
            }
            // Straight to KillEnemy: a digested victim has no kill event, burn spread or split of
            // its own.
            State.KillEnemy(*Victim);
        }
        else
        {
            Victim->Location = Enemy.Location;
            // Must follow the move and come before the victim's death, whose neighbour search and
            // confetti start from the new location.
            State.UpdateEnemyCell(*Victim);
            Victim->bHeld = false;
            Victim->KillerTowerId = Enemy.KillerTowerId;
            HandleEnemyDeath(State, *Victim);
        }
    }
    // Last, because everything above still reads Enemy.
    State.KillEnemy(Enemy);
}

// A kill takes precedence over reaching the end. Without one, a single event goes out and the
// effects of HandleEnemyDeath are skipped.
void FinishHeldEnemy(FBwSimState& State, FBwSimEnemy& Enemy, const bool bKilled, const bool bReachedEnd,
                     const int32 KillerTowerId)
{
    Enemy.bHeld = false;
    if (bKilled)
    {
        Enemy.KillerTowerId = KillerTowerId;
        HandleEnemyDeath(State, Enemy);
        return;
    }
    if (State.Events)
    {
        if (bReachedEnd)
        {
            State.Events->OnEnemyReachedEnd(Enemy);
        }
        else
        {
            State.Events->OnEnemyVanished(Enemy);
        }
    }
    State.KillEnemy(Enemy);
}

void SpawnThresholdSummons(IBwSimEvents* const Sink, FBwSimEnemy& Enemy)
{
    if (!Enemy.Definition)
    {
        return;
    }
    const TArray<FBwEnemySummon>& Summons = Enemy.Definition->Summons;
    // Several marks crossed at once release every one of them, in list order.
    while (Enemy.NextSummonIndex >= 0 && Enemy.NextSummonIndex < static_cast<int32>(Summons.size()))
    {
        const FBwEnemySummon& Entry = Summons[static_cast<size_t>(Enemy.NextSummonIndex)];
        // The first mark not yet reached ends the walk, so the list has to run from high to low
        // fractions. With marks at 0.75, 0.5 and 0.25 of 1000 health, a fall from 900 to 400
        // releases the first two.
        if (Enemy.Health > Entry.HealthFraction * Enemy.Stats.MaxHealth)
        {
            return;
        }
        // Advanced before the event, so a call made from within it does not release the same entry
        // again. The mark is used up even when there is no sink or no enemy to spawn.
        ++Enemy.NextSummonIndex;
        if (Entry.Enemy && Sink)
        {
            Sink->OnEnemySpawnsEnemies(Enemy, Entry.Enemy.Get(), Entry.Count, false);
        }
    }
}
