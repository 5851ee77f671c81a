/*
 * Moves enemies along their routes and chooses where summons stand. Each walk step goes through
 * WalkEnemyAlong, which settles segments, flights and stuns before leaving the rest to the walk on
 * foot. On open ground the routes come from the ground grid's cost field: towers and foliage are
 * registered as blockers, and a changed grid has to be rebuilt and the walkers rerouted before new
 * ways are read from it. Summons take their post from the nearest lane or from such a way, and
 * then a first place that depends on the enemies near their tower.
 */
#include "Sim/Movement/BwSimMovement.h"

#include "Sim/State/BwSimState.h"

#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Misc/AssertionMacros.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/Movement/BwPointsRoute.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/Movement/BwSimWalking.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "Sim/Towers/BwSimTowers.h"

#include <bit>
#include <cmath>
#include <cstddef>

namespace BwSimMovementPrivate
{
// A pack enemy this much nearer the goal than its leader waits for it.
constexpr float PackLeadSlack = 500.0f;
// A thrown enemy lands at least this far short of the end, lifted at most this high on the way.
constexpr float FlightEndMargin = 150.0f;
constexpr double FlightLift = 260.0;
constexpr double MinFlightSeconds = 0.01;
// Added to a tower's footprint radius when it is registered as a blocker, so the blocked circle is
// wider than the tower itself.
constexpr float TowerBlockerMargin = 25.0f;
// Blocker keys from here up are obstacles (this plus the obstacle's number); below, tower ids.
constexpr uint64 FirstObstacleKey = uint64{1} << 40;
// Leaves room for the ring the posts are spread on: a reach of 400 puts the centre of the ring at
// most 340 out, and the ring of 55 then ends at 395.
constexpr float SummonPostReachShare = 0.85f;
constexpr float SummonPostRing = 55.0f;
// In radians, about 137.5 degrees (the golden angle): successive summon numbers land far apart on
// the ring, and no later number falls exactly on an earlier one's place.
constexpr float SummonSpreadAngle = 2.39996f;
// A summon meeting an enemy stands this much beyond the enemy's edge, toward its tower.
constexpr float SummonMeetingGap = 39.0f;
constexpr double MinMeetingDistance = 1.0e-4;

FVector2D Ground(const FVector& Location)
{
    return FVector2D(Location.X, Location.Y);
}

// The sprint is the last part of each period counted from the spawn. With a period of 8 seconds
// and a sprint of 2, the enemy sprints from 6 to 8, from 14 to 16 and so on, so it starts at its
// normal pace.
bool IsSprinting(const FBwSimEnemy& Enemy, const double Now)
{
    if (!Enemy.HasTrait(BwEnemyTrait::Sprints))
    {
        return false;
    }
    const FBwEnemyStats& Stats = Enemy.Stats;
    const double Every = static_cast<double>(Stats.SprintEvery);
    return std::fmod(Now - Enemy.SpawnTime, Every) >= Every - static_cast<double>(Stats.SprintSeconds);
}

// GetDistanceToGoal, with the walked route measured by its known length. Inline: a pack asks it twice a step.
[[gnu::always_inline]] inline float GetDistanceToGoalWalking(const FBwSimState& State, const FBwSimEnemy& Enemy,
                                                             const FBwWalkedRoute& Walked)
{
    const IBwSimRoute* const Route = State.GetEnemyRoute(Enemy);
    if (!Route)
    {
        return 0.0f;
    }
    // Walkers on the same route share its length from Walked, which saves the virtual call;
    // another route is asked for its own.
    const float Length = Route == Walked.Route ? Walked.Length : Route->GetLength();
    return FMath::Max(Length - Enemy.Distance, 0.0f);
}

// The enemy a new summon meets near its tower: alive and within the reach of its edge; a marked one while a
// mark runs, else the nearest, ties to the earlier.
const FBwSimEnemy* FindEnemyToMeet(const FBwSimState& State, const FVector& Start, const float Reach)
{
    const bool bMarksCount = State.SimTime < State.LatestMarkEnd;
    const FBwSimEnemy* Met = nullptr;
    bool bMetMarked = false;
    double MetSquared = 0.0;
    TArray<int32>& Candidates = BwCombatScratchOf(State).SummonPlacementIds;
    // The scratch list is shared between calls and may still hold the ids of an earlier search.
    Candidates.clear();
    // The reach counts to an enemy's edge, so the query is widened by the largest radius there is;
    // the loop then tests each enemy with its own radius. Without the widening, a large enemy
    // whose centre lies outside the reach could be missed.
    State.QueryEnemies(Start, Reach + State.MaxEnemyRadius, Candidates);
    for (const int32 EnemyId : Candidates)
    {
        const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
        if (!Enemy || !Enemy->IsAlive())
        {
            continue;
        }
        const double Within = static_cast<double>(Reach + Enemy->GetRadius());
        const double DistanceSquared = FVector::DistSquared2D(Enemy->Location, Start);
        if (DistanceSquared > Within * Within)
        {
            continue;
        }
        const bool bMarked = bMarksCount && Enemy->MarkEndTime > State.SimTime;
        // A mark outranks distance, so a marked enemy replaces a nearer unmarked one and is not
        // replaced by it. The strict comparison keeps the earlier candidate on a tie.
        const bool bBetter =
            !Met || (bMarked && !bMetMarked) || (bMarked == bMetMarked && DistanceSquared < MetSquared);
        if (bBetter)
        {
            Met = Enemy;
            bMetMarked = bMarked;
            MetSquared = DistanceSquared;
        }
    }
    return Met;
}

// The summon stands between the enemy it meets and its tower, just beyond the enemy's edge.
void StandBetween(FBwSimSummon& Summon, const FVector& Start, const FBwSimEnemy& Met)
{
    const FVector2D Toward = Ground(Start) - Ground(Met.Location);
    const double Apart = Toward.Size();
    FVector2D Stand = Ground(Met.Location);
    if (Apart >= MinMeetingDistance)
    {
        // Limited by the distance to the tower, so the summon never ends up behind it. With an
        // enemy radius of 30 the move is 69; an enemy only 50 away gives 50, which is the tower's
        // own place.
        const double Move = FMath::Min(Apart, static_cast<double>(Met.GetRadius() + SummonMeetingGap));
        Stand += Toward / Apart * Move;
    }
    Summon.Location = FVector(Stand.X, Stand.Y, Met.Location.Z);
    Summon.LaneDistance = -1.0f;
}

// Without lanes: a reach from the tower toward the nearest enemy anywhere, which is also its post.
void StandTowardNearestEnemy(FBwSimState& State, FBwSimSummon& Summon, const FVector& Start, const float Reach)
{
    const TFunction<bool(const FBwSimEnemy&)> AnyEnemy = [](const FBwSimEnemy&) { return true; };
    // Without an enemy nothing is changed: the summon keeps the place and the post that
    // PlaceSummon gave it before.
    if (const FBwSimEnemy* const Nearest = FindNearestTarget(State, Start, AnyEnemy))
    {
        const FVector2D Toward = (Ground(Nearest->Location) - Ground(Start)).GetSafeNormal();
        const FVector2D Stand = Ground(Start) + Toward * static_cast<double>(Reach);
        Summon.Location = FVector(Stand.X, Stand.Y, Nearest->Location.Z);
        Summon.Goal = Summon.Location;
    }
}

// With lanes: the sample of the lanes within reach that comes nearest to any enemy, ties to the earlier lane
// and sample; the summon stands and keeps its post there.
void StandWhereTheLanesMeetEnemies(FBwSimState& State, FBwSimSummon& Summon, const FVector& Start, const float Reach)
{
    const TFunction<bool(const FBwSimEnemy&)> AnyEnemy = [](const FBwSimEnemy&) { return true; };
    const double ReachSquared = static_cast<double>(Reach) * static_cast<double>(Reach);
    int32 BestLane = -1;
    float BestDistance = 0.0f;
    float BestSquared = 0.0f;
    for (size_t LaneIndex = 0; LaneIndex < State.Lanes.size(); ++LaneIndex)
    {
        BwVisitRouteSamples(*State.Lanes[LaneIndex],
                            [&](const float Distance, const FVector& Point)
                            {
                                // Samples out of reach are dropped before the enemy search, which
                                // is the costly part of each sample.
                                if (FVector::DistSquared2D(Point, Start) > ReachSquared)
                                {
                                    return;
                                }
                                // Once a sample is chosen, a later one counts only with an enemy nearer than the best:
                                // that search stays within the best's distance.
                                float NearestSquared = 0.0f;
                                const bool bFound =
                                    BestLane < 0 ? FindNearestTarget(State, Point, AnyEnemy, &NearestSquared) != nullptr
                                                 : FindTargetNearerThan(State, Point, BestSquared, NearestSquared);
                                if (bFound && (BestLane < 0 || NearestSquared < BestSquared))
                                {
                                    BestLane = static_cast<int32>(LaneIndex);
                                    BestDistance = Distance;
                                    BestSquared = NearestSquared;
                                }
                            });
    }
    // No lane sample within reach or no enemy to measure to: the summon stays at its tower and
    // keeps the post from GetSummonPost.
    if (BestLane < 0)
    {
        return;
    }
    Summon.Lane = BestLane;
    Summon.GoalDistance = BestDistance;
    // The spread by id moves the goal off the exact sample, while GoalDistance and LaneDistance
    // keep the sample's own distance along the lane.
    Summon.Goal = BwSpreadOnRoute(*State.Lanes[static_cast<size_t>(BestLane)], BestDistance, Summon.Id);
    Summon.Location = Summon.Goal;
    Summon.LaneDistance = BestDistance;
}
} // namespace BwSimMovementPrivate

