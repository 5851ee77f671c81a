/*
 * Checks how enemies walk and where summons are posted: choice of route, speed, flights, stuns,
 * segments, getting or breaking through, and re-routing on open ground. Each test builds its own
 * board, writes enemy and state fields straight in, moves the simulation, then reads back the
 * enemies and the recorded event lines. Walk and WalkEnemy run the walk alone, while Board.Step
 * and StepSingleEnemy run it inside a larger step, so what a test calls decides what else can act
 * on the enemy. References to enemies are held over later spawns, which needs the state to keep
 * them at fixed addresses.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/Movement/BwPointsRoute.h"
#include "Sim/Movement/BwSimMovement.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/Summons/BwSimSummon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace BwSimMovementTestPrivate
{
constexpr float Step = FBwSimTestBoard::StepSeconds;

// Walks the enemy alone, Count times, with the state's clock running: what the per-enemy step does after
// the statuses and abilities.
void Walk(FBwSimTestBoard& Board, FBwSimEnemy& Enemy, const int32 Count = 1)
{
    // Death is checked before each step, so a walk that ends at the goal or at a tower stops there
    // and a dead enemy is not walked.
    for (int32 Index = 0; Index < Count && !Enemy.bDead; ++Index)
    {
        // The clock moves first, so the walk sees the time at the end of its step: 30 steps from 0
        // bring it to about 0.5, which the flight and stun tests count on.
        Board.State.SimTime += Step;
        WalkEnemy(Board.State, Enemy, Step);
    }
}

FBwTowerSpec MakeWallTowerSpec()
{
    // No delivery and no further parts: these towers serve as obstacles on the ground, or as the
    // place a summon is posted from.
    return BwMakeTestTowerSpec(EBwDelivery::None, {}, "Wall");
}

// Takes the enemy out of play inside the swallower, as a swallow does.
void Swallow(FBwSimTestBoard& Board, FBwSimEnemy& Swallower, FBwSimEnemy& Victim)
{
    // The two are tied from both sides: the swallower keeps the victim's id and the victim is
    // marked as held. The tests of getting through and breaking through need both.
    Swallower.SwallowedId = Victim.Id;
    Victim.bHeld = true;
    Board.State.ReleaseEnemy(Victim);
    // The list of walkers has to lose the victim as well, or it would be held and walking at once.
    std::erase(Board.State.WalkingIds, Victim.Id);
}

// Gives an enemy struck another route, as an answer to a hit may.
class FRerouteWhenStruck : public IBwSimEvents
{
public:
    FRerouteWhenStruck(FBwSimState& InState, TSharedPtr<IBwSimRoute> InRoute)
        : State(InState), Route(std::move(InRoute))
    {
    }
    void OnEnemyDamaged(const FBwSimEnemy& Enemy, int32 /*TowerId*/, float /*Amount*/, uint8 /*Code*/) override
    {
        // The event hands over a const enemy, so the one to change is looked up by its id; an id
        // that is not found is passed over.
        if (FBwSimEnemy* const Struck = State.FindEnemy(Enemy.Id))
        {
            // Only the route pointer changes. The distance stays, so the enemy is as far along the
            // new route as it was on the old one, in the middle of the very walk that struck it.
            Struck->Route = Route;
        }
    }

private:
    // A reference, while the state points back at this listener through Events, so the two must be
    // untied before either goes.
    FBwSimState& State;
    TSharedPtr<IBwSimRoute> Route;
};
} // namespace BwSimMovementTestPrivate

using namespace BwSimMovementTestPrivate;

// ---- Routes

TEST(BwSimMovement, AnEnemyWalksItsOwnRouteElseItsLaneElseTheFirstLane)
{
    FBwSimTestBoard Board;
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(3000.0f, FVector(0, 1000, 0)));
    FBwSimEnemy& Enemy = Board.GetEnemy(Board.SpawnEnemy());
    const IBwSimRoute* const First = Board.State.Lanes[0].get();
    const IBwSimRoute* const Second = Board.State.Lanes[1].get();
    // With two lanes only 0 and 1 are valid. 2 is one past the end, and the negative and extreme
    // values need the range check to come before any indexing.
    const struct
    {
        int32 Lane;
        const IBwSimRoute* Expected;
    } Cases[] = {{0, First}, {1, Second}, {2, First}, {-1, First}, {INT32_MIN, First}, {INT32_MAX, First}};
    for (const auto& Case : Cases)
    {
        Enemy.Lane = Case.Lane;
        EXPECT_EQ(Board.State.GetEnemyRoute(Enemy), Case.Expected) << "lane " << Case.Lane;
    }
    // The lane is still INT32_MAX from the last case, so its own route has to win whatever the
    // lane says.
    Enemy.Route = MakeShared<FBwStraightTestRoute>(500.0f);
    EXPECT_EQ(Board.State.GetEnemyRoute(Enemy), Enemy.Route.get());
}

// ---- Speed

