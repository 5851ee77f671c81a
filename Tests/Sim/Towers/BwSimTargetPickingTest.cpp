#include "BwSimTestBoard.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"

#include <gtest/gtest.h>

#include <limits>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwSimTargetPickingTest : public ::testing::Test
{
protected:
    FBwSimTestBoard Board;
    const FBwTowerSpec Plain = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});

    // Enemies stand on the lane, at (distance, 0, 0), unless moved.
    int32 Spawn(const float Distance, const float Health = 100.0f, const float Speed = 300.0f, const bool bBoss = false)
    {
        FBwEnemyStats Stats = BwMakeTestEnemyStats(Health, Speed);
        Stats.bBoss = bBoss;
        return Board.SpawnEnemy(Stats, Distance);
    }
    FBwSimEnemy& Enemy(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    int32 Pick(const FVector& Point, const float Range, const EBwTargetingMode Mode,
               const TArray<int32>* Exclude = nullptr)
    {
        return PickTarget(Board.State, Point, Range, Mode, Exclude, Plain);
    }
    // Takes an enemy out of the grid into a holder's keeping, as an eater's mouth does.
    void Hold(const int32 EnemyId, const int32 HolderTowerId)
    {
        FBwSimEnemy& Held = Enemy(EnemyId);
        Board.State.ReleaseEnemy(Held);
        Held.bHeld = true;
        Held.HolderTowerId = HolderTowerId;
        Board.State.HeldIds.push_back(EnemyId);
    }
    static int64 Counter(const int32 Index) { return BwGetLagLedger().Counters[Index]; }
};

TEST_F(BwSimTargetPickingTest, AnEnemyExactlyAtTheRangesEdgeIsACandidate)
{
    const int32 AtEdge = Spawn(800.0f);
    EXPECT_EQ(Pick(FVector::ZeroVector, 800.0f, EBwTargetingMode::First), AtEdge);
    Board.State.SetEnemyLocation(AtEdge, {800.01, 0, 0});
    EXPECT_EQ(Pick(FVector::ZeroVector, 800.0f, EBwTargetingMode::First), 0);
    // Heights don't count.
    Board.State.SetEnemyLocation(AtEdge, {480, 640, -3000});
    EXPECT_EQ(Pick(FVector::ZeroVector, 800.0f, EBwTargetingMode::First), AtEdge);
}

TEST_F(BwSimTargetPickingTest, EveryModeScoresItsOwnWay)
{
    // Ahead: furthest along, weakest. Strong: most health, a boss. Near: closest to the point, fastest, guarded.
    const int32 Ahead = Spawn(900.0f, 50.0f);
    const int32 Strong = Spawn(500.0f, 300.0f, 300.0f, true);
    const int32 Near = Spawn(100.0f, 100.0f, 900.0f);
    Enemy(Near).GuardianId = Strong;
    Enemy(Ahead).bSlowed = true;
    Enemy(Ahead).SlowMultiplier = 0.5f;
    const FVector Point(150, 0, 0);
    struct FCase
    {
        EBwTargetingMode Mode;
        int32 Expected;
    };
    const FCase Cases[] = {
        {EBwTargetingMode::First, Ahead},
        {EBwTargetingMode::Last, Near},
        {EBwTargetingMode::Strongest, Strong},
        {EBwTargetingMode::Closest, Near},
        {EBwTargetingMode::Weakest, Ahead},
        {EBwTargetingMode::Fastest, Near},
        {EBwTargetingMode::BossFirst, Strong},
        {EBwTargetingMode::GuardedLast, Ahead},
        // The slowed one carries a status: the first of the others.
        {EBwTargetingMode::Unafflicted, Strong},
        {static_cast<EBwTargetingMode>(200), Ahead},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Pick(Point, 2000.0f, Case.Mode), Case.Expected) << static_cast<int32>(Case.Mode);
    }
    const TArray<int32> Exclude = {Ahead, Strong};
    EXPECT_EQ(Pick(Point, 2000.0f, EBwTargetingMode::First, &Exclude), Near);
}