namespace BwSimMovementPrivate
{
// BwSprintAndPack, with the walker's own way left to the goal as WalkerToGoal works it out: asked only when the pack
// has a leader in play.
template <class FWalkerToGoal>
[[gnu::always_inline]] inline float SprintAndPack(const FBwSimState& State, const FBwSimEnemy& Enemy, float Speed,
                                                  const float Stampede, const FBwWalkedRoute& Walked,
                                                  const FWalkerToGoal& WalkerToGoal)
{
    // The sprint comes before the pack's limits, so a sprinting pack enemy is still held to them.
    // A speed of 400 sprinting at 1.5 becomes 600, a pack speed of 450 brings it down to 450, and
    // a leader more than 500 farther from the goal and walking at 300 brings it to 300.
    if (IsSprinting(Enemy, State.SimTime))
    {
        Speed *= Enemy.Stats.SprintSpeedMultiplier;
    }
    if (Enemy.bInPack && State.PackSpeed > 0.0f)
    {
        // Stampede is applied to the pack speed here because the walker's own speed was handed in
        // with it already worked in.
        Speed = FMath::Min(State.PackSpeed * Stampede, Speed);
        const FBwSimEnemy* const Leader = State.FindEnemy(State.PackLeaderId);
        if (Leader && Leader->IsAlive() &&
            GetDistanceToGoalWalking(State, *Leader, Walked) - WalkerToGoal() > PackLeadSlack)
        {
            Speed = FMath::Min(Leader->Speed, Speed);
        }
    }
    return Speed;
}

// BwSprintAndPack for the plain walk, whose walked route is the walker's own: its way to the goal is measured on it
// without looking the route up. Out of line, as BwWorkOutPlainSpeed's other walkers (a chill or a timed slow on
// them) would otherwise pay for its registers.
[[gnu::noinline]] float SprintAndPackOnWalkedRoute(const FBwSimState& State, const FBwSimEnemy& Enemy,
                                                   const float Speed, const float Stampede,
                                                   const FBwWalkedRoute& Walked)
{
    // Uses the walked length directly, which is right only while Walked describes this enemy's own
    // route; BwSprintAndPack makes no such demand and looks the route up.
    return SprintAndPack(State, Enemy, Speed, Stampede, Walked,
                         [&] { return FMath::Max(Walked.Length - Enemy.Distance, 0.0f); });
}
} // namespace BwSimMovementPrivate

