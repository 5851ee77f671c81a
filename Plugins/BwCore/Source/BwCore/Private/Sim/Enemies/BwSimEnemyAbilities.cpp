/*
 * Once an enemy's abilities are stepped, a due digestion is finished first, then swallow
 * readiness, guarding, throwing and curing run in that order, the last two on their own timers.
 * Guarding, throwing and curing share one search, FindAllies, and differ in the filter they hand
 * it; the ids it returns are turned back into records straight away, while those records still
 * stand. Swallowing starts elsewhere: a death first offers the victim to TrySwallowDying, which
 * links the two enemies through SwallowedId, and the swallower's later ability step ends that
 * link. Guardian and ward are linked from both sides, through WardIds and GuardianId, and
 * StepGuard changes the two together.
 */
#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/Movement/BwSimMovement.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "Sim/Towers/BwRankedEnemySort.h"

#include <algorithm>
#include <cmath>

// What enemies do for one another: guarding, throwing, curing, and swallowing an ally about to die.

namespace BwSimEnemyAbilitiesPrivate
{
// A thrower or curer that found nobody looks again this much later.
constexpr double RetrySeconds = 0.5;
// An ally this close to its route's end is not thrown; a thrown one lands at least this far short of it.
constexpr float ThrowEndReserve = 200.0f;
constexpr float ThrowLandingMargin = 150.0f;

// The result stays squared, as it serves for ordering and a root would not change the order: an
// offset of 3, 4 and 0 gives 25.
float SquaredDistance3D(const FVector& A, const FVector& B)
{
    // The nearer-first order is the game's in single precision: doubles would split some ties differently.
    const float Dx = static_cast<float>(A.X) - static_cast<float>(B.X);
    const float Dy = static_cast<float>(A.Y) - static_cast<float>(B.Y);
    const float Dz = static_cast<float>(A.Z) - static_cast<float>(B.Z);
    return Dx * Dx + Dy * Dy + Dz * Dz;
}

// A status a cure takes away, goo aside (a cure takes goo off on its own).
bool HasCurableStatus(const FBwSimEnemy& Enemy)
{
    return Enemy.Burn.Stacks >= 1 || Enemy.Poison.Stacks >= 1 || Enemy.bSlowed || Enemy.bChilled ||
           Enemy.TowerSunder > 0.0f || !Enemy.TimedSlows.empty() || Enemy.BleedPerMetre > 0.0f;
}

// An ally is free when its GuardianId is 0 or names an enemy that is gone, dead or no longer
// guards. A living guardian's claim holds, this guardian's own included, so a ward already in
// WardIds is not found a second time.
bool IsWardable(const FBwSimState& Sim, const FBwSimEnemy& Guardian, const FBwSimEnemy& Ally)
{
    if (&Ally == &Guardian || Ally.Stats.Guard.bGuards || Ally.bGooed)
    {
        return false;
    }
    const FBwSimEnemy* const Current = Ally.GuardianId != 0 ? Sim.FindEnemy(Ally.GuardianId) : nullptr;
    return !(Current && Current->IsAlive() && Current->Stats.Guard.bGuards);
}

// What a throw filter needs: the thrower and the moment.
struct FThrowReach
{
    const FBwSimState& Sim;
    const FBwSimEnemy& Thrower;
    double Now = 0.0;

