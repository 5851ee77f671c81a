/*
 * Checks the plain walk of enemies at two levels: the small helpers that add to a place and test
 * it against a grid cell, and whole walkers on a test board. The grid tests hold a quick answer
 * against the key worked out by division, and the cell an enemy is filed under against the place
 * it stands at. The speed tests let a walker settle until its speed is kept, then change something
 * that speed depends on and demand the bits a fresh calculation gives. The kept marks live on each
 * enemy and the stampede factor they were kept at lives in the state, so a change to either side
 * must reach the other. The helper tests that use SSE2 registers are built only where SSE2 is
 * there.
 */
#include "Sim/Movement/BwSimWalking.h"

#include "BwSimTestBoard.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace BwSimWalkingTestPrivate
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The first x of the cells whose key is the key of no cell (x cell -2^31, y cell 0).
constexpr double NoCellBandX = -1073741824000.0;

// Searches the grid one unit round the enemy's own place and looks for its id in the answer, so it
// tells whether the grid can find the enemy and not merely what key the enemy carries.
bool IsQueriedAt(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    TArray<int32> Ids;
    State.QueryEnemies(Enemy.Location, 1.0f, Ids);
    return std::find(Ids.begin(), Ids.end(), Enemy.Id) != Ids.end();
}
} // namespace BwSimWalkingTestPrivate

#if defined(__SSE2__)
// The sure answer is one-sided: true promises that the division gives the same key, while false
// promises nothing. Each sum is put to both forms of the test, the register's and the vector's,
// which must not differ.
TEST(BwSimWalking, ASumIsSurelyInItsCellOnlyWhereTheKeyOfItsPlaceIsThatCell)
{
    using BwSimWalkingTestPrivate::NaN;
    using BwSimWalkingTestPrivate::NoCellBandX;
    struct FCase
    {
        const char* Name;
        double X;
        double Y;
        // The cell asked about, which in the false cases is often not the one the place lies in.
        int64 Key;
        bool bSurely;
    };
    // Cell (2, -1) runs from 1000 to 1500 along x and from -500 to 0 along y, and the sure band
    // leaves out the last unit. So 1498.99 is sure, while 1499 and 1499.5 are not, although 1499.5
    // / 500 still rounds down to 2.
    const FCase Cases[] = {
        {"inside", 1100.0, -300.0, BwMakeGridCellKey(2, -1), true},
        {"the axes swapped", -300.0, 1100.0, BwMakeGridCellKey(2, -1), false},
        {"the band's start on both axes", 1000.0, -500.0, BwMakeGridCellKey(2, -1), true},
        {"just short of the band's end", 1498.99, -1.01, BwMakeGridCellKey(2, -1), true},
        {"the band's end", 1499.0, -300.0, BwMakeGridCellKey(2, -1), false},
        {"the cell's last unit", 1499.5, -300.0, BwMakeGridCellKey(2, -1), false},
        {"just before the cell", 999.99, -300.0, BwMakeGridCellKey(2, -1), false},
        {"just before the cell along y", 1100.0, -500.01, BwMakeGridCellKey(2, -1), false},
        {"minus nought, summed", -0.0, -0.0, BwMakeGridCellKey(0, 0), true},
        {"a tiny way below nought", -1e-300, 10.0, BwMakeGridCellKey(0, 0), false},
        {"not a number", NaN, 10.0, BwMakeGridCellKey(0, 0), false},
        {"not a number along y", 10.0, NaN, BwMakeGridCellKey(0, 0), false},
        {"infinitely far", std::numeric_limits<double>::infinity(), 10.0, BwMakeGridCellKey(0, 0), false},
        {"infinitely far back", 10.0, -std::numeric_limits<double>::infinity(), BwMakeGridCellKey(0, 0), false},
        {"in the band of the key of no cell", NoCellBandX + 10.0, 10.0, BwNoGridCell, true},
        {"past the band of the key of no cell", NoCellBandX - 10.0, 10.0, BwNoGridCell, false},
    };
    for (const FCase& Case : Cases)
    {
        // _mm_set_pd takes the high lane first, so x ends up in the low lane and y in the high
        // one. Adding nought makes this a true sum: -0.0 + 0.0 is +0.0, so the test is never
        // handed a minus nought.
        const __m128d Summed = _mm_add_pd(_mm_set_pd(Case.Y, Case.X), _mm_setzero_pd());
        const bool bSurely = BwIsSurelyInGridCellOfSum(Summed, Case.Key);
        EXPECT_EQ(bSurely, Case.bSurely) << Case.Name;
        // The place's own test of the same sum answers alike, and where either is sure the division agrees.
        FVector Sum;
        // Writes two doubles from X on, which fills X and Y because they lie next to each other. Z
        // is left alone and plays no part in the key.
        _mm_storeu_pd(&Sum.X, Summed);
        EXPECT_EQ(BwIsSurelyInGridCell(Sum, Case.Key), bSurely) << Case.Name;
        // An unsure place is not compared, since it may lie in the cell all the same, as x =
        // 1499.5 does in cell (2, -1).
        if (bSurely)
        {
            EXPECT_EQ(BwEnemyGridCellKey(Sum), Case.Key) << Case.Name;
        }
    }
}
#endif