float BwSprintAndPack(const FBwSimState& State, const FBwSimEnemy& Enemy, const float Speed, const float Stampede,
                      const FBwWalkedRoute& Walked)
{
    using namespace BwSimMovementPrivate;
    return SprintAndPack(State, Enemy, Speed, Stampede, Walked,
                         [&] { return GetDistanceToGoalWalking(State, Enemy, Walked); });
}

// ---- Walking

float BwWorkOutPlainSpeed(const FBwSimState& State, FBwSimEnemy& Enemy, const FBwWalkedRoute& Walked,
                          const float Stampede)
{
    const bool bFlagged = (Enemy.StatusFlags & (BwStatusBit::Chill | BwStatusBit::TimedSlow)) != 0;
    float Speed = BwFlaggedSlowedSpeed(Enemy, Stampede);
    const bool bOwnPace = BwSetsOwnPace(Enemy);
    if (bOwnPace)
    {
        Speed = BwSimMovementPrivate::SprintAndPackOnWalkedRoute(State, Enemy, Speed, Stampede, Walked);
    }
    BwSetSpeed(Enemy, Speed);
    // A chilled walk's speed, or a paced one, is not kept, but the walk stays plain: nothing it asks has changed.
    Enemy.PlainWalk = bFlagged || bOwnPace ? EBwPlainWalk::OwnPace : EBwPlainWalk::KeptSpeed;
    return Speed;
}

