#include "Sim/Summons/BwSimSummons.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Movement/BwSimMovement.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Sim/Towers/BwTowerSpeed.h"

#include <algorithm>
#include <cstddef>

// Summons in the field: a summoner's tower brings them forth in its attack turn; in their own phase each one
// picks a foe near its tower, walks its lane or chases, bumps its foe back twice and clashes on the third
// contact (or, for an eater's summons, swallows it).

namespace BwSimSummonsPrivate
{
// How close a summon comes to its foe's edge, and to its goal.
constexpr float ContactGap = 40.0f;
constexpr float GoalTolerance = 20.0f;
// A bump pushes the foe back a little and the summon back further, then both breathe.
constexpr float FoePushBack = 20.0f;
constexpr float SummonStepBack = 70.0f;
constexpr double BumpImmuneSeconds = 1.25;
constexpr float BumpPauseSeconds = 0.25f;
// The contacts before the third, which clashes.
constexpr int32 BumpsBeforeClash = 2;
constexpr float DeadHealth = 0.0001f;
constexpr double SameSpot = 0.0001;
// The most summons the list makes room for at once, whatever the summoners' counts add up to.
constexpr size_t MaxSummonsRoom = 1024;

float ContactDistance(const FBwSimEnemy& Enemy)
{
    return Enemy.GetRadius() + ContactGap;
}

bool IsMarked(const FBwSimEnemy& Enemy, const double Now)
{
    return Now < Enemy.MarkEndTime;
}

// Moves From towards To by the step when it is farther than Within from it.
void MoveTowards(FVector& From, const FVector& To, const float Within, const float StepLength)
{
    const double Apart = FVector::Dist(From, To);
    if (Apart > static_cast<double>(Within))
    {
        From += (To - From) * FMath::Min(static_cast<double>(StepLength) / Apart, 1.0);
    }
}

// What the last search for a foe near a summoner found, when it found none within reach: the tower, the search's
// radii and the ids its cells held. A turn that chews, bumps, clashes, swallows or lets go forgets it, so while it is
// known no enemy has moved, come or gone since, and the next summon of that tower searching as far finds none again:
// only its count is taken from here. Kept for one run of the summons' phase.
struct FBwNoFoeWithinReach
{
    // 0 while nothing is known.
    int32 TowerId = 0;
    float Reach = 0.0f;
    float MaxEnemyRadius = 0.0f;
    int64 Scanned = 0;

    void Forget() { TowerId = 0; }
};

// One summon's turn in the summons' phase. The summon is named by its index: nothing but this phase adds or
// removes summons while it runs, so the index stays good while damage, deaths and cascades run inside.
class FBwSummonTurn
{
public:
    FBwSummonTurn(FBwSimState& InSim, FBwSimTower& InTower, const size_t InIndex, const float InStepSeconds,
                  FBwNoFoeWithinReach& InNoFoeWithinReach)
        : Sim(InSim), Tower(InTower), Stats(InTower.GetStats(InSim.Rules)), Index(InIndex), StepSeconds(InStepSeconds),
          Now(InSim.SimTime), NoFoeWithinReach(InNoFoeWithinReach)
    {
        const UBwGameRules* const Rules = Sim.Rules;
        bEating = Rules && Rules->Merge.bEatingSummons && Tower.Spec.HasTrait(EBwTrait::Summon) &&
                  Tower.Spec.HasTrait(EBwTrait::Eat);
        bHold = !Rules || Rules->bSummonsHold;
    }

    // Returns whether the summon is to be removed.
    bool Run();

private:
    FBwSimSummon& Summon() { return Sim.Summons[Index]; }

    // A foe it may go for: in play and, for an eating summon, free and edible.
    bool IsTakeable(const FBwSimEnemy& Enemy) const
    {
        return Enemy.IsAlive() && (!bEating || (Enemy.HolderTowerId == 0 && CanEat(Sim, Enemy, Stats)));
    }
    bool IsWithinReach(const FBwSimEnemy& Enemy) const
    {
        return FVector::Dist2D(Tower.Location, Enemy.Location) <= static_cast<double>(Enemy.GetRadius() + Reach);
    }