TEST(BwSimMovement, WalkingSpeedTakesTheStrongestSlowWithAFloorJustAboveATenth)
{
    struct FCase
    {
        const char* Name;
        // Slow and Chill are the share of speed that is left, 1 for none; TimedSlow is the share
        // taken away, 0 for none. A slow of 0.5 against a timed slow of 0.8 is thus 0.5 against
        // 0.2 left, and the timed one wins.
        float Slow;
        float Chill;
        float TimedSlow;
        float Stampede;
        float Expected;
    };
    // The comparison is exact, so expected values are written out in float steps: 1 - (1 - 0.4)
    // need not be the same float as 0.4. Slowed by 95%, the enemy would walk at 15; the floor
    // lifts that to about 30.
    const FCase Cases[] = {
        {"nothing", 1.0f, 1.0f, 0.0f, 0.0f, 300.0f},
        {"slowed by half", 0.5f, 1.0f, 0.0f, 0.0f, 150.0f},
        {"the stronger of slow and chill", 0.5f, 0.7f, 0.0f, 0.0f, 150.0f},
        {"chilled", 1.0f, 0.4f, 0.0f, 0.0f, (1.0f - (1.0f - 0.4f)) * 300.0f},
        {"a timed slow above both", 0.5f, 1.0f, 0.8f, 0.0f, (1.0f - 0.8f) * 300.0f},
        {"slowed by 95%", 0.05f, 1.0f, 0.0f, 0.0f, 0.100000024f * 300.0f},
        {"the stampede", 1.0f, 1.0f, 0.0f, 0.5f, 450.0f},
        // A slow of no number leaves no number to walk by: the floor holds.
        {"a timed slow of no number", 1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.100000024f * 300.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        FBwSimEnemy& Enemy = Board.GetEnemy(Board.SpawnEnemy());
        Enemy.bSlowed = Case.Slow != 1.0f;
        Enemy.SlowMultiplier = Case.Slow;
        Enemy.bChilled = Case.Chill != 1.0f;
        Enemy.ChillMultiplier = Case.Chill;
        // NaN differs from 0, so the case of no number does get its entry in the list.
        if (Case.TimedSlow != 0.0f)
        {
            Enemy.TimedSlows.push_back({Case.TimedSlow, 100.0});
        }
        Board.State.StampedeBonus = Case.Stampede;
        EXPECT_EQ(GetWalkingSpeed(Board.State, Enemy), Case.Expected) << Case.Name;
    }
    // Not the plain tenth.
    EXPECT_NE(0.100000024f * 300.0f, 0.1f * 300.0f);
}

TEST(BwSimMovement, SprintsRunAtTheEndOfEveryPeriodSinceSpawning)
{
    FBwSimTestBoard Board;
    FBwEnemyStats Stats = BwMakeTestEnemyStats();
    Stats.SprintEvery = 10.0f;
    Stats.SprintSeconds = 2.0f;
    Stats.SprintSpeedMultiplier = 2.0f;
    const FBwSimEnemy& Enemy = Board.GetEnemy(Board.SpawnEnemy(Stats));
    // Periods count from the spawn, so the times below equal the enemy's age only if it was
    // spawned at 0.
    ASSERT_EQ(Enemy.SpawnTime, 0.0);
    struct FCase
    {
        double Time;
        bool bSprinting;
    };
    const FCase Cases[] = {{0.5, false},  {7.9, false},  {8.1, true},  {9.9, true},
                           {10.1, false}, {17.9, false}, {18.5, true}, {20.5, false}};
    for (const FCase& Case : Cases)
    {
        Board.State.SimTime = Case.Time;
        EXPECT_EQ(GetWalkingSpeed(Board.State, Enemy), Case.bSprinting ? 600.0f : 300.0f) << "at " << Case.Time;
    }
}

// A follower takes the lower of its own speed and the pack's, and drops to the leader's speed once
// the leader is more than 500 behind.
TEST(BwSimMovement, APackWalksNoFasterThanItsCapOrALeaderFarBehind)
{
    struct FCase
    {
        const char* Name;
        float PackSpeed;
        float LeaderBehind;
        // The length of a route of its own (0: it walks the lane, 10000 long).
        float LeaderRoute;
        float FollowerRoute;
        float Expected;
    };
    // How far behind the leader is comes from each one's way left to the goal, on its own route.
    const FCase Cases[] = {
        {"the pack's cap", 200.0f, 0.0f, 0.0f, 0.0f, 200.0f},
        {"a leader 500 behind is close enough", 400.0f, 500.0f, 0.0f, 0.0f, 300.0f},
        {"a leader more than 500 behind", 400.0f, 501.0f, 0.0f, 0.0f, 120.0f},
        {"a leader level with it on a route 600 longer", 400.0f, 0.0f, 10600.0f, 0.0f, 120.0f},
        {"a leader level with it, itself on a route 600 shorter", 400.0f, 0.0f, 0.0f, 9400.0f, 120.0f},
        {"a leader 600 behind on a route 600 shorter", 400.0f, 600.0f, 9400.0f, 0.0f, 300.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        FBwSimEnemy& Leader = Board.GetEnemy(Board.SpawnEnemy(1000.0f));
        FBwSimEnemy& Follower = Board.GetEnemy(Board.SpawnEnemy(1000.0f + Case.LeaderBehind));
        // The leader's speed is read from this field. Its own stats would give 300, so an expected
        // 120 can only come from here.
        Leader.Speed = 120.0f;
        Leader.bInPack = true;
        Follower.bInPack = true;
        // Routes are given after the spawn, so distances stay and only the way left changes. On a
        // route of 10600 a leader at 1000 has 9600 left against the follower's 9000, so it is 600
        // behind though level. On 9400 it has 8400 left, as much as a follower at 1600 on the
        // lane, so it is not behind at all.
        for (const auto& [Enemy, Length] : {std::pair{&Leader, Case.LeaderRoute}, {&Follower, Case.FollowerRoute}})
        {
            if (Length > 0.0f)
            {
                Enemy->Route = MakeShared<FBwStraightTestRoute>(Length);
            }
        }
        Board.State.PackLeaderId = Leader.Id;
        Board.State.PackSpeed = Case.PackSpeed;
        EXPECT_EQ(GetWalkingSpeed(Board.State, Follower), Case.Expected) << Case.Name;
        // The walk, which knows its own route's length, reckons the same.
        WalkEnemy(Board.State, Follower, Step);
        EXPECT_EQ(Follower.Speed, Case.Expected) << Case.Name;
    }
}

TEST(BwSimMovement, SprintAndPackWorkOnTheSlowedSpeedUnderTheStampedeAndTheStepWalksIt)
{
    struct FCase
    {
        const char* Name;
        bool bInPack;
        float Expected;
    };
    // Slowed by half under a stampede of +50%: 300 × 0.5 × 1.5 = 225; the sprint doubles it; the pack caps it at
    // 200 × 1.5.
    const FCase Cases[] = {
        {"a slowed sprinter", false, 450.0f},
        {"a slowed sprinter in a pack", true, 300.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        FBwEnemyStats Stats = BwMakeTestEnemyStats();
        Stats.SprintEvery = 10.0f;
        // A sprint as long as its period never pauses, so the time set below falls within one.
        Stats.SprintSeconds = 10.0f;
        Stats.SprintSpeedMultiplier = 2.0f;
        FBwSimEnemy& Enemy = Board.GetEnemy(Board.SpawnEnemy(Stats, 100.0f));
        Enemy.bSlowed = true;
        Enemy.SlowMultiplier = 0.5f;
        Enemy.bInPack = Case.bInPack;
        // The enemy leads its own pack and cannot be behind itself, so only the pack's cap can
        // hold it back.
        Board.State.PackLeaderId = Enemy.Id;
        Board.State.PackSpeed = 200.0f;
        Board.State.StampedeBonus = 0.5f;
        Board.State.SimTime = 1.0;
        EXPECT_EQ(GetWalkingSpeed(Board.State, Enemy), Case.Expected) << Case.Name;
        // The walk's own reckoning of the speed is the same.
        WalkEnemy(Board.State, Enemy, Step);
        EXPECT_EQ(Enemy.Speed, Case.Expected) << Case.Name;
        // In one step of 1/60 s that is 100 + 7.5 at a speed of 450 and 100 + 5 at 300.
        EXPECT_EQ(Enemy.Distance, 100.0f + Case.Expected * Step) << Case.Name;
    }
}

// ---- Walking

TEST(BwSimMovement, AnEnemyWalksItsSpeedAndStandsOnItsRoute)
{
    FBwSimTestBoard Board;
    FBwSimEnemy& Enemy = Board.GetEnemy(Board.SpawnEnemy(100.0f));
    Walk(Board, Enemy, 60);
    // 60 steps of 5 make 300, but the sum is rounded at every step, so a near match is asked for.
    EXPECT_FLOAT_EQ(Enemy.Distance, 400.0f);
    EXPECT_EQ(Enemy.Speed, 300.0f);
    // The expected place is built from the enemy's own distance rather than from 400, so this
    // comparison can be exact.
    EXPECT_EQ(Enemy.Location, FVector(Enemy.Distance, 0.0, 0.0));
    // The cell key is stored beside the location and has to be renewed with it, or the enemy would
    // stay filed under a cell it has left.
    EXPECT_EQ(Enemy.GridCell, BwEnemyGridCellKey(Enemy.Location));
}

TEST(BwSimMovement, TheEnemyStepWalksEveryKindOfWalkerAsTheWalkAloneDoes)
{
    // The enemy step takes a walker with none of the walk's rare parts a shorter way: each part must still send it
    // the whole way. Each case's enemy and its twin walk three steps, the one in the enemy step, the other alone;
    // what the statuses look after lasts past the steps.
    struct FCase
    {
        const char* Name;
        bool bSprints;
        void (*Set)(FBwSimState& State, FBwSimEnemy& Enemy, int32 HeadId);
    };
    const FCase Cases[] = {
        {"walking plainly", false, [](FBwSimState&, FBwSimEnemy&, int32) {}},
        {"slowed", false,
         [](FBwSimState&, FBwSimEnemy& Enemy, int32)
         {
             Enemy.bSlowed = true;
             Enemy.SlowMultiplier = 0.5f;
             Enemy.SlowEndTime = 100.0;
         }},
        {"chilled under a timed slow", false,
         [](FBwSimState&, FBwSimEnemy& Enemy, int32)
         {
             Enemy.bChilled = true;
             Enemy.ChillMultiplier = 0.8f;
             Enemy.ChillEndTime = 100.0;
             Enemy.TimedSlows.push_back({0.4f, 100.0});
         }},
        {"bleeding", false,
         [](FBwSimState&, FBwSimEnemy& Enemy, int32)
         {
             Enemy.BleedPerMetre = 0.01f;
             Enemy.BleedEndTime = 100.0;
         }},
        {"stunned", false, [](FBwSimState&, FBwSimEnemy& Enemy, int32) { Enemy.StunEndTime = 100.0; }},
        {"in flight", false,
         [](FBwSimState&, FBwSimEnemy& Enemy, int32)
         {
             Enemy.FlightEndTime = 100.0;
             Enemy.FlightSpeed = 3000.0f;
         }},
        {"sprinting", true, [](FBwSimState&, FBwSimEnemy&, int32) {}},
        {"in a pack", false,
         [](FBwSimState& State, FBwSimEnemy& Enemy, int32 HeadId)
         {
             Enemy.bInPack = true;
             // The state knows one pack only, so setting up the second twin overwrites the leader
             // of the first. The twins still compare, because both leaders stand at the same
             // distance with the same speed.
             State.PackLeaderId = HeadId;
             State.PackSpeed = 200.0f;
         }},
        {"a body segment", false, [](FBwSimState&, FBwSimEnemy& Enemy, int32 HeadId) { Enemy.HeadId = HeadId; }},
        {"a head of segments", false,
         [](FBwSimState&, FBwSimEnemy& Enemy, int32 HeadId)
         {
             Enemy.SegmentIds.push_back(HeadId);
             Enemy.SegmentSpacing = 50.0f;
         }},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, 300.0f);
        if (Case.bSprints)
        {
            // Period and sprint are equal, so all three steps are sprinted.
            Stats.SprintEvery = 1.0f;
            Stats.SprintSeconds = 1.0f;
            Stats.SprintSpeedMultiplier = 2.0f;
        }
        // Each twin has another enemy ahead, for the cases that need one: its head, its leader or its segment.
        FBwSimEnemy* Others[2] = {};
        for (FBwSimEnemy*& Other : Others)
        {
            Other = &Board.GetEnemy(Board.SpawnEnemy(3000.0f));
            // Differs from the walkers' own 300, so a body segment that failed to take its head's
            // speed in one of the two ways would show up.
            Other->Speed = 150.0f;
        }
        FBwSimEnemy& Stepped = Board.GetEnemy(Board.SpawnEnemy(Stats, 1000.0f));
        FBwSimEnemy& Walked = Board.GetEnemy(Board.SpawnEnemy(Stats, 1000.0f));
        Case.Set(Board.State, Stepped, Others[0]->Id);
        Case.Set(Board.State, Walked, Others[1]->Id);
        // The statuses were written straight into the fields, so both twins take note of them
        // before the first step; otherwise the step could go by what held at the spawn.
        Stepped.NoteStatuses();
        Walked.NoteStatuses();
        double Time = 0.0;
        // Three steps end at 0.05 s, long before the end times of 100, so no status can run out
        // during the comparison.
        for (int32 Index = 0; Index < 3; ++Index)
        {
            Time += Step;
            Board.State.StepSingleEnemy(Stepped.Id, Step, Time);
            WalkEnemy(Board.State, Walked, Step);
        }
        EXPECT_EQ(Stepped.Distance, Walked.Distance) << Case.Name;
        EXPECT_EQ(Stepped.Speed, Walked.Speed) << Case.Name;
        EXPECT_EQ(Stepped.Location, Walked.Location) << Case.Name;
        EXPECT_EQ(Stepped.Health, Walked.Health) << Case.Name;
        EXPECT_EQ(Stepped.GridCell, Walked.GridCell) << Case.Name;
        // Compares what the walkers do to others: a head places its segment, which would stay at
        // 3000 if the enemy step left that part out.
        EXPECT_EQ(Others[0]->Location, Others[1]->Location) << Case.Name;
    }
}

TEST(BwSimMovement, TheEnemyStepTimesItsStatusesAbilitiesAndWalkOnlyWhileDeepProfilingIsOn)
{
    FBwSimTestBoard Board;
    const int32 Walker = Board.SpawnEnemy(100.0f);
    // The switch outlives this test, so it is put back at the end. The checks in between are
    // EXPECTs, which carry on after a failure, so the last line is still reached.
    const bool bWasOn = BwFrameProfile::IsOn();
    const EBwFramePhase Parts[] = {EBwFramePhase::DeepEnemyStatus, EBwFramePhase::DeepEnemyAbility,
                                   EBwFramePhase::DeepEnemyMove};
    double Time = 0.0;
    // The second round with profiling off shows that the timing stops again once it has been on.
    for (const bool bOn : {false, true, false})
    {
        BwFrameProfile::SetOn(bOn);
        // A copy, since the ledger goes on counting: the samples of this one step are the
        // difference between the two.
        const FBwLagLedger Before = BwGetLagLedger();
        const float Distance = Board.GetEnemy(Walker).Distance;
        Time += Step;
        Board.State.StepSingleEnemy(Walker, Step, Time);
        for (const EBwFramePhase Part : Parts)
        {
            const size_t Slot = static_cast<size_t>(Part);
            EXPECT_EQ(BwGetLagLedger().PhaseSamples[Slot] - Before.PhaseSamples[Slot], bOn ? 1 : 0)
                << BwLagPhaseName(static_cast<uint8>(Part)) << (bOn ? " on" : " off");
        }
        // Timed or not, the step is the same.
        EXPECT_FLOAT_EQ(Board.GetEnemy(Walker).Distance, Distance + 300.0f * Step);
    }
    BwFrameProfile::SetOn(bWasOn);
}

TEST(BwSimMovement, AnEnemyIsPlacedOnTheRouteItHasAfterItsBleed)
{
    FBwSimTestBoard Board;
    FRerouteWhenStruck Reroute(Board.State, MakeShared<FBwStraightTestRoute>(5000.0f, FVector(0, 500, 0)));
    Board.State.Events = &Reroute;
    FBwSimEnemy& Bleeding = Board.GetEnemy(Board.SpawnEnemy(100.0f));
    // The bleed strikes during the walk, and the strike swaps the route. The location must be
    // worked out after that, which gives y = 500 from the new route instead of 0 from the lane.
    Bleeding.BleedPerMetre = 0.01f;
    Bleeding.NoteStatuses();
    FBwSimEnemy& Dry = Board.GetEnemy(Board.SpawnEnemy(100.0f));
    Walk(Board, Bleeding);
    // The twin takes the same step without a bleed: its health shows the loss is the bleed's, and
    // its place on the lane shows that only the struck enemy changed route.
    WalkEnemy(Board.State, Dry, Step);
    EXPECT_LT(Bleeding.Health, Dry.Health);
    EXPECT_EQ(Bleeding.Location, FVector(Bleeding.Distance, 500.0, 0.0));
    EXPECT_EQ(Bleeding.GridCell, BwEnemyGridCellKey(Bleeding.Location));
    EXPECT_EQ(Dry.Location, FVector(Dry.Distance, 0.0, 0.0));
    // The listener is declared after the board and so destroyed before it; the state must not be
    // left pointing at it.
    Board.State.Events = &Board.Events;
}

TEST(BwSimMovement, AnEnemySpawnedPastTheEndGetsThroughAtItsFirstStep)
{
    FBwSimTestBoard Board;
    const int32 EnemyId = Board.SpawnEnemy(25000.0f);
    // The spawn pulls 25000 back to the lane's length of 10000, so the enemy stands exactly at the
    // end before it has walked.
    EXPECT_EQ(Board.GetEnemy(EnemyId).Distance, FBwSimTestBoard::LaneLength);
    Board.Step();
    // After the step a dead enemy can still be looked up by its id; the list of walkers has
    // already dropped it.
    EXPECT_TRUE(Board.GetEnemy(EnemyId).bDead);
    EXPECT_EQ(Board.Events.Lines, (TArray<FString>{"OnEnemyReachedEnd 1", "OnEnemyRemoved 1"}));
    EXPECT_TRUE(Board.State.WalkingIds.empty());
}

// Walkers of lanes of other lengths and of their own routes, one after the other in the enemy phase: each gets
// through at its own route's end. Each walks 5 a step (300 × 1/60).
TEST(BwSimMovement, EnemiesOfMixedLanesAndRoutesGetThroughAtTheirOwnEnds)
{
    FBwSimTestBoard Board;
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(3000.0f));
    const TSharedPtr<IBwSimRoute> OwnRoute = MakeShared<FBwStraightTestRoute>(2000.0f);
    // The order mixes the lengths: the long lane's walker at 2996 comes right after one on the
    // lane of 3000. A length carried over from the walker before would let it through at 3001,
    // though its own end is at 10000.
    const struct
    {
        const char* Name;
        int32 Lane;
        bool bOwnRoute;
        float Distance;
        bool bThrough;
    } Cases[] = {
        {"short lane, at its end", 1, false, 2996.0f, true},
        {"long lane, as far along", 0, false, 2996.0f, false},
        {"own route, at its end", 0, true, 1996.0f, true},
        {"short lane, short of its end", 1, false, 2990.0f, false},
        {"long lane, at its end", 0, false, 9996.0f, true},
        {"own route, short of its end", 1, true, 1990.0f, false},
        {"short lane again, at its end", 1, false, 2996.0f, true},
    };
    TArray<int32> Ids;
    for (const auto& Case : Cases)
    {
        const int32 EnemyId =
            Board.SpawnEnemy(BwMakeTestEnemyStats(), 0.0f, Case.bOwnRoute ? OwnRoute : TSharedPtr<IBwSimRoute>());
        FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        // Lane and distance are set after the spawn, so the limit a spawn puts on the distance
        // cannot alter the case.
        Enemy.Lane = Case.Lane;
        Enemy.Distance = Case.Distance;
        Ids.push_back(EnemyId);
    }
    Board.Step();
    for (size_t Index = 0; Index < std::size(Cases); ++Index)
    {
        const FBwSimEnemy& Enemy = Board.GetEnemy(Ids[Index]);
        EXPECT_EQ(Enemy.bDead, Cases[Index].bThrough) << Cases[Index].Name;
        EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyReachedEnd %d", Ids[Index])),
                  Cases[Index].bThrough ? 1 : 0)
            << Cases[Index].Name;
        if (!Cases[Index].bThrough)
        {
            // Those short of their end go on by one step: 2990 to 2995 on the lane of 3000, 1990
            // to 1995 on the own route of 2000.
            EXPECT_FLOAT_EQ(Enemy.Distance, Cases[Index].Distance + 5.0f) << Cases[Index].Name;
        }
    }
}