// Beside the walk, which builds it in.
void FBwSimState::PlaceEnemyOnRoute(FBwSimEnemy& Enemy, const IBwSimRoute* const Route, const FVector& Offset)
{
    BwPlaceOnRoute(*this, Enemy, Route, Offset);
}

// Kept speeds were worked out with the earlier stampede factor, so both steps belong together:
// every enemy works its speed out again, and the stored factor is the one BwFirstStaleKeptSpeed
// later checks against.
void BwForgetKeptSpeeds(FBwSimState& State, const float Stampede)
{
    for (const FBwSimEnemyMap::FEntry& Entry : State.Enemies)
    {
        Entry.Record->ForgetWalksPlainly();
    }
    State.KeptSpeedStampede = Stampede;
}

// A consistency check: works each kept speed out afresh and returns the id of the first enemy
// whose stored speed differs, or 0 when all agree. It changes nothing.
int32 BwFirstStaleKeptSpeed(const FBwSimState& State)
{
    for (const FBwSimEnemyMap::FEntry& Entry : State.Enemies)
    {
        const FBwSimEnemy& Enemy = *Entry.Record;
        // A chill or a timed slow put on since its walk is flagged: the walk then works the speed out afresh.
        if (Enemy.PlainWalk != EBwPlainWalk::KeptSpeed ||
            (Enemy.StatusFlags & (BwStatusBit::Chill | BwStatusBit::TimedSlow)) != 0)
        {
            continue;
        }
        const float Fresh = BwFlaggedSlowedSpeed(Enemy, State.KeptSpeedStampede);
        // Compares the bits, not the values, so even the smallest difference counts, and a NaN
        // still equals the same NaN.
        if (std::bit_cast<uint32>(Fresh) != std::bit_cast<uint32>(Enemy.Speed))
        {
            return Enemy.Id;
        }
    }
    return 0;
}

// For walking a single enemy: looks up its route and length itself, which a caller of
// WalkEnemyAlong has to supply. A dead enemy or one without a route stays as it is.
void WalkEnemy(FBwSimState& State, FBwSimEnemy& Enemy, const float StepSeconds)
{
    const IBwSimRoute* const Route = State.GetEnemyRoute(Enemy);
    if (Enemy.IsAlive() && Route)
    {
        WalkEnemyAlong(State, Enemy, *Route, Route->GetLength(), StepSeconds);
    }
}

// The order of the cases is their priority: a segment follows its head whatever else runs on it, a
// flight goes on through a stun, and a stun stops the walk on foot. Each case returns, so just one
// of them moves the enemy in a step.
void WalkEnemyAlong(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Route, const float RouteLength,
                    const float StepSeconds)
{
    using namespace BwSimMovementPrivate;
    if (Enemy.HeadId != 0)
    {
        // Placed by its head, which walks first (its id is lower); here it only keeps up and bleeds.
        const FBwSimEnemy* const Head = State.FindEnemy(Enemy.HeadId);
        // With its head dead or gone the segment has no speed, and the bleed is then charged for a
        // distance of 0.
        Enemy.Speed = Head && Head->IsAlive() ? Head->Speed : 0.0f;
        BleedOnWalk(State, Enemy, Enemy.Speed * StepSeconds);
        return;
    }

    if (State.SimTime < Enemy.FlightEndTime)
    {
        // What a bleed's strike sets off may send it elsewhere: then its route is looked up again.
        const bool bMayBleed = !(Enemy.BleedPerMetre <= 0.0f);
        const float Before = Enemy.Distance;
        // A route of 1000 lets the flight carry the enemy to 850; on a route shorter than the
        // margin the limit is 0, not a negative distance.
        const float Landing = FMath::Max(RouteLength - FlightEndMargin, 0.0f);
        Enemy.Distance = FMath::Min(Enemy.Distance + StepSeconds * Enemy.FlightSpeed, Landing);
        if (bMayBleed)
        {
            // Charges the bleed for the distance really covered, which the landing limit can make
            // shorter than speed times step.
            BleedOnWalk(State, Enemy, Enemy.Distance - Before);
        }
        // The bleed may have killed it, and a dead enemy is not placed any more.
        if (!Enemy.IsAlive())
        {
            return;
        }
        const double FlightSeconds = FMath::Max(Enemy.FlightEndTime - Enemy.FlightStartTime, MinFlightSeconds);
        // The share of the flight that has passed drives a half sine for the lift: 0 at both ends
        // and the full 260 in the middle. A quarter of the way through, the lift is about 184. The
        // minimum duration keeps a flight without length from dividing by zero.
        const double Share = FMath::Clamp((State.SimTime - Enemy.FlightStartTime) / FlightSeconds, 0.0, 1.0);
        State.PlaceEnemyOnRoute(Enemy, bMayBleed ? State.GetEnemyRoute(Enemy) : &Route,
                                FVector(0.0, 0.0, std::sin(Share * UE_DOUBLE_PI) * FlightLift));
        Enemy.Speed = Enemy.FlightSpeed;
        return;
    }

    if (State.SimTime < Enemy.StunEndTime)
    {
        Enemy.Speed = 0.0f;
        return;
    }

    BwWalkOnFoot(State, Enemy, Route, RouteLength, StepSeconds);
}