    // Chewing what it holds; true when the summon's turn ends there (Out tells whether it is removed).
    bool Chew(bool& bOutRemove);
    // Whether some enemy in play near the tower and within its reach is marked.
    bool IsMarkedEnemyInReach();
    // Keeps, drops or replaces the current foe; the foe afterwards, or null.
    FBwSimEnemy* ChooseFoe();
    // The id of the best foe within reach (0 for none), as ChooseFoe weighs them.
    int32 FindBestFoeWithinReach();
    void FollowFoeLane(const FBwSimEnemy& Foe);
    // Whether the summon stands near enough its tower to chase a foe within reach off its lane: within the reach,
    // or no farther than its goal.
    bool IsWithinChaseRange()
    {
        const FBwSimSummon& Self = Summon();
        const double ChaseRange =
            FMath::Max(static_cast<double>(Reach), FVector::Dist2D(Tower.Location, Self.Goal) + GoalTolerance);
        return FVector::Dist2D(Tower.Location, Self.Location) <= ChaseRange;
    }
    void Move(const FBwSimEnemy* Foe);
    // The first enemy touching the summon that it may go for, or null.
    FBwSimEnemy* FindTouchingFoe();
    // The third contact; returns whether the summon fell.
    bool Clash(FBwSimEnemy& Foe);
    void Bump(FBwSimEnemy& Foe);

    IBwSimRoute* LaneRoute() const
    {
        if (Sim.Lanes.empty())
        {
            return nullptr;
        }
        const int32 Lane = Sim.Summons[Index].Lane;
        const bool bValid = Lane >= 0 && Lane < static_cast<int32>(Sim.Lanes.size());
        return Sim.Lanes[static_cast<size_t>(bValid ? Lane : 0)].get();
    }
    // Stands the summon at its spread point at LaneDistance on its lane.
    void StandOnLane(const IBwSimRoute& Lane)
    {
        FBwSimSummon& Self = Summon();
        // Within the lane; one without a length stands it at its start.
        const float Length = Lane.GetLength();
        const float Distance = Length >= 0.0f ? FMath::Clamp(Self.LaneDistance, 0.0f, Length) : 0.0f;
        Self.Location = BwSpreadOnRouteWithin(Lane, Distance, Self.Id, &Self.LaneCursor, &Self.LaneSpread);
    }