TEST(BwSimMovement, AThrownEnemyFliesInAnArcAndLandsShortOfTheEnd)
{
    FBwSimTestBoard Board;
    FBwSimEnemy& Enemy = Board.GetEnemy(Board.SpawnEnemy(9000.0f));
    Enemy.FlightStartTime = 0.0;
    Enemy.FlightEndTime = 1.0;
    // One second at 3000 from 9000 would end at 12000, beyond the lane's 10000, so the limit on
    // the landing has to take hold.
    Enemy.FlightSpeed = 3000.0f;

    Walk(Board, Enemy, 30);
    EXPECT_EQ(Enemy.Speed, 3000.0f);
    // Halfway through the flight the enemy is 260 above the route. The clock is a sum of 30
    // rounded steps, hence the small tolerance.
    EXPECT_NEAR(Enemy.Location.Z, 260.0, 0.01);
    // Step 59 ends just before the flight does, so the enemy is still in the air here.
    Walk(Board, Enemy, 29);
    EXPECT_FALSE(Enemy.bDead);
    // A flight is held 150 short of the end, so being thrown cannot by itself take an enemy
    // through.
    EXPECT_EQ(Enemy.Distance, FBwSimTestBoard::LaneLength - 150.0f);
    // Past the flight's end it walks again, from where it landed.
    Walk(Board, Enemy, 2);
    EXPECT_EQ(Enemy.Speed, 300.0f);
    EXPECT_EQ(Enemy.Location.Z, 0.0);
    // Two steps at 300 add at most 10 to the 9850 where it landed.
    EXPECT_LT(Enemy.Distance, FBwSimTestBoard::LaneLength - 100.0f);
}