TEST_F(BwSimTargetPickingTest, UnafflictedLooksAtTheStatusesTheTowerApplies)
{
    const int32 Burning = Spawn(900.0f);
    const int32 Slowed = Spawn(500.0f);
    const int32 Clean = Spawn(100.0f);
    Enemy(Burning).Burn.Stacks = 2;
    Enemy(Slowed).TimedSlows.push_back({0.3f, 99.0});
    const FBwTowerSpec Burner = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn});
    const FBwTowerSpec Sunderer = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Sunder});
    const FBwTowerSpec Novas = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova});
    const auto PickFor = [this](const FBwTowerSpec& Spec)
    { return PickTarget(Board.State, FVector::ZeroVector, 2000.0f, EBwTargetingMode::Unafflicted, nullptr, Spec); };
    // A burner prefers the slowed enemy that doesn't burn over the one that burns.
    EXPECT_EQ(PickFor(Burner), Slowed);
    EXPECT_EQ(PickFor(Sunderer), Burning);
    EXPECT_EQ(PickFor(Novas), Burning);
    // A tower that applies none of them looks for an enemy without any status.
    EXPECT_EQ(PickFor(Plain), Clean);
    Enemy(Clean).TowerSunder = 1.0f;
    EXPECT_EQ(PickFor(Plain), Burning);
    EXPECT_EQ(PickFor(Sunderer), Burning);
    Enemy(Burning).TowerSunder = 2.0f;
    EXPECT_EQ(PickFor(Sunderer), Slowed);
}

TEST_F(BwSimTargetPickingTest, AMarkedEnemyBeatsUnmarkedOnesWhileAMarkRuns)
{
    const int32 Ahead = Spawn(900.0f);
    const int32 Behind = Spawn(300.0f);
    const int32 Last = Spawn(100.0f);
    const FVector Point = FVector::ZeroVector;
    ASSERT_TRUE(Board.State.MarkEnemy(Behind, 5.0f, 0.2f, 0));
    EXPECT_EQ(Pick(Point, 2000.0f, EBwTargetingMode::First), Behind);
    EXPECT_EQ(Pick(Point, 2000.0f, EBwTargetingMode::Strongest), Behind);
    // Two marked enemies are compared by score.
    ASSERT_TRUE(Board.State.MarkEnemy(Last, 5.0f, 0.2f, 0));
    EXPECT_EQ(Pick(Point, 2000.0f, EBwTargetingMode::First), Behind);
    EXPECT_EQ(Pick(Point, 2000.0f, EBwTargetingMode::Last), Last);

    // Once the latest mark has run out, an old mark end on one enemy no longer counts.
    Enemy(Behind).MarkEndTime = 100.0;
    Board.State.SimTime = Board.State.LatestMarkEnd;
    EXPECT_EQ(Pick(Point, 2000.0f, EBwTargetingMode::First), Ahead);
}

TEST_F(BwSimTargetPickingTest, APickWithoutExclusionsOrMarksInRangeChoosesAsOneWithThem)
{
    // A pick that excludes no one while no mark runs only scores its candidates; one with an exclusion list, even
    // an empty one, or a mark running anywhere asks both: each must choose the same, ties and held enemies alike.
    const int32 Ahead = Spawn(900.0f);
    const int32 Tie = Spawn(500.0f);
    const int32 TieToo = Spawn(500.0f);
    const int32 Held = Spawn(700.0f);
    const int32 Beyond = Spawn(5000.0f);
    Hold(Held, 7);
    struct FCase
    {
        const char* Name;
        TArray<int32> Exclude;
        bool bExcludes;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"no list: the furthest", {}, false, Ahead},
        {"an empty list: the furthest", {}, true, Ahead},
        {"the furthest excluded: the held one next", {Ahead}, true, Held},
        {"of the tie left, the earlier id", {Ahead, Held}, true, Tie},
        {"the earlier of the tie excluded", {Ahead, Held, Tie}, true, TieToo},
        {"everyone in range excluded", {Ahead, Held, Tie, TieToo}, true, 0},
    };
    for (const bool bMarkBeyond : {false, true})
    {
        if (bMarkBeyond)
        {
            // A mark runs, on an enemy out of range: no candidate is marked.
            ASSERT_TRUE(Board.State.MarkEnemy(Beyond, 5.0f, 0.2f, 0));
            ASSERT_LT(Board.State.SimTime, Board.State.LatestMarkEnd);
        }
        for (const FCase& Case : Cases)
        {
            EXPECT_EQ(
                Pick(FVector::ZeroVector, 2000.0f, EBwTargetingMode::First, Case.bExcludes ? &Case.Exclude : nullptr),
                Case.Expected)
                << Case.Name << (bMarkBeyond ? ", a mark running" : "");
        }
    }
    // A marked candidate still wins over the furthest, unless it is excluded.
    ASSERT_TRUE(Board.State.MarkEnemy(TieToo, 5.0f, 0.2f, 0));
    EXPECT_EQ(Pick(FVector::ZeroVector, 2000.0f, EBwTargetingMode::First), TieToo);
    const TArray<int32> ExcludeMarked = {TieToo};
    EXPECT_EQ(Pick(FVector::ZeroVector, 2000.0f, EBwTargetingMode::First, &ExcludeMarked), Ahead);
}