float GetWalkingSpeed(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    return BwWalkingSpeed(State, Enemy);
}

// Takes an enemy that reached the goal out of play, together with one it has swallowed, which
// counts as having reached the end too. Each is reported before it is killed, so the listener gets
// it ahead of KillEnemy.
void GetEnemyThrough(FBwSimState& State, FBwSimEnemy& Enemy)
{
    if (FBwSimEnemy* const Swallowed = TakeSwallowedEnemy(State, Enemy))
    {
        if (State.Events)
        {
            State.Events->OnEnemyReachedEnd(*Swallowed);
        }
        State.KillEnemy(*Swallowed);
    }
    if (State.Events)
    {
        State.Events->OnEnemyReachedEnd(Enemy);
    }
    // A pack speed of 0 switches the pack's limits off in SprintAndPack, so the remaining members
    // walk at their own speed.
    if (State.PackLeaderId == Enemy.Id)
    {
        State.PackLeaderId = 0;
        State.PackSpeed = 0.0f;
    }
    State.KillEnemy(Enemy);
}

// Ends the hold and hands the swallowed enemy to the caller, who decides what becomes of it;
// nothing is killed here. Returns null when nothing was swallowed or the swallowed enemy is gone
// or dead.
FBwSimEnemy* TakeSwallowedEnemy(FBwSimState& State, FBwSimEnemy& Swallower)
{
    const int32 SwallowedId = Swallower.SwallowedId;
    if (SwallowedId == 0)
    {
        return nullptr;
    }
    // Cleared before the look-up, so the link is gone whatever the result, and a second call finds
    // nothing.
    Swallower.SwallowedId = 0;
    FBwSimEnemy* const Swallowed = State.FindEnemy(SwallowedId);
    if (!Swallowed || Swallowed->bDead)
    {
        return nullptr;
    }
    Swallowed->bHeld = false;
    return Swallowed;
}

// Blocked cells only cost more, so a walled-off enemy's route leads through a blocker. Once its
// route point lies in a blocked cell, the enemy is reported and killed, and true is returned: the
// caller must then treat it as dead.
bool CheckBreakThrough(FBwSimState& State, FBwSimEnemy& Enemy)
{
    using namespace BwSimMovementPrivate;
    if (!State.GroundGrid || !Enemy.Route)
    {
        return false;
    }
    // Tests the point on the route, not the enemy's location, which can be offset from the route.
    const FVector RoutePoint = Enemy.Route->GetLocationAtDistance(Enemy.Distance);
    // Where a tower and an obstacle cover the same cell, the smallest key wins, so the tower is
    // the one broken through.
    const uint64 Key = State.GroundGrid->FindBlockerAt(State.GroundGrid->CellOf(Ground(RoutePoint)));
    if (Key == 0)
    {
        return false;
    }
    // The key alone tells the kinds apart: 7 is tower 7, while FirstObstacleKey + 3 is obstacle 3.
    // The event below receives the whole key, so its listener has to make the same split.
    const bool bTower = Key < FirstObstacleKey;
    UE_LOG(LogBwCore, Log, "%s #%d broke through %s %llu.",
           Enemy.Definition ? *Enemy.Definition->DisplayName.ToString() : "", Enemy.SpawnNumber,
           bTower ? "tower" : "obstacle", static_cast<unsigned long long>(bTower ? Key : Key - FirstObstacleKey));
    // Puts the enemy on the bare route point before the events, so listeners see it where it met
    // the blocker.
    State.PlaceEnemyOnRoute(Enemy, FVector::ZeroVector);
    if (FBwSimEnemy* const Swallowed = TakeSwallowedEnemy(State, Enemy))
    {
        if (State.Events)
        {
            // A swallowed enemy is lost with its swallower here but has not reached the goal,
            // hence a different event from the one in GetEnemyThrough.
            State.Events->OnEnemyVanished(*Swallowed);
        }
        State.KillEnemy(*Swallowed);
    }
    if (State.Events)
    {
        State.Events->OnEnemyBrokeThrough(Enemy, Key);
    }
    State.KillEnemy(Enemy);
    return true;
}