#if defined(__SSE2__)
// The plain walk's nought, added where the place is read, turns a minus nought into a nought and leaves every other
// number as it is, bit for bit as the sum with the offset of nought: on all three axes, stored and returned alike.
TEST(BwSimWalking, AddingNoughtToAPlaceReadTurnsOnlyMinusNoughtsAndAgreesWithTheNoughtOffset)
{
    using BwSimWalkingTestPrivate::NaN;
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct FCase
    {
        const char* Name;
        FVector Placed;
    };
    // The smallest number below nought is a denormal: it must come through as it is and not be
    // rounded away to a nought. The mixed case puts a different odd value on each axis, so that
    // axes mistaken for one another show.
    const FCase Cases[] = {
        {"minus noughts", FVector(-0.0, -0.0, -0.0)},
        {"noughts", FVector(0.0, 0.0, 0.0)},
        {"ordinary numbers", FVector(1498.99, -300.25, 12.5)},
        {"the smallest numbers below nought", FVector(-4.9e-324, -4.9e-324, -4.9e-324)},
        {"not numbers and infinities", FVector(NaN, -Inf, Inf)},
    };
    for (const FCase& Case : Cases)
    {
        // Both helpers change the vector they are given, so each one works on its own copy of the
        // placed value.
        FVector Added = Case.Placed;
        const __m128d Returned = BwAddNoughtToRead(Added, BwReadXYFieldByField(Added));
        FVector Offset = Case.Placed;
        BwAddOffsetToRead(Offset, BwReadXYFieldByField(Offset), FVector::ZeroVector);
        // Bits are compared because == would call -0.0 and 0.0 equal, hiding the very change under
        // test, and would call a NaN unequal to itself.
        EXPECT_EQ(std::bit_cast<uint64>(Added.X), std::bit_cast<uint64>(Offset.X)) << Case.Name;
        EXPECT_EQ(std::bit_cast<uint64>(Added.Y), std::bit_cast<uint64>(Offset.Y)) << Case.Name;
        EXPECT_EQ(std::bit_cast<uint64>(Added.Z), std::bit_cast<uint64>(Offset.Z)) << Case.Name;
        // The returned pair holds x in the low lane and y in the high one; _mm_cvtsd_f64 reads
        // only the low lane, so y is first brought down by the unpack. Z is checked through the
        // vector alone.
        EXPECT_EQ(std::bit_cast<uint64>(_mm_cvtsd_f64(Returned)), std::bit_cast<uint64>(Added.X)) << Case.Name;
        EXPECT_EQ(std::bit_cast<uint64>(_mm_cvtsd_f64(_mm_unpackhi_pd(Returned, Returned))),
                  std::bit_cast<uint64>(Added.Y))
            << Case.Name;
    }
    // Worked by hand: a minus nought comes out a nought, the rest as they went in.
    FVector MinusNoughts(-0.0, -0.0, -0.0);
    BwAddNoughtToRead(MinusNoughts, BwReadXYFieldByField(MinusNoughts));
    EXPECT_EQ(std::bit_cast<uint64>(MinusNoughts.X), 0u);
    EXPECT_EQ(std::bit_cast<uint64>(MinusNoughts.Y), 0u);
    EXPECT_EQ(std::bit_cast<uint64>(MinusNoughts.Z), 0u);
    FVector Ordinary(1498.99, -300.25, 12.5);
    BwAddNoughtToRead(Ordinary, BwReadXYFieldByField(Ordinary));
    // Comparison by value is enough here, as none of the three numbers is a nought or a NaN.
    EXPECT_EQ(Ordinary, FVector(1498.99, -300.25, 12.5));
}
#endif

