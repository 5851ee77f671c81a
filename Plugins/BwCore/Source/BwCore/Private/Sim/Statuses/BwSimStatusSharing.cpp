/*
 * Passes statuses between enemies in two ways. SpreadPoison gives neighbours with room for it a
 * new dose of the tower's own poison through ApplyPoison. ShareStatuses writes the giver's running
 * statuses straight into the receiver's record, mostly as the stronger value and the later end,
 * and counts burn, poison and bleed for the acting tower. Because it goes round the Apply calls,
 * it must itself bring the summed sunder and the status flags up to date, and it raises its fusion
 * triggers only after that.
 */
#include "Math/MathUtility.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"

#include <algorithm>

// Statuses passing from one enemy to others: a poison hit spreading, and a cascade's link sharing what an enemy
// carries.

namespace BwSimStatusSharingPrivate
{
// Sets no status flags; the caller runs NoteStatuses afterwards.
void ShareSlows(const FBwSimEnemy& From, FBwSimEnemy& To, const double Now)
{
    if (From.bSlowed && From.SlowEndTime > Now)
    {
        // A slow that has run out on the receiver counts as none, so its old multiplier and end
        // are not compared.
        const bool bRunning = To.bSlowed && To.SlowEndTime > Now;
        // The lower multiplier is the stronger slow: 0.5 replaces 0.7.
        if (!bRunning || From.SlowMultiplier < To.SlowMultiplier)
        {
            To.SetSlowMultiplier(From.SlowMultiplier);
        }
        To.SlowEndTime = bRunning ? FMath::Max(To.SlowEndTime, From.SlowEndTime) : From.SlowEndTime;
        To.bSlowed = true;
    }
    // The timed slows arrive as one: their sum, until the latest of them ends.
    float Sum = 0.0f;
    double LatestEnd = 0.0;
    for (const FBwTimedSlow& Slow : From.TimedSlows)
    {
        // An ended slow still in the list adds nothing to the sum.
        if (Slow.EndTime > Now)
        {
            Sum += Slow.Amount;
            LatestEnd = FMath::Max(LatestEnd, Slow.EndTime);
        }
    }
    if (Sum > 0.0f)
    {
        To.TimedSlows.push_back({FMath::Min(Sum, BwMaxSlowShare), LatestEnd});
    }
}

void ShareBleed(const FBwSimEnemy& From, FBwSimEnemy& To, const int32 TowerId, const double Now)
{
    if (From.BleedPerMetre <= 0.0f || From.BleedEndTime <= Now)
    {
        return;
    }
    const bool bRunning = To.BleedPerMetre > 0.0f && To.BleedEndTime > Now;
    // Rate and end are chosen apart: 2 per metre for 1 more second and 1 per metre for 4 more make
    // 2 per metre for 4 seconds.
    To.BleedPerMetre = bRunning ? FMath::Max(To.BleedPerMetre, From.BleedPerMetre) : From.BleedPerMetre;
    To.BleedEndTime = bRunning ? FMath::Max(To.BleedEndTime, From.BleedEndTime) : From.BleedEndTime;
    To.BleedTowerId = TowerId;
    To.ForgetWalksPlainly();
}
} // namespace BwSimStatusSharingPrivate

void SpreadPoison(FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId)
{
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    const FBwSimEnemy* const Source = State.FindEnemy(EnemyId);
    const float Radius = Stats.PoisonSpreadRadius;
    if (!Source || !(Radius > 0.0f))
    {
        return;
    }
    // Copied, so that the loop needs nothing from Source once doses and triggers start changing
    // enemies.
    const FVector Centre = Source->Location;
    const double RadiusSquared = static_cast<double>(Radius) * Radius;
    FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
    State.FindEnemiesInRadius(Centre, Radius, *Around);
    for (const int32 OtherId : *Around)
    {
        const FBwSimEnemy* const Other = State.FindEnemy(OtherId);
        // Swallowed enemies are out of reach; enemies in a tower's mouth are not.
        if (OtherId == EnemyId || !Other || !FBwSimState::IsEnemyHittable(*Other))
        {
            continue;
        }
        // A neighbour at the tower's cap gets no dose, so its end is not renewed either. Height
        // does not count in the distance.
        if (Other->Poison.Stacks >= Stats.PoisonMaxStacks ||
            FVector::DistSquared2D(Other->Location, Centre) > RadiusSquared)
        {
            continue;
        }
        State.ApplyPoison(OtherId, Stats.PoisonDamagePerSecond, Stats.PoisonDuration, Stats.PoisonMaxStacks,
                          Stats.PoisonEffectAmpPerStack, Tower.Id, 1);
        // ApplyPoison raises no Poison trigger itself, so the spread does it for each neighbour it
        // doses.
        RaiseFusionTrigger(State, Tower, BwFusionKind::Poison, OtherId);
    }
}