TEST_F(BwSimTargetPickingTest, OnSeveralLanesFirstPrefersTheLeastWayLeft)
{
    const int32 Walked = Spawn(5000.0f);
    // Its own route of 3000, 1000 walked, beside the first one.
    const int32 Short = Board.SpawnEnemy(BwMakeTestEnemyStats(), 1000.0f,
                                         MakeShared<FBwStraightTestRoute>(3000.0f, FVector(4000, 200, 0)));
    const FVector Point(5000, 100, 0);
    EXPECT_EQ(Pick(Point, 500.0f, EBwTargetingMode::First), Walked);
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(3000.0f));
    EXPECT_EQ(Pick(Point, 500.0f, EBwTargetingMode::First), Short);
    EXPECT_EQ(Pick(Point, 500.0f, EBwTargetingMode::Last), Walked);
}

TEST_F(BwSimTargetPickingTest, EveryModeThatScoresProgressTakesTheWayLeftOnSeveralLanes)
{
    // Walked is further along, Short has less way left on its own route; neither is a boss, guarded or afflicted,
    // so the modes that add a preference to progress choose by progress alone.
    const int32 Walked = Spawn(5000.0f);
    const int32 Short = Board.SpawnEnemy(BwMakeTestEnemyStats(), 1000.0f,
                                         MakeShared<FBwStraightTestRoute>(3000.0f, FVector(4000, 200, 0)));
    const FVector Point(5000, 100, 0);
    struct FCase
    {
        EBwTargetingMode Mode;
        int32 OnOneLane;
        int32 OnSeveral;
    };
    const FCase Cases[] = {
        {EBwTargetingMode::First, Walked, Short},       {EBwTargetingMode::Last, Short, Walked},
        {EBwTargetingMode::Unafflicted, Walked, Short}, {EBwTargetingMode::BossFirst, Walked, Short},
        {EBwTargetingMode::GuardedLast, Walked, Short},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Pick(Point, 500.0f, Case.Mode), Case.OnOneLane) << static_cast<int32>(Case.Mode);
    }
    Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(3000.0f));
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Pick(Point, 500.0f, Case.Mode), Case.OnSeveral) << static_cast<int32>(Case.Mode);
    }
}

TEST_F(BwSimTargetPickingTest, EnemiesHeldByATowerArePickedWhereTheyAreHeld)
{
    const int32 InMouth = Spawn(400.0f);
    const int32 Swallowed = Spawn(600.0f);
    Hold(InMouth, 7);
    Hold(Swallowed, 0);
    EXPECT_EQ(Pick(FVector::ZeroVector, 1000.0f, EBwTargetingMode::First), InMouth);
    EXPECT_EQ(FindNearestEnemy(Board.State, {500, 0, 0}, 1000.0f, nullptr), InMouth);
    // In play, further along, it wins over the held one.
    const int32 Walking = Spawn(450.0f);
    EXPECT_EQ(Pick(FVector::ZeroVector, 1000.0f, EBwTargetingMode::First), Walking);
    Enemy(InMouth).bDead = true;
    EXPECT_EQ(FindNearestEnemy(Board.State, {400, 0, 0}, 1000.0f, nullptr), Walking);
}