// Calls the walk directly, three steps for each case, and compares the filed key with the divided
// one after every step, so that a walker that is filed late shows at the step where it happens and
// not only at the end.
TEST(BwSimWalking, APlainWalkerIsFiledUnderTheKeyOfWhereItStandsAfterEveryStep)
{
    using BwSimWalkingTestPrivate::NaN;
    using BwSimWalkingTestPrivate::NoCellBandX;
    // Each walker walks 5 units a step along +x from its route's start, filed beforehand as the case leaves it.
    enum class EFiled : uint8
    {
        AsSpawned,
        InNoCell,
        TeleportedAway,
    };
    struct FCase
    {
        const char* Name;
        FVector Start;
        float Distance;
        EFiled Filed;
        // Whether the grid's query at its place finds it (not for a place that is not a number or off the grid).
        bool bQueried;
        // The key expected after the third step, written out by hand so that the result does not
        // rest on BwEnemyGridCellKey alone.
        int64 FinalKey;
    };
    // With 5 units a step, 492 goes to 497, 502 and 507, crossing the side at 500 on the second
    // step. From 494 the first step lands on 499, in the last unit, where the quick test is unsure
    // and the key has to come from the division. Starting at x = -20 with 10 walked, the places
    // are -5, 0 and 5, so the cell changes from -1 to 0.
    const FCase Cases[] = {
        {"staying inside its cell", FVector(1000.0, -300.0, 0.0), 100.0f, EFiled::AsSpawned, true,
         BwMakeGridCellKey(2, -1)},
        {"crossing into the next cell", FVector::ZeroVector, 492.0f, EFiled::AsSpawned, true, BwMakeGridCellKey(1, 0)},
        {"crossing into the cell before", FVector(-20.0, 0.0, 0.0), 10.0f, EFiled::AsSpawned, true,
         BwMakeGridCellKey(0, 0)},
        {"stopping in the cell's last unit", FVector::ZeroVector, 494.0f, EFiled::AsSpawned, true,
         BwMakeGridCellKey(1, 0)},
        {"filed in no cell", FVector(1000.0, 700.0, 0.0), 100.0f, EFiled::InNoCell, true, BwMakeGridCellKey(2, 1)},
        {"teleported to another cell", FVector::ZeroVector, 100.0f, EFiled::TeleportedAway, true,
         BwMakeGridCellKey(0, 0)},
        {"at a place that is not a number", FVector(NaN, 0.0, 0.0), 100.0f, EFiled::AsSpawned, false,
         BwMakeGridCellKey(0, 0)},
        {"off the grid, in no cell", FVector(NoCellBandX, 0.0, 0.0), 100.0f, EFiled::InNoCell, false, BwNoGridCell},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        // Far longer than the three steps need, so no case comes to the route's end.
        const TSharedPtr<IBwSimRoute> Route = MakeShared<FBwStraightTestRoute>(10000.0f, Case.Start);
        FBwSimEnemy& Enemy =
            Board.GetEnemy(Board.SpawnEnemy(BwMakeTestEnemyStats(100.0f, 300.0f), Case.Distance, Route));
        if (Case.Filed == EFiled::InNoCell)
        {
            // The walk now meets an enemy that is filed nowhere, and its first step has to file it
            // wherever the place has a cell.
            Board.State.ReleaseEnemy(Enemy);
        }
        else if (Case.Filed == EFiled::TeleportedAway)
        {
            // 5200 / 500 is 10.4, hence cell (10, 10). The distance walked stays at 100, so the
            // next step sets the enemy back on its route at 105, in cell (0, 0), and has to move
            // it between cells that are not neighbours.
            Board.State.SetEnemyLocation(Enemy.Id, FVector(5200.0, 5200.0, 0.0));
            ASSERT_EQ(Enemy.GridCell, BwMakeGridCellKey(10, 10)) << Case.Name;
        }
        // BwWalkPlainly is called below without the board's step, so the test itself has to make
        // sure that the enemy is one that walks plainly.
        ASSERT_TRUE(BwWalksPlainly(Board.State, Enemy)) << Case.Name;
        for (int32 Index = 0; Index < 3; ++Index)
        {
            BwWalkPlainly(Board.State, Enemy, *Route, Route->GetLength(), FBwSimTestBoard::StepSeconds, 1.0f);
            EXPECT_EQ(Enemy.GridCell, BwEnemyGridCellKey(Enemy.Location)) << Case.Name << ", step " << Index;
            if (Case.bQueried)
            {
                // A right key on the enemy is not enough: the grid's search must find it there as
                // well.
                EXPECT_TRUE(BwSimWalkingTestPrivate::IsQueriedAt(Board.State, Enemy))
                    << Case.Name << ", step " << Index;
            }
        }
        EXPECT_EQ(Enemy.GridCell, Case.FinalKey) << Case.Name;
        // Three steps of 5 units make 15, also where the place is not a number or the enemy was
        // moved away, since the distance does not depend on the place.
        EXPECT_FLOAT_EQ(Enemy.Distance, Case.Distance + 15.0f) << Case.Name;
    }
}