void ShareStatuses(FBwSimState& State, FBwSimTower& Tower, const int32 FromEnemyId, const int32 ToEnemyId)
{
    using namespace BwSimStatusSharingPrivate;
    const FBwSimEnemy* const From = State.FindEnemy(FromEnemyId);
    FBwSimEnemy* const To = State.FindEnemy(ToEnemyId);
    if (!From || !To || From == To || !To->IsAlive())
    {
        return;
    }
    // What the enemy takes over raises the triggers the same statuses raise when they land: a burn on an enemy
    // without one, and a new tower sunder. So a cascade's link passes on from the enemy it reached.
    const bool bFreshBurn = To->Burn.Stacks <= 0;
    // ShareFrom stands first so that a burn merges even where one is running; only a fresh one
    // goes on to raise the trigger.
    const bool bBurnTaken = To->Burn.ShareFrom(From->Burn, Tower.Id, State.SimTime) && bFreshBurn;
    int32 NewSunderTowers[2] = {0, 0};
    const bool bFreshPoison = To->Poison.Stacks <= 0;
    if (To->Poison.ShareFrom(From->Poison, Tower.Id, State.SimTime) && bFreshPoison)
    {
        // Festering grows from this time, so a poison merged into a running one keeps its old
        // start.
        To->PoisonStartTime = State.SimTime;
    }
    ShareSlows(*From, *To, State.SimTime);

    // The strongest tower sunder, until the latest of them ends.
    const FBwTowerSunder* Strongest = nullptr;
    double LatestEnd = 0.0;
    for (const FBwTowerSunder& Entry : From->TowerSunders)
    {
        if (Entry.EndTime <= State.SimTime)
        {
            continue;
        }
        if (!Strongest || Entry.Amount > Strongest->Amount)
        {
            Strongest = &Entry;
        }
        LatestEnd = FMath::Max(LatestEnd, Entry.EndTime);
    }
    // Amount and end may come from different entries: 0.3 until second 5 and 0.2 until second 8
    // pass on as 0.3 until second 8, under the first one's tower pair.
    if (Strongest && Strongest->Amount > 0.0f)
    {
        auto Found = std::find_if(To->TowerSunders.begin(), To->TowerSunders.end(),
                                  [Strongest](const FBwTowerSunder& Entry)
                                  { return Entry.TowerA == Strongest->TowerA && Entry.TowerB == Strongest->TowerB; });
        const bool bNew = Found == To->TowerSunders.end();
        // Adding may move the receiver's list. Strongest points into the giver's, which is another
        // list because From == To was turned away above.
        FBwTowerSunder& Entry = bNew ? To->AddTowerSunderEntry() : *Found;
        if (bNew)
        {
            Entry.TowerA = Strongest->TowerA;
            Entry.TowerB = Strongest->TowerB;
            NewSunderTowers[0] = Strongest->TowerA;
            NewSunderTowers[1] = Strongest->TowerB;
        }
        Entry.Amount = FMath::Max(Entry.Amount, Strongest->Amount);
        Entry.EndTime = FMath::Max(Entry.EndTime, LatestEnd);
        RecomputeTowerSunder(State, *To);
    }
    ShareBleed(*From, *To, Tower.Id, State.SimTime);
    // The merges wrote the fields directly; without this the status step could miss a status whose
    // bit was not set.
    To->NoteStatuses();

    // The triggers come last and go by id, so nothing here relies on From or To after a trigger
    // has run.
    if (bBurnTaken)
    {
        RaiseFusionTrigger(State, Tower, BwFusionKind::Burn, ToEnemyId);
    }
    for (const int32 SunderTowerId : NewSunderTowers)
    {
        if (FBwSimTower* const SunderTower = State.FindTower(SunderTowerId))
        {
            RaiseFusionTrigger(State, *SunderTower, BwFusionKind::Sunder, ToEnemyId);
        }
    }
}
