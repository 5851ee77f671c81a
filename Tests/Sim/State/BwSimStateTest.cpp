/*
 * Checks the simulation state's bookkeeping of towers and enemies: handing out ids and finding
 * records by them, filing enemies in a grid of 500-unit cells, searching that grid, and killing,
 * holding, marking and releasing. An enemy is known in several places at once, namely its record,
 * the id table, a grid cell, and the walking or held list, and most tests change one and check
 * that the others follow. Removal has two steps: a removed record leaves play at once but exists
 * until PurgeRemovedEnemies. Each test sets up its own board, so ids start from 1 and can be
 * written out as numbers.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/Summons/BwSimSummons.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <limits>

namespace BwSimStateTestPrivate
{
TArray<int32> QueryAll(const FBwSimState& State, const FVector& Point, const float Radius)
{
    // The coarse search: it returns whoever is filed in the cells it takes, so enemies outside the
    // radius can be in the result.
    TArray<int32> Ids;
    State.QueryEnemies(Point, Radius, Ids);
    return Ids;
}

TArray<int32> InRadius(const FBwSimState& State, const FVector& Point, const float Radius)
{
    // The exact search: distance, life and holding count here, unlike in QueryAll.
    TArray<int32> Ids;
    State.FindEnemiesInRadius(Point, Radius, Ids);
    return Ids;
}

int64 CellKey(const int32 CellX, const int32 CellY)
{
    // X goes in the upper 32 bits and Y in the lower. Y passes through uint32 first, since a
    // negative Y widened directly would fill the upper half with ones and destroy X: cell (2, -1)
    // gives 0x00000002FFFFFFFF.
    return static_cast<int64>((static_cast<uint64>(static_cast<uint32>(CellX)) << 32) |
                              static_cast<uint64>(static_cast<uint32>(CellY)));
}

// Takes the enemy out of play into a tower's mouth, as the eaters do.
void HoldInMouth(FBwSimTestBoard& Board, const int32 EnemyId, FBwSimTower& Tower)
{
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    Enemy.bHeld = true;
    Enemy.HolderTowerId = Tower.Id;
    // ReleaseEnemy takes the enemy out of the grid. The walking list, the held list and the
    // tower's mouth are brought into line by hand, so that the searches meet a consistent board.
    Board.State.ReleaseEnemy(Enemy);
    std::erase(Board.State.WalkingIds, EnemyId);
    Board.State.HeldIds.push_back(EnemyId);
    Tower.Mouth.push_back(FBwMouthSlot{EnemyId, 4.0f, false, 0.0f});
}
// Enemies 100 apart from the start of the lane, ids 1 to Count on a fresh board.
void SpawnInARow(FBwSimTestBoard& Board, const int32 Count)
{
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // On a fresh board id 1 stands at 0, id 2 at 100 and id 5 at 400.
        Board.SpawnEnemy(100.0f * static_cast<float>(Index));
    }
}
} // namespace BwSimStateTestPrivate

using namespace BwSimStateTestPrivate;

TEST(BwSimState, NewStateAndRecordsStartWithTheirDefaults)
{
    const FBwSimState State;
    EXPECT_EQ(State.NextTowerId, 1);
    EXPECT_EQ(State.NextEnemyId, 1);
    EXPECT_EQ(State.NextSummonId, 1);
    EXPECT_EQ(State.TowerVersion, 1);
    EXPECT_EQ(State.MaxEnemyRadius, 50.0f);
    EXPECT_EQ(State.SurgeUntil, -1.0);
    EXPECT_EQ(State.SurgeMultiplier, 1.0f);
    // Towers are credited unless something switches that off, and no kind is set to override the
    // one credited.
    EXPECT_TRUE(State.bCreditTowers);
    EXPECT_FALSE(State.CreditKindOverride.has_value());
    // The state works without rules and without anyone listening for events; both are supplied
    // from outside.
    EXPECT_EQ(State.Rules, nullptr);
    EXPECT_EQ(State.Events, nullptr);

    const FBwSimTower Tower;
    EXPECT_EQ(Tower.Tier, 1);
    EXPECT_EQ(Tower.Branch, -1);
    EXPECT_EQ(Tower.MasteryRank, 1);
    EXPECT_EQ(Tower.TargetingMode, EBwTargetingMode::First);
    EXPECT_EQ(Tower.FireFloorStretch, 1.0f);
    EXPECT_EQ(Tower.ChainHaste, 1.0f);
    EXPECT_EQ(Tower.AuraPulseUntil, -1.0);
    EXPECT_EQ(Tower.OrbitUntil, -1.0);
    EXPECT_EQ(Tower.OrbitPath.Direction, FVector(1.0, 0.0, 0.0));
    EXPECT_EQ(Tower.OrbitPath.Side, FVector(0.0, 1.0, 0.0));
    // The -1 in these cache marks matches no real revision, tier or rank, as those start at 0 or
    // 1. A new tower's caches therefore count as out of date from the start.
    EXPECT_EQ(Tower.FusionsSpecRevision, -1);
    EXPECT_EQ(Tower.CachedTier, -1);
    EXPECT_EQ(Tower.CachedMasteryRank, -1);

    const FBwSimEnemy Enemy;
    EXPECT_EQ(Enemy.GridCell, std::numeric_limits<int64>::min());
    EXPECT_EQ(Enemy.SlowMultiplier, 1.0f);
    EXPECT_EQ(Enemy.ChillMultiplier, 1.0f);
    EXPECT_EQ(Enemy.SwallowReadiness, 255);
    EXPECT_EQ(Enemy.MarkPlayer, -1);
    // A bare record does not count as alive; one filled by SpawnEnemy does, as the spawning test
    // below checks.
    EXPECT_FALSE(Enemy.IsAlive());
}

TEST(BwSimState, IdsCountFromOneAndAreNeverReused)
{
    FBwSimTestBoard Board;
    EXPECT_EQ(Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector::ZeroVector), 1);
    // Towers and enemies are numbered separately, so both begin with 1.
    EXPECT_EQ(Board.SpawnEnemy(), 1);
    Board.State.RemoveTower(1);
    EXPECT_EQ(Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector::ZeroVector), 2);

    // With the enemy spawned above, this makes ids 1 to 99.
    for (int32 Index = 2; Index <= 99; ++Index)
    {
        Board.SpawnEnemy();
    }
    for (int32 EnemyId = 1; EnemyId <= 99; ++EnemyId)
    {
        Board.State.RemoveEnemyById(EnemyId);
    }
    // After the purge no record is left, yet the next id is 100: it comes from the counter and not
    // from how many records there are.
    Board.State.PurgeRemovedEnemies();
    EXPECT_TRUE(Board.State.Enemies.empty());
    EXPECT_EQ(Board.SpawnEnemy(), 100);
}

TEST(BwSimState, AddTowerSetsThePlacingValues)
{
    FBwSimTestBoard Board;
    // Without rules the stats are the spec's own.
    Board.State.Rules = nullptr;
    // A time other than zero, so that PlacedTime is seen to be taken from the clock.
    Board.State.SimTime = 12.5;
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova});
    Spec.Stats.NovaSeconds = 7.0f;
    FBwTraining Training;
    Training.StatScales.push_back(1.5f);
    const int64 VersionBefore = Board.State.TowerVersion;

    // Called on the state itself, as the rank, the training and the sum already spent are what is
    // checked here.
    const int32 TowerId = Board.State.AddTower(Spec, FVector(100.0, 200.0, 5.0), 3, Training, 450);

    const FBwSimTower* const Tower = Board.State.FindTower(TowerId);
    ASSERT_NE(Tower, nullptr);
    EXPECT_EQ(Tower->Id, TowerId);
    EXPECT_EQ(Tower->Location, FVector(100.0, 200.0, 5.0));
    EXPECT_EQ(Tower->MasteryRank, 3);
    EXPECT_EQ(Tower->TotalSpent, 450);
    EXPECT_EQ(Tower->Training.StatScales, Training.StatScales);
    EXPECT_EQ(Tower->PlacedTime, 12.5);
    // A tower doesn't attack in the instant it is placed: its cooldown starts at a quarter of a
    // second.
    EXPECT_EQ(Tower->AttackCooldown, 0.25f);
    // The countdown starts with the full 7 seconds of the spec, so the first nova comes one whole
    // period after placing.
    EXPECT_EQ(Tower->NovaCountdown, 7.0f);
    EXPECT_EQ(Board.State.TowerIds, TArray<int32>{TowerId});
    EXPECT_EQ(Board.State.TowerVersion, VersionBefore + 1);
}

TEST(BwSimState, MovingATowerBumpsRevisionsOnlyWhenItMoves)
{
    FBwSimTestBoard Board;
    const int32 TowerId =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector(10.0, 20.0, 30.0));
    const int64 Version = Board.State.TowerVersion;

    FBwSimTower* const Same = Board.State.MoveTower(TowerId, FVector(10.0, 20.0, 30.0));
    ASSERT_NE(Same, nullptr);
    // Moving to the same place is no change: the record is returned, but neither the tower's
    // revision nor the board's version goes up, so what was built against them stays valid.
    EXPECT_EQ(Same->SpecRevision, 0);
    EXPECT_EQ(Board.State.TowerVersion, Version);

    // Only the height differs: that is a move too.
    FBwSimTower* const Moved = Board.State.MoveTower(TowerId, FVector(10.0, 20.0, 31.0));
    ASSERT_NE(Moved, nullptr);
    EXPECT_EQ(Moved->SpecRevision, 1);
    EXPECT_EQ(Moved->Location, FVector(10.0, 20.0, 31.0));
    EXPECT_EQ(Board.State.TowerVersion, Version + 1);

    // An id without a tower gives null rather than a new record.
    EXPECT_EQ(Board.State.MoveTower(99, FVector::ZeroVector), nullptr);
}

TEST(BwSimState, RemovingATowerLetsGoOfWhatItHoldsAndKeepsTheRecordUntilThePurge)
{
    FBwSimTestBoard Board;
    // Two towers, so that clearing up after the first can be seen to leave the second one's things
    // alone.
    const int32 First = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}), FVector::ZeroVector);
    const int32 Second = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}), FVector::ZeroVector);
    FBwSimTower* const Tower = Board.State.FindTower(First);
    const int32 Eaten = Board.SpawnEnemy(100.0f);
    const int32 Walking = Board.SpawnEnemy(200.0f);
    const int32 HeldBySummon = Board.SpawnEnemy(300.0f);
    HoldInMouth(Board, Eaten, *Tower);

    FBwSimSummon Summon;
    Summon.TowerId = First;
    Summon.Hold.EnemyId = HeldBySummon;
    // The summon's catch is set up by hand: held, with the summon's tower as its holder, and off
    // the walking list.
    Board.GetEnemy(HeldBySummon).bHeld = true;
    Board.GetEnemy(HeldBySummon).HolderTowerId = First;
    std::erase(Board.State.WalkingIds, HeldBySummon);
    Board.State.Summons.push_back(Summon);

    // The patches of the two towers alternate. What is left must keep its order, which the X
    // values 1 and 2 make visible.
    Board.State.BurningGround = {FBwBurningPatch{First}, FBwBurningPatch{Second, FVector(1.0, 0.0, 0.0)},
                                 FBwBurningPatch{First}, FBwBurningPatch{Second, FVector(2.0, 0.0, 0.0)}};
    // Immunity from being eaten lasts three seconds from the release, so 40 gives the 43 checked
    // below.
    Board.State.SimTime = 40.0;
    const int64 Version = Board.State.TowerVersion;

    Board.State.RemoveTower(First);

    EXPECT_EQ(Board.State.FindTower(First), nullptr);
    EXPECT_EQ(Board.State.TowerIds, TArray<int32>{Second});
    EXPECT_EQ(Board.State.TowerVersion, Version + 1);
    ASSERT_EQ(Board.State.RemovedTowers.size(), 1u);
    // The record itself moves to the removed list, not a copy. A pointer taken before the removal
    // therefore still points at a live object until the purge.
    EXPECT_EQ(Board.State.RemovedTowers[0].get(), Tower);
    EXPECT_TRUE(Tower->Mouth.empty());
    // Both released enemies go back to their places in id order, not to the end: 1 from the mouth,
    // 2 which never left, 3 from the summon.
    EXPECT_EQ(Board.State.WalkingIds, (TArray<int32>{Eaten, Walking, HeldBySummon}));
    const FBwSimEnemy& Released = Board.GetEnemy(Eaten);
    EXPECT_FALSE(Released.bHeld);
    EXPECT_EQ(Released.HolderTowerId, 0);
    EXPECT_EQ(Released.EatImmuneUntil, 43.0);
    EXPECT_EQ(Board.State.Summons[0].Hold.EnemyId, 0);
    // The summon's hold reports its end; letting go from the tower's own mouth writes no event.
    EXPECT_EQ(Board.Events.Lines, TArray<FString>{FString::Printf("OnSummonEat %d %d kind 2", First, HeldBySummon)});
    ASSERT_EQ(Board.State.BurningGround.size(), 2u);
    EXPECT_EQ(Board.State.BurningGround[0].Location.X, 1.0);
    EXPECT_EQ(Board.State.BurningGround[1].Location.X, 2.0);

    // Removing the same tower again changes nothing, so the version is not raised a second time.
    Board.State.RemoveTower(First);
    EXPECT_EQ(Board.State.TowerVersion, Version + 1);
    // Despite its name, this call also drops the removed towers, after which Tower points at
    // nothing usable.
    Board.State.PurgeRemovedEnemies();
    EXPECT_TRUE(Board.State.RemovedTowers.empty());
}

TEST(BwSimState, SpawningFillsTheStartValues)
{
    FBwSimTestBoard Board;
    // The clock stands at 5 so that times counted from the spawn differ from bare cooldowns.
    Board.State.SimTime = 5.0;
    FBwEnemyStats Stats = BwMakeTestEnemyStats(250.0f, 300.0f, 1.0f);
    Stats.ShieldMax = 40.0f;
    Stats.SummonEvery = 6.0f;
    Stats.Throw.Cooldown = 2.0f;
    Stats.Cure.Cooldown = 3.0f;
    Stats.Swallow.MaxSwallows = 2;

    const int32 EnemyId = Board.State.SpawnEnemy(Board.Definition.Get(), Stats, 1234.0f, 17, nullptr, 0);

    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_EQ(Enemy.SpawnNumber, 17);
    EXPECT_EQ(Enemy.Definition, Board.Definition.Get());
    EXPECT_EQ(Enemy.Health, 250.0f);
    EXPECT_EQ(Enemy.Shield, 40.0f);
    EXPECT_EQ(Enemy.SpawnTime, 5.0);
    // The first use of summoning, throwing and curing comes one cooldown after the spawn: 5 + 6 =
    // 11, 5 + 2 = 7 and 5 + 3 = 8. Swallowing is possible at once, at 5.
    EXPECT_EQ(Enemy.NextSummonTime, 11.0);
    EXPECT_EQ(Enemy.NextSwallowTime, 5.0);
    EXPECT_EQ(Enemy.NextThrowTime, 7.0);
    EXPECT_EQ(Enemy.NextCureTime, 8.0);
    EXPECT_EQ(Enemy.SwallowsLeft, 2);
    EXPECT_EQ(Enemy.Distance, 1234.0f);
    EXPECT_EQ(Enemy.Location, FVector(1234.0, 0.0, 0.0));
    // 1234 / 500 is 2.47, rounded down to cell 2: the enemy is filed in the grid as part of the
    // spawn.
    EXPECT_EQ(Enemy.GridCell, CellKey(2, 0));
    EXPECT_TRUE(Enemy.IsAlive());
    EXPECT_EQ(Board.State.WalkingIds, TArray<int32>{EnemyId});

    // A maximum of 0 is stored as -1, which keeps it apart from a count that has been used up and
    // stands at 0.
    Stats.Swallow.MaxSwallows = 0;
    EXPECT_EQ(Board.GetEnemy(Board.SpawnEnemy(Stats)).SwallowsLeft, -1);
}

TEST(BwSimState, SpawningKeepsLaneAndDistanceOnTheRoute)
{
    struct FCase
    {
        float Start;
        int32 Lane;
        float Distance;
        int32 LaneTaken;
    };
    // A start beyond either end of the lane is brought to that end. A lane number outside the
    // list, 2 or -1 where the board has lanes 0 and 1, becomes lane 0.
    const FCase Cases[] = {
        {20000.0f, 0, FBwSimTestBoard::LaneLength, 0},
        {-50.0f, 0, 0.0f, 0},
        {300.0f, 1, 300.0f, 1},
        {300.0f, 2, 300.0f, 0},
        {300.0f, -1, 300.0f, 0},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        // The second lane makes index 1 valid; without it the case on lane 1 would fall back to
        // lane 0 as well.
        Board.State.Lanes.push_back(MakeShared<FBwStraightTestRoute>(500.0f, FVector(0.0, 1000.0, 0.0)));
        const int32 EnemyId =
            Board.State.SpawnEnemy(Board.Definition.Get(), BwMakeTestEnemyStats(), Case.Start, 1, nullptr, Case.Lane);
        const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        EXPECT_EQ(Enemy.Lane, Case.LaneTaken) << Case.Start << " on lane " << Case.Lane;
        EXPECT_EQ(Enemy.Distance, Case.Distance) << Case.Start << " on lane " << Case.Lane;
    }

    // An own route bounds the distance, not the lane.
    FBwSimTestBoard Board;
    // The route is 600 long, so a start at 900 becomes 600, and the height of 50 in the location
    // comes from the route and not from the lane.
    const int32 OwnRoute =
        Board.SpawnEnemy(BwMakeTestEnemyStats(), 900.0f, MakeShared<FBwStraightTestRoute>(600.0f, FVector(0, 0, 50)));
    EXPECT_EQ(Board.GetEnemy(OwnRoute).Distance, 600.0f);
    EXPECT_EQ(Board.GetEnemy(OwnRoute).Location, FVector(600.0, 0.0, 50.0));
}

TEST(BwSimState, MaxEnemyRadiusKeepsTheLargestSizeSeen)
{
    FBwSimTestBoard Board;
    // Half size would give 25, which is below the 50 the state starts with, so nothing changes.
    Board.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f, 0.5f));
    EXPECT_EQ(Board.State.MaxEnemyRadius, 50.0f);
    // Size 2 gives 2 * 50 = 100. The value only grows: the smaller enemy spawned next leaves it at
    // 100.
    Board.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f, 2.0f));
    EXPECT_EQ(Board.State.MaxEnemyRadius, 100.0f);
    Board.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f, 1.5f));
    EXPECT_EQ(Board.State.MaxEnemyRadius, 100.0f);
}

TEST(BwSimStateDeathTest, SpawningWithoutADefinitionOrAWayIsAProgrammingError)
{
    // In this style the child process runs the test from its start instead of carrying on from a
    // fork, which matters once the process has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FBwSimTestBoard Board;
    // The pattern is matched as a regular expression against the error output, hence the escaped
    // brackets and bars of the check's own text.
    EXPECT_DEATH(Board.State.SpawnEnemy(nullptr, BwMakeTestEnemyStats(), 0.0f, 1, nullptr, 0),
                 "Definition && \\(!Lanes.IsEmpty\\(\\) \\|\\| Route\\)");
    // With the lanes gone and no route given, a valid definition alone is not enough; the same
    // check stops it.
    Board.State.Lanes.clear();
    EXPECT_DEATH(Board.State.SpawnEnemy(Board.Definition.Get(), BwMakeTestEnemyStats(), 0.0f, 1, nullptr, 0),
                 "Definition && \\(!Lanes.IsEmpty\\(\\) \\|\\| Route\\)");
}

// A resume point may set the id counters anywhere: records far past the id tables are still found, and the
// tables stay the size of the board.
TEST(BwSimState, RecordsWithIdsFarPastTheTablesAreFoundAndTheTablesStaySmall)
{
    FBwSimTestBoard Board;
    FBwSimState& State = Board.State;
    const int32 NearTower =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector::ZeroVector);
    const int32 NearEnemy = Board.SpawnEnemy(100.0f);
    // Ids no record holds, inside and outside the tables, are found as no record: with no record outside the
    // tables, then with some.
    const auto ExpectNoneOutside = [&State]
    {
        const int32 PastTable = static_cast<int32>(State.TowerById.size());
        // The smallest int32 is among them because taking a first id away from it does not fit an
        // int32. A lookup has to turn it down without relying on that difference.
        for (const int32 Outside : {0, -1, -2, std::numeric_limits<int32>::min(), PastTable, PastTable + 1})
        {
            EXPECT_EQ(State.FindTower(Outside), nullptr) << Outside;
            EXPECT_EQ(State.FindEnemy(Outside), nullptr) << Outside;
        }
    };
    ExpectNoneOutside();
    // A table with a slot for each id up to these would need billions of entries, so the next two
    // records have to be kept findable in another way.
    State.NextTowerId = 2000000000;
    State.NextEnemyId = 1500000000;
    const int32 FarTower =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector(100.0, 0.0, 0.0));
    const int32 FarEnemy = Board.SpawnEnemy(200.0f);
    ASSERT_EQ(FarTower, 2000000000);
    ASSERT_EQ(FarEnemy, 1500000000);
    for (const int32 TowerId : {NearTower, FarTower})
    {
        ASSERT_NE(State.FindTower(TowerId), nullptr) << TowerId;
        EXPECT_EQ(State.FindTower(TowerId)->Id, TowerId);
    }
    for (const int32 EnemyId : {NearEnemy, FarEnemy})
    {
        ASSERT_NE(State.FindEnemy(EnemyId), nullptr) << EnemyId;
        EXPECT_EQ(State.FindEnemy(EnemyId)->Id, EnemyId);
    }
    // The ids right beside the far ones find nothing, so the far lookup compares the exact id and
    // doesn't settle for the nearest record.
    EXPECT_EQ(State.FindTower(FarTower - 1), nullptr);
    EXPECT_EQ(State.FindEnemy(FarEnemy + 1), nullptr);
    ExpectNoneOutside();
    // The far records stay out of the tables and are counted in UnindexedTowers and
    // UnindexedEnemies instead.
    EXPECT_LT(State.TowerById.size(), 16u);
    EXPECT_LT(State.EnemyById.size(), 16u);

    State.RemoveTower(FarTower);
    State.RemoveEnemyById(FarEnemy);
    State.PurgeRemovedEnemies();
    EXPECT_EQ(State.FindTower(FarTower), nullptr);
    EXPECT_EQ(State.FindEnemy(FarEnemy), nullptr);
    EXPECT_NE(State.FindTower(NearTower), nullptr);
    EXPECT_NE(State.FindEnemy(NearEnemy), nullptr);
    // Once the far records are purged these counts return to zero. A count that stayed up would
    // claim records outside the tables where there are none.
    EXPECT_EQ(State.UnindexedTowers, 0);
    EXPECT_EQ(State.UnindexedEnemies, 0);
}

// A counter set back (a resume point read over a board) hands out no id that a record not yet purged holds: the
// spawn takes the next free one, and the record under the old id stays the one found.
TEST(BwSimState, ACounterSetBackSkipsTheIdsOfRecordsNotYetPurged)
{
    FBwSimTestBoard Board;
    FBwSimState& State = Board.State;
    const int32 First = Board.SpawnEnemy(100.0f);
    const int32 Second = Board.SpawnEnemy(200.0f);
    // Killed but not purged: id 2 is out of play, but its record still exists.
    State.RemoveEnemyById(Second);
    // The counter now points at id 1. Ids 1 and 2 both still have records, so the next spawn moves
    // on to 3.
    State.NextEnemyId = First;
    // The dead one's record waits for the purge, so its id is taken too.
    const int32 Third = Board.SpawnEnemy(300.0f);
    EXPECT_EQ(Third, Second + 1);
    EXPECT_EQ(State.FindEnemy(First)->Distance, 100.0f);
    EXPECT_EQ(State.FindEnemy(Third)->Distance, 300.0f);
    EXPECT_EQ(State.Enemies.size(), 3u);
    State.PurgeRemovedEnemies();
    // Starting from 1 again, id 1 is still taken by the living first enemy, and 2 has been freed
    // by the purge, so the spawn gets 2.
    State.NextEnemyId = First;
    // Once purged, the id is free again.
    EXPECT_EQ(Board.SpawnEnemy(400.0f), Second);
    EXPECT_EQ(State.FindEnemy(Second)->Distance, 400.0f);
    EXPECT_EQ(State.Enemies.size(), 3u);
}

// A spawn files its record in the id table whether its id is the next one, past the table's end by a gap, or in
// one of the empty slots that gap left: each is found, and the ids between find nothing.
TEST(BwSimState, ASpawnedIdIsFoundWhereverItFallsInTheIdTable)
{
    struct FCase
    {
        const char* Name;
        // The counter before each spawn after the first three (1, 2, 3).
        TArray<int32> Counters;
        // The table's length at the end. It covers ids 1 up to the highest one spawned, so a gap
        // counts too: 1, 2, 3 and 9 need nine slots.
        size_t Size;
    };
    const FCase Cases[] = {
        {"the next ids", {4, 5}, 5},
        {"past the end by a gap", {9}, 9},
        {"past the end, then into the gap", {9, 5, 4}, 9},
        {"past the end, then just past it again", {9, 10}, 10},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        FBwSimState& State = Board.State;
        SpawnInARow(Board, 3);
        TArray<int32> Spawned = {1, 2, 3};
        for (const int32 Counter : Case.Counters)
        {
            // The counter is set to an id that no record has, so the spawn must take exactly that
            // one.
            State.NextEnemyId = Counter;
            Spawned.push_back(Board.SpawnEnemy(50.0f));
            EXPECT_EQ(Spawned.back(), Counter);
        }
        EXPECT_EQ(State.EnemyById.size(), Case.Size);
        // None of these gaps is wide enough to push a record out of the table.
        EXPECT_EQ(State.UnindexedEnemies, 0);
        // Goes one id past the table's end, so that the slot after the last is asked for too.
        for (int32 EnemyId = 1; EnemyId <= static_cast<int32>(Case.Size) + 1; ++EnemyId)
        {
            const bool bSpawned = std::find(Spawned.begin(), Spawned.end(), EnemyId) != Spawned.end();
            const FBwSimEnemy* const Found = State.FindEnemy(EnemyId);
            // Says both ways at once: a spawned id is found, and an id in a gap gives null and not
            // a neighbour.
            ASSERT_EQ(Found != nullptr, bSpawned) << EnemyId;
            if (Found)
            {
                EXPECT_EQ(Found->Id, EnemyId);
            }
        }
    }
}

// The id table drops its purged front once that is half the table, whichever order the enemies die in: an
// enemy living long at the front holds the table where it is, and its death lets the front go at once.
TEST(BwSimState, TheIdTableDropsItsPurgedFrontOnceItIsHalfTheTableWhateverTheOrderOfDeaths)
{
    struct FCase
    {
        const char* Name;
        // Of enemies 1 to 10, killed in this order, each purged before the next dies.
        std::initializer_list<int32> Deaths;
        // The id that the table's first slot stands for; slot 0 belongs to id Base and not to id
        // 0.
        int32 Base;
        size_t Size;
    };
    // In the order they came, four deaths empty 4 of 10 slots and nothing happens; the fifth makes
    // it half, and the table shrinks to ids 6 to 10. If enemy 1 lives longest, 2 to 9 leave holes
    // behind it, and its own death frees nine slots together. Deaths at the back do not shorten
    // the table.
    const FCase Cases[] = {
        {"the first outlives the rest", {2, 3, 4, 5, 6, 7, 8, 9, 1}, 10, 1},
        {"in the order they came", {1, 2, 3, 4, 5}, 6, 5},
        {"the front dies after those behind it", {5, 3, 1, 2, 4}, 6, 5},
        {"not yet half", {1, 2, 3, 4}, 1, 10},
        {"from the back", {10, 9, 8}, 1, 10},
        {"everyone", {4, 1, 2, 3, 5, 6, 7, 8, 9, 10}, 1, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        FBwSimState& State = Board.State;
        SpawnInARow(Board, 10);
        TArray<int32> Living = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        for (const int32 Dead : Case.Deaths)
        {
            State.RemoveEnemyById(Dead);
            // Purged after each death, because a dead record that is not yet purged still needs
            // its slot.
            State.PurgeRemovedEnemies();
            std::erase(Living, Dead);
            EXPECT_EQ(State.FindEnemy(Dead), nullptr) << Dead;
            for (const int32 EnemyId : Living)
            {
                // After each step the living are looked up again: when the front is dropped, the
                // remaining slots move, and a base not moved with them would find the wrong
                // record.
                ASSERT_NE(State.FindEnemy(EnemyId), nullptr) << EnemyId;
                EXPECT_EQ(State.FindEnemy(EnemyId)->Id, EnemyId);
            }
        }
        // An empty table has no first id worth checking, so the base is left out for the last
        // case.
        if (Case.Size > 0)
        {
            EXPECT_EQ(State.EnemyIdBase, Case.Base);
        }
        EXPECT_EQ(State.EnemyById.size(), Case.Size);
        EXPECT_EQ(State.UnindexedEnemies, 0);
        // A newcomer, and one under the id of the first to die (a resume point's counter set back, often below
        // the table's first or among the empty slots at its front): each found while the oldest others die,
        // and the rest once it dies too.
        const int32 Newcomer = Board.SpawnEnemy(50.0f);
        // For the first case this is id 2, well below the table's base of 10. For the case that
        // has lost only four it is id 1, an empty slot at the front.
        State.NextEnemyId = *Case.Deaths.begin();
        const int32 SetBack = Board.SpawnEnemy(60.0f);
        Living.push_back(Newcomer);
        // Stops while one is left, so that the check at the end has an enemy to find. The enemy
        // set back is not in Living and is removed on its own below.
        for (int32 Oldest = 0; Oldest < 2 && Living.size() > 1; ++Oldest)
        {
            State.RemoveEnemyById(Living.front());
            State.PurgeRemovedEnemies();
            Living.erase(Living.begin());
            ASSERT_NE(State.FindEnemy(SetBack), nullptr);
            EXPECT_EQ(State.FindEnemy(SetBack)->Id, SetBack);
        }
        State.RemoveEnemyById(SetBack);
        State.PurgeRemovedEnemies();
        EXPECT_EQ(State.FindEnemy(SetBack), nullptr);
        for (const int32 EnemyId : Living)
        {
            ASSERT_NE(State.FindEnemy(EnemyId), nullptr) << EnemyId;
            EXPECT_EQ(State.FindEnemy(EnemyId)->Id, EnemyId);
        }
    }
}

TEST(BwSimState, GridCellsAreFloorOfFiveHundredUnits)
{
    struct FCase
    {
        double X;
        double Y;
        int32 CellX;
        int32 CellY;
    };
    // The division is rounded down and not towards zero: -0.1 belongs to cell -1, where cutting
    // off the fraction would put it in cell 0 with its positive neighbours. The start of a cell
    // belongs to it and its end to the next, so 500 is cell 1. In the last row -1073741824000.25 /
    // 500 falls just below the smallest int32 and is held at it.
    const FCase Cases[] = {
        {0.0, 0.0, 0, 0},
        {499.9, 0.0, 0, 0},
        {500.0, 0.0, 1, 0},
        {-0.1, 0.0, -1, 0},
        {-500.0, 0.0, -1, 0},
        {-500.1, 0.0, -2, 0},
        {0.0, 1000.0, 0, 2},
        {1250.0, -0.1, 2, -1},
        // Beyond the cells' range they saturate, and a coordinate that is not a number is cell 0.
        {1e300, -1e300, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::min()},
        {-1073741824000.25, std::nan(""), std::numeric_limits<int32>::min(), 0},
    };
    for (const FCase& Case : Cases)
    {
        // The height of 99 has no part in the key; cells are columns.
        EXPECT_EQ(BwEnemyGridCellKey(FVector(Case.X, Case.Y, 99.0)), CellKey(Case.CellX, Case.CellY))
            << Case.X << ", " << Case.Y;
    }
    // The hash is X * 23 + Y in 32 bits, so cell (2, -1) gives 45. Neighbours along Y get
    // neighbouring hashes.
    EXPECT_EQ(FBwEnemyGridKeyHash()(CellKey(2, -1)), static_cast<size_t>(static_cast<uint32>(2 * 23 - 1)));
}

TEST(BwSimState, APlaceIsSurelyInItsCellOnlyWithinTheBandBothAxesTakeFromTheirOwnHalfOfTheKey)
{
    struct FCase
    {
        const char* Name;
        double X;
        double Y;
        int32 CellX;
        int32 CellY;
        // False means only that the quick test can't tell, and the key has to be worked out. It
        // does not mean that the place is outside the cell: 1499.5 lies in cell 2 and is still
        // false.
        bool bSurely;
    };
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    constexpr int32 Top = std::numeric_limits<int32>::max();
    // Cell (2, -1) covers X from 1000 to 1500 and Y from -500 to 0. The sure band has the cell's
    // start in it and ends one unit before the cell does, at 1499 and -1. The two axes have
    // different cell numbers here, so reading the wrong half of the key gives a wrong answer in
    // the swapped case.
    const FCase Cases[] = {
        {"inside", 1100.0, -300.0, 2, -1, true},
        {"the axes swapped", -300.0, 1100.0, 2, -1, false},
        {"x in, y in the next cell", 1100.0, 300.0, 2, -1, false},
        {"y in, x in the cell before", 900.0, -300.0, 2, -1, false},
        {"the band's start", 1000.0, -500.0, 2, -1, true},
        {"just short of the band's end", 1498.99, -1.01, 2, -1, true},
        {"the band's end", 1499.0, -300.0, 2, -1, false},
        {"the cell's last unit", 1499.5, -300.0, 2, -1, false},
        {"just before the cell", 999.99, -300.0, 2, -1, false},
        {"minus zero in cell 0", -0.0, 10.0, 0, 0, true},
        {"not a number", NaN, 10.0, 0, 0, false},
        {"not a number along y", 10.0, NaN, 0, 0, false},
        {"infinitely far", Infinite, 10.0, Top, 0, false},
        {"the last cell", 500.0 * Top + 10.0, 10.0, Top, 0, true},
    };
    for (const FCase& Case : Cases)
    {
        // Not a number must come out as false. Each comparison with it is false, so the test has
        // to be phrased as being within the band and not as failing to be outside it.
        EXPECT_EQ(BwIsSurelyInGridCell(FVector(Case.X, Case.Y, 7.0), CellKey(Case.CellX, Case.CellY)), Case.bSurely)
            << Case.Name;
        // Where it is sure, the key worked out by division agrees.
        if (Case.bSurely)
        {
            // Being sure saves the division, so a wrong yes would leave an enemy filed in a cell
            // it has left.
            EXPECT_EQ(BwEnemyGridCellKey(FVector(Case.X, Case.Y, 7.0)), CellKey(Case.CellX, Case.CellY)) << Case.Name;
        }
    }
}

TEST(BwSimState, AnEnemyMovingByTinyStepsAcrossCellBordersIsFiledWhereItStands)
{
    FBwSimTestBoard Board;
    const int32 Walker = Board.SpawnEnemy(100.0f);
    const auto ExpectFiledWhereItStands = [&Board, Walker](const FVector& Location)
    {
        // The same enemy is moved through all the steps, so each move starts from the cell the one
        // before filed it in.
        Board.State.SetEnemyLocation(Walker, Location);
        const FBwSimEnemy& Enemy = Board.GetEnemy(Walker);
        const int64 Expected = BwEnemyGridCellKey(Location);
        EXPECT_EQ(Enemy.GridCell, Expected) << Location.X << ", " << Location.Y;
        // An ASSERT, because at() below throws for a key that is missing.
        ASSERT_EQ(Board.State.EnemyGrid.count(Expected), 1u) << Location.X << ", " << Location.Y;
        // The list holds the walker alone: it was filed once and in the right cell.
        EXPECT_EQ(Board.State.EnemyGrid.at(Expected).Ids, TArray<int32>{Walker});
        // On a border or a hair from it, a search from where it stands finds it.
        EXPECT_EQ(InRadius(Board.State, Location, 0.0f), TArray<int32>{Walker}) << Location.X << ", " << Location.Y;
    };
    // Borders of x and y cells, either side of zero and far out, each approached from inside the cell before it
    // (where the enemy is known to stay) by the last units, then the neighbouring doubles, then beyond.
    const double Borders[] = {0.0, 500.0, 1000.0, -500.0, 2500000.0, -1000000000.0};
    // The large borders matter because the gap between neighbouring doubles grows with the number,
    // so that rounding in the division has more chance to disagree with a comparison.
    for (const double Border : Borders)
    {
        // The other coordinate rests in the middle of a cell, at -250 or 250, so only the axis
        // under test crosses a border.
        for (const bool bAlongY : {false, true})
        {
            const auto At = [bAlongY](const double Coordinate)
            { return bAlongY ? FVector(-250.0, Coordinate, 0.0) : FVector(Coordinate, 250.0, 0.0); };
            // For a border at 500 the enemy starts at 250, is surely inside at 498.5, reaches the
            // end of the band at 499, and crosses at 500. It then walks to the far end of the next
            // cell, 999 to 1000, and comes back over the same border from the other side.
            const double Steps[] = {
                Border - 250.0,
                Border - 1.5,
                Border - 1.0,
                Border - 0.5,
                std::nextafter(std::nextafter(Border, -1e300), -1e300),
                std::nextafter(Border, -1e300),
                Border,
                std::nextafter(Border, 1e300),
                Border + 0.5,
                Border + 499.0,
                Border + 499.5,
                std::nextafter(Border + 500.0, -1e300),
                Border + 500.0,
                Border + 250.0,
                Border,
                std::nextafter(Border, -1e300),
                Border - 250.0,
            };
            for (const double Step : Steps)
            {
                ExpectFiledWhereItStands(At(Step));
            }
        }
    }
    // The smallest number below zero still divides to cell 0, not -1.
    ExpectFiledWhereItStands(FVector(-250.0, 250.0, 0.0));
    // Dividing this by 500 rounds to minus zero, and rounding that down stays at zero. The quick
    // test must agree with the division, or the enemy would be filed under one cell and searched
    // for under another.
    ExpectFiledWhereItStands(FVector(-std::numeric_limits<double>::denorm_min(), 250.0, 0.0));
    EXPECT_EQ(Board.GetEnemy(Walker).GridCell, CellKey(0, 0));
    // The same hair below zero with Y in cell -1, then along Y itself, so that both halves of the
    // key go through this rounding.
    ExpectFiledWhereItStands(FVector(-std::numeric_limits<double>::denorm_min(), -250.0, 0.0));
    ExpectFiledWhereItStands(FVector(250.0, -std::numeric_limits<double>::denorm_min(), 0.0));
    EXPECT_EQ(Board.GetEnemy(Walker).GridCell, CellKey(0, 0));
}

namespace BwSimStateTestPrivate
{
// Whether FindGridCell gives each occupied cell, with each id's own record beside it, and for each probed cell
// what the map holds.
void ExpectGridCellsFound(const FBwSimState& State, const TArray<int64>& Probes, const char* const Step)
{
    // These undo CellKey: the upper 32 bits give X back and the lower ones Y, each with its sign.
    const auto CellXOf = [](const int64 Key) { return static_cast<int32>(static_cast<uint64>(Key) >> 32); };
    const auto CellYOf = [](const int64 Key)
    { return static_cast<int32>(static_cast<uint32>(static_cast<uint64>(Key))); };
    for (const auto& [Key, Cell] : State.EnemyGrid)
    {
        // Compares addresses and not contents: the lookup has to lead to the map's own cell, so a
        // pointer kept to a cell that has since gone would be noticed.
        EXPECT_EQ(State.FindGridCell(CellXOf(Key), CellYOf(Key)), &Cell) << Step << ": " << Key;
        // Records runs alongside Ids, entry for entry. An insertion or removal done in one list
        // and not in the other would pair an id with someone else's record.
        ASSERT_EQ(Cell.Records.size(), Cell.Ids.size()) << Step << ": " << Key;
        for (size_t Index = 0; Index < Cell.Ids.size(); ++Index)
        {
            EXPECT_EQ(Cell.Records[Index], State.FindEnemy(Cell.Ids[Index])) << Step << ": " << Cell.Ids[Index];
        }
    }
    for (const int64 Key : Probes)
    {
        // The probes include cells that nobody stands in, for which the lookup must give null.
        const auto Cell = State.EnemyGrid.find(Key);
        EXPECT_EQ(State.FindGridCell(CellXOf(Key), CellYOf(Key)),
                  Cell == State.EnemyGrid.end() ? nullptr : &Cell->second)
            << Step << ": " << Key;
    }
}
} // namespace BwSimStateTestPrivate

TEST(BwSimState, EnemiesAreRefiledAsTheyMoveAndEmptyCellsLeaveTheGrid)
{
    FBwSimTestBoard Board;
    const int32 First = Board.SpawnEnemy(100.0f);
    const int32 Second = Board.SpawnEnemy(200.0f);
    ASSERT_EQ(Board.State.EnemyGrid.size(), 1u);
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(0, 0)).Ids, (TArray<int32>{First, Second}));

    // -0.1 lies in cell -1 and 700 in cell 1, so the enemy changes its cell on both axes in one
    // move.
    Board.State.SetEnemyLocation(First, FVector(-0.1, 700.0, 0.0));
    EXPECT_EQ(Board.GetEnemy(First).GridCell, CellKey(-1, 1));
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(0, 0)).Ids, TArray<int32>{Second});
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(-1, 1)).Ids, TArray<int32>{First});

    Board.State.SetEnemyLocation(Second, FVector(-10.0, 800.0, 0.0));
    // The last enemy to leave takes the cell with it; an empty cell does not stay behind in the
    // map.
    EXPECT_EQ(Board.State.EnemyGrid.count(CellKey(0, 0)), 0u);
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(-1, 1)).Ids, (TArray<int32>{First, Second}));

    // The first is taken out; the rest keep their order.
    Board.State.ReleaseEnemy(Board.GetEnemy(First));
    EXPECT_EQ(Board.GetEnemy(First).GridCell, BwNoGridCell);
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(-1, 1)).Ids, TArray<int32>{Second});
    // Already unfiled, so this second call must leave the others in the old cell alone.
    Board.State.ReleaseEnemy(Board.GetEnemy(First));

    // An id that nobody has is passed over without an error.
    Board.State.SetEnemyLocation(77, FVector::ZeroVector);
    // Killing the last one filed also empties the grid: death unfiles an enemy just as a release
    // does.
    Board.State.KillEnemy(Board.GetEnemy(Second));
    EXPECT_TRUE(Board.State.EnemyGrid.empty());
    // A dead enemy is never filed again.
    Board.State.SetEnemyLocation(Second, FVector::ZeroVector);
    EXPECT_TRUE(Board.State.EnemyGrid.empty());
}

TEST(BwSimState, ACrowdedCellKeepsItsIdsAscendingWhateverOrderTheyComeAndGoIn)
{
    FBwSimTestBoard Board;
    TArray<int32> Ids;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        // They stand from 1000 to 1780, in cells 2 and 3, apart from the cell they are about to
        // crowd into.
        Ids.push_back(Board.SpawnEnemy(1000.0f + 20.0f * static_cast<float>(Index)));
    }
    // In from the far end, then every third one out and back again in another order.
    const FVector Crowd(-250.0, -250.0, 0.0);
    // From the highest id down, each newcomer belongs in front of those already there; adding at
    // the end would leave the list reversed.
    for (auto Id = Ids.rbegin(); Id != Ids.rend(); ++Id)
    {
        Board.State.SetEnemyLocation(*Id, Crowd);
    }
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(-1, -1)).Ids, Ids);
    TArray<int32> Stayed;
    TArray<int32> Left;
    // Index 1, 4, 7 and so on up to 37 leave: 13 go and 27 stay, taken from the middle of the list
    // as well as near its ends.
    for (size_t Index = 0; Index < Ids.size(); ++Index)
    {
        (Index % 3 == 1 ? Left : Stayed).push_back(Ids[Index]);
    }
    for (const int32 Id : Left)
    {
        Board.State.SetEnemyLocation(Id, FVector(-250.0, 250.0, 0.0));
    }
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(-1, -1)).Ids, Stayed);
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(-1, 0)).Ids, Left);
    ExpectGridCellsFound(Board.State, {}, "every third out");
    // First every other one of those who left, then the ones between them, so that the returning
    // ids are not ascending as a whole and each has to find its place among the rest.
    for (size_t Index = 0; Index < Left.size(); Index += 2)
    {
        Board.State.SetEnemyLocation(Left[Index], Crowd);
    }
    for (size_t Index = 1; Index < Left.size(); Index += 2)
    {
        Board.State.SetEnemyLocation(Left[Index], Crowd);
    }
    EXPECT_EQ(Board.State.EnemyGrid.at(CellKey(-1, -1)).Ids, Ids);
    EXPECT_EQ(Board.State.EnemyGrid.count(CellKey(-1, 0)), 0u);
    ExpectGridCellsFound(Board.State, {}, "back in");
    // The search gives the same list that the cell holds, with no id lost or doubled by the moving
    // about.
    EXPECT_EQ(QueryAll(Board.State, Crowd, 10.0f), Ids);
}

TEST(BwSimState, GridCellsAreFoundWhereverTheBoardSpreadsAndAsItEmpties)
{
    FBwSimTestBoard Board;
    // Stays at 100 throughout, so the grid is never empty while the others travel.
    const int32 Home = Board.SpawnEnemy(100.0f);
    const int32 Mover = Board.SpawnEnemy(200.0f);
    const int32 Roamer = Board.SpawnEnemy(300.0f);
    struct FMove
    {
        const char* Step;
        int32 Enemy;
        FVector Location;
    };
    // Just past the region the cells were found in so far, far past it, beyond any board (where a region can't
    // be laid flat), at the int32 limits, and back home again, emptying each far cell.
    const FMove Moves[] = {
        {"next cell", Mover, FVector(700.0, 100.0, 0.0)},
        {"past the margin", Mover, FVector(-6100.0, 9100.0, 0.0)},
        {"far past it", Roamer, FVector(40100.0, -30100.0, 0.0)},
        {"beyond any board", Mover, FVector(1.0e9 + 250.0, 250.0, 0.0)},
        {"at the limits", Roamer, FVector(1e300, -1e300, 0.0)},
        {"near home while far cells stand", Roamer, FVector(-900.0, -900.0, 0.0)},
        {"far one home", Mover, FVector(150.0, 150.0, 0.0)},
        {"out again", Mover, FVector(-1.0e9 - 250.0, -1.0e9 - 250.0, 0.0)},
        {"all home", Mover, FVector(120.0, 100.0, 0.0)},
    };
    // Every cell the enemies stand in at some time, and those round the first.
    TArray<int64> Probes;
    for (int32 CellX = -2; CellX <= 2; ++CellX)
    {
        for (int32 CellY = -2; CellY <= 2; ++CellY)
        {
            Probes.push_back(CellKey(CellX, CellY));
        }
    }
    for (const FMove& Move : Moves)
    {
        // Includes the far places before anyone is there and after they have left, so a cell that
        // outlives its enemy would be found.
        Probes.push_back(BwEnemyGridCellKey(Move.Location));
    }
    for (const FMove& Move : Moves)
    {
        Board.State.SetEnemyLocation(Move.Enemy, Move.Location);
        // Checked after each single move: a lookup table laid out again wrongly for one step might
        // look right after the next.
        ExpectGridCellsFound(Board.State, Probes, Move.Step);
        // A query at the enemy's place, well inside one cell, finds it and the enemies filed with it.
        const TArray<int32> Found = QueryAll(Board.State, Move.Location, 10.0f);
        // The radius of 10 does not reach a border from these places, so the answer must be
        // exactly the enemies of one cell.
        EXPECT_EQ(Found, Board.State.EnemyGrid.at(BwEnemyGridCellKey(Move.Location)).Ids) << Move.Step;
        EXPECT_NE(std::find(Found.begin(), Found.end(), Move.Enemy), Found.end()) << Move.Step;
    }
    // Home stands at 100 and Mover ended at (120, 100), both within 400 of the origin, while
    // Roamer is more than 1200 away.
    EXPECT_EQ(InRadius(Board.State, FVector::ZeroVector, 400.0f), (TArray<int32>{Home, Mover}));
    EXPECT_EQ(InRadius(Board.State, FVector(-900.0, -900.0, 0.0), 1.0f), TArray<int32>{Roamer});
    EXPECT_EQ(QueryAll(Board.State, FVector(1.0e9 + 250.0, 250.0, 0.0), 10.0f), TArray<int32>{});
    Board.State.KillEnemy(Board.GetEnemy(Roamer));
    ExpectGridCellsFound(Board.State, Probes, "killed");
    // -900 / 500 rounds down to -2, so this is the cell Roamer was killed in; its lookup must not
    // return what used to be there.
    EXPECT_EQ(Board.State.FindGridCell(-2, -2), nullptr);
}

TEST(BwSimState, QueriesReturnEveryEnemyInTheTouchedCellsSorted)
{
    FBwSimTestBoard Board;
    // Ids out of place order: the result is sorted all the same.
    const int32 Far = Board.SpawnEnemy(9000.0f);
    const int32 Near = Board.SpawnEnemy(600.0f);
    const int32 Start = Board.SpawnEnemy(10.0f);
    const int32 Middle = Board.SpawnEnemy(4000.0f);

    // The radius covers far more cells than are occupied, and the result is in order of id, not of
    // place.
    EXPECT_EQ(QueryAll(Board.State, FVector(5000.0, 0.0, 0.0), 1000000.0f), (TArray<int32>{Far, Near, Start, Middle}));

    // Four occupied cells, more in range: every occupied cell is taken.
    EXPECT_EQ(QueryAll(Board.State, FVector(500.0, 0.0, 0.0), 600.0f), (TArray<int32>{Far, Near, Start, Middle}));
    // Fewer cells in range than occupied: only the touched cells.
    EXPECT_EQ(QueryAll(Board.State, FVector(700.0, 0.0, 0.0), 100.0f), TArray<int32>{Near});
    // The range covers X from 50 to 550 and Y from -250 to 250, which is four cells, as many as
    // are occupied. Even at that tie the touched cells are taken, and the enemies at 4000 and 9000
    // stay out.
    EXPECT_EQ(QueryAll(Board.State, FVector(300.0, 0.0, 0.0), 250.0f), (TArray<int32>{Near, Start}));

    // Ids already in the output are sorted with the new ones.
    TArray<int32> Ids{99, 0};
    // QueryEnemies adds to the list without clearing it and then sorts the whole, so a caller that
    // wants just the new ids has to pass an empty list.
    Board.State.QueryEnemies(FVector(700.0, 0.0, 0.0), 100.0f, Ids);
    EXPECT_EQ(Ids, (TArray<int32>{0, Near, 99}));
}

TEST(BwSimState, QueriesFarOffTheBoardEndAndFindNothing)
{
    FBwSimTestBoard Board;
    Board.SpawnEnemy(100.0f);
    Board.SpawnEnemy(900.0f);
    constexpr double Huge = 1e300;
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    // Each point's cell saturates at an int32 limit, in a range of a single cell the grid is not larger than.
    const FVector Points[] = {FVector(Huge, 250.0, 0.0),           FVector(250.0, Huge, 0.0),
                              FVector(-Huge, 250.0, 0.0),          FVector(250.0, -Huge, 0.0),
                              FVector(Infinite, 250.0, 0.0),       FVector(Huge, Huge, 0.0),
                              FVector(1.0737418235e12, 250.0, 0.0)};
    // A walk whose last cell is the int32 limit cannot step past it to notice that it is done.
    // These searches have to return at all, and then with nothing.
    for (const FVector& Point : Points)
    {
        EXPECT_TRUE(QueryAll(Board.State, Point, 10.0f).empty()) << Point.X << ", " << Point.Y;
        EXPECT_TRUE(InRadius(Board.State, Point, 10.0f).empty()) << Point.X << ", " << Point.Y;
    }
}

TEST(BwSimState, RadiusQueriesKeepAliveEnemiesWithinTheCircle)
{
    FBwSimTestBoard Board;
    const int32 Inside = Board.SpawnEnemy(100.0f);
    // Exactly on the circle counts as inside; the next one, a single unit farther out, does not.
    const int32 OnTheEdge = Board.SpawnEnemy(300.0f);
    const int32 Outside = Board.SpawnEnemy(301.0f);
    const int32 Dead = Board.SpawnEnemy(50.0f);
    // Well inside the circle, so it is left out for being dead and not for its distance.
    Board.State.KillEnemy(Board.GetEnemy(Dead));
    // Heights are ignored.
    Board.State.SetEnemyLocation(Inside, FVector(100.0, 0.0, 5000.0));

    EXPECT_EQ(InRadius(Board.State, FVector::ZeroVector, 300.0f), (TArray<int32>{Inside, OnTheEdge}));
    (void)Outside;
}

TEST(BwSimState, RadiusQueriesListTheirEnemiesAscendingAfterTheListsOwnAndCountEveryCandidate)
{
    FBwSimTestBoard Board;
    // The cell from 500 on is walked after the cell from 0, though its enemy has the smallest id.
    const int32 SecondCell = Board.SpawnEnemy(600.0f);
    const int32 FirstCell = Board.SpawnEnemy(100.0f);
    const int32 FirstCellToo = Board.SpawnEnemy(450.0f);
    Board.SpawnEnemy(900.0f);
    const size_t Scanned = static_cast<size_t>(EBwFrameCounter::EnemiesScanned);

    // The ledger runs on from one test to the next, so the difference is what this search added.
    const int64 Before = BwGetLagLedger().Counters[Scanned];
    TArray<int32> Ids{99, 7};
    // Covers X from -100 to 700, so the cells of all four enemies are touched. Unlike QueryEnemies
    // it sorts just its own finds: 99 and 7 stay in front in the order they had.
    Board.State.FindEnemiesInRadius(FVector(300.0, 0.0, 0.0), 400.0f, Ids);
    // What the list held stays as it was; the one at 900 is in a touched cell but outside the circle.
    EXPECT_EQ(Ids, (TArray<int32>{99, 7, SecondCell, FirstCell, FirstCellToo}));
    EXPECT_EQ(BwGetLagLedger().Counters[Scanned] - Before, 4);
}

TEST(BwSimState, RadiusQueriesFindEnemiesHeldByATowerButNotSwallowedOnes)
{
    FBwSimTestBoard Board;
    const int32 TowerId = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}), FVector::ZeroVector);
    const int32 Walking = Board.SpawnEnemy(200.0f);
    const int32 InMouth = Board.SpawnEnemy(100.0f);
    const int32 Swallowed = Board.SpawnEnemy(150.0f);
    // Held like the one at 100 but beyond the radius: being held does not excuse it from the
    // distance check.
    const int32 FarInMouth = Board.SpawnEnemy(5000.0f);
    HoldInMouth(Board, InMouth, *Board.State.FindTower(TowerId));
    HoldInMouth(Board, FarInMouth, *Board.State.FindTower(TowerId));

    FBwSimEnemy& Victim = Board.GetEnemy(Swallowed);
    // Held, but with no HolderTowerId set: that is what marks it off from an enemy in a tower's
    // mouth, and the search leaves it out.
    Victim.bHeld = true;
    Board.State.ReleaseEnemy(Victim);
    Board.State.HeldIds.push_back(Swallowed);

    EXPECT_EQ(InRadius(Board.State, FVector::ZeroVector, 1000.0f), (TArray<int32>{Walking, InMouth}));

    // One let go but still listed among the held, and filed again, is found once.
    Board.State.ReleaseHeldEnemy(Board.GetEnemy(InMouth));
    EXPECT_EQ(InRadius(Board.State, FVector::ZeroVector, 1000.0f), (TArray<int32>{Walking, InMouth}));
}

TEST(BwSimState, AskingWhetherARadiusQueryFindsAnyoneAnswersAsItsListAndBooksOnlyAnEmptySearch)
{
    FBwSimTestBoard Board;
    const int32 TowerId = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}), FVector::ZeroVector);
    Board.SpawnEnemy(100.0f);
    // The enemies stand more than a thousand units apart, so each case below can reach one kind of
    // enemy without the others.
    const int32 Dead = Board.SpawnEnemy(1400.0f);
    const int32 InMouth = Board.SpawnEnemy(2600.0f);
    const int32 Swallowed = Board.SpawnEnemy(3800.0f);
    Board.SpawnEnemy(5200.0f);
    Board.State.KillEnemy(Board.GetEnemy(Dead));
    HoldInMouth(Board, InMouth, *Board.State.FindTower(TowerId));
    FBwSimEnemy& Victim = Board.GetEnemy(Swallowed);
    Victim.bHeld = true;
    Board.State.ReleaseEnemy(Victim);
    Board.State.HeldIds.push_back(Swallowed);

    struct FCase
    {
        const char* Name;
        FVector Point;
        float Radius;
    };
    // From 300, a radius of 200 just reaches the walker at 100 and 199 does not. From 4500, a
    // radius of 600 covers 3900 to 5100 and misses both neighbours; 700 reaches the walker at 5200
    // and the swallowed one at 3800, and finds the walker.
    const FCase Cases[] = {
        {"one walking", FVector(300.0, 0.0, 0.0), 200.0f},
        {"one walking, a unit short", FVector(300.0, 0.0, 0.0), 199.0f},
        {"no reach, on one", FVector(100.0, 0.0, 0.0), 0.0f},
        {"no reach, beside one", FVector(150.0, 0.0, 0.0), 0.0f},
        {"only the dead", FVector(1400.0, 0.0, 0.0), 300.0f},
        {"one held in a mouth", FVector(2600.0, 0.0, 0.0), 300.0f},
        {"only the swallowed", FVector(3800.0, 0.0, 0.0), 300.0f},
        {"between cells, reaching none", FVector(4500.0, 0.0, 0.0), 600.0f},
        {"between cells, reaching one", FVector(4500.0, 0.0, 0.0), 700.0f},
        {"off the board", FVector(90000.0, 90000.0, 0.0), 550.0f},
        {"everywhere", FVector(90000.0, 90000.0, 0.0), BwQueryEverywhereRadius},
        {"not a number", FVector(std::nan(""), 0.0, 0.0), 550.0f},
    };
    const size_t Searches = static_cast<size_t>(EBwFrameCounter::TargetSearches);
    const size_t Scanned = static_cast<size_t>(EBwFrameCounter::EnemiesScanned);
    for (const FCase& Case : Cases)
    {
        const int64 SearchesBefore = BwGetLagLedger().Counters[Searches];
        const int64 ScannedBefore = BwGetLagLedger().Counters[Scanned];
        // Asked before the listing search, so that what each of the two books can be told apart.
        const bool bFinds = Board.State.FindsEnemiesInRadius(Case.Point, Case.Radius);
        const int64 SearchesBooked = BwGetLagLedger().Counters[Searches] - SearchesBefore;
        const int64 ScannedBooked = BwGetLagLedger().Counters[Scanned] - ScannedBefore;

        const TArray<int32> Listed = InRadius(Board.State, Case.Point, Case.Radius);
        // The yes or no must match what the list would say, including for a point that is not a
        // number; otherwise a caller that skips the list on a no would miss enemies.
        EXPECT_EQ(bFinds, !Listed.empty()) << Case.Name;
        // Nobody found: booked as the search books it. Someone found: left to the search that lists them.
        EXPECT_EQ(SearchesBooked, bFinds ? 0 : 1) << Case.Name;
        // The total since the start, less what the question booked, leaves the share of the
        // listing search. Where nobody is found the two shares must be equal, so skipping the list
        // does not lose any count.
        const int64 ScannedByList = BwGetLagLedger().Counters[Scanned] - ScannedBefore - ScannedBooked;
        EXPECT_EQ(ScannedBooked, bFinds ? 0 : ScannedByList) << Case.Name;
    }
}

TEST(BwSimState, KillingAHeadTakesItsLivingSegmentsFirst)
{
    FBwSimTestBoard Board;
    const int32 Head = Board.SpawnEnemy(500.0f);
    const int32 FirstSegment = Board.SpawnEnemy(450.0f);
    const int32 DeadSegment = Board.SpawnEnemy(400.0f);
    const int32 LastSegment = Board.SpawnEnemy(350.0f);
    const int32 Ward = Board.SpawnEnemy(300.0f);
    const int32 OtherWard = Board.SpawnEnemy(250.0f);
    Board.GetEnemy(Head).SegmentIds = {FirstSegment, DeadSegment, LastSegment};
    for (const int32 Segment : {FirstSegment, DeadSegment, LastSegment})
    {
        // The link is set from both sides, as the head lists its segments and each segment names
        // its head.
        Board.GetEnemy(Segment).HeadId = Head;
    }
    Board.GetEnemy(Head).WardIds = {Ward, OtherWard};
    Board.GetEnemy(Ward).GuardianId = Head;
    // Listed as a ward here but guarded by someone else by now, so the head's death must not cut
    // that tie.
    Board.GetEnemy(OtherWard).GuardianId = 99;
    Board.State.KillEnemy(Board.GetEnemy(DeadSegment));
    // Drops the event of the segment just killed, so that the list below holds what the head's
    // death causes.
    Board.Events.Clear();

    Board.State.KillEnemy(Board.GetEnemy(Head));

    // Each living segment vanishes and is removed before the head is. The segment that was dead
    // already is not reported again, and the head itself does not vanish.
    const TArray<FString> Expected = {
        FString::Printf("OnEnemyVanished %d", FirstSegment), FString::Printf("OnEnemyRemoved %d", FirstSegment),
        FString::Printf("OnEnemyVanished %d", LastSegment),  FString::Printf("OnEnemyRemoved %d", LastSegment),
        FString::Printf("OnEnemyRemoved %d", Head),
    };
    EXPECT_EQ(Board.Events.Lines, Expected);
    EXPECT_TRUE(Board.GetEnemy(Head).SegmentIds.empty());
    EXPECT_TRUE(Board.GetEnemy(Head).WardIds.empty());
    EXPECT_EQ(Board.GetEnemy(Ward).GuardianId, 0);
    EXPECT_EQ(Board.GetEnemy(OtherWard).GuardianId, 99);
    // The wards live on: they lose their guardian, not their lives.
    EXPECT_EQ(Board.State.WalkingIds, (TArray<int32>{Ward, OtherWard}));
    // In order of death, with the segment killed earlier first and the head last. Nobody is listed
    // twice.
    EXPECT_EQ(Board.State.RemovedEnemyIds, (TArray<int32>{DeadSegment, FirstSegment, LastSegment, Head}));
}

// Kills inside a batch leave the list whole until the outermost batch ends; then it is what the kills one by one
// would have left, whatever came and went in between.
TEST(BwSimState, KillsInABatchLeaveTheWalkingListAtTheBatchsEnd)
{
    struct FCase
    {
        const char* Name;
        // Spawned in turn: 1..5. Killed inside the batch, in this order (a repeat kills the dead record again).
        TArray<int32> Killed;
        // The list taken out of order before the batch.
        bool bUnsorted;
        TArray<int32> Left;
    };
    // Each result ends in 6, the enemy spawned while the batch is open. The repeated 5 in the
    // second case must not take anyone else off the list.
    const FCase Cases[] = {
        {"none", {}, false, {1, 2, 3, 4, 5, 6}},
        {"last first, killed twice", {5, 1, 5, 3}, false, {2, 4, 6}},
        {"every one", {2, 4, 1, 3, 5}, false, {6}},
        // Two kills with nothing kept between them, at the front.
        {"the front, side by side", {2, 1}, false, {3, 4, 5, 6}},
        {"out of order", {4, 2}, true, {5, 3, 1, 6}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        FBwSimState& State = Board.State;
        SpawnInARow(Board, 5);
        if (Case.bUnsorted)
        {
            // Out of id order on purpose: bisection can't be relied on to find an id here.
            State.WalkingIds = {5, 4, 3, 2, 1};
        }
        {
            const FBwSimState::FKillBatch Outer(State);
            {
                // The end of this inner batch must not clear the list yet; that is left to the
                // outermost one.
                const FBwSimState::FKillBatch Inner(State);
                for (const int32 EnemyId : Case.Killed)
                {
                    State.KillEnemy(Board.GetEnemy(EnemyId));
                }
            }
            // Still listed, dead, until the outer batch ends (a list out of order is searched and taken from at
            // once); a spawn joins the list meanwhile.
            EXPECT_EQ(State.WalkingIds.size(), Case.bUnsorted ? 5u - Case.Killed.size() : 5u);
            // Quiet is decided by who is alive and not by the list's length: with all five dead
            // the board is quiet although their ids may still be listed.
            EXPECT_EQ(State.WhyNotQuiet().IsEmpty(), Case.Killed.size() == 5);
            // Gets id 6. It has to survive the clearing at the end of the batch, since it was
            // never killed.
            Board.SpawnEnemy(50.0f);
        }
        EXPECT_EQ(State.WalkingIds, Case.Left);
        EXPECT_EQ(State.WhyNotQuiet(), "an enemy is alive");
    }
}

// The kills a batch held back are taken from the list as it stands when the batch ends, even where it changed
// meanwhile: an id that left it, a listed id twice, or a list someone left out of order, where bisection misses.
TEST(BwSimState, ABatchsKillsComeOffTheWalkingListAsItStandsAtTheEnd)
{
    struct FCase
    {
        const char* Name;
        // Spawned in turn: 1..5. Killed inside the batch, in this order.
        TArray<int32> Killed;
        // The list as someone left it after the kills, before the batch ends; empty: left as it was.
        TArray<int32> Relisted;
        TArray<int32> Left;
    };
    // For 5 in the list 1, 5, 2, 3, 4, a lower-bound search looks at 2 and then 4, finds both
    // smaller and ends behind the list, though 5 is there. Such an id has to be searched for one
    // by one. The id listed twice must lose both entries, and the one no longer listed must not
    // cost a neighbour its place.
    const FCase Cases[] = {
        {"neighbours in the middle, then the last", {4, 3, 5}, {}, {1, 2}},
        {"the first and the last", {5, 1}, {}, {2, 3, 4}},
        {"one between two kills", {2, 4}, {}, {1, 3, 5}},
        {"an id listed twice", {3}, {1, 2, 3, 3, 4, 5}, {1, 2, 4, 5}},
        {"one unlisted meanwhile", {2, 3, 4}, {1, 2, 4, 5}, {1, 5}},
        {"out of order, both missed by bisection", {2, 5}, {1, 5, 2, 3, 4}, {1, 3, 4}},
        {"out of order, one found and one missed", {1, 4}, {3, 1, 2, 4, 5}, {3, 2, 5}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard Board;
        FBwSimState& State = Board.State;
        SpawnInARow(Board, 5);
        {
            const FBwSimState::FKillBatch Kills(State);
            for (const int32 EnemyId : Case.Killed)
            {
                State.KillEnemy(Board.GetEnemy(EnemyId));
            }
            // The kills have happened, but the list is untouched while the batch is open.
            EXPECT_EQ(State.WalkingIds, (TArray<int32>{1, 2, 3, 4, 5}));
            if (!Case.Relisted.empty())
            {
                // Changed behind the batch's back, so positions noted at the time of the kills
                // would no longer fit.
                State.WalkingIds = Case.Relisted;
            }
        }
        EXPECT_EQ(State.WalkingIds, Case.Left);
    }
}

TEST(BwSimState, AKilledEnemyIsFoundUntilThePurgeAndListedOnce)
{
    FBwSimTestBoard Board;
    const int32 EnemyId = Board.SpawnEnemy(100.0f);
    // Kept to show later that the record has not moved or been replaced by the killing.
    FBwSimEnemy* const Record = Board.State.FindEnemy(EnemyId);

    Board.State.KillEnemy(*Record);
    // Killing a dead record again reports it a second time, but lists it for removal just once.
    // RemoveEnemyById below looks at whether it is alive first and does nothing, which makes two
    // events and not three.
    Board.State.KillEnemy(*Record);
    Board.State.RemoveEnemyById(EnemyId);

    EXPECT_EQ(Board.State.FindEnemy(EnemyId), Record);
    EXPECT_TRUE(Record->bDead);
    EXPECT_FALSE(Record->IsAlive());
    EXPECT_EQ(Record->GridCell, BwNoGridCell);
    EXPECT_TRUE(Board.State.WalkingIds.empty());
    EXPECT_EQ(Board.State.RemovedEnemyIds, TArray<int32>{EnemyId});
    EXPECT_EQ(Board.Events.Count("OnEnemyRemoved"), 2);

    Board.State.PurgeRemovedEnemies();
    EXPECT_EQ(Board.State.FindEnemy(EnemyId), nullptr);
    EXPECT_TRUE(Board.State.RemovedEnemyIds.empty());
    // The record is gone by now, so the id leads nowhere and no event is added.
    Board.State.RemoveEnemyById(EnemyId);
    EXPECT_EQ(Board.Events.Count("OnEnemyRemoved"), 2);
}

TEST(BwSimState, FocusMarksGoOnlyToEnemiesInPlay)
{
    FBwSimTestBoard Board;
    const int32 Marked = Board.SpawnEnemy(100.0f);
    const int32 Held = Board.SpawnEnemy(200.0f);
    const int32 Dead = Board.SpawnEnemy(300.0f);
    Board.GetEnemy(Held).bHeld = true;
    Board.State.KillEnemy(Board.GetEnemy(Dead));
    Board.State.SimTime = 10.0;

    struct FCase
    {
        int32 EnemyId;
        float Seconds;
    };
    // An unknown, a held and a dead enemy are refused, and so is a time of zero, below zero or not
    // a number. The last needs care: NaN <= 0 is false, so a check written that way would let it
    // through.
    for (const FCase Case : {FCase{99, 5.0f}, FCase{Held, 5.0f}, FCase{Dead, 5.0f}, FCase{Marked, 0.0f},
                             FCase{Marked, -1.0f}, FCase{Marked, std::numeric_limits<float>::quiet_NaN()}})
    {
        EXPECT_FALSE(Board.State.MarkEnemy(Case.EnemyId, Case.Seconds, 0.5f, 1)) << Case.EnemyId;
    }
    // A refused mark leaves no trace in the state either.
    EXPECT_EQ(Board.State.LatestMarkEnd, 0.0);

    // 10 + 4 = 14 is the end of the mark. The negative bonus becomes 0, so a mark cannot make
    // things worse.
    EXPECT_TRUE(Board.State.MarkEnemy(Marked, 4.0f, -0.5f, 2));
    const FBwSimEnemy& Enemy = Board.GetEnemy(Marked);
    EXPECT_EQ(Enemy.MarkEndTime, 14.0);
    EXPECT_EQ(Enemy.MarkBonus, 0.0f);
    EXPECT_EQ(Enemy.MarkPlayer, 2);
    EXPECT_EQ(Board.State.LatestMarkEnd, 14.0);

    // A shorter mark later keeps the latest end.
    Board.State.SimTime = 11.0;
    // The enemy's own mark is replaced even though the new one ends sooner, at 11 + 1 = 12. The
    // state's latest end does not go back from 14, so it is an upper limit and not the exact end
    // of the current marks.
    EXPECT_TRUE(Board.State.MarkEnemy(Marked, 1.0f, 0.3f, 3));
    EXPECT_EQ(Board.State.LatestMarkEnd, 14.0);
    EXPECT_EQ(Board.GetEnemy(Marked).MarkEndTime, 12.0);
}

TEST(BwSimState, PackFlagAndHeldEnemiesComingBack)
{
    FBwSimTestBoard Board;
    // No such enemy yet: the answer is null, so a caller must check before using the record.
    EXPECT_EQ(Board.State.SetEnemyPackFlag(5), nullptr);
    const int32 First = Board.SpawnEnemy(100.0f);
    const int32 Second = Board.SpawnEnemy(200.0f);
    const int32 Third = Board.SpawnEnemy(300.0f);
    FBwSimEnemy* const Pack = Board.State.SetEnemyPackFlag(First);
    ASSERT_NE(Pack, nullptr);
    EXPECT_TRUE(Pack->bInPack);

    const int32 TowerId = Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat}), FVector::ZeroVector);
    HoldInMouth(Board, Second, *Board.State.FindTower(TowerId));
    EXPECT_EQ(Board.State.WalkingIds, (TArray<int32>{First, Third}));
    // While held it is in no cell, so it has to be filed again when it is let go.
    EXPECT_EQ(Board.GetEnemy(Second).GridCell, BwNoGridCell);

    Board.State.SimTime = 2.0;
    Board.State.ReleaseHeldEnemy(Board.GetEnemy(Second));
    // Put back in between its neighbours by id, as the list is kept ascending.
    EXPECT_EQ(Board.State.WalkingIds, (TArray<int32>{First, Second, Third}));
    // Filed again where it was let go, found by a query before it takes a step.
    EXPECT_EQ(Board.GetEnemy(Second).GridCell, BwEnemyGridCellKey(Board.GetEnemy(Second).Location));
    EXPECT_FALSE(Board.GetEnemy(Second).bHeld);
    EXPECT_EQ(Board.GetEnemy(Second).HolderTowerId, 0);
    // Let go at 2 and immune for three seconds, so it can't be snatched again at once.
    EXPECT_EQ(Board.GetEnemy(Second).EatImmuneUntil, 5.0);
    // Let go twice, it is still listed once.
    Board.State.ReleaseHeldEnemy(Board.GetEnemy(Second));
    EXPECT_EQ(Board.State.WalkingIds, (TArray<int32>{First, Second, Third}));
}

TEST(BwSimState, EndingASummonsHoldLetsGoOnlyOfItsOwnEnemy)
{
    FBwSimTestBoard Board;
    const int32 TowerId =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Summon}), FVector::ZeroVector);
    const int32 Held = Board.SpawnEnemy(100.0f);
    const int32 TakenByOther = Board.SpawnEnemy(200.0f);

    FBwSimSummon Empty;
    Empty.TowerId = TowerId;
    // A summon that holds nobody: no lookup succeeds, nothing is released, and no event is sent.
    EndTowerHold(Board.State, Empty);
    EXPECT_TRUE(Board.Events.Lines.empty());

    FBwSimSummon Summon;
    Summon.TowerId = TowerId;
    Summon.Hold = FBwMouthSlot{Held, 2.0f, true, 0.5f};
    Board.GetEnemy(Held).bHeld = true;
    Board.GetEnemy(Held).HolderTowerId = TowerId;
    // The holder recorded on the enemy matches the summon's tower, so the enemy goes free and the
    // end of the hold is reported.
    EndTowerHold(Board.State, Summon);
    EXPECT_EQ(Summon.Hold.EnemyId, 0);
    EXPECT_EQ(Summon.Hold.ChewLeft, 0.0f);
    EXPECT_FALSE(Summon.Hold.bCrit);
    EXPECT_FALSE(Board.GetEnemy(Held).bHeld);
    EXPECT_EQ(Board.Events.Lines, TArray<FString>{FString::Printf("OnSummonEat %d %d kind 2", TowerId, Held)});

    // The enemy went to another tower in the meantime: the hold is only cleared.
    Summon.Hold = FBwMouthSlot{TakenByOther, 2.0f, false, 0.0f};
    Board.GetEnemy(TakenByOther).bHeld = true;
    // The summon still names this enemy, but the enemy names another tower. The enemy's own record
    // decides, as freeing it here would take it out of the other tower's hold.
    Board.GetEnemy(TakenByOther).HolderTowerId = TowerId + 1;
    EndTowerHold(Board.State, Summon);
    EXPECT_EQ(Summon.Hold.EnemyId, 0);
    EXPECT_TRUE(Board.GetEnemy(TakenByOther).bHeld);
    // Still the one event from the first hold.
    EXPECT_EQ(Board.Events.Lines.size(), 1u);
}

TEST(BwSimState, WayFractionAndDistanceToGoal)
{
    FBwSimTestBoard Board;
    const int32 EnemyId = Board.SpawnEnemy(4000.0f);
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    // The lane is 10000 long: 4000 of it walked is 0.4, with 6000 to go.
    EXPECT_FLOAT_EQ(Board.State.GetEnemyWayFraction(Enemy), 0.4f);
    EXPECT_EQ(Board.State.GetDistanceToGoal(Enemy), 6000.0f);

    // A route walked before a re-route counts toward the way.
    Enemy.Travelled = 2000.0f;
    // What was walked before is added to both the part and the whole: (2000 + 4000) / (2000 +
    // 10000) = 0.5.
    EXPECT_FLOAT_EQ(Board.State.GetEnemyWayFraction(Enemy), 0.5f);

    Board.State.Lanes.clear();
    // Without lanes and without a route of its own the enemy has no way at all, and the questions
    // below still need an answer.
    EXPECT_EQ(Board.State.GetEnemyRoute(Enemy), nullptr);
    EXPECT_EQ(Board.State.GetDistanceToGoal(Enemy), 0.0f);
    // With no route the whole way is just what has been walked, 6000 of 6000.
    EXPECT_EQ(Board.State.GetEnemyWayFraction(Enemy), 1.0f);
    Enemy.Travelled = 0.0f;
    Enemy.Distance = 0.0f;
    // Nothing walked and nothing to walk would be zero divided by zero; the answer is 0 instead.
    EXPECT_EQ(Board.State.GetEnemyWayFraction(Enemy), 0.0f);
}

TEST(BwSimState, BaseStatsAreTheUntrainedStatsOfTheTier)
{
    FBwSimTestBoard Board;
    FBwSimTower Plain;
    Plain.Spec.Stats.Damage = 77.0f;
    // With rules present, the 77 written into the spec's stats is not what comes back; a bare spec
    // gives the default damage.
    EXPECT_EQ(Plain.GetBaseStats(Board.Rules.Get()).Damage, FBwTowerStats().Damage);

    FBwSimTower Tower;
    Tower.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
    Tower.Spec.Stats.Damage = 40.0f;
    Tower.MasteryRank = 5;
    // Training that would triple the stats, along with rank 5, shows that neither has a say in the
    // base stats: the damage stays 40.
    Tower.Training.StatScales.assign(64, 3.0f);
    // Without rules there is nothing to work the stats out from, so the spec's own are returned.
    EXPECT_EQ(Tower.GetBaseStats(nullptr).Damage, 40.0f);
}

TEST(BwSimState, RemovingADepartedEnemyByIdKillsOnlyALivingOneAndTakesWhatItCarries)
{
    FBwSimTestBoard Board;
    const int32 Head = Board.SpawnEnemy(500.0f);
    const int32 Living = Board.SpawnEnemy(450.0f);
    const int32 Dead = Board.SpawnEnemy(400.0f);
    const int32 Other = Board.SpawnEnemy(300.0f);
    Board.GetEnemy(Head).SegmentIds = {Living, Dead};
    Board.GetEnemy(Living).HeadId = Head;
    Board.GetEnemy(Dead).HeadId = Head;
    Board.State.KillEnemy(Board.GetEnemy(Dead));
    Board.Events.Clear();

    // An id the simulation never knew, and one killed already (by a tower in the same frame): nothing changes.
    Board.State.RemoveEnemyById(999);
    // Unlike KillEnemy, which reports a dead enemy again, removal by id stays silent for one
    // already dead.
    Board.State.RemoveEnemyById(Dead);
    EXPECT_TRUE(Board.Events.Lines.empty());
    EXPECT_EQ(Board.State.RemovedEnemyIds, TArray<int32>{Dead});

    // Takes the same course as a kill: the living segment goes first, then the head, and the dead
    // segment is passed over.
    Board.State.RemoveEnemyById(Head);
    const TArray<FString> Expected = {
        FString::Printf("OnEnemyVanished %d", Living),
        FString::Printf("OnEnemyRemoved %d", Living),
        FString::Printf("OnEnemyRemoved %d", Head),
    };
    EXPECT_EQ(Board.Events.Lines, Expected);
    EXPECT_EQ(Board.State.RemovedEnemyIds, (TArray<int32>{Dead, Living, Head}));
    // The enemy with no tie to the head is the one still walking.
    EXPECT_EQ(Board.State.WalkingIds, TArray<int32>{Other});
    EXPECT_TRUE(Board.GetEnemy(Other).IsAlive());
}