    bool Accepts(const FBwSimEnemy& Ally) const
    {
        // An ally still in flight is refused, so a second thrower cannot restart its flight in the
        // air.
        if (&Ally == &Thrower || Ally.Stats.bBoss || Ally.Stats.Swallow.bSwallows || Ally.Stats.Throw.bThrows ||
            Ally.bSegmented || Ally.FlightEndTime > Now)
        {
            return false;
        }
        const IBwSimRoute* const Route = Sim.GetEnemyRoute(Ally);
        // On a route of length 5000 an ally at 4799 can be thrown and one at 4800 cannot. The
        // reserve is larger than ThrowLandingMargin, which leaves more than 50 units between any
        // accepted ally and the furthest landing place.
        return Route && Ally.Distance < Route->GetLength() - ThrowEndReserve;
    }
};

// The curer itself is not excluded, so it may be among those it cures. Lost health counts only for
// a curer with a HealFraction above zero; without one, a hurt ally with no status does not use up
// a place.
bool NeedsCure(const FBwSimEnemy& Curer, const FBwSimEnemy& Ally)
{
    return Ally.bGooed || HasCurableStatus(Ally) ||
           (Curer.Stats.Cure.HealFraction > 0.0f && Ally.Health < Ally.Stats.MaxHealth);
}

// Goo, strains and the fuse are left as they are. The StatusFlags bits are not written here
// directly: the status step drops a mark once it finds its status off.
void ClearCurableStatuses(FBwSimState& Sim, FBwSimEnemy& Enemy)
{
    Enemy.SetSlowMultiplier(1.0f);
    Enemy.bSlowed = false;
    Enemy.SlowEndTime = 0.0;
    Enemy.ChillTowerId = 0;
    Enemy.Burn.Remove();
    Enemy.Poison.Remove();
    Enemy.NextContagionTime = 0.0;
    Enemy.ColdStacks = 0;
    Enemy.bChilled = false;
    Enemy.ChillStartTime = 0.0;
    Enemy.ChillEndTime = 0.0;
    Enemy.BleedPerMetre = 0.0f;
    Enemy.BleedEndTime = 0.0;
    Enemy.BleedTowerId = 0;
    Enemy.TowerSunders.clear();
    Enemy.TimedSlows.clear();
    // This comes after the sunder list is emptied, so that the enemy's sunder is worked out again
    // without the entries just removed.
    RecomputeTowerSunder(Sim, Enemy);
}

// One cure does one of three things: it takes off goo, or clears the other statuses, or heals. A
// gooed, burning and hurt ally therefore needs three cures to get all of them.
void CureOne(FBwSimState& Sim, const FBwSimEnemy& Curer, FBwSimEnemy& Ally)
{
    if (Ally.bGooed)
    {
        Ally.bGooed = false;
        Ally.GooEndTime = 0.0;
        return;
    }
    // What lingers of statuses already over (cold stacks, old end times) goes too.
    const bool bAfflicted = HasCurableStatus(Ally);
    // Whether the ally was afflicted has to be read before this call; read after it, the cleared
    // statuses would no longer show and the ally would be healed as well.
    ClearCurableStatuses(Sim, Ally);
    if (bAfflicted)
    {
        return;
    }
    const float MaxHealth = Ally.Stats.MaxHealth;
    // With a MaxHealth of 200 and a HealFraction of 0.25, an ally at 170 would reach 220 and is
    // held at 200.
    Ally.Health = FMath::Min(Ally.Health + MaxHealth * Curer.Stats.Cure.HealFraction, MaxHealth);
}

// The nearest swallower that can take the dying enemy in, or null.
FBwSimEnemy* FindSwallower(FBwSimState& Sim, const FBwSimEnemy& Victim, const double Now)
{
    FBwSimEnemy* Best = nullptr;
    double BestSquared = 0.0;
    for (const int32 EnemyId : Sim.WalkingIds)
    {
        FBwSimEnemy* const Candidate = Sim.FindEnemy(EnemyId);
        if (!Candidate || Candidate == &Victim || !Candidate->IsAlive())
        {
            continue;
        }
        const FBwSwallow& Swallow = Candidate->Stats.Swallow;
        // SwallowsLeft at 0 means used up. A negative count passes here and is not counted down in
        // TrySwallowDying, so it sets no limit.
        if (!Swallow.bSwallows || Candidate->SwallowedId != 0 || Now < Candidate->NextSwallowTime ||
            Candidate->SwallowsLeft == 0)
        {
            continue;
        }
        const double Squared = FVector::DistSquared2D(Candidate->Location, Victim.Location);
        const double Radius = static_cast<double>(Swallow.Radius);
        if (Squared > Radius * Radius)
        {
            continue;
        }
        // Equal distances go to the smaller SpawnNumber, so the choice does not depend on the
        // order of WalkingIds.
        if (!Best || Squared < BestSquared || (Squared == BestSquared && Candidate->SpawnNumber < Best->SpawnNumber))
        {
            Best = Candidate;
            BestSquared = Squared;
        }
    }
    return Best;
}
} // namespace BwSimEnemyAbilitiesPrivate