TEST(BwSimMovement, AStunnedEnemyStandsStill)
{
    FBwSimTestBoard Board;
    FBwSimEnemy& Enemy = Board.GetEnemy(Board.SpawnEnemy(500.0f));
    // 20 steps reach 0.33 s, within the stun; 40 reach 0.67 s, so the second walk starts stunned
    // and ends on the move.
    Enemy.StunEndTime = 0.5;
    Walk(Board, Enemy, 20);
    EXPECT_EQ(Enemy.Speed, 0.0f);
    EXPECT_EQ(Enemy.Distance, 500.0f);
    Walk(Board, Enemy, 20);
    EXPECT_GT(Enemy.Distance, 500.0f);
}

TEST(BwSimMovement, GettingThroughLetsTheSwallowedOneOutFirstAndEndsThePack)
{
    FBwSimTestBoard Board;
    // One step of 5 takes the swallower from 9999 past the end at 10000.
    FBwSimEnemy& Swallower = Board.GetEnemy(Board.SpawnEnemy(9999.0f));
    FBwSimEnemy& Victim = Board.GetEnemy(Board.SpawnEnemy(9000.0f));
    Swallow(Board, Swallower, Victim);
    Board.State.PackLeaderId = Swallower.Id;
    Board.State.PackSpeed = 250.0f;

    Walk(Board, Swallower);
    // The victim, id 2, gets through along with its swallower although it was only at 9000 itself,
    // and both of its events come before the swallower's.
    EXPECT_EQ(Board.Events.Lines,
              (TArray<FString>{"OnEnemyReachedEnd 2", "OnEnemyRemoved 2", "OnEnemyReachedEnd 1", "OnEnemyRemoved 1"}));
    EXPECT_TRUE(Swallower.bDead);
    EXPECT_EQ(Swallower.SwallowedId, 0);
    EXPECT_TRUE(Victim.bDead);
    EXPECT_FALSE(Victim.bHeld);
    // The one that got through was the leader, so the pack's leader and speed are cleared
    // together.
    EXPECT_EQ(Board.State.PackLeaderId, 0);
    EXPECT_EQ(Board.State.PackSpeed, 0.0f);
}