namespace BwSimWalkingTestPrivate
{
// The speed the walk works out afresh for the enemy as it stands, bit for bit.
uint32 FreshSpeedBits(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    // The factor is one plus the bonus, so no bonus means a factor of 1. Returning bits lets the
    // callers compare exactly, even where the speed is not a number.
    return std::bit_cast<uint32>(BwSlowedSpeed(Enemy, 1.0f + State.StampedeBonus));
}

// A board with the stampede on, whose factor moves with every tower built.
void TurnOnStampede(FBwSimTestBoard& Board)
{
    Board.Rules->MutatorRules.bStampede = true;
    Board.Rules->MutatorRules.StampedeMax = 0.5f;
    Board.Rules->MutatorRules.StampedePerTower = 0.05f;
}
} // namespace BwSimWalkingTestPrivate

// Every case follows one pattern: settle, write, then 30 steps with both walkers checked after
// each. The second walker is never written to directly, so it shows that its speed stays right
// when a neighbour's changes or the stampede grows for all.
TEST(BwSimWalking, AKeptSpeedIsTheFreshOneAfterEveryStepWhateverWritesWhatItReads)
{
    using BwSimWalkingTestPrivate::FreshSpeedBits;
    constexpr float NaNShare = std::numeric_limits<float>::quiet_NaN();
    struct FCase
    {
        const char* Name;
        // Written between two steps of a walker whose speed is kept.
        std::function<void(FBwSimTestBoard&, int32)> Write;
    };
    // The last two cases write through the slow's setter, which has to make the walk drop the kept
    // speed; a write past the setter is the business of the next test.
    const FCase Cases[] = {
        {"slowed", [](FBwSimTestBoard& Board, int32 Id) { Board.State.ApplySlow(Id, 0.5f, 10.0f, true); }},
        {"slowed, then slowed harder",
         [](FBwSimTestBoard& Board, int32 Id)
         {
             Board.State.ApplySlow(Id, 0.7f, 10.0f, true);
             // Two steps let the walk keep the speed of the first slow, so that the harder one has
             // a kept speed to overturn.
             Board.Step(2);
             Board.State.ApplySlow(Id, 0.4f, 10.0f, true);
         }},
        {"a slow refreshed at its strength",
         [](FBwSimTestBoard& Board, int32 Id)
         {
             Board.State.ApplySlow(Id, 0.6f, 10.0f, true);
             Board.Step(2);
             Board.State.ApplySlow(Id, 0.6f, 10.0f, true);
         }},
        {"a slow that ends", [](FBwSimTestBoard& Board, int32 Id) { Board.State.ApplySlow(Id, 0.5f, 0.1f, true); }},
        {"chilled until the chill ends",
         [](FBwSimTestBoard& Board, int32 Id) { Board.State.ApplyNovaChill(Id, 0.1f); }},
        {"a timed slow that ends",
         [](FBwSimTestBoard& Board, int32 Id) { Board.State.AddTimedSlow(Id, 0.4f, 0.1f, true); }},
        {"a timed slow over a slow",
         [](FBwSimTestBoard& Board, int32 Id)
         {
             Board.State.ApplySlow(Id, 0.8f, 10.0f, true);
             // The stronger slow runs out first, so the speed must change twice: down when it is
             // added, and back to that of the 0.8 slow when it ends.
             Board.State.AddTimedSlow(Id, 0.5f, 0.1f, true);
         }},
        {"a stampede grown by a tower",
         [](FBwSimTestBoard& Board, int32) {
             Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}),
                            FVector(0.0, 100000.0, 0.0));
         }},
        {"a slow below walking's floor",
         [](FBwSimTestBoard& Board, int32 Id) { Board.GetEnemy(Id).SetSlowMultiplier(0.01f); }},
        {"a slow that is not a number",
         [](FBwSimTestBoard& Board, int32 Id) { Board.GetEnemy(Id).SetSlowMultiplier(NaNShare); }},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        BwSimWalkingTestPrivate::TurnOnStampede(Board);
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), FVector(0.0, 100000.0, 0.0));
        const int32 Id = Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 300.0f), 100.0f);
        const int32 Other = Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 250.0f), 50.0f);
        Board.Step(3);
        // Without a kept speed at this point the write would have nothing to make stale, and the
        // case would pass without testing anything.
        ASSERT_EQ(Board.GetEnemy(Id).PlainWalk, EBwPlainWalk::KeptSpeed) << Case.Name;
        Case.Write(Board, Id);
        // At 300 units a second and 5 units a step, 30 steps are half a second: slows of 0.1
        // seconds end within the loop and those of 10 seconds outlast it.
        for (int32 Step = 0; Step < 30; ++Step)
        {
            Board.Step();
            // The answer is the id of the first enemy whose kept speed no longer matches, or 0 if
            // there is none.
            ASSERT_EQ(BwFirstStaleKeptSpeed(Board.State), 0) << Case.Name << ", step " << Step;
            for (const int32 Walker : {Id, Other})
            {
                const FBwSimEnemy& Enemy = Board.GetEnemy(Walker);
                EXPECT_EQ(std::bit_cast<uint32>(Enemy.Speed), FreshSpeedBits(Board.State, Enemy))
                    << Case.Name << ", step " << Step << ", enemy " << Walker;
            }
        }
        // Whatever the case left on it, the walk keeps its speed again.
        EXPECT_EQ(Board.GetEnemy(Id).PlainWalk, EBwPlainWalk::KeptSpeed) << Case.Name;
        EXPECT_EQ(Board.GetEnemy(Other).PlainWalk, EBwPlainWalk::KeptSpeed) << Case.Name;
    }
}