// ---- Segmented enemies

void FBwSimState::SetEnemySegments(const int32 HeadId, const TArray<int32>& SegmentIds, const float Spacing,
                                   const float ArmorPerLostSegment)
{
    FBwSimEnemy* const Head = FindEnemy(HeadId);
    if (!Head)
    {
        return;
    }
    // The link goes both ways: the head's list drives PlaceSegments, and each segment's HeadId
    // makes WalkEnemyAlong leave the placing to the head. The order of the ids is the order behind
    // the head.
    Head->SegmentIds = SegmentIds;
    // What was settled about its walk before it became a head may no longer hold, so the next step
    // has to work it out again; the same goes for each segment below.
    Head->ForgetWalksPlainly();
    Head->SegmentSpacing = Spacing;
    Head->ArmorPerLostSegment = ArmorPerLostSegment;
    Head->bSegmented = true;
    for (const int32 SegmentId : SegmentIds)
    {
        if (FBwSimEnemy* const Segment = FindEnemy(SegmentId))
        {
            Segment->HeadId = HeadId;
            Segment->ForgetWalksPlainly();
            Segment->bSegmented = true;
        }
    }
    // Lines the segments up at once instead of leaving them where they stood until the head next
    // walks.
    PlaceSegments(*this, *Head);
}

void PlaceSegments(FBwSimState& State, FBwSimEnemy& Head)
{
    int32 Living = 0;
    for (const int32 SegmentId : Head.SegmentIds)
    {
        FBwSimEnemy* const Segment = State.FindEnemy(SegmentId);
        if (!Segment || !Segment->IsAlive())
        {
            continue;
        }
        // Counts only living segments, so the row closes up when one dies. With the head at 500
        // and a spacing of 60, three segments stand at 440, 380 and 320; when the second dies, the
        // third moves up to 380.
        ++Living;
        // The revision goes up only when the route really changes, not on every placement.
        if (Segment->Route != Head.Route)
        {
            Segment->Route = Head.Route;
            ++Segment->RouteRevision;
        }
        Segment->Lane = Head.Lane;
        Segment->Travelled = Head.Travelled;
        Segment->Speed = Head.Speed;
        // Segments that would lie before the start of the route wait together at its beginning
        // until the head has gone far enough.
        Segment->Distance = FMath::Max(Head.Distance - static_cast<float>(Living) * Head.SegmentSpacing, 0.0f);
        State.PlaceEnemyOnRoute(*Segment, FVector::ZeroVector);
    }
}

// ---- Open ground

bool IsGroundGridChanged(const FBwSimState& State)
{
    return State.GroundGrid && State.GroundGrid->bDirty;
}

void FBwSimState::SetWalkableGround(TSharedPtr<FBwGroundGrid> Grid, TFunction<float(const FVector2D&)> HeightFunction)
{
    GroundGrid = std::move(Grid);
    GroundHeight = std::move(HeightFunction);
    if (!GroundGrid)
    {
        return;
    }
    // Towers may already stand when the ground arrives, and AddTowerBlocker did nothing for them
    // without a grid. Foliage is not added here, so its blockers have to be registered after this
    // call.
    for (const int32 TowerId : TowerIds)
    {
        if (const FBwSimTower* const Tower = FindTower(TowerId))
        {
            AddTowerBlocker(*this, *Tower);
        }
    }
}

