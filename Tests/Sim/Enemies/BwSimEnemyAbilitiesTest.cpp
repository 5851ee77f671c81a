/*
 * Tests what enemies do to one another: finding allies, guarding, throwing, curing and swallowing.
 * Some tests step the board, so that cooldowns and timers decide when an ability fires, while
 * others call ThrowAllies or CureAllies directly to check one use without the clock. Results are
 * read from the enemy records and from the event lines the board collects. Table tests that need a
 * clean start build a board of their own for each case. The last test checks that all this runs
 * without allocating memory once its buffers have grown.
 */
#include "Sim/State/BwSimState.h"

#include "BwAllocationCount.h"
#include "BwLog.h"
#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Sim/Enemies/BwSimEnemies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace BwSimEnemyAbilitiesTestPrivate
{
// Enemies stand still unless a test moves or throws them.
FBwEnemyStats StandingStats(const float Health = 100.0f)
{
    return BwMakeTestEnemyStats(Health, 0.0f);
}

// The ally limit is the only thing tests vary. The radius of 450 decides who can be warded from
// the positions they choose.
FBwEnemyStats GuardianStats(const int32 MaxGuarded = 3)
{
    FBwEnemyStats Stats = StandingStats(1000.0f);
    Stats.Guard.bGuards = true;
    Stats.Guard.Radius = 450.0f;
    Stats.Guard.MaxGuarded = MaxGuarded;
    Stats.Guard.Share = 0.5f;
    return Stats;
}

// A heal fraction of 0 leaves statuses as the only reason to cure, which the tests of single
// statuses rely on.
FBwEnemyStats CurerStats(const float HealFraction = 0.2f, const int32 MaxCured = 3)
{
    FBwEnemyStats Stats = StandingStats(1000.0f);
    Stats.Cure.bCures = true;
    Stats.Cure.Radius = 450.0f;
    Stats.Cure.Cooldown = 5.0f;
    Stats.Cure.MaxCured = MaxCured;
    Stats.Cure.HealFraction = HealFraction;
    return Stats;
}

// Digestion takes 1.5 seconds and the cooldown 5, so a swallower is empty again well before it may
// swallow next.
FBwEnemyStats SwallowerStats(const int32 MaxSwallows = 4)
{
    FBwEnemyStats Stats = StandingStats(1000.0f);
    Stats.Swallow.bSwallows = true;
    Stats.Swallow.Radius = 400.0f;
    Stats.Swallow.Cooldown = 5.0f;
    Stats.Swallow.DigestSeconds = 1.5f;
    Stats.Swallow.MaxSwallows = MaxSwallows;
    return Stats;
}

class BwSimEnemyAbilitiesTest : public ::testing::Test
{
protected:
    int32 Spawn(const double X, const FBwEnemyStats& Stats = StandingStats())
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, 0.0, 0.0), Stats);
    }
    FBwSimEnemy& Get(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    // Moves a standing enemy for good: its route distance too, so that its walk keeps it there.
    void MoveAlongLane(const int32 EnemyId, const double X)
    {
        Get(EnemyId).Distance = static_cast<float>(X);
        Board.State.SetEnemyLocation(EnemyId, FVector(X, 0.0, 0.0));
    }
    // The damage is far above the 1000 health of the toughest enemies here. The kind can be chosen
    // because being eaten, unlike a hit, cannot end in a swallow.
    void Kill(const int32 EnemyId, const EBwDamageKind Kind = EBwDamageKind::Hit)
    {
        Board.State.ApplyDamage(EnemyId, 1.0e6f, Kind, 0, false);
    }
    // The filter lets everyone through, so what is left out was left out by the search itself: by
    // radius, by death or by the count.
    TArray<int32> Allies(const int32 CentreId, const float Radius, const int32 MaxCount)
    {
        TArray<int32> Found;
        FindAllies(
            Board.State, Get(CentreId), Radius, MaxCount, [](const FBwSimEnemy&) { return true; }, Found);
        return Found;
    }
    bool IsWalking(const int32 EnemyId) const
    {
        const TArray<int32>& Walking = Board.State.WalkingIds;
        return std::find(Walking.begin(), Walking.end(), EnemyId) != Walking.end();
    }
    // Steps until the event line has been raised, at most Limit steps; whether it was.
    bool StepUntil(const FString& Prefix, const int32 Limit = 600)
    {
        // A line that was raised earlier ends the wait at once, without a step. Clear the events
        // first when waiting for a new one of the same kind.
        for (int32 Step = 0; Step < Limit && Board.Events.Count(Prefix) == 0; ++Step)
        {
            Board.Step();
        }
        return Board.Events.Count(Prefix) > 0;
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimEnemyAbilitiesTestPrivate

using namespace BwSimEnemyAbilitiesTestPrivate;

// ---- Ally search

TEST_F(BwSimEnemyAbilitiesTest, AllySearchSortsByThreeDimensionalDistanceWithTiesToTheEarlierSpawn)
{
    const int32 Centre = Spawn(1000.0);
    const int32 LateRight = Spawn(1100.0);
    const int32 EarlyLeft = Spawn(900.0);
    const int32 Lifted = Spawn(1050.0);
    const int32 Far = Spawn(1300.0);
    const int32 Outside = Spawn(1600.0);
    const int32 Dead = Spawn(1010.0);
    // The numbers run against the order of spawning: LateRight was spawned first but has the
    // higher number. The tie at 100 units is therefore settled by SpawnNumber and not by id.
    Get(LateRight).SpawnNumber = 50;
    Get(EarlyLeft).SpawnNumber = 10;
    // Within the radius on the ground, but 300 up: farther than the ones 100 away.
    Board.State.SetEnemyLocation(Lifted, FVector(1050.0, 0.0, 300.0));
    Get(Dead).bDead = true;

    // The centre finds itself first, at distance 0. Far is 300 away, and Lifted is 50 along and
    // 300 up, about 304, so it comes last.
    EXPECT_EQ(Allies(Centre, 500.0f, 10), (TArray<int32>{Centre, EarlyLeft, LateRight, Far, Lifted}));
    // The list is cut after sorting, so a limit of 3 keeps the three nearest and not the first
    // three found.
    EXPECT_EQ(Allies(Centre, 500.0f, 3), (TArray<int32>{Centre, EarlyLeft, LateRight}));
    EXPECT_TRUE(Allies(Centre, 500.0f, 0).empty());
    // The wider radius adds Outside, 600 away, to the five above. The dead one stays out however
    // near it is.
    const TArray<int32> Wide = Allies(Centre, 1000.0f, 10);
    EXPECT_EQ(Wide.size(), 6u);
    EXPECT_EQ(std::count(Wide.begin(), Wide.end(), Outside), 1);
    EXPECT_EQ(std::count(Wide.begin(), Wide.end(), Dead), 0);
}

// ---- Guard

TEST_F(BwSimEnemyAbilitiesTest, AGuardianWardsTheNearestAndReplacesOneThatWalksAway)
{
    const int32 Guardian = Spawn(1000.0, GuardianStats(3));
    const int32 Near = Spawn(1100.0);
    const int32 AlsoNear = Spawn(900.0);
    const int32 Middle = Spawn(1250.0);
    const int32 Next = Spawn(1300.0);
    const int32 Last = Spawn(1400.0);
    Board.Step();

    // All five are within 450, at 100, 100, 250, 300 and 400, so the limit of 3 decides. The tie
    // at 100 goes to Near, which was spawned first.
    EXPECT_EQ(Get(Guardian).WardIds, (TArray<int32>{Near, AlsoNear, Middle}));
    for (const int32 Ward : {Near, AlsoNear, Middle})
    {
        EXPECT_EQ(Get(Ward).GuardianId, Guardian);
    }
    EXPECT_EQ(Get(Next).GuardianId, 0);
    EXPECT_EQ(Get(Last).GuardianId, 0);
    EXPECT_EQ(Get(Guardian).GuardianId, 0);

    // Near leaves the radius, and in the same step the free place goes to Next at 300 rather than
    // to Last at 400.
    MoveAlongLane(Near, 3000.0);
    Board.Step();
    EXPECT_EQ(Get(Near).GuardianId, 0);
    EXPECT_EQ(Get(Guardian).WardIds, (TArray<int32>{AlsoNear, Middle, Next}));
    EXPECT_EQ(Get(Next).GuardianId, Guardian);
    EXPECT_EQ(Get(Last).GuardianId, 0);
}

TEST_F(BwSimEnemyAbilitiesTest, AGooedWardLosesItsGuardianAtTheNextStepAndComesBackWhenClean)
{
    const int32 Guardian = Spawn(1000.0, GuardianStats());
    const int32 Ward = Spawn(1100.0);
    Board.Step();
    ASSERT_EQ(Get(Ward).GuardianId, Guardian);

    Board.State.ApplyGoo(Ward, 1.0f);
    // The ward takes all 40 itself, 100 down to 60, and the guardian loses nothing, although the
    // link still stands. Goo stops the sharing at once; only the link waits for the next step.
    Board.State.ApplyDamage(Ward, 40.0f, EBwDamageKind::Hit, 0, false);
    EXPECT_FLOAT_EQ(Get(Ward).Health, 60.0f);
    EXPECT_FLOAT_EQ(Get(Guardian).Health, 1000.0f);
    EXPECT_EQ(Get(Ward).GuardianId, Guardian);

    Board.Step();
    EXPECT_EQ(Get(Ward).GuardianId, 0);
    EXPECT_TRUE(Get(Guardian).WardIds.empty());

    // 70 steps are about 1.17 seconds, enough for the one second of goo to run out and for a step
    // to ward the enemy again.
    Board.Step(70);
    EXPECT_FALSE(Get(Ward).bGooed);
    EXPECT_EQ(Get(Ward).GuardianId, Guardian);
}

TEST_F(BwSimEnemyAbilitiesTest, GuardiansNeitherWardEachOtherNorTakeAnotherLiveGuardiansWard)
{
    const int32 First = Spawn(1000.0, GuardianStats());
    const int32 Second = Spawn(1200.0, GuardianStats());
    const int32 Ward = Spawn(1100.0);
    // The ward stands 100 from both guardians. Several steps show that it stays with the first and
    // is not passed back and forth.
    Board.Step(3);
    EXPECT_EQ(Get(First).WardIds, (TArray<int32>{Ward}));
    EXPECT_TRUE(Get(Second).WardIds.empty());
    EXPECT_EQ(Get(First).GuardianId, 0);
    EXPECT_EQ(Get(Second).GuardianId, 0);

    // Once its guardian is gone, the other takes it on.
    Kill(First);
    Board.Step();
    EXPECT_EQ(Get(Second).WardIds, (TArray<int32>{Ward}));
    EXPECT_EQ(Get(Ward).GuardianId, Second);
}

// ---- Throw

TEST_F(BwSimEnemyAbilitiesTest, AnAllyNearTheEndIsThrownToOneHundredFiftyShortOfIt)
{
    // The ally is 300 short of the end and the throw reaches 500, so a full throw would carry it
    // past. It is cut to 300 - 150 = 150, flown in 0.5 seconds at a speed of 300.
    const float End = FBwSimTestBoard::LaneLength;
    Spawn(End - 400.0, BwMakeTestThrowerStats(500.0f, 0.5f));
    const int32 Ally = Spawn(End - 300.0);
    ASSERT_TRUE(StepUntil("OnEnemyThrew"));
    EXPECT_EQ(Board.Events.Count("OnEnemyThrew 1 points 1"), 1);
    EXPECT_FLOAT_EQ(Get(Ally).FlightSpeed, (300.0f - 150.0f) / 0.5f);

    // One second outlasts the flight of half a second. The ally has no speed of its own, so it
    // stays exactly where it came down.
    Board.Step(60);
    EXPECT_FLOAT_EQ(Get(Ally).Distance, End - 150.0f);
    EXPECT_FALSE(Get(Ally).bDead);
}

struct FGooThrowCase
{
    const char* Name;
    bool bRules;
    float Cut;
    float CoatedShare;
};

TEST_F(BwSimEnemyAbilitiesTest, AGooCoatedAllyIsThrownShorterByTheRulesCut)
{
    // The first case sets a cut of 0 in rules that the state is not given, so its half does not
    // come from that field. A cut of 0.25 leaves 0.75 of 900, which is 675.
    const FGooThrowCase Cases[] = {
        {"without rules half as far", false, 0.0f, 0.5f},
        {"the default cut", true, 0.5f, 0.5f},
        {"a quarter cut", true, 0.25f, 0.75f},
    };
    for (const FGooThrowCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Local;
        Local.Rules->GooThrowCut = Case.Cut;
        Local.State.Rules = Case.bRules ? Local.Rules.Get() : nullptr;
        // The thrower stands between the two, 20 from each, so a single call throws both from the
        // same distance.
        const int32 Thrower = BwSpawnTestEnemyAt(Local, FVector(500.0, 0.0, 0.0), BwMakeTestThrowerStats(900.0f, 0.5f));
        const int32 Plain = BwSpawnTestEnemyAt(Local, FVector(520.0, 0.0, 0.0), StandingStats());
        const int32 Coated = BwSpawnTestEnemyAt(Local, FVector(480.0, 0.0, 0.0), StandingStats());
        Local.State.ApplyGoo(Coated, 10.0f);

        ASSERT_TRUE(ThrowAllies(Local.State, Local.GetEnemy(Thrower), 2.0));
        EXPECT_FLOAT_EQ(Local.GetEnemy(Plain).FlightSpeed, 900.0f / 0.5f);
        // The flight lasts 0.5 seconds for both, so a shorter throw shows as a lower speed: 675 /
        // 0.5 = 1350 against 1800.
        EXPECT_FLOAT_EQ(Local.GetEnemy(Coated).FlightSpeed, Case.CoatedShare * 900.0f / 0.5f);
        EXPECT_DOUBLE_EQ(Local.GetEnemy(Plain).FlightStartTime, 2.0);
        EXPECT_DOUBLE_EQ(Local.GetEnemy(Plain).FlightEndTime, 2.5);
        // The stun outlasts the flight by 0.6 seconds: 2.0 + 0.5 + 0.6 = 3.1.
        EXPECT_NEAR(Local.GetEnemy(Plain).StunEndTime, 3.1, 1.0e-6);
    }
}

TEST_F(BwSimEnemyAbilitiesTest, AThrowWalksTheFlightThenTheStun)
{
    // A walker coming up to the thrower, still within its reach when the throw comes a second in.
    Spawn(700.0, BwMakeTestThrowerStats(900.0f, 0.5f));
    const int32 Ally = Spawn(520.0, BwMakeTestEnemyStats(100.0f, 300.0f));
    ASSERT_TRUE(StepUntil("OnEnemyThrew"));
    const double ThrownAt = Get(Ally).FlightStartTime;
    const float ThrownFrom = Get(Ally).Distance;
    // Makes sure the ally had been walking before the throw, so that its standing still later is
    // due to the stun.
    ASSERT_GT(ThrownFrom, 520.0f);
    // The whole flight, then into the stun: it stays where it landed.
    Board.Step(45);
    // 45 steps are 0.75 seconds: 0.5 of flight and 0.25 of stun. The flight covers 1800 / 60 = 30
    // units a step, so the tolerance of 31 allows for one step more or less.
    EXPECT_NEAR(Get(Ally).Distance, ThrownFrom + 900.0f, 31.0f);
    const float Landed = Get(Ally).Distance;
    // The stun ends 1.1 seconds after the throw, so the wait stops just before that. The ten steps
    // after it, about 0.17 seconds, lead past the end and the ally walks again.
    while (Board.Time < ThrownAt + 1.05)
    {
        Board.Step();
    }
    EXPECT_FLOAT_EQ(Get(Ally).Distance, Landed);
    Board.Step(10);
    EXPECT_GT(Get(Ally).Distance, Landed);
}

TEST_F(BwSimEnemyAbilitiesTest, WithoutFlightTimeAThrownAllyIsOnlyStunned)
{
    const int32 Thrower = Spawn(500.0, BwMakeTestThrowerStats(900.0f, 0.0f));
    // A walker, stunned where it stands before its first step.
    const int32 Ally = Spawn(520.0, BwMakeTestEnemyStats(100.0f, 300.0f));
    ASSERT_TRUE(ThrowAllies(Board.State, Get(Thrower), 0.0));
    // With a flight time of 0 there is no speed to work out, as distance over time would divide by
    // zero. The call still counts as a throw and returns true.
    EXPECT_DOUBLE_EQ(Get(Ally).FlightEndTime, 0.0);
    EXPECT_FLOAT_EQ(Get(Ally).FlightSpeed, 0.0f);
    EXPECT_NEAR(Get(Ally).StunEndTime, 0.6, 1.0e-6);
    // 30 steps are 0.5 seconds, inside the stun of 0.6, so even a walker with a speed of 300 has
    // not moved.
    Board.Step(30);
    EXPECT_FLOAT_EQ(Get(Ally).Distance, 520.0f);
}

TEST_F(BwSimEnemyAbilitiesTest, AThrowerLeavesOutWhoCannotBeThrown)
{
    // The changes come at two moments: stats have to be in place before the spawn, while flags and
    // times are set on the record it makes. Both are plain function pointers, so the lambdas in
    // the table must not capture anything.
    struct FCase
    {
        const char* Name;
        // The ally's stats at spawn, then what befalls it.
        void (*MakeStats)(FBwEnemyStats& Ally);
        void (*Make)(FBwSimEnemy& Ally);
    };
    const auto Same = [](FBwEnemyStats&) {};
    const auto Unchanged = [](FBwSimEnemy&) {};
    // The flight ends at 1.0, after the 0.5 passed to the throw, so that ally is still in the air.
    // The one near its end has only its route distance changed; its location is still 20 from the
    // thrower, so reach is not what rules it out.
    const FCase Cases[] = {
        {"a boss", [](FBwEnemyStats& Ally) { Ally.bBoss = true; }, Unchanged},
        {"a swallower", [](FBwEnemyStats& Ally) { Ally.Swallow.bSwallows = true; }, Unchanged},
        {"a thrower", [](FBwEnemyStats& Ally) { Ally.Throw.bThrows = true; }, Unchanged},
        {"segmented", Same, [](FBwSimEnemy& Ally) { Ally.bSegmented = true; }},
        {"in flight", Same, [](FBwSimEnemy& Ally) { Ally.FlightEndTime = 1.0; }},
        {"near its end", Same, [](FBwSimEnemy& Ally) { Ally.Distance = FBwSimTestBoard::LaneLength - 200.0f; }},
        {"held", Same, [](FBwSimEnemy& Ally) { Ally.bHeld = true; }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Local;
        const int32 Thrower = BwSpawnTestEnemyAt(Local, FVector(500.0, 0.0, 0.0), BwMakeTestThrowerStats());
        FBwEnemyStats AllyStats = StandingStats();
        Case.MakeStats(AllyStats);
        const int32 Ally = BwSpawnTestEnemyAt(Local, FVector(520.0, 0.0, 0.0), AllyStats);
        Case.Make(Local.GetEnemy(Ally));
        EXPECT_FALSE(ThrowAllies(Local.State, Local.GetEnemy(Thrower), 0.5));
        EXPECT_EQ(Local.Events.Count("OnEnemyThrew"), 0);
        // A refused throw must leave the ally untouched as well as raise no line.
        EXPECT_FLOAT_EQ(Local.GetEnemy(Ally).FlightSpeed, 0.0f);
    }
}

TEST_F(BwSimEnemyAbilitiesTest, AThrowerTriesAgainSoonWhenAloneAndAfterItsCooldownWhenItThrew)
{
    const int32 Thrower = Spawn(500.0, BwMakeTestThrowerStats());
    ASSERT_DOUBLE_EQ(Get(Thrower).NextThrowTime, 1.0);
    // Ends with the first step that reaches one second, which is the step of the first try.
    while (Board.Time < 1.0)
    {
        Board.Step();
    }
    const double FirstTry = Board.Time;
    // A try that finds nobody costs half a second and not the whole cooldown. After a real throw
    // the wait is the full second.
    EXPECT_NEAR(Get(Thrower).NextThrowTime, FirstTry + 0.5, 1.0e-9);
    EXPECT_EQ(Board.Events.Count("OnEnemyThrew"), 0);

    Spawn(520.0);
    ASSERT_TRUE(StepUntil("OnEnemyThrew"));
    EXPECT_NEAR(Get(Thrower).NextThrowTime, Board.Time + 1.0, 1.0e-9);
}

// ---- Cure

TEST_F(BwSimEnemyAbilitiesTest, ACureClearsABurnWithoutHealingThenTheNextOneHeals)
{
    const int32 Curer = Spawn(500.0, CurerStats(0.2f));
    const int32 Ally = Spawn(600.0);
    FBwSimEnemy& Burnt = Get(Ally);
    Burnt.Burn.Stacks = 2;
    Burnt.Burn.DamagePerSecond = 5.0f;
    Burnt.Burn.EndTime = 100.0;
    Burnt.Health = 50.0f;

    // Health is at half, yet it stays at 50: while a status is there to clear, the cure spends
    // itself on that and heals nothing.
    ASSERT_TRUE(CureAllies(Board.State, Get(Curer)));
    EXPECT_EQ(Burnt.Burn.Stacks, 0);
    EXPECT_DOUBLE_EQ(Burnt.Burn.EndTime, 0.0);
    EXPECT_FLOAT_EQ(Burnt.Health, 50.0f);
    EXPECT_EQ(Board.Events.Count("OnEnemyCured 1 points 1"), 1);

    // Cold stacks alone call for no cure, but a heal takes them too.
    Burnt.ColdStacks = 2;
    ASSERT_TRUE(CureAllies(Board.State, Get(Curer)));
    // The heal is a share of full health: 50 + 0.2 * 100 = 70. From 95 the same heal would give
    // 115 and is held at 100.
    EXPECT_FLOAT_EQ(Burnt.Health, 70.0f);
    EXPECT_EQ(Burnt.ColdStacks, 0);
    // Never past full health.
    Burnt.Health = 95.0f;
    ASSERT_TRUE(CureAllies(Board.State, Get(Curer)));
    EXPECT_FLOAT_EQ(Burnt.Health, 100.0f);
    // Nothing left to do.
    EXPECT_FALSE(CureAllies(Board.State, Get(Curer)));
    // The last call cured nobody, so it returned false and added no fourth line.
    EXPECT_EQ(Board.Events.Count("OnEnemyCured"), 3);
}

TEST_F(BwSimEnemyAbilitiesTest, EachStatusAloneCallsForACure)
{
    struct FCase
    {
        const char* Name;
        void (*Afflict)(FBwSimState& State, FBwSimEnemy& Ally);
    };
    // Sunder goes through the state because it keeps a list of towers and a total, and both are
    // checked below. The others can be written straight into the record.
    const FCase Cases[] = {
        {"burn", [](FBwSimState&, FBwSimEnemy& Ally) { Ally.Burn.Stacks = 1; }},
        {"poison", [](FBwSimState&, FBwSimEnemy& Ally) { Ally.Poison.Stacks = 1; }},
        {"slow", [](FBwSimState&, FBwSimEnemy& Ally) { Ally.bSlowed = true; }},
        {"chill", [](FBwSimState&, FBwSimEnemy& Ally) { Ally.bChilled = true; }},
        {"timed slow",
         [](FBwSimState&, FBwSimEnemy& Ally) {
             Ally.TimedSlows.push_back({0.3f, 50.0});
         }},
        {"bleed", [](FBwSimState&, FBwSimEnemy& Ally) { Ally.BleedPerMetre = 0.1f; }},
        {"sunder",
         [](FBwSimState& State, FBwSimEnemy& Ally) { State.ApplyTowerSunder(Ally.Id, 7, 7, 3.0f, 50.0, true); }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Local;
        const int32 Curer = BwSpawnTestEnemyAt(Local, FVector(500.0, 0.0, 0.0), CurerStats(0.0f));
        const int32 Ally = BwSpawnTestEnemyAt(Local, FVector(600.0, 0.0, 0.0), StandingStats());
        // A healthy pair must call for nothing first, or the cure below would prove nothing about
        // the status.
        EXPECT_FALSE(CureAllies(Local.State, Local.GetEnemy(Curer)));
        Case.Afflict(Local.State, Local.GetEnemy(Ally));
        ASSERT_TRUE(CureAllies(Local.State, Local.GetEnemy(Curer)));
        const FBwSimEnemy& Cured = Local.GetEnemy(Ally);
        EXPECT_EQ(Cured.Burn.Stacks, 0);
        EXPECT_EQ(Cured.Poison.Stacks, 0);
        EXPECT_FALSE(Cured.bSlowed);
        EXPECT_FALSE(Cured.bChilled);
        EXPECT_TRUE(Cured.TimedSlows.empty());
        EXPECT_TRUE(Cured.TowerSunders.empty());
        EXPECT_FLOAT_EQ(Cured.TowerSunder, 0.0f);
        EXPECT_FLOAT_EQ(Cured.BleedPerMetre, 0.0f);
        // If the cure had left behind a status that still calls for one, this second call would
        // return true.
        EXPECT_FALSE(CureAllies(Local.State, Local.GetEnemy(Curer)));
    }
}

TEST_F(BwSimEnemyAbilitiesTest, ACureTakesOnlyTheGooOffACoatedAlly)
{
    const int32 Curer = Spawn(500.0, CurerStats());
    const int32 Ally = Spawn(600.0);
    Board.State.ApplyGoo(Ally, 10.0f);
    Get(Ally).Poison.Stacks = 3;
    Get(Ally).Poison.EndTime = 50.0;
    // Goo comes before everything else: this cure takes only the coat and leaves all three poison
    // stacks. It takes a second cure to reach them.
    ASSERT_TRUE(CureAllies(Board.State, Get(Curer)));
    EXPECT_FALSE(Get(Ally).bGooed);
    EXPECT_DOUBLE_EQ(Get(Ally).GooEndTime, 0.0);
    EXPECT_EQ(Get(Ally).Poison.Stacks, 3);
    ASSERT_TRUE(CureAllies(Board.State, Get(Curer)));
    EXPECT_EQ(Get(Ally).Poison.Stacks, 0);
}

TEST_F(BwSimEnemyAbilitiesTest, ACurerOnItsRoundsTakesTheGooThenTheBurnThenHeals)
{
    FBwEnemyStats Doctor = CurerStats(0.5f);
    // With a cure each second, the stops at 78, 138 and 198 steps fall at 1.3, 2.3 and 3.3
    // seconds, each shortly after one more cure.
    Doctor.Cure.Cooldown = 1.0f;
    Spawn(500.0, Doctor);
    const int32 Patient = Spawn(520.0, StandingStats(1000.0f));
    Get(Patient).Health = 500.0f;
    Board.State.ApplyGoo(Patient, 60.0f);
    // The burn is there to be cured and not to hurt: at 0.001 damage per second it hardly changes
    // the health that the checks below compare.
    Board.State.ApplyBurn(Patient, 0.001f, 60.0f, 5, 0.0f, 0, 1, true, false);

    Board.Step(78);
    EXPECT_FALSE(Get(Patient).bGooed);
    EXPECT_GT(Get(Patient).Burn.Stacks, 0);
    EXPECT_LT(Get(Patient).Health, 500.01f);
    Board.Step(60);
    EXPECT_EQ(Get(Patient).Burn.Stacks, 0);
    EXPECT_LT(Get(Patient).Health, 500.01f);
    Board.Step(60);
    // The heal gives 0.5 * 1000 = 500 on top of the 500 left. It comes only third, once goo and
    // burn are both gone.
    EXPECT_NEAR(Get(Patient).Health, 1000.0f, 0.5f);
    EXPECT_EQ(Board.Events.Count("OnEnemyCured 1 points 1"), 3);
}

TEST_F(BwSimEnemyAbilitiesTest, ACurerCuresItselfAndItsNearestUpToItsLimit)
{
    // The curer counts towards its own limit of 2 and comes first at distance 0. That leaves one
    // place, which goes to Near; Far is within reach but too late.
    const int32 Curer = Spawn(500.0, CurerStats(0.0f, 2));
    const int32 Near = Spawn(550.0);
    const int32 Far = Spawn(800.0);
    for (const int32 EnemyId : {Curer, Near, Far})
    {
        Get(EnemyId).Burn.Stacks = 1;
    }
    ASSERT_TRUE(CureAllies(Board.State, Get(Curer)));
    EXPECT_EQ(Get(Curer).Burn.Stacks, 0);
    EXPECT_EQ(Get(Near).Burn.Stacks, 0);
    EXPECT_EQ(Get(Far).Burn.Stacks, 1);
}

TEST_F(BwSimEnemyAbilitiesTest, ACurerTriesAgainSoonWhenNobodyNeedsItAndAfterItsCooldownWhenItCured)
{
    const int32 Curer = Spawn(500.0, CurerStats());
    const int32 Ally = Spawn(600.0);
    while (Board.Time < 5.0)
    {
        Board.Step();
    }
    // With nobody in need, the curer looks again after half a second. Only a cure that was given
    // starts the full 5 seconds.
    EXPECT_NEAR(Get(Curer).NextCureTime, Board.Time + 0.5, 1.0e-9);
    Get(Ally).BleedPerMetre = 0.5f;
    Get(Ally).BleedEndTime = 100.0;
    // Follows the fields written by hand here, where the board's own step has to find the bleed.
    // The tests that call CureAllies directly go without it.
    Get(Ally).NoteStatuses();
    ASSERT_TRUE(StepUntil("OnEnemyCured"));
    EXPECT_NEAR(Get(Curer).NextCureTime, Board.Time + 5.0, 1.0e-9);
    EXPECT_FLOAT_EQ(Get(Ally).BleedPerMetre, 0.0f);
}

// ---- Swallow

TEST_F(BwSimEnemyAbilitiesTest, ADyingEnemyIsSwallowedThenDigestedWithoutABounty)
{
    const int32 Swallower = Spawn(500.0, SwallowerStats());
    const int32 Victim = Spawn(600.0);
    Board.Step();
    const double Now = Board.State.SimTime;

    Kill(Victim);
    const FBwSimEnemy& Held = Get(Victim);
    // The victim is out of health but not dead. It is kept as held, off the walking list and off
    // the grid, so a search around it finds only the swallower.
    EXPECT_TRUE(Held.bHeld);
    EXPECT_FALSE(Held.bDead);
    EXPECT_LE(Held.Health, 0.0f);
    EXPECT_FALSE(IsWalking(Victim));
    EXPECT_EQ(Held.GridCell, BwNoGridCell);
    const FBwSimEnemy& Full = Get(Swallower);
    EXPECT_EQ(Full.SwallowedId, Victim);
    EXPECT_TRUE(Full.bDigesting);
    EXPECT_DOUBLE_EQ(Full.DigestEndTime, Now + 1.5);
    // Digestion and cooldown both start at the swallow, so the cooldown has 3.5 seconds left when
    // the victim is gone.
    EXPECT_DOUBLE_EQ(Full.NextSwallowTime, Now + 5.0);
    EXPECT_EQ(Full.SwallowReadiness, 0);
    EXPECT_EQ(Full.SwallowsLeft, 3);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemySwallowed %d %d", Swallower, Victim)), 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 0);
    TArray<int32> Around;
    Board.State.FindEnemiesInRadius(FVector(600.0, 0.0, 0.0), 200.0f, Around);
    EXPECT_EQ(Around, (TArray<int32>{Swallower}));

    // Clears the lines of the swallow, so that the list compared at the end holds only what
    // digestion raised.
    Board.Events.Clear();
    ASSERT_TRUE(StepUntil("OnEnemyDigested"));
    // The end of digestion is noticed in a step, so it may come up to one step late.
    EXPECT_NEAR(Board.State.SimTime, Now + 1.5, FBwSimTestBoard::StepSeconds + 1.0e-9);
    EXPECT_EQ(Get(Swallower).SwallowedId, 0);
    EXPECT_FALSE(Get(Swallower).bDigesting);
    EXPECT_TRUE(Get(Victim).bDead);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 0);
    // Damage lines are dropped because only the order of the farewell matters: digested, vanished,
    // removed, with no kill among them.
    TArray<FString> Lines = Board.Events.Lines;
    std::erase_if(Lines, [](const FString& Line) { return Line.StartsWith("OnEnemyDamaged"); });
    EXPECT_EQ(Lines, (TArray<FString>{FString::Printf("OnEnemyDigested %d %d", Swallower, Victim),
                                      FString::Printf("OnEnemyVanished %d", Victim),
                                      FString::Printf("OnEnemyRemoved %d", Victim)}));
}

TEST_F(BwSimEnemyAbilitiesTest, ASwallowerRemovedWithoutDyingTakesItsVictimWithIt)
{
    const int32 Swallower = Spawn(500.0, SwallowerStats());
    const int32 Victim = Spawn(600.0);
    Board.Step();
    Kill(Victim);
    ASSERT_EQ(Get(Swallower).SwallowedId, Victim);

    Board.Events.Clear();
    // Removal is not a death by damage, so the victim is not dropped and killed but vanishes with
    // its swallower. The next step purges both records.
    Board.State.RemoveEnemyById(Swallower);
    EXPECT_TRUE(Get(Victim).bDead);
    EXPECT_FALSE(Get(Victim).bHeld);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyVanished %d", Victim)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyRemoved %d", Victim)), 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 0);
    Board.Step();
    EXPECT_EQ(Board.State.FindEnemy(Victim), nullptr);
    EXPECT_EQ(Board.State.FindEnemy(Swallower), nullptr);
}