// ---- Segments

TEST(BwSimMovement, SegmentsFollowTheirHeadSpacedBehindIt)
{
    FBwSimTestBoard Board;
    const int32 HeadId = Board.SpawnEnemy(500.0f);
    const TArray<int32> Segments{Board.SpawnEnemy(0.0f), Board.SpawnEnemy(0.0f), Board.SpawnEnemy(0.0f)};
    // Places count back from the head in the order of the ids given: 500 - 90 = 410, then 320,
    // then 230.
    Board.State.SetEnemySegments(HeadId, Segments, 90.0f, 10.0f);
    // No enemy has the id 999. The call must change nothing, so the segments checked below still
    // belong to the real head.
    Board.State.SetEnemySegments(999, Segments, 90.0f, 10.0f);

    const FBwSimEnemy& Head = Board.GetEnemy(HeadId);
    EXPECT_EQ(Head.SegmentIds, Segments);
    EXPECT_EQ(Head.SegmentSpacing, 90.0f);
    EXPECT_EQ(Head.ArmorPerLostSegment, 10.0f);
    EXPECT_TRUE(Head.bSegmented);
    const float Placed[] = {410.0f, 320.0f, 230.0f};
    for (size_t Index = 0; Index < Segments.size(); ++Index)
    {
        const FBwSimEnemy& Segment = Board.GetEnemy(Segments[Index]);
        EXPECT_EQ(Segment.HeadId, HeadId);
        EXPECT_TRUE(Segment.bSegmented);
        EXPECT_EQ(Segment.Distance, Placed[Index]);
        EXPECT_EQ(Segment.Location, FVector(Placed[Index], 0, 0));
    }

    // A dead segment leaves its place to the next; the last ones never go behind the start.
    Board.State.KillEnemy(Board.GetEnemy(Segments[1]));
    Board.GetEnemy(HeadId).Distance = 150.0f;
    // The distance was written by hand, so the segments follow only once they are placed. The
    // first goes to 150 - 90 = 60; the next living one takes the second place, 150 - 180 = -30,
    // which is held at 0.
    PlaceSegments(Board.State, Board.GetEnemy(HeadId));
    EXPECT_EQ(Board.GetEnemy(Segments[0]).Distance, 60.0f);
    EXPECT_EQ(Board.GetEnemy(Segments[2]).Distance, 0.0f);
}

TEST(BwSimMovement, SegmentsTakeTheHeadsRouteAndSpeed)
{
    FBwSimTestBoard Board;
    const TSharedPtr<IBwSimRoute> Own = MakeShared<FBwStraightTestRoute>(5000.0f, FVector(0, 500, 0));
    const int32 HeadId = Board.SpawnEnemy(BwMakeTestEnemyStats(), 1000.0f, Own);
    const int32 SegmentId = Board.SpawnEnemy(0.0f);
    Board.State.SetEnemySegments(HeadId, {SegmentId}, 100.0f, 0.0f);

    FBwSimEnemy& Head = Board.GetEnemy(HeadId);
    FBwSimEnemy& Segment = Board.GetEnemy(SegmentId);
    // The segment was spawned on the lane. Taking over its head's route counts as one revision,
    // and it stands at 1000 - 100 = 900 on that route.
    EXPECT_EQ(Segment.Route, Own);
    EXPECT_EQ(Segment.RouteRevision, 1);
    EXPECT_EQ(Segment.Location, FVector(900, 500, 0));

    // Walked in id order: the head places its segment, which then keeps its head's speed.
    Walk(Board, Head);
    WalkEnemy(Board.State, Segment, Step);
    // Being placed again on the same route is no new revision.
    EXPECT_EQ(Segment.RouteRevision, 1);
    EXPECT_EQ(Segment.Speed, 300.0f);
    // The head went from 1000 to 1005 and put the segment at 905. The segment's own walk must add
    // nothing; another 5 would leave it at 910.
    EXPECT_EQ(Segment.Distance, Head.Distance - 100.0f);

    Board.State.KillEnemy(Head);
    EXPECT_TRUE(Segment.bDead);
}

// ---- Lanes

TEST(BwSimMovement, TheNearestLaneWinsAndTiesGoToTheEarlier)
{
    FBwSimTestBoard Board;
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(3000.0f, FVector(0, 1000, 0)));
    float Distance = -1.0f;
    // The second lane passes 200 away, the first 800. The distance belongs to a point sampled
    // along the lane, so x = 520 gives 500.
    EXPECT_EQ(Board.State.FindNearestLane(FVector(520, 800, 0), Distance), 1);
    EXPECT_EQ(Distance, 500.0f);
    // At y = 500 both lanes are equally far, and the lower index wins.
    EXPECT_EQ(Board.State.FindNearestLane(FVector(1480, 500, 0), Distance), 0);
    EXPECT_EQ(Distance, 1500.0f);

    Board.State.Lanes.clear();
    // The same point was asked just before, so the remembered 1500 has to be dropped. With no
    // lanes the answer is lane 0 at distance 0, so a 0 does not prove that there is a lane.
    EXPECT_EQ(Board.State.FindNearestLane(FVector(1480, 500, 0), Distance), 0);
    EXPECT_EQ(Distance, 0.0f);
}