TEST_F(BwSimTargetPickingTest, TiesKeepTheFirstPickButTheLastNearestEnemy)
{
    const int32 First = Spawn(500.0f);
    const int32 Second = Spawn(500.0f);
    EXPECT_EQ(Pick(FVector::ZeroVector, 1000.0f, EBwTargetingMode::First), First);
    EXPECT_EQ(FindNearestEnemy(Board.State, {400, 0, 0}, 1000.0f, nullptr), Second);
    Board.State.SetEnemyLocation(First, {300, 0, 0});
    EXPECT_EQ(FindNearestEnemy(Board.State, {400, 0, 0}, 100.0f, nullptr), Second);
    const TArray<int32> Exclude = {Second};
    EXPECT_EQ(FindNearestEnemy(Board.State, {400, 0, 0}, 100.0f, &Exclude), First);
    EXPECT_EQ(FindNearestEnemy(Board.State, {400, 0, 0}, 99.0f, nullptr), 0);
}

TEST_F(BwSimTargetPickingTest, APickIsTheOneAWalkInIdOrderMakesWhicheverCellsTheCandidatesStandIn)
{
    // The cell from 0 is walked first and holds the two later ids: its candidates come before the earliest one.
    const int32 Right = Spawn(700.0f);
    const int32 Left = Spawn(300.0f);
    const int32 LeftToo = Spawn(300.0f);
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Endless = std::numeric_limits<float>::infinity();
    struct FCase
    {
        const char* Name;
        float RightWay;
        float LeftWay;
        float LeftTooWay;
        bool bMarkLeftToo;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"a tie goes to the earliest id", 500.0f, 500.0f, 500.0f, false, Right},
        {"the furthest wins from another cell", 500.0f, 600.0f, 500.0f, false, Left},
        {"of two tied in a later cell the earlier id", 400.0f, 500.0f, 500.0f, false, Left},
        // A way that is not a number compares with nothing: the first in id order stays, and after it one is
        // never taken.
        {"a first pick that is not a number stays", NaN, 600.0f, 700.0f, false, Right},
        {"a later one that is not a number is passed over", 400.0f, NaN, 500.0f, false, LeftToo},
        // The extremes still compare: a way below every other is a pick of its own, endless ways tie.
        {"ways endlessly behind tie to the earliest id", -Endless, -Endless, -Endless, false, Right},
        {"endlessly behind loses to any way", -Endless, -Endless, -1.0e30f, false, LeftToo},
        {"endless ways tie to the earliest id", Endless, 500.0f, Endless, false, Right},
        {"nought and minus nought tie", 0.0f, -0.0f, 0.0f, false, Right},
        {"endlessly behind after one that is not a number", -Endless, NaN, -Endless, false, Right},
        {"a marked one beats the furthest", 900.0f, 600.0f, 100.0f, true, LeftToo},
    };
    for (const FCase& Case : Cases)
    {
        Enemy(Right).Distance = Case.RightWay;
        Enemy(Left).Distance = Case.LeftWay;
        Enemy(LeftToo).Distance = Case.LeftTooWay;
        Enemy(LeftToo).MarkEndTime = 0.0;
        if (Case.bMarkLeftToo)
        {
            ASSERT_TRUE(Board.State.MarkEnemy(LeftToo, 5.0f, 0.1f, 0));
        }
        EXPECT_EQ(Pick(FVector::ZeroVector, 1000.0f, EBwTargetingMode::First), Case.Expected) << Case.Name;
    }
}

TEST_F(BwSimTargetPickingTest, TheLastNearestEnemyIsTheLastInIdOrderWhicheverCellItStandsIn)
{
    // From 500 the enemies at 300 and 700 are as near; the cell from 0 holds the larger id and is walked first.
    const int32 Right = Spawn(700.0f);
    const int32 Left = Spawn(300.0f);
    EXPECT_EQ(FindNearestEnemy(Board.State, {500, 0, 0}, 300.0f, nullptr), Left);
    const int32 RightToo = Spawn(700.0f);
    EXPECT_EQ(FindNearestEnemy(Board.State, {500, 0, 0}, 300.0f, nullptr), RightToo);
    const TArray<int32> Exclude = {RightToo, Left};
    EXPECT_EQ(FindNearestEnemy(Board.State, {500, 0, 0}, 300.0f, &Exclude), Right);
    // One held by a tower comes after the grid's and wins a tie; a nearer one in the grid still beats it.
    const int32 Held = Spawn(300.0f);
    Hold(Held, 7);
    EXPECT_EQ(FindNearestEnemy(Board.State, {500, 0, 0}, 300.0f, nullptr), Held);
    Board.State.SetEnemyLocation(Right, {650, 0, 0});
    EXPECT_EQ(FindNearestEnemy(Board.State, {500, 0, 0}, 300.0f, nullptr), Right);
}