    FBwSimState& Sim;
    FBwSimTower& Tower;
    const FBwTowerStats& Stats;
    const size_t Index;
    const float StepSeconds;
    const double Now;
    FBwNoFoeWithinReach& NoFoeWithinReach;
    bool bEating = false;
    bool bHold = true;
    float Reach = 0.0f;
    // How near it comes to what it goes for.
    float Approach = GoalTolerance;
    // Whether the foe ChooseFoe gave stands within reach: it, the tower and the reach stay put through the turn
    // up to the contact, while only the summon moves.
    bool bFoeWithinReach = false;
};

bool FBwSummonTurn::Chew(bool& bOutRemove)
{
    bOutRemove = false;
    FBwSimSummon& Self = Summon();
    if (Self.Hold.EnemyId == 0)
    {
        return false;
    }
    NoFoeWithinReach.Forget();
    if (!bEating)
    {
        EndTowerHold(Sim, Self);
        return false;
    }
    const float ChewSeconds = Sim.GetTowerSpeedFactor(Tower) * StepSeconds;
    const EBwChewOutcome Outcome = ChewMouthSlot(Sim, Tower, Self.Hold, ChewSeconds, StepSeconds, Stats, &Self);
    FBwSimSummon& After = Summon();
    if (Outcome != EBwChewOutcome::Going)
    {
        After.TargetId = 0;
        After.Contacts = 0;
        After.Hold = FBwMouthSlot();
    }
    if (After.Health <= DeadHealth)
    {
        if (Sim.Events)
        {
            Sim.Events->OnSummonClash(Tower, After.Location, static_cast<uint8>(EBwClashOutcome::Fell));
        }
        bOutRemove = true;
    }
    return true;
}

bool FBwSummonTurn::IsMarkedEnemyInReach()
{
    bool bFound = false;
    BwVisitGridEnemiesWithin(Sim, Tower.Location, Reach + Sim.MaxEnemyRadius,
                             [this, &bFound](const int32 /*EnemyId*/, const FBwSimEnemy& Enemy)
                             { bFound = bFound || (Enemy.IsAlive() && IsMarked(Enemy, Now) && IsWithinReach(Enemy)); });
    return bFound;
}

FBwSimEnemy* FBwSummonTurn::ChooseFoe()
{
    FBwSimSummon& Self = Summon();
    FBwSimEnemy* Foe = Self.TargetId != 0 ? Sim.FindEnemy(Self.TargetId) : nullptr;
    const bool bKeptWithinReach = Foe && IsWithinReach(*Foe);

    // While marks count, a marked enemy within reach draws the summon from an unmarked foe.
    if (Foe && Now < Sim.LatestMarkEnd && Foe->IsAlive() && bKeptWithinReach && !IsMarked(*Foe, Now) &&
        IsMarkedEnemyInReach())
    {
        Foe = nullptr;
    }

    FBwSimEnemy* Fallback = nullptr;
    if (Foe && IsTakeable(*Foe))
    {
        if (bKeptWithinReach)
        {
            Self.bArrived = true;
            Approach = ContactDistance(*Foe);
            bFoeWithinReach = true;
            return Foe;
        }
        Fallback = Foe;
    }

    // One beyond reach never wins over one within and is never taken in place of the fallback, so only those
    // within reach are weighed.
    const int32 BestId = FindBestFoeWithinReach();
    FBwSimEnemy* const Best = BestId != 0 ? Sim.FindEnemy(BestId) : nullptr;
    Foe = Best ? Best : Fallback;
    bFoeWithinReach = Best != nullptr;
    if (!Foe)
    {
        const TFunction<bool(const FBwSimEnemy&)> Takeable = [this](const FBwSimEnemy& Enemy)
        { return IsTakeable(Enemy); };
        Foe = FindNearestTarget(Sim, Self.Location, Takeable);
        bFoeWithinReach = Foe && IsWithinReach(*Foe);
    }

    const int32 FoeId = Foe ? Foe->Id : 0;
    if (FoeId != Self.TargetId)
    {
        Self.Contacts = 0;
    }
    Self.TargetId = FoeId;
    if (Foe)
    {
        Self.bArrived = true;
        Approach = ContactDistance(*Foe);
    }
    else if (FVector::Dist(Self.Location, Self.Goal) <= static_cast<double>(GoalTolerance))
    {
        Self.bArrived = true;
    }
    return Foe;
}

int32 FBwSummonTurn::FindBestFoeWithinReach()
{
    if (NoFoeWithinReach.TowerId == Tower.Id && NoFoeWithinReach.Reach == Reach &&
        NoFoeWithinReach.MaxEnemyRadius == Sim.MaxEnemyRadius)
    {
        BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, NoFoeWithinReach.Scanned);
        return 0;
    }
    // The best near the tower: marked and within reach, then within reach, then nearest the summon, then the
    // lowest id. The grid's records are read in place, in no set order: the id settles a tie.
    int32 BestId = 0;
    bool bBestMarked = false;
    double BestSquared = 0.0;
    const FVector SummonAt = Summon().Location;
    const int64 Scanned =
        BwVisitGridEnemiesWithin(Sim, Tower.Location, Reach + Sim.MaxEnemyRadius,
                                 [&](const int32 EnemyId, const FBwSimEnemy& Enemy)
                                 {
                                     if (!IsWithinReach(Enemy) || !IsTakeable(Enemy))
                                     {
                                         return;
                                     }
                                     const bool bMarked = IsMarked(Enemy, Now);
                                     const double Squared = FVector::DistSquared(Enemy.Location, SummonAt);
                                     bool bBetter = BestId == 0;
                                     if (BestId != 0 && bMarked != bBestMarked)
                                     {
                                         bBetter = bMarked;
                                     }
                                     else if (BestId != 0)
                                     {
                                         bBetter =
                                             Squared < BestSquared || (Squared == BestSquared && EnemyId < BestId);
                                     }
                                     if (bBetter)
                                     {
                                         BestId = EnemyId;
                                         bBestMarked = bMarked;
                                         BestSquared = Squared;
                                     }
                                 });
    BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);
    if (BestId == 0)
    {
        NoFoeWithinReach = {Tower.Id, Reach, Sim.MaxEnemyRadius, Scanned};
    }
    else
    {
        NoFoeWithinReach.Forget();
    }
    return BestId;
}

void FBwSummonTurn::FollowFoeLane(const FBwSimEnemy& Foe)
{
    FBwSimSummon& Self = Summon();
    const int32 LaneCount = static_cast<int32>(Sim.Lanes.size());
    if (LaneCount <= 1 || Foe.Route || Foe.Lane < 0 || Foe.Lane >= LaneCount || Foe.Lane == Self.Lane)
    {
        return;
    }
    Self.Lane = Foe.Lane;
    const IBwSimRoute& Lane = *Sim.Lanes[static_cast<size_t>(Self.Lane)];
    Self.GoalDistance = BwNearestDistanceOnRoute(Lane, Self.Location);
    Self.Goal = BwSpreadOnRoute(Lane, Self.GoalDistance, Self.Id);
    Self.LaneDistance = -1.0f;
    Self.bHeadingToLane = true;
}