void AddTowerBlocker(FBwSimState& State, const FBwSimTower& Tower)
{
    if (!State.GroundGrid)
    {
        return;
    }
    // Keyed by the tower's id, so registering the same tower again replaces its earlier circle
    // instead of adding a second one.
    State.GroundGrid->AddBlocker(static_cast<uint64>(Tower.Id), BwSimMovementPrivate::Ground(Tower.Location),
                                 Tower.Spec.FootprintRadius + BwSimMovementPrivate::TowerBlockerMargin);
}

void RemoveTowerBlocker(FBwSimState& State, const int32 TowerId)
{
    if (State.GroundGrid)
    {
        State.GroundGrid->RemoveBlocker(static_cast<uint64>(TowerId));
    }
}

void FBwSimState::AddFoliageBlocker(const int32 Index, const FVector2D& Location, const float Radius)
{
    if (GroundGrid)
    {
        // The cast through uint32 keeps a negative index from being sign-extended: -1 adds
        // 4294967295, so the key stays above every tower id and below the keys of planned towers.
        // RemoveFoliageBlocker must form the key in the same way.
        GroundGrid->AddBlocker(BwSimMovementPrivate::FirstObstacleKey + static_cast<uint64>(static_cast<uint32>(Index)),
                               Location, Radius);
    }
}

void FBwSimState::RemoveFoliageBlocker(const int32 Index)
{
    if (GroundGrid)
    {
        GroundGrid->RemoveBlocker(BwSimMovementPrivate::FirstObstacleKey +
                                  static_cast<uint64>(static_cast<uint32>(Index)));
    }
}

// Reads the cost field as it stands, so the caller has to have it up to date: FindRouteFrom sees
// to that, and RerouteEnemies rebuilds before calling. Needs a grid and never returns null.
TSharedPtr<IBwSimRoute> FBwSimState::FindRouteToGoal(const FVector2D& Point)
{
    check(GroundGrid);
    TArray<FVector2D> Way = GroundGrid->FindPath(Point);
    if (Way.empty())
    {
        UE_LOG(LogBwCore, Warning, "No way to a goal from (%.0f, %.0f): the map's walkable ground doesn't reach it.",
               Point.X, Point.Y);
        // A route of one point has length 0 and yields that point for every distance, so callers
        // still get a usable route.
        Way.push_back(Point);
    }
    TArray<FVector> Points;
    Points.reserve(Way.size());
    for (const FVector2D& WayPoint : Way)
    {
        const float Height = GroundHeight ? GroundHeight(WayPoint) : 0.0f;
        Points.emplace_back(WayPoint.X, WayPoint.Y, static_cast<double>(Height));
    }
    return MakeShared<FBwPointsRoute>(std::move(Points));
}

TSharedPtr<IBwSimRoute> FBwSimState::FindRouteFrom(const FVector2D& Point)
{
    if (!GroundGrid)
    {
        return nullptr;
    }
    if (IsGroundGridChanged(*this))
    {
        // Rebuilding the grid alone would clear its changed mark, and the walkers would then keep
        // ways from before the change with nothing left to show it. So all of them are rerouted
        // along with the rebuild.
        RerouteEnemies();
    }
    return FindRouteToGoal(Point);
}

void FBwSimState::RerouteEnemies()
{
    if (!GroundGrid)
    {
        return;
    }
    GroundGrid->Rebuild();
    // Nothing here adds or kills an enemy, so the list itself is walked.
    for (const int32 EnemyId : WalkingIds)
    {
        FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
        // Segments are left out because PlaceSegments hands them the head's new route.
        if (!Enemy || !Enemy->IsAlive() || !Enemy->Route || Enemy->HeadId != 0)
        {
            continue;
        }
        // Has to be read before the route and the distance are replaced, as the old pair is what
        // tells where the enemy is.
        const FVector Here = Enemy->Route->GetLocationAtDistance(Enemy->Distance);
        // Distance starts again at 0 on the new route, so the way covered so far is kept in the
        // sum: 300 travelled and 120 along the old route become 420 and 0.
        Enemy->Travelled += Enemy->Distance;
        Enemy->Route = FindRouteToGoal(BwSimMovementPrivate::Ground(Here));
        ++Enemy->RouteRevision;
        Enemy->Distance = 0.0f;
    }
}

// ---- Lanes and summon posts