// Answers are remembered per point, and forgotten once the lanes change.
TEST(BwSimMovement, TheNearestLaneIsFoundAnewWhenTheLanesChange)
{
    FBwSimTestBoard Board;
    float Distance = -1.0f;
    EXPECT_EQ(Board.State.FindNearestLane(FVector(520, 800, 0), Distance), 0);
    EXPECT_EQ(Board.State.FindNearestLane(FVector(520, 800, 0), Distance), 0);
    // The list is changed directly and nothing is told about it, so the state has to notice by
    // itself at the next question.
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(3000.0f, FVector(0, 1000, 0)));
    EXPECT_EQ(Board.State.FindNearestLane(FVector(520, 800, 0), Distance), 1);
    EXPECT_EQ(Distance, 500.0f);
    // The same number of lanes, but another route in the second place.
    Board.State.Lanes[1] = MakeShared<FBwStraightTestRoute>(3000.0f, FVector(0, -2000, 0));
    // The new route lies 2800 away against 800 for the first lane. Comparing only the number of
    // lanes, two both times, would bring back the old answer.
    EXPECT_EQ(Board.State.FindNearestLane(FVector(520, 800, 0), Distance), 0);
}

// ---- Open ground

TEST(BwSimMovement, ReroutingKeepsTheWholeWayWalked)
{
    FBwSimTestBoard Board;
    BwUseOpenGround(Board, BwMakeTestGroundStrip());
    const int32 EnemyId = BwSpawnEnemyOnGround(Board, FVector2D(50, 500));
    Board.Step(120);
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    const float Before = Enemy.Distance;
    const FVector Where = Enemy.Location;
    ASSERT_GT(Before, 500.0f);

    // 400 ahead is far enough that the tower does not cover the enemy, yet in the way it was going
    // to walk.
    Board.AddTower(MakeWallTowerSpec(), Where + FVector(400, 0, 0));
    EXPECT_TRUE(IsGroundGridChanged(Board.State));
    Board.State.RerouteEnemies();
    EXPECT_FALSE(IsGroundGridChanged(Board.State));
    // What was walked so far moves into Travelled and Distance starts again from 0 on the new
    // route, so the two together make up the whole way.
    EXPECT_EQ(Enemy.Travelled, Before);
    EXPECT_EQ(Enemy.Distance, 0.0f);
    EXPECT_EQ(Enemy.RouteRevision, 1);
    // The new route has to start where the enemy stands, or it would jump at its next step.
    EXPECT_LT(FVector::DistSquared(Enemy.Route->GetLocationAtDistance(0.0f), Where), 1e-6);

    // The new way goes round the tower.
    Board.Step(60);
    EXPECT_FALSE(Enemy.bDead);
    EXPECT_GT(std::fabs(Enemy.Location.Y - Where.Y), 1.0);
}

TEST(BwSimMovement, ATowerBuiltInTheWayReroutesAtTheNextStep)
{
    FBwSimTestBoard Board;
    BwUseOpenGround(Board, BwMakeTestGroundStrip());
    const int32 EnemyId = BwSpawnEnemyOnGround(Board, FVector2D(50, 500));
    Board.Step(120);
    const float Before = Board.GetEnemy(EnemyId).Distance;
    const FVector Where = Board.GetEnemy(EnemyId).Location;
    Board.AddTower(MakeWallTowerSpec(), Where + FVector(400, 0, 0));
    // One ordinary step does both: it takes up the changed ground and re-routes, then walks. The
    // distance is therefore one step's worth, counted on the new route.
    Board.Step();

    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_EQ(Enemy.RouteRevision, 1);
    EXPECT_EQ(Enemy.Travelled, Before);
    EXPECT_LT(Enemy.Distance, 10.0f);
    // A squared distance: within 10 of where it stood.
    EXPECT_LT(FVector::DistSquared(Enemy.Location, Where), 100.0);
}

TEST(BwSimMovement, LaneEnemiesAndSegmentsKeepTheirRoutesWhenRerouting)
{
    FBwSimTestBoard Board;
    Board.State.SetWalkableGround(BwMakeTestGroundStrip(), nullptr);
    // Spawned without a route of its own, it walks the lane, so re-routing has nothing to replace.
    const int32 OnLane = Board.SpawnEnemy(300.0f);
    const int32 HeadId = BwSpawnEnemyOnGround(Board, FVector2D(500, 500));
    const int32 SegmentId = Board.SpawnEnemy(0.0f);
    Board.State.SetEnemySegments(HeadId, {SegmentId}, 50.0f, 0.0f);
    // Holding the old route keeps it alive, so a new one cannot be given the same address and
    // comparing the pointers below is sound.
    const TSharedPtr<IBwSimRoute> HeadRoute = Board.GetEnemy(HeadId).Route;

    // No cell has changed; the flag alone makes the ground count as changed.
    Board.State.GroundGrid->bDirty = true;
    Board.State.RerouteEnemies();
    EXPECT_EQ(Board.GetEnemy(OnLane).Route, nullptr);
    EXPECT_EQ(Board.GetEnemy(OnLane).Distance, 300.0f);
    EXPECT_NE(Board.GetEnemy(HeadId).Route, HeadRoute);
    // Re-routing passes the segment over: it still has the route it took from its head, and the
    // single revision from then.
    EXPECT_EQ(Board.GetEnemy(SegmentId).Route, HeadRoute);
    EXPECT_EQ(Board.GetEnemy(SegmentId).RouteRevision, 1);
}