void FBwSummonTurn::Move(const FBwSimEnemy* const Foe)
{
    FBwSimSummon& Self = Summon();
    const float StepLength = Stats.SummonSpeed * StepSeconds;
    IBwSimRoute* const Lane = LaneRoute();
    const FVector Aim = Foe ? Foe->Location : Self.Goal;

    if (Foe && bFoeWithinReach && IsWithinChaseRange())
    {
        MoveTowards(Self.Location, Foe->Location, Approach, StepLength);
        Self.LaneDistance = -1.0f;
        Self.bHeadingToLane = false;
    }
    else if (Lane && Self.LaneDistance >= 0.0f)
    {
        if (FVector::Dist(Self.Location, Aim) > static_cast<double>(Approach))
        {
            const float AimDistance = Foe ? Foe->Distance : Self.GoalDistance;
            Self.LaneDistance += FMath::Clamp(AimDistance - Self.LaneDistance, -StepLength, StepLength);
            StandOnLane(*Lane);
        }
    }
    else if (Lane)
    {
        // Off its lane: back to the nearest point of it.
        if (bHold && Self.bArrived && !Self.bHeadingToLane)
        {
            Self.GoalDistance = BwNearestDistanceOnRoute(*Lane, Self.Location);
            Self.Goal = BwSpreadOnRoute(*Lane, Self.GoalDistance, Self.Id);
            Self.bHeadingToLane = true;
        }
        MoveTowards(Self.Location, Self.Goal, GoalTolerance, StepLength);
        if (FVector::Dist(Self.Location, Self.Goal) <= static_cast<double>(GoalTolerance))
        {
            Self.LaneDistance = Self.GoalDistance;
            Self.bHeadingToLane = false;
        }
    }
    else
    {
        MoveTowards(Self.Location, Aim, Approach, StepLength);
    }
}

FBwSimEnemy* FBwSummonTurn::FindTouchingFoe()
{
    const FVector SummonAt = Summon().Location;
    // The grid's records are read in place, in no set order: of those touching, the lowest id. None stands beyond
    // the largest radius and the gap.
    int32 FirstId = 0;
    BwVisitGridEnemiesWithin(
        Sim, SummonAt, Sim.MaxEnemyRadius + ContactGap,
        [&](const int32 EnemyId, const FBwSimEnemy& Enemy)
        {
            if ((FirstId == 0 || EnemyId < FirstId) && IsTakeable(Enemy) && Now >= Enemy.FlightEndTime &&
                FVector::Dist(Enemy.Location, SummonAt) <= static_cast<double>(ContactDistance(Enemy)))
            {
                FirstId = EnemyId;
            }
        });
    return FirstId != 0 ? Sim.FindEnemy(FirstId) : nullptr;
}

bool FBwSummonTurn::Clash(FBwSimEnemy& Foe)
{
    NoFoeWithinReach.Forget();
    const float FoeHealth = Foe.Health;
    const FVector FoeLocation = Foe.Location;
    const int32 FoeId = Foe.Id;
    const float Damage = Summon().Health;
    RaiseFusionTrigger(Sim, Tower, BwFusionKind::Summon, FoeId);
    // A plain summoner's summon simply trades its health for the foe's.
    if (Tower.Spec.Delivery != EBwDelivery::None || Tower.Spec.Traits.size() == 1)
    {
        Sim.ApplyDamage(FoeId, Damage, EBwDamageKind::Summon, Tower.Id, false);
        RunCascades(Sim);
    }
    else
    {
        SummonBite(Sim, Tower, FoeId, Damage, Summon().Location);
    }
    const bool bMartyr = Sim.Rules && Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::Martyrs);
    if (bMartyr)
    {
        MartyrBlast(Sim, Tower, FoeId, FoeLocation, Summon().Health);
    }

    FBwSimSummon& Self = Summon();
    Self.Health -= FoeHealth;
    if (bMartyr)
    {
        Self.Health = FMath::Min(Self.Health, 0.0f);
    }
    Self.TargetId = 0;
    Self.Contacts = 0;
    const bool bFell = Self.Health <= 0.0f;
    if (Sim.Events)
    {
        Sim.Events->OnSummonClash(Tower, FoeLocation,
                                  static_cast<uint8>(bFell ? EBwClashOutcome::Fell : EBwClashOutcome::Stood));
    }
    return bFell;
}