TEST_F(BwSimEnemyAbilitiesTest, AnEatenEnemyOrOneInATowersMouthIsNotSwallowed)
{
    Spawn(500.0, SwallowerStats());
    const int32 Eaten = Spawn(600.0);
    // The swallower is ready and only 100 away, so an ordinary hit would have ended in a swallow.
    // The damage kind alone prevents it.
    Kill(Eaten, EBwDamageKind::Eat);
    EXPECT_TRUE(Get(Eaten).bDead);

    const int32 InMouth = Spawn(600.0);
    const int32 TowerId =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Eat}), FVector(600.0, 300.0, 0.0));
    // This one dies from an ordinary hit. Being held by a tower is what keeps it from the
    // swallower.
    Get(InMouth).bHeld = true;
    Get(InMouth).HolderTowerId = TowerId;
    Kill(InMouth);
    EXPECT_TRUE(Get(InMouth).bDead);
    EXPECT_EQ(Board.Events.Count("OnEnemySwallowed"), 0);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 2);
}

TEST_F(BwSimEnemyAbilitiesTest, SomeDyingEnemiesAndSomeSwallowersCannotSwallow)
{
    struct FCase
    {
        const char* Name;
        // The two's stats at spawn, then what befalls them.
        void (*MakeStats)(FBwEnemyStats& Swallower, FBwEnemyStats& Victim);
        void (*Make)(FBwSimEnemy& Swallower, FBwSimEnemy& Victim);
    };
    const auto Same = [](FBwEnemyStats&, FBwEnemyStats&) {};
    const auto Unchanged = [](FBwSimEnemy&, FBwSimEnemy&) {};
    // The two stand 100 apart, so a radius of 99 just misses. The id 99 belongs to no enemy on the
    // board: a swallower is full as soon as SwallowedId is not 0.
    const FCase Cases[] = {
        {"a boss", [](FBwEnemyStats&, FBwEnemyStats& Victim) { Victim.bBoss = true; }, Unchanged},
        {"another swallower", [](FBwEnemyStats&, FBwEnemyStats& Victim) { Victim.Swallow.bSwallows = true; },
         Unchanged},
        {"spat out before", [](FBwEnemyStats&, FBwEnemyStats& Victim) { Victim.bSpatOut = true; }, Unchanged},
        {"segmented", Same, [](FBwSimEnemy&, FBwSimEnemy& Victim) { Victim.bSegmented = true; }},
        {"gooed", Same, [](FBwSimEnemy&, FBwSimEnemy& Victim) { Victim.bGooed = true; }},
        {"out of reach", [](FBwEnemyStats& Swallower, FBwEnemyStats&) { Swallower.Swallow.Radius = 99.0f; }, Unchanged},
        {"already full", Same, [](FBwSimEnemy& Swallower, FBwSimEnemy&) { Swallower.SwallowedId = 99; }},
        {"not ready", Same, [](FBwSimEnemy& Swallower, FBwSimEnemy&) { Swallower.NextSwallowTime = 10.0; }},
        {"no swallows left", Same, [](FBwSimEnemy& Swallower, FBwSimEnemy&) { Swallower.SwallowsLeft = 0; }},
        {"held", Same, [](FBwSimEnemy& Swallower, FBwSimEnemy&) { Swallower.bHeld = true; }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Local;
        FBwEnemyStats SwallowerAt = SwallowerStats();
        FBwEnemyStats VictimAt = StandingStats();
        Case.MakeStats(SwallowerAt, VictimAt);
        const int32 Swallower = BwSpawnTestEnemyAt(Local, FVector(500.0, 0.0, 0.0), SwallowerAt);
        const int32 Victim = BwSpawnTestEnemyAt(Local, FVector(600.0, 0.0, 0.0), VictimAt);
        Case.Make(Local.GetEnemy(Swallower), Local.GetEnemy(Victim));
        Local.State.ApplyDamage(Victim, 1.0e6f, EBwDamageKind::Hit, 0, false);
        // Without a swallow the victim must die in the usual way and not be left held with no
        // health.
        EXPECT_TRUE(Local.GetEnemy(Victim).bDead);
        EXPECT_EQ(Local.Events.Count("OnEnemySwallowed"), 0);
    }
}

TEST_F(BwSimEnemyAbilitiesTest, TheNearestReadySwallowerWinsWithTiesToTheEarlierSpawn)
{
    const int32 Later = Spawn(700.0, SwallowerStats());
    const int32 Earlier = Spawn(500.0, SwallowerStats());
    const int32 Nearest = Spawn(620.0, SwallowerStats());
    // Later was spawned first but gets the higher number. Both stand 100 from the victim, so the
    // lower SpawnNumber decides.
    Get(Later).SpawnNumber = 20;
    Get(Earlier).SpawnNumber = 10;
    // Only 20 away, but not ready until 100, so it is passed over instead of blocking the swallow
    // for the others.
    Get(Nearest).NextSwallowTime = 100.0;
    const int32 Victim = Spawn(600.0);
    Kill(Victim);
    EXPECT_EQ(Get(Earlier).SwallowedId, Victim);
    EXPECT_EQ(Get(Later).SwallowedId, 0);
    EXPECT_EQ(Get(Nearest).SwallowedId, 0);
}

TEST_F(BwSimEnemyAbilitiesTest, ASwallowerWithOneSwallowLeftSwallowsOnceOnly)
{
    const int32 Swallower = Spawn(500.0, SwallowerStats(1));
    ASSERT_EQ(Get(Swallower).SwallowsLeft, 1);
    const int32 First = Spawn(600.0);
    Kill(First);
    ASSERT_EQ(Get(Swallower).SwallowedId, First);
    EXPECT_EQ(Get(Swallower).SwallowsLeft, 0);

    // Digested and cooled down, it still takes nobody.
    Board.Step(6 * 60);
    EXPECT_EQ(Get(Swallower).SwallowedId, 0);
    // Readiness tells only how far the cooldown has run. It is full here although no swallows are
    // left, so it must not be taken as a sign that the enemy can swallow.
    EXPECT_EQ(Get(Swallower).SwallowReadiness, 255);
    const int32 Second = Spawn(600.0);
    Kill(Second);
    EXPECT_TRUE(Get(Second).bDead);
    // One swallow in all, and the single kill line is the second victim's, as the first was
    // digested.
    EXPECT_EQ(Board.Events.Count("OnEnemySwallowed"), 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 1);
}

TEST_F(BwSimEnemyAbilitiesTest, SwallowReadinessClimbsOverTheCooldown)
{
    const int32 Swallower = Spawn(500.0, SwallowerStats());
    Board.Step();
    EXPECT_EQ(Get(Swallower).SwallowReadiness, 255);
    Get(Swallower).NextSwallowTime = Board.Time + 5.0;
    // Readiness is read at the next step: 1/60 s of the 5 s has run.
    Board.Step();
    // One step is 1 of the 300 in the cooldown: 255 / 300 = 0.85, which rounds to 1.
    EXPECT_EQ(Get(Swallower).SwallowReadiness, static_cast<uint8>(std::floor(255.0 / 300.0 + 0.5)));
    // The extra step is used up by the step below, leaving exactly 2.5 of 5 seconds. Half of 255
    // is 127.5, which rounds to 128.
    Get(Swallower).NextSwallowTime = Board.Time + FBwSimTestBoard::StepSeconds + 2.5;
    Board.Step();
    EXPECT_EQ(Get(Swallower).SwallowReadiness, 128);
    // Without a cooldown it is always ready.
    FBwEnemyStats Eager = SwallowerStats();
    // With a cooldown of 0 there is no fraction to take, so the enemy is ready even though
    // NextSwallowTime lies ahead.
    Eager.Swallow.Cooldown = 0.0f;
    const int32 Restless = Spawn(520.0, Eager);
    Get(Restless).NextSwallowTime = Board.Time + 2.5;
    Board.Step();
    EXPECT_EQ(Get(Restless).SwallowReadiness, 255);
}

TEST_F(BwSimEnemyAbilitiesTest, AbilitiesAllocateNothingOnceSettled)
{
    const int32 Guardian = Spawn(1000.0, GuardianStats());
    Spawn(1050.0, BwMakeTestThrowerStats());
    Spawn(1100.0, CurerStats(0.1f));
    Spawn(1150.0, SwallowerStats());
    // The recording listener writes lines; the match's listener does not.
    Board.State.Events = nullptr;
    int32 Walkers[6];
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Walkers[Index] = Spawn(900.0 + 40.0 * Index);
    }
    // One round is 120 steps, or two seconds. Every half second the walkers are put back on their
    // marks, since throws would otherwise carry them out of reach.
    auto Churn = [&]()
    {
        for (int32 Step = 0; Step < 120; ++Step)
        {
            // Someone keeps needing a cure, and the thrown ones keep coming back into reach.
            Get(Walkers[Step % 6]).Burn.Stacks = 1;
            Get(Walkers[Step % 6]).Burn.EndTime = Board.Time + 10.0;
            Get(Walkers[Step % 6]).NoteStatuses();
            if (Step % 30 == 0)
            {
                for (int32 Index = 0; Index < 6; ++Index)
                {
                    MoveAlongLane(Walkers[Index], 900.0 + 40.0 * Index);
                }
            }
            Board.Step();
        }
    };
    // The first round lets the buffers grow to the size they need. Only the second one is
    // measured.
    Churn();
    // The ability lines are the log's to write; what is measured is the abilities' own work.
    const ELogVerbosity Verbosity = LogBwCore.GetVerbosity();
    LogBwCore.SetVerbosity(ELogVerbosity::Warning);
    const int64 Before = BwAllocationCount();
    Churn();
    const int64 Allocated = BwAllocationCount() - Before;
    // The count has been taken by now. The log level is put back before the checks, so that later
    // tests log as before.
    LogBwCore.SetVerbosity(Verbosity);
    EXPECT_EQ(Allocated, 0);
    double LastThrow = 0.0;
    for (const int32 Walker : Walkers)
    {
        LastThrow = std::max(LastThrow, Get(Walker).FlightStartTime);
    }
    // The second round starts at two seconds, so a later throw proves that abilities were really
    // at work while allocations were counted.
    EXPECT_GT(LastThrow, 2.0);
    EXPECT_FALSE(Get(Guardian).WardIds.empty());
}