TEST(BwSimMovement, AWalledOffEnemyBreaksThroughOneTower)
{
    FBwSimTestBoard Board;
    BwUseOpenGround(Board, BwMakeTestGroundStrip());
    TArray<int32> Wall;
    // Each tower blocks a radius of 135, so at 250 apart they overlap: the first reaches to y =
    // 260 and the second begins at 240.
    for (const double Y : {125.0, 375.0, 625.0, 875.0})
    {
        Wall.push_back(Board.AddTower(MakeWallTowerSpec(), FVector(2000, Y, 0)));
    }
    const int32 EnemyId = BwSpawnEnemyOnGround(Board, FVector2D(500, 500), 600.0f);
    EXPECT_TRUE(Board.State.GroundGrid->IsWalledOffAt(FVector2D(500, 500)));
    Board.Step(600);

    const FBwSimEnemy* const Enemy = Board.State.FindEnemy(EnemyId);
    // The enemy may be gone from the state or still there but dead; either will do.
    EXPECT_TRUE(!Enemy || Enemy->bDead);
    // An ASSERT, because the search below steps on from the line it finds: with no such line,
    // std::next would go past the end.
    ASSERT_EQ(Board.Events.Count("OnEnemyBrokeThrough"), 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyReachedEnd"), 0);
    const auto Broke = std::find_if(Board.Events.Lines.begin(), Board.Events.Lines.end(),
                                    [](const FString& Line) { return Line.StartsWith("OnEnemyBrokeThrough"); });
    const auto Removed = std::next(Broke);
    ASSERT_NE(Removed, Board.Events.Lines.end());
    EXPECT_EQ(*Removed, FString::Printf("OnEnemyRemoved %d", EnemyId));
    bool bNamesAWallTower = false;
    for (const int32 TowerId : Wall)
    {
        // Which of the four gives way is left open; the event must name one of them.
        bNamesAWallTower = bNamesAWallTower || *Broke == FString::Printf("OnEnemyBrokeThrough %d %d", EnemyId, TowerId);
    }
    EXPECT_TRUE(bNamesAWallTower) << **Broke;
    // What happens to the tower is the game mode's.
    EXPECT_EQ(Board.State.TowerIds.size(), 4u);
}

TEST(BwSimMovement, BreakingThroughLetsTheSwallowedOneVanish)
{
    FBwSimTestBoard Board;
    BwUseOpenGround(Board, BwMakeTestGroundStrip());
    const int32 SwallowerId = BwSpawnEnemyOnGround(Board, FVector2D(500, 500));
    FBwSimEnemy& Victim = Board.GetEnemy(BwSpawnEnemyOnGround(Board, FVector2D(500, 300)));
    FBwSimEnemy& Swallower = Board.GetEnemy(SwallowerId);
    Swallow(Board, Swallower, Victim);
    // A tower put right where it walks, without re-routing it.
    const int32 TowerId = Board.AddTower(MakeWallTowerSpec(), Swallower.Location + FVector(50, 0, 0));
    // Brings the ground up to date while the enemy keeps its old route, which now runs into the
    // tower.
    Board.State.GroundGrid->Rebuild();
    Board.Events.Clear();

    // The walk alone: a whole step might re-route the enemy before it meets the tower.
    Walk(Board, Swallower);
    // Here the victim vanishes instead of reaching the end along with its swallower, but as there
    // its events come first.
    EXPECT_EQ(Board.Events.Lines,
              (TArray<FString>{"OnEnemyVanished 2", "OnEnemyRemoved 2",
                               FString::Printf("OnEnemyBrokeThrough 1 %d", TowerId), "OnEnemyRemoved 1"}));
    EXPECT_TRUE(Swallower.bDead);
    EXPECT_TRUE(Victim.bDead);
}

TEST(BwSimMovement, WithNoWayToAGoalTheRouteIsThePointAlone)
{
    FBwSimTestBoard Board;
    TSharedPtr<FBwGroundGrid> Grid = BwMakeTestGroundStrip();
    for (int32 Y = 0; Y < Grid->Height; ++Y)
    {
        // Zeroes the whole last column, after which the route search finds no goal to lead to.
        Grid->SetCell(FIntPoint(Grid->Width - 1, Y), 0);
    }
    BwUseOpenGround(Board, Grid);
    const TSharedPtr<IBwSimRoute> Route = Board.State.FindRouteFrom(FVector2D(500, 500));
    // Null is the answer when there is no walkable ground at all. Ground without a way gives a
    // real route of one point, so callers can still walk it.
    ASSERT_NE(Route, nullptr);
    EXPECT_EQ(Route->GetLength(), 0.0f);
    EXPECT_EQ(Route->GetLocationAtDistance(0.0f), FVector(500, 500, 0));

    const int32 EnemyId = Board.SpawnEnemy(BwMakeTestEnemyStats(), 0.0f, Route);
    // At distance 0 on a route of length 0 the enemy is already at the end, so its first step
    // takes it through.
    Board.Step();
    EXPECT_TRUE(Board.GetEnemy(EnemyId).bDead);
    EXPECT_EQ(Board.Events.Count("OnEnemyReachedEnd"), 1);
}

TEST(BwSimMovement, RoutesToAGoalTakeTheirHeightsFromTheGround)
{
    FBwSimTestBoard Board;
    Board.State.Lanes.clear();
    Board.State.SetWalkableGround(BwMakeTestGroundStrip(),
                                  [](const FVector2D& Point) { return static_cast<float>(Point.X) * 0.01f; });
    const TSharedPtr<IBwSimRoute> Route = Board.State.FindRouteToGoal(FVector2D(500, 500));
    const TArray<FVector>* const Points = Route->GetPoints();
    ASSERT_NE(Points, nullptr);
    // Nothing stands in the way, so the straight route needs no points but its start and its end.
    ASSERT_EQ(Points->size(), 2u);
    EXPECT_EQ(Points->front(), FVector(500, 500, 5));
    EXPECT_FLOAT_EQ(static_cast<float>(Points->back().Z), static_cast<float>(Points->back().X) * 0.01f);
}

TEST(BwSimMovement, TowersBlockTheGroundWhileTheyStand)
{
    FBwSimTestBoard Board;
    EXPECT_EQ(Board.State.FindRouteFrom(FVector2D(500, 500)), nullptr);
    // Built before there is any ground: setting the ground has to enter the towers that already
    // stand.
    const int32 Early = Board.AddTower(MakeWallTowerSpec(), FVector(1050, 550, 0));

    Board.State.SetWalkableGround(BwMakeTestGroundStrip(), nullptr);
    // The reference is kept while towers are built, moved and removed below, so all of that has to
    // change this same grid.
    const FBwGroundGrid& Grid = *Board.State.GroundGrid;
    ASSERT_EQ(Grid.Blockers.count(static_cast<uint64>(Early)), 1u);
    EXPECT_EQ(Grid.Blockers.at(static_cast<uint64>(Early)).Radius, 110.0f + 25.0f);
    // Cells are 100 wide, so (1050, 550) lies in cell (10, 5).
    EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(10, 5)), static_cast<uint64>(Early));

    const int32 Late = Board.AddTower(MakeWallTowerSpec(), FVector(2050, 550, 0));
    EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(20, 5)), static_cast<uint64>(Late));
    Board.State.MoveTower(Late, FVector(3050, 550, 0));
    // 0 stands for no blocker. A move has to free the old cell as well as take the new one.
    EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(20, 5)), 0u);
    EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(30, 5)), static_cast<uint64>(Late));
    Board.State.RemoveTower(Late);
    EXPECT_EQ(Grid.FindBlockerAt(FIntPoint(30, 5)), 0u);
    EXPECT_EQ(Grid.Blockers.size(), 1u);

    // Asking for a route brings the changed field up to date first.
    EXPECT_TRUE(IsGroundGridChanged(Board.State));
    EXPECT_NE(Board.State.FindRouteFrom(FVector2D(500, 500)), nullptr);
    EXPECT_FALSE(IsGroundGridChanged(Board.State));
}

// ---- Summons