void StepEnemyAbilities(FBwSimState& State, FBwSimEnemy& Enemy, const double Now)
{
    using namespace BwSimEnemyAbilitiesPrivate;
    // This stands before the trait test below, so a held victim is dealt with whatever traits its
    // holder has.
    if (Enemy.SwallowedId != 0 && Now >= Enemy.DigestEndTime)
    {
        Enemy.bDigesting = false;
        const int32 VictimId = Enemy.SwallowedId;
        if (FBwSimEnemy* const Victim = TakeSwallowedEnemy(State, Enemy))
        {
            if (State.Events)
            {
                State.Events->OnEnemyDigested(Enemy, Victim, VictimId);
                State.Events->OnEnemyVanished(*Victim);
            }
            // The victim goes to KillEnemy directly, not through HandleEnemyDeath, and after both
            // events, which are still handed its record.
            State.KillEnemy(*Victim);
        }
    }
    // Most enemies have none of the four: their stats are not read at all.
    if (!Enemy.HasTrait(BwEnemyTrait::Abilities))
    {
        return;
    }

    const FBwEnemyStats& Stats = Enemy.Stats;
    if (Stats.Swallow.bSwallows)
    {
        const double Cooldown = static_cast<double>(Stats.Swallow.Cooldown);
        // With a cooldown of 8 seconds and 2 left, Ready is 0.75 and the stored byte is
        // floor(191.25 + 0.5) = 191. A cooldown of zero counts as fully ready and avoids the
        // division.
        const double Ready = Cooldown > 0.0 ? 1.0 - (Enemy.NextSwallowTime - Now) / Cooldown : 1.0;
        Enemy.SwallowReadiness = static_cast<uint8>(std::floor(FMath::Clamp(Ready, 0.0, 1.0) * 255.0 + 0.5));
    }
    if (Stats.Guard.bGuards)
    {
        StepGuard(State, Enemy);
    }
    if (Stats.Throw.bThrows && Now >= Enemy.NextThrowTime)
    {
        // The next time is counted from Now, not from the time that was due, so a late step does
        // not lead to extra throws to catch up.
        Enemy.NextThrowTime =
            Now + (ThrowAllies(State, Enemy, Now) ? static_cast<double>(Stats.Throw.Cooldown) : RetrySeconds);
    }
    if (Stats.Cure.bCures && Now >= Enemy.NextCureTime)
    {
        Enemy.NextCureTime = Now + (CureAllies(State, Enemy) ? static_cast<double>(Stats.Cure.Cooldown) : RetrySeconds);
    }
}

void FindAllies(FBwSimState& State, const FBwSimEnemy& Centre, const float Radius, const int32 MaxCount,
                const TFunction<bool(const FBwSimEnemy&)>& Filter, TArray<int32>& OutIds)
{
    using namespace BwSimEnemyAbilitiesPrivate;
    // Cleared before the early return, so a caller whose maximum is zero or less gets an empty
    // list and not old ids.
    OutIds.clear();
    if (MaxCount <= 0)
    {
        return;
    }
    FBwBorrowedIds Around(BwCombatScratchOf(State).Ids);
    State.FindEnemiesInRadius(Centre.Location, Radius, *Around);
    FBwBorrowedRanked Ranked(BwCombatScratchOf(State).Ranked);
    for (const int32 EnemyId : *Around)
    {
        const FBwSimEnemy* const Ally = State.FindEnemy(EnemyId);
        if (Ally && Ally->IsAlive() && Filter(*Ally))
        {
            Ranked->push_back({EnemyId, static_cast<double>(SquaredDistance3D(Ally->Location, Centre.Location))});
        }
    }
    BwSortNearestFirst(State, *Ranked);
    // The cut comes after filtering and sorting, so refused allies take up no places. The test
    // above keeps a negative MaxCount from turning into a huge unsigned number here.
    const size_t Kept = std::min(Ranked->size(), static_cast<size_t>(MaxCount));
    for (size_t Index = 0; Index < Kept; ++Index)
    {
        OutIds.push_back((*Ranked)[Index].EnemyId);
    }
}