// Shows that the check for stale speeds used above can fail at all: each write changes a value
// without telling the walk, and the check must name that enemy.
TEST(BwSimWalking, AWriteOfWhatTheKeptSpeedReadsThatForgetsItIsFoundStale)
{
    struct FCase
    {
        const char* Name;
        std::function<void(FBwSimEnemy&)> Write;
    };
    // The first two change what the speed is worked out from, the third the kept result itself;
    // the check has to catch both kinds.
    const FCase Cases[] = {
        {"the slow written past its setter", [](FBwSimEnemy& Enemy) { Enemy.SlowMultiplier = 0.5f; }},
        {"the stats' speed", [](FBwSimEnemy& Enemy) { Enemy.Stats.Speed = 150.0f; }},
        {"the speed itself", [](FBwSimEnemy& Enemy) { Enemy.Speed = 0.0f; }},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Board;
        const int32 Id = Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 300.0f), 100.0f);
        Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 250.0f), 50.0f);
        Board.Step(2);
        ASSERT_EQ(BwFirstStaleKeptSpeed(Board.State), 0) << Case.Name;
        FBwSimEnemy& Enemy = Board.GetEnemy(Id);
        Case.Write(Enemy);
        EXPECT_EQ(BwFirstStaleKeptSpeed(Board.State), Id) << Case.Name;
        // Said so, the walk works it out afresh.
        Enemy.ForgetWalksPlainly();
        // Nothing has walked yet, but an enemy that no longer claims a kept speed is not counted
        // as stale.
        EXPECT_EQ(BwFirstStaleKeptSpeed(Board.State), 0) << Case.Name;
        Board.Step();
        EXPECT_EQ(Enemy.PlainWalk, EBwPlainWalk::KeptSpeed) << Case.Name;
        EXPECT_EQ(BwFirstStaleKeptSpeed(Board.State), 0) << Case.Name;
    }
}