void FBwSummonTurn::Bump(FBwSimEnemy& Foe)
{
    NoFoeWithinReach.Forget();
    FBwSimSummon& Self = Summon();
    ++Self.Contacts;
    // Reported where the foe stood when it was bumped, before the push moves it.
    const FVector BumpedAt = Foe.Location;
    if (Foe.HeadId == 0 && !Foe.Stats.bPushImmune && Now >= Foe.FlightEndTime && Now >= Foe.ShotHitUntil)
    {
        Foe.Distance = FMath::Max(Foe.Distance - FoePushBack, 0.0f);
        Sim.PlaceEnemyOnRoute(Foe, FVector::ZeroVector);
        Foe.ShotHitUntil = Now + BumpImmuneSeconds;
    }

    IBwSimRoute* const Lane = LaneRoute();
    if (Lane && Self.LaneDistance >= 0.0f)
    {
        Self.LaneDistance += Self.LaneDistance >= Foe.Distance ? SummonStepBack : -SummonStepBack;
        StandOnLane(*Lane);
    }
    else
    {
        FVector Away(Self.Location.X - Foe.Location.X, Self.Location.Y - Foe.Location.Y, 0.0);
        if (FMath::Abs(Away.X) <= SameSpot && FMath::Abs(Away.Y) <= SameSpot)
        {
            // Standing on the foe: back off toward the tower.
            Away = FVector(Tower.Location.X - Foe.Location.X, Tower.Location.Y - Foe.Location.Y, 0.0);
        }
        const double Length = Away.Size2D();
        if (Length > 0.0)
        {
            Self.Location += Away / Length * static_cast<double>(SummonStepBack);
        }
    }
    Self.Pause = BumpPauseSeconds;
    if (Sim.Events)
    {
        Sim.Events->OnSummonBump(Tower, BumpedAt);
    }
}

bool FBwSummonTurn::Run()
{
    bool bRemove = false;
    if (Chew(bRemove))
    {
        return bRemove;
    }
    if (Summon().Pause > 0.0f)
    {
        Summon().Pause -= StepSeconds;
        return false;
    }
    Reach = BwTowerRangeOf(Sim, Tower);
    if (!bEating && Summon().TargetId != 0)
    {
        // It waits while a tower's mouth has its foe.
        const FBwSimEnemy* const Held = Sim.FindEnemy(Summon().TargetId);
        if (Held && Held->bHeld && Held->HolderTowerId != 0 && !Held->bDead)
        {
            return false;
        }
    }

    FBwSimEnemy* Foe = ChooseFoe();
    if (!Foe && Summon().bArrived && bHold)
    {
        return false;
    }
    if (Foe)
    {
        FollowFoeLane(*Foe);
    }
    Move(Foe);

    // Walking the road to a foe beyond the tower's reach (or with none), the summon fights whatever it runs into
    // on the way first.
    if (!Foe || (!bFoeWithinReach && Summon().LaneDistance >= 0.0f))
    {
        FBwSimEnemy* const Touching = FindTouchingFoe();
        if (!Touching && !Foe)
        {
            return false;
        }
        if (Touching && Touching != Foe)
        {
            Foe = Touching;
            Summon().TargetId = Foe->Id;
            Summon().Contacts = 0;
        }
    }
    if (FVector::Dist(Foe->Location, Summon().Location) > static_cast<double>(ContactDistance(*Foe)))
    {
        return false;
    }
    if (bEating)
    {
        NoFoeWithinReach.Forget();
        SummonEats(Sim, Tower, Summon().Id, *Foe, Stats);
        Summon().TargetId = 0;
        Summon().Contacts = 0;
        return false;
    }
    if (Summon().Contacts >= BumpsBeforeClash)
    {
        return Clash(*Foe);
    }
    Bump(*Foe);
    return false;
}