void StepGuard(FBwSimState& State, FBwSimEnemy& Guardian)
{
    using namespace BwSimEnemyAbilitiesPrivate;
    const FBwGuard& Guard = Guardian.Stats.Guard;
    const double RadiusSquared = static_cast<double>(Guard.Radius) * static_cast<double>(Guard.Radius);
    // Walked from the back, so that erasing an entry does not shift the ones still to be looked
    // at.
    for (int32 Index = static_cast<int32>(Guardian.WardIds.size()) - 1; Index >= 0; --Index)
    {
        const int32 WardId = Guardian.WardIds[static_cast<size_t>(Index)];
        FBwSimEnemy* const Ward = State.FindEnemy(WardId);
        if (Ward && Ward->IsAlive() && !Ward->bGooed &&
            FVector::DistSquared(Ward->Location, Guardian.Location) <= RadiusSquared)
        {
            continue;
        }
        // The ward's link is cleared only while it names this guardian; another guardian's claim
        // on it stays.
        if (Ward && Ward->GuardianId == Guardian.Id)
        {
            Ward->GuardianId = 0;
        }
        Guardian.WardIds.erase(Guardian.WardIds.begin() + Index);
    }

    const int32 Free = Guard.MaxGuarded - static_cast<int32>(Guardian.WardIds.size());
    if (Free < 1)
    {
        return;
    }
    FBwBorrowedIds Found(BwCombatScratchOf(State).Ids);
    FindAllies(
        State, Guardian, Guard.Radius, Free,
        [&State, &Guardian](const FBwSimEnemy& Ally) { return IsWardable(State, Guardian, Ally); }, *Found);
    for (const int32 AllyId : *Found)
    {
        // Both sides of the link are written together. The record needs no null test: FindAllies
        // has just found it, and nothing in between removes enemies.
        State.FindEnemy(AllyId)->GuardianId = Guardian.Id;
        Guardian.WardIds.push_back(AllyId);
    }
}

bool ThrowAllies(FBwSimState& State, FBwSimEnemy& Thrower, const double Now)
{
    using namespace BwSimEnemyAbilitiesPrivate;
    const FBwThrow& Throw = Thrower.Stats.Throw;
    const FThrowReach Reach{State, Thrower, Now};
    FBwBorrowedIds Found(BwCombatScratchOf(State).Ids);
    FindAllies(
        State, Thrower, Throw.Radius, Throw.MaxThrown,
        [&Reach](const FBwSimEnemy& Ally) { return Reach.Accepts(Ally); }, *Found);
    if (Found->empty())
    {
        return false;
    }

    const float GooShare = 1.0f - BwGetRulesOrDefaults(State.Rules).GooThrowCut;
    // With no flight time the thrown are only stunned where they stand.
    const float FlightSeconds = FMath::Max(Throw.FlightSeconds, 0.0f);
    FBwBorrowedPoints Points(BwCombatScratchOf(State).Points);
    for (const int32 AllyId : *Found)
    {
        FBwSimEnemy& Ally = *State.FindEnemy(AllyId);
        const float Share = Ally.bGooed ? GooShare : 1.0f;
        // The route needs no test, since FThrowReach::Accepts refuses an ally without one.
        const float Length = State.GetEnemyRoute(Ally)->GetLength();
        // On a route of length 5000, an ally at 4700 thrown by 400 gets min(150, 400) = 150 and
        // lands at 4850. A goo cut of 0.5 would lower the 400 to 200, and the 150 would still
        // decide.
        const float Flown = FMath::Min(Length - ThrowLandingMargin - Ally.Distance, Share * Throw.Distance);
        Ally.FlightStartTime = Now;
        Ally.FlightEndTime = Now + static_cast<double>(FlightSeconds);
        Ally.FlightSpeed = FlightSeconds > 0.0f ? Flown / FlightSeconds : 0.0f;
        // The stun is counted from the landing, so it outlasts the flight by the full StunSeconds.
        Ally.StunEndTime = Ally.FlightEndTime + static_cast<double>(Throw.StunSeconds);
        // The enemy step keeps its answer that an enemy walks plainly until told otherwise;
        // without this call a thrown ally could go on walking at its kept speed.
        Ally.ForgetWalksPlainly();
        Points->push_back(Ally.Location);
    }
    if (State.Events)
    {
        State.Events->OnEnemyThrew(Thrower, *Points);
    }
    UE_LOG(LogBwCore, Log, "%s #%d threw %d allies up the path.",
           Thrower.Definition ? *Thrower.Definition->DisplayName.ToString() : "", Thrower.SpawnNumber,
           static_cast<int32>(Points->size()));
    return true;
}