// Gives the state one stampede factor after another and looks at whether the marks on the enemies
// survive: they do only if the factor is the one remembered.
TEST(BwSimWalking, ANewStampedeForgetsEveryKeptSpeed)
{
    FBwSimTestBoard Board;
    const int32 First = Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 300.0f), 10.0f);
    const int32 Second = Board.SpawnEnemy(BwMakeTestEnemyStats(1.0e6f, 200.0f), 20.0f);
    Board.Step();
    // The order matters, as each case is held against the factor the one before left behind, the
    // first against the 1 left by the board's step. 0.0 after -0.0 still forgets, though the two
    // are equal as numbers, so the factor is compared by its bits.
    const struct
    {
        float Stampede;
        bool bKept;
    } Cases[] = {{1.0f, true}, {1.25f, false}, {1.25f, true}, {-0.0f, false}, {0.0f, false}, {1.0f, false}};
    for (const auto& Case : Cases)
    {
        // Set by hand for every case, because a case that forgets leaves both marks unknown for
        // the next. One enemy gets each mark, as a new factor must clear an own pace just like a
        // kept speed.
        Board.GetEnemy(First).PlainWalk = EBwPlainWalk::KeptSpeed;
        Board.GetEnemy(Second).PlainWalk = EBwPlainWalk::OwnPace;
        BwKeepSpeedsAtStampede(Board.State, Case.Stampede);
        EXPECT_EQ(Board.GetEnemy(First).PlainWalk, Case.bKept ? EBwPlainWalk::KeptSpeed : EBwPlainWalk::Unknown)
            << Case.Stampede;
        EXPECT_EQ(Board.GetEnemy(Second).PlainWalk, Case.bKept ? EBwPlainWalk::OwnPace : EBwPlainWalk::Unknown)
            << Case.Stampede;
        // The factor is remembered exactly, sign of nought included; the next case relies on it.
        EXPECT_EQ(std::bit_cast<uint32>(Board.State.KeptSpeedStampede), std::bit_cast<uint32>(Case.Stampede));
    }
}