TEST(BwSimMovement, SummonPostsSpreadOnTheNearestLane)
{
    FBwSimTestBoard Board;
    const FBwSimTower& Tower = *Board.State.FindTower(Board.AddTower(MakeWallTowerSpec(), FVector(1230, 300, 0)));
    float LaneDistance = -1.0f;
    int32 Lane = -1;
    const FVector Post = GetSummonPost(Board.State, Tower, 800.0f, 2, LaneDistance, Lane);
    EXPECT_EQ(Lane, 0);
    // The tower is at x = 1230 and the nearest sampled point of the lane at 1250. The post is that
    // point, spread by the slot number 2.
    EXPECT_EQ(LaneDistance, 1250.0f);
    EXPECT_EQ(Post, BwSpreadOnRoute(*Board.State.Lanes[0], 1250.0f, 2));
}

TEST(BwSimMovement, SummonPostsWithoutLanesLieOnTheWayToAGoal)
{
    // Slot 3 turns by three times the angle, on a circle of 55. Cosine and sine are taken in float
    // because the comparisons below are exact.
    const float Angle = 3.0f * 2.39996f;
    const FVector Ring = FVector(std::cos(Angle), std::sin(Angle), 0.0f) * 55.0;
    {
        FBwSimTestBoard Board;
        Board.State.Lanes.clear();
        const FBwSimTower& Tower = *Board.State.FindTower(Board.AddTower(MakeWallTowerSpec(), FVector(100, 200, 30)));
        float LaneDistance = -1.0f;
        int32 Lane = -1;
        // With neither lanes nor ground the post lies on the ring around the tower itself, at the
        // tower's height, and both out values read -1 for no lane.
        EXPECT_EQ(GetSummonPost(Board.State, Tower, 1000.0f, 3, LaneDistance, Lane), FVector(100, 200, 30) + Ring);
        EXPECT_EQ(LaneDistance, -1.0f);
        EXPECT_EQ(Lane, -1);
    }
    {
        FBwSimTestBoard Board;
        BwUseOpenGround(Board, BwMakeTestGroundStrip());
        const FBwSimTower& Tower = *Board.State.FindTower(Board.AddTower(MakeWallTowerSpec(), FVector(500, 500, 0)));
        float LaneDistance = -1.0f;
        int32 Lane = -1;
        const FVector Post = GetSummonPost(Board.State, Tower, 1000.0f, 3, LaneDistance, Lane);
        const TSharedPtr<IBwSimRoute> Way = Board.State.FindRouteToGoal(FVector2D(500, 500));
        // On open ground the post is 850 along the way from the tower to the goal for a reach of
        // 1000, then moved out by the ring.
        EXPECT_EQ(Post, Way->GetLocationAtDistance(850.0f) + Ring);
    }
}

TEST(BwSimMovement, ASummonMeetsTheNearestEnemyInReachOrAMarkedOne)
{
    for (const bool bMarkFarther : {false, true})
    {
        FBwSimTestBoard Board;
        const FBwSimTower& Tower = *Board.State.FindTower(Board.AddTower(MakeWallTowerSpec(), FVector(1000, 300, 0)));
        const int32 Near = Board.SpawnEnemy(1000.0f);
        const int32 Far = Board.SpawnEnemy(1500.0f);
        if (bMarkFarther)
        {
            // The farther enemy is sqrt(500² + 300²) = 583 from the tower, still within 800, so
            // the mark alone decides.
            ASSERT_TRUE(Board.State.MarkEnemy(Far, 5.0f, 0.1f, 0));
        }
        FBwSimSummon Summon;
        Summon.Id = 1;
        PlaceSummon(Board.State, Tower, 800.0f, Summon);

        // The goal is the lane point nearest the tower whichever enemy is met, and the summon's id
        // serves as its slot.
        EXPECT_EQ(Summon.Goal, BwSpreadOnRoute(*Board.State.Lanes[0], 1000.0f, 1));
        EXPECT_EQ(Summon.GoalDistance, 1000.0f);
        // The summon stands by an enemy and not at a point of the lane, hence -1.
        EXPECT_EQ(Summon.LaneDistance, -1.0f);
        // Between the enemy and the tower, just beyond the enemy's edge.
        const FVector Met = Board.GetEnemy(bMarkFarther ? Far : Near).Location;
        const FVector Toward = (Tower.Location - Met).GetSafeNormal2D();
        // The near enemy at (1000, 0) is met at (1000, 89), the far one at (1500, 0) at about
        // (1423.7, 45.8).
        const FVector Expected = Met + Toward * 89.0;
        EXPECT_NEAR(Summon.Location.X, Expected.X, 1e-6);
        EXPECT_NEAR(Summon.Location.Y, Expected.Y, 1e-6);
        EXPECT_EQ(Summon.Location.Z, Met.Z);
    }
}

TEST(BwSimMovement, WithNoEnemyInReachASummonWaitsWhereTheLaneComesNearestTheEnemies)
{
    FBwSimTestBoard Board;
    const FBwSimTower& Tower = *Board.State.FindTower(Board.AddTower(MakeWallTowerSpec(), FVector(1000, 300, 0)));
    FBwSimSummon Alone;
    Alone.Id = 1;
    PlaceSummon(Board.State, Tower, 800.0f, Alone);
    // With no enemy anywhere the summon stays at the tower, although its goal already lies on the
    // lane.
    EXPECT_EQ(Alone.Location, Tower.Location);
    EXPECT_EQ(Alone.Goal, BwSpreadOnRoute(*Board.State.Lanes[0], 1000.0f, 1));

    // Out of reach, this enemy still draws the waiting place along the lane toward itself.
    Board.SpawnEnemy(3000.0f);
    FBwSimSummon Summon;
    Summon.Id = 4;
    PlaceSummon(Board.State, Tower, 800.0f, Summon);
    // The lane within 800 of the tower reaches x = 1742: its last sample is 1700.
    EXPECT_EQ(Summon.Lane, 0);
    EXPECT_EQ(Summon.GoalDistance, 1700.0f);
    EXPECT_EQ(Summon.LaneDistance, 1700.0f);
    EXPECT_EQ(Summon.Goal, BwSpreadOnRoute(*Board.State.Lanes[0], 1700.0f, 4));
    EXPECT_EQ(Summon.Location, Summon.Goal);
}

TEST(BwSimMovement, WithoutLanesASummonStepsReachTowardTheNearestEnemy)
{
    FBwSimTestBoard Board;
    Board.State.Lanes.clear();
    // This enemy stands at the start of its own route, (3000, 0, 40), well beyond the reach of
    // 800.
    Board.SpawnEnemy(BwMakeTestEnemyStats(), 0.0f, MakeShared<FBwStraightTestRoute>(100.0f, FVector(3000, 0, 40)));
    const FBwSimTower& Tower = *Board.State.FindTower(Board.AddTower(MakeWallTowerSpec(), FVector(0, 0, 0)));
    FBwSimSummon Summon;
    Summon.Id = 1;
    PlaceSummon(Board.State, Tower, 800.0f, Summon);
    // 800 along the line from the tower to the enemy, at the enemy's height of 40 and not the
    // tower's 0.
    EXPECT_EQ(Summon.Location, FVector(800, 0, 40));
    EXPECT_EQ(Summon.Goal, Summon.Location);
}