bool CureAllies(FBwSimState& State, FBwSimEnemy& Curer)
{
    using namespace BwSimEnemyAbilitiesPrivate;
    const FBwCure& Cure = Curer.Stats.Cure;
    FBwBorrowedIds Found(BwCombatScratchOf(State).Ids);
    FindAllies(
        State, Curer, Cure.Radius, Cure.MaxCured, [&Curer](const FBwSimEnemy& Ally) { return NeedsCure(Curer, Ally); },
        *Found);
    if (Found->empty())
    {
        return false;
    }

    FBwBorrowedPoints Points(BwCombatScratchOf(State).Points);
    for (const int32 AllyId : *Found)
    {
        FBwSimEnemy& Ally = *State.FindEnemy(AllyId);
        CureOne(State, Curer, Ally);
        Points->push_back(Ally.Location);
    }
    if (State.Events)
    {
        State.Events->OnEnemyCured(Curer, *Points);
    }
    UE_LOG(LogBwCore, Log, "%s #%d cured %d allies.", Curer.Definition ? *Curer.Definition->DisplayName.ToString() : "",
           Curer.SpawnNumber, static_cast<int32>(Points->size()));
    return true;
}

bool TrySwallowDying(FBwSimState& State, FBwSimEnemy& Enemy, const double Now)
{
    using namespace BwSimEnemyAbilitiesPrivate;
    const FBwEnemyStats& Stats = Enemy.Stats;
    if (Stats.bBoss || Stats.Swallow.bSwallows || Stats.bSpatOut || Enemy.bSegmented || Enemy.bGooed)
    {
        return false;
    }
    FBwSimEnemy* const Swallower = FindSwallower(State, Enemy, Now);
    if (!Swallower)
    {
        return false;
    }

    Swallower->SwallowedId = Enemy.Id;
    // Holding a victim gives the swallower a turn of its own. Were its plain walk still
    // remembered, the step would skip its abilities and the digestion would not end.
    Swallower->ForgetWalksPlainly();
    Swallower->bDigesting = true;
    Swallower->DigestEndTime = Now + static_cast<double>(Swallower->Stats.Swallow.DigestSeconds);
    Swallower->SwallowReadiness = 0;
    Swallower->NextSwallowTime = Now + static_cast<double>(Swallower->Stats.Swallow.Cooldown);
    if (Swallower->SwallowsLeft > 0)
    {
        --Swallower->SwallowsLeft;
    }
    // Out of play inside its swallower: off the walking list and out of the grid.
    Enemy.bHeld = true;
    // The enemy phase may be walking records it gathered before this removal. It can still meet
    // the victim there, and passes over it because bHeld is set.
    std::erase(State.WalkingIds, Enemy.Id);
    State.ReleaseEnemy(Enemy);
    if (State.Events)
    {
        State.Events->OnEnemySwallowed(*Swallower, Enemy);
    }
    UE_LOG(LogBwCore, Verbose, "Enemy #%d swallows enemy #%d.", Swallower->Id, Enemy.Id);
    return true;
}