int32 FBwSimState::FindNearestLane(const FVector& Point, float& OutDistance) const
{
    // The remembered answers hold only for the lanes they were worked out on, so any change to the
    // lanes empties the memo.
    if (NearestLaneMemoLanes != Lanes)
    {
        NearestLaneMemoLanes = Lanes;
        NearestLaneMemo.clear();
        NearestLaneMemo.reserve(NearestLaneMemoRoom);
    }
    for (const FNearestLane& Known : NearestLaneMemo)
    {
        if (Known.Point.X == Point.X && Known.Point.Y == Point.Y && Known.Point.Z == Point.Z)
        {
            OutDistance = Known.Distance;
            return Known.Lane;
        }
    }
    // Without lanes this returns lane 0 at distance 0, which must not be used as an index;
    // GetSummonPost checks for lanes first.
    int32 Nearest = 0;
    OutDistance = 0.0f;
    double NearestSquared = 0.0;
    for (size_t Index = 0; Index < Lanes.size(); ++Index)
    {
        const IBwSimRoute* const Lane = Lanes[Index].get();
        check(Lane);
        const float Distance = BwNearestDistanceOnRoute(*Lane, Point);
        const double DistanceSquared = FVector::DistSquared2D(Lane->GetLocationAtDistance(Distance), Point);
        // The strict comparison gives a tie to the lane with the lower index. Distances are
        // compared on the ground, without height.
        if (Index == 0 || DistanceSquared < NearestSquared)
        {
            Nearest = static_cast<int32>(Index);
            OutDistance = Distance;
            NearestSquared = DistanceSquared;
        }
    }
    // A full memo stops taking entries instead of replacing old ones; further points are then
    // searched anew each time.
    if (NearestLaneMemo.size() < NearestLaneMemoRoom)
    {
        NearestLaneMemo.push_back({Point, Nearest, OutDistance});
    }
    return Nearest;
}

// With lanes, the post is the nearest lane's closest place to the tower, and both outputs are set.
// On open ground it lies along the way from the tower to a goal, and the outputs are left
// untouched.
FVector GetSummonPost(FBwSimState& State, const FBwSimTower& Tower, const float Reach, const int32 SummonIndex,
                      float& OutLaneDistance, int32& OutLane)
{
    using namespace BwSimMovementPrivate;
    if (!State.Lanes.empty())
    {
        OutLane = State.FindNearestLane(Tower.Location, OutLaneDistance);
        return BwSpreadOnRoute(*State.Lanes[static_cast<size_t>(OutLane)], OutLaneDistance, SummonIndex);
    }

    const float PostReach = Reach * SummonPostReachShare;
    FVector Post = Tower.Location;
    // Asking for the way may rebuild the grid and reroute every walker, which is why the state is
    // not const here. Without a grid the post stays around the tower itself.
    if (const TSharedPtr<IBwSimRoute> Way = State.FindRouteFrom(Ground(Tower.Location)))
    {
        // Measured along the way, bends included, so the post may be nearer the tower than
        // PostReach; a short way ends at its goal.
        Post = Way->GetLocationAtDistance(FMath::Min(Way->GetLength(), PostReach));
        const FVector2D Offset = Ground(Post) - Ground(Tower.Location);
        const double OffsetLength = Offset.Size();
        if (OffsetLength > static_cast<double>(PostReach))
        {
            const FVector2D Pulled = Ground(Tower.Location) + Offset / OffsetLength * static_cast<double>(PostReach);
            Post.X = Pulled.X;
            Post.Y = Pulled.Y;
        }
    }
    const float Angle = static_cast<float>(SummonIndex) * SummonSpreadAngle;
    return Post + FVector(std::cos(Angle), std::sin(Angle), 0.0f) * static_cast<double>(SummonPostRing);
}

void PlaceSummon(FBwSimState& State, const FBwSimTower& Tower, const float Reach, FBwSimSummon& Summon)
{
    using namespace BwSimMovementPrivate;
    const FVector Start = Tower.Location;
    Summon.Location = Start;
    // Runs first so that the cases below can override it. StandBetween changes where the summon
    // stands but leaves this post alone, while the other two move the post along with the summon
    // when they find an enemy.
    Summon.Goal = GetSummonPost(State, Tower, Reach, Summon.Id, Summon.GoalDistance, Summon.Lane);
    if (const FBwSimEnemy* const Met = FindEnemyToMeet(State, Start, Reach))
    {
        StandBetween(Summon, Start, *Met);
    }
    else if (State.Lanes.empty())
    {
        StandTowardNearestEnemy(State, Summon, Start, Reach);
    }
    else
    {
        StandWhereTheLanesMeetEnemies(State, Summon, Start, Reach);
    }
}