TEST_F(BwSimTargetPickingTest, TheNearestEnemyBeyondACloseLookOrPastExcludedNearOnesIsFoundTiesAlike)
{
    // From 1000: one enemy 100 away, two 300 away on either side (the later id wins their tie) and one 400 away.
    const int32 Close = Spawn(1100.0f);
    const int32 Behind = Spawn(700.0f);
    const int32 Ahead = Spawn(1300.0f);
    const int32 Far = Spawn(1400.0f);
    struct FCase
    {
        float Radius;
        TArray<int32> Exclude;
        int32 Expected;
    };
    const FCase Cases[] = {
        {1000.0f, {}, Close},
        {1000.0f, {Close}, Ahead},
        {1000.0f, {Close, Ahead}, Behind},
        {1000.0f, {Close, Ahead, Behind}, Far},
        {350.0f, {Close, Ahead, Behind}, 0},
        {99.0f, {}, 0},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FindNearestEnemy(Board.State, {1000, 0, 0}, Case.Radius, &Case.Exclude), Case.Expected)
            << Case.Radius << " excluding " << Case.Exclude.size();
    }
    // One held by a tower as far as the tied two wins over them.
    const int32 Held = Spawn(700.0f);
    Hold(Held, 7);
    const TArray<int32> Exclude = {Close};
    EXPECT_EQ(FindNearestEnemy(Board.State, {1000, 0, 0}, 1000.0f, &Exclude), Held);
}

TEST_F(BwSimTargetPickingTest, TheNearestEnemyIsALivingOne)
{
    // From 1000: one enemy 100 away, killed but still filed in its cell, and one 300 away.
    const int32 Close = Spawn(1100.0f);
    const int32 Ahead = Spawn(1300.0f);
    Enemy(Close).bDead = true;
    EXPECT_EQ(FindNearestEnemy(Board.State, {1000, 0, 0}, 1000.0f, nullptr), Ahead);
    EXPECT_EQ(FindNearestEnemy(Board.State, {1000, 0, 0}, 200.0f, nullptr), 0);
}

TEST_F(BwSimTargetPickingTest, TheSearchesAreCounted)
{
    Spawn(100.0f);
    Spawn(200.0f);
    const int64 Queries = Counter(6);
    const int64 Candidates = Counter(7);
    Pick(FVector::ZeroVector, 1000.0f, EBwTargetingMode::First);
    FindNearestEnemy(Board.State, FVector::ZeroVector, 1000.0f, nullptr);
    EXPECT_EQ(Counter(6), Queries + 2);
    EXPECT_EQ(Counter(7), Candidates + 4);
}

TEST_F(BwSimTargetPickingTest, TheNearestTargetSearchWidensUntilItFindsOne)
{
    float DistanceSquared = 0.0f;
    const auto Anyone = [](const FBwSimEnemy&) { return true; };
    EXPECT_EQ(FindNearestTarget(Board.State, FVector::ZeroVector, Anyone, &DistanceSquared), nullptr);
    EXPECT_EQ(DistanceSquared, std::numeric_limits<float>::max());

    const int32 Far = Spawn(1500.0f);
    const int32 Farther = Spawn(1600.0f);
    const int64 Candidates = Counter(7);
    FBwSimEnemy* const Found = FindNearestTarget(Board.State, FVector::ZeroVector, Anyone, &DistanceSquared);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Id, Far);
    EXPECT_EQ(DistanceSquared, 1500.0f * 1500.0f);
    // Radius 1000 held it but too far, 2000 took it: two queries of two candidates.
    EXPECT_EQ(Counter(7), Candidates + 4);

    const auto NotFar = [Far](const FBwSimEnemy& Enemy) { return Enemy.Id != Far; };
    EXPECT_EQ(FindNearestTarget(Board.State, FVector::ZeroVector, NotFar)->Id, Farther);
    const auto Nobody = [](const FBwSimEnemy&) { return false; };
    EXPECT_EQ(FindNearestTarget(Board.State, FVector::ZeroVector, Nobody, &DistanceSquared), nullptr);
    EXPECT_EQ(DistanceSquared, std::numeric_limits<float>::max());
}