// When the list is full, room for every summoner's whole count: summons peak when several summoners' are out at
// once, which a board may first reach long after it settled, and the list would otherwise regrow for each peak.
void MakeRoomForSummons(FBwSimState& State)
{
    if (State.Summons.size() < State.Summons.capacity())
    {
        return;
    }
    size_t Room = 0;
    for (const int32 TowerId : State.TowerIds)
    {
        const FBwSimTower* const Summoner = State.FindTower(TowerId);
        if (Summoner && Summoner->Spec.HasTrait(EBwTrait::Summon))
        {
            Room += static_cast<size_t>(std::max(Summoner->GetStats(State.Rules).SummonMaxCount, 0));
        }
    }
    State.Summons.reserve(std::min(Room, MaxSummonsRoom));
}
} // namespace BwSimSummonsPrivate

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

void EndTowerHold(FBwSimState& State, FBwSimSummon& Summon)
{
    const int32 EnemyId = Summon.Hold.EnemyId;
    if (EnemyId == 0)
    {
        return;
    }
    Summon.Hold = FBwMouthSlot();
    FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    if (!Enemy || Enemy->bDead || Enemy->HolderTowerId != Summon.TowerId)
    {
        return;
    }
    State.ReleaseHeldEnemy(*Enemy);
    const FBwSimTower* const Tower = State.FindTower(Summon.TowerId);
    if (Tower && State.Events)
    {
        State.Events->OnSummonEat(*Tower, Summon.Location, EnemyId, Enemy->Location,
                                  static_cast<uint8>(EBwEatEvent::LetGo));
    }
}

void StepSummoning(FBwSimState& State, FBwSimTower& Tower, const float StepSeconds)
{
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    Tower.SummonCooldown -= BwTowerSpeedFactorNow(State, Tower) * StepSeconds;
    if (Tower.SummonCooldown > 0.0f)
    {
        return;
    }
    int32 Out = 0;
    for (const FBwSimSummon& Summon : State.Summons)
    {
        Out += Summon.TowerId == Tower.Id ? 1 : 0;
    }
    if (Out >= Stats.SummonMaxCount)
    {
        // Ready again the moment one of them falls.
        Tower.SummonCooldown = 0.0f;
        return;
    }

    FBwSimSummon Summon;
    Summon.Id = State.NextSummonId++;
    Summon.TowerId = Tower.Id;
    Summon.Health = Stats.SummonHealth;
    Summon.MaxHealth = Stats.SummonHealth;
    PlaceSummon(State, Tower, State.GetTowerRange(Tower), Summon);
    BwSimSummonsPrivate::MakeRoomForSummons(State);
    State.Summons.push_back(Summon);

    Tower.bActed = true;
    State.NoteTowerShown(Tower);
    Tower.SummonCooldown += Stats.SummonInterval;
    // A summoner without a delivery ramps with its summons as a shooter ramps with its shots.
    if (Tower.Spec.HasTrait(EBwTrait::Ramp) && Tower.Spec.Delivery == EBwDelivery::None)
    {
        Tower.RampBonus = FMath::Min(Tower.RampBonus + Stats.RampPerShot, Stats.RampMaxBonus);
        Tower.LastAttackTime = State.SimTime;
    }
    if (State.Events)
    {
        State.Events->OnTowerSummoned(Tower, Summon.Location);
    }
}

void StepSummons(FBwSimState& State, const float StepSeconds, const int32 OnlyTowerId)
{
    using namespace BwSimSummonsPrivate;
    const bool bSampled = BwRollSamples(BwStepCostSampleRoll());
    FBwNoFoeWithinReach NoFoeWithinReach;
    size_t Index = 0;
    while (Index < State.Summons.size())
    {
        FBwSimSummon& Summon = State.Summons[Index];
        if (OnlyTowerId != 0 && Summon.TowerId != OnlyTowerId)
        {
            ++Index;
            continue;
        }
        FBwSimTower* const Tower = State.FindTower(Summon.TowerId);
        bool bRemove = !Tower || !Tower->Spec.HasTrait(EBwTrait::Summon);
        if (!bRemove)
        {
            const FBwCostSample Sample(Tower->Id, static_cast<uint8>(Tower->Spec.Look), EBwCostWeightClass::SummonPass,
                                       bSampled);
            bRemove = FBwSummonTurn(State, *Tower, Index, StepSeconds, NoFoeWithinReach).Run();
        }
        if (bRemove)
        {
            NoFoeWithinReach.Forget();
            EndTowerHold(State, State.Summons[Index]);
            State.Summons.erase(State.Summons.begin() + static_cast<std::ptrdiff_t>(Index));
            continue;
        }
        ++Index;
    }
}