TEST_F(BwSimTargetPickingTest, OfTwoNearestTargetsAsNearTheEarlierWins)
{
    // The same distance either side of the point, in cells the search reads west to east: the earlier enemy wins
    // from either side, and a filter that refuses it leaves the other.
    struct FCase
    {
        double EarlierX;
        double LaterX;
    };
    for (const FCase& Case : {FCase{1200.0, -1200.0}, FCase{-1200.0, 1200.0}})
    {
        FBwSimTestBoard Fresh;
        const int32 Earlier = Fresh.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f), 0.0f);
        const int32 Later = Fresh.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f), 0.0f);
        Fresh.State.SetEnemyLocation(Earlier, {Case.EarlierX, 0, 0});
        Fresh.State.SetEnemyLocation(Later, {Case.LaterX, 0, 0});
        float DistanceSquared = 0.0f;
        const FBwSimEnemy* const Found = FindNearestTarget(
            Fresh.State, FVector::ZeroVector, [](const FBwSimEnemy&) { return true; }, &DistanceSquared);
        ASSERT_NE(Found, nullptr);
        EXPECT_EQ(Found->Id, Earlier) << Case.EarlierX;
        EXPECT_EQ(DistanceSquared, 1200.0f * 1200.0f);
        const auto NotEarlier = [Earlier](const FBwSimEnemy& Enemy) { return Enemy.Id != Earlier; };
        EXPECT_EQ(FindNearestTarget(Fresh.State, FVector::ZeroVector, NotEarlier)->Id, Later) << Case.EarlierX;
    }
}

TEST_F(BwSimTargetPickingTest, ANearerTargetIsOneStrictlyInsideTheBound)
{
    // On the lane from the origin: one enemy at 300 (dead in the last cases), one at 1700, in another cell.
    struct FCase
    {
        float BelowSquared;
        bool bNearDead;
        bool bFound;
        float DistanceSquared;
    };
    const FCase Cases[] = {
        {2000.0f * 2000.0f, false, true, 300.0f * 300.0f},
        {300.0f * 300.0f + 1.0f, false, true, 300.0f * 300.0f},
        // As near as the bound is not nearer.
        {300.0f * 300.0f, false, false, 0.0f},
        {0.0f, false, false, 0.0f},
        {2000.0f * 2000.0f, true, true, 1700.0f * 1700.0f},
        {1700.0f * 1700.0f, true, false, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        const int32 Near = Fresh.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f), 300.0f);
        Fresh.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f), 1700.0f);
        Fresh.GetEnemy(Near).bDead = Case.bNearDead;
        float DistanceSquared = 0.0f;
        EXPECT_EQ(FindTargetNearerThan(Fresh.State, FVector::ZeroVector, Case.BelowSquared, DistanceSquared),
                  Case.bFound)
            << Case.BelowSquared << (Case.bNearDead ? " near dead" : "");
        if (Case.bFound)
        {
            EXPECT_EQ(DistanceSquared, Case.DistanceSquared) << Case.BelowSquared;
        }
    }
}

TEST_F(BwSimTargetPickingTest, TheNearestTargetSearchStopsAfterItsLargestRadius)
{
    const int32 Distant = Spawn(0.0f);
    Board.State.SetEnemyLocation(Distant, {3000000, 0, 0});
    const int64 Candidates = Counter(7);
    const FBwSimEnemy* const Found =
        FindNearestTarget(Board.State, FVector::ZeroVector, [](const FBwSimEnemy&) { return true; });
    // Radii 1000, 2000, ... 1,024,000: eleven queries; the last takes whatever it found.
    EXPECT_EQ(Counter(7), Candidates + 11);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Id, Distant);
}
