#include "Sim/State/BwEnemiesAlongLine.h"
#include "Sim/State/BwEnemiesAlongLineWithin.h"

#include "BwSimTestBoard.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemyQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace BwEnemiesAlongLineTestPrivate
{
// Enemies of size 1 (radius 50) standing still at the points; returns their ids in order.
TArray<int32> Place(FBwSimTestBoard& Board, std::initializer_list<FVector> Points)
{
    TArray<int32> Ids;
    for (const FVector& Point : Points)
    {
        Ids.push_back(BwSpawnTestEnemyAt(Board, Point, BwMakeTestEnemyStats(100.0f, 0.0f)));
    }
    return Ids;
}

TArray<int32> IdsOf(const TArray<FBwRankedEnemy>& Ranked)
{
    TArray<int32> Ids;
    for (const FBwRankedEnemy& Entry : Ranked)
    {
        Ids.push_back(Entry.EnemyId);
    }
    return Ids;
}

// The distances along, compared exactly: a walk that worked them out by other sums would rank ties differently.
TArray<double> RanksOf(const TArray<FBwRankedEnemy>& Ranked)
{
    TArray<double> Ranks;
    for (const FBwRankedEnemy& Entry : Ranked)
    {
        Ranks.push_back(Entry.Rank);
    }
    return Ranks;
}

const auto Anyone = [](const FBwSimEnemy& /*Enemy*/) { return true; };
} // namespace BwEnemiesAlongLineTestPrivate

using namespace BwEnemiesAlongLineTestPrivate;

// A strip from (0, 0) along +X, 1000 long and 40 to either side; enemies have a radius of 50.
TEST(BwEnemiesAlongLine, TheTwoStartsDifferAtTheOriginAndAtTheFarEnd)
{
    FBwSimTestBoard Board;
    const TArray<int32> Ids = Place(Board, {
                                               FVector(0.0, 0.0, 0.0),    // level with the origin
                                               FVector(1030.0, 0.0, 0.0), // past the reach, within its radius
                                               FVector(500.0, 89.0, 0.0), // 89 across: 40 + 50 reaches it
                                               FVector(500.0, 91.0, 0.0), // just beyond
                                               FVector(-10.0, 0.0, 0.0),  // behind
                                           });
    FBwLineStrip Strip{FVector::ZeroVector, FVector(1.0, 0.0, 0.0), 1000.0, 40.0, EBwLineStart::Ahead};
    TArray<FBwRankedEnemy> Ahead;
    BwFindEnemiesAlongLine(Board.State, Strip, {Ids}, Anyone, Ahead);
    EXPECT_EQ(IdsOf(Ahead), TArray<int32>({Ids[2]}));

    Strip.Start = EBwLineStart::AtOrigin;
    TArray<FBwRankedEnemy> FromOrigin;
    BwFindEnemiesAlongLine(Board.State, Strip, {Ids}, Anyone, FromOrigin);
    EXPECT_EQ(IdsOf(FromOrigin), TArray<int32>({Ids[0], Ids[2], Ids[1]}));
    ASSERT_EQ(FromOrigin.size(), 3u);
    EXPECT_DOUBLE_EQ(FromOrigin[1].Rank, 500.0);
}

TEST(BwEnemiesAlongLine, NearestFirstEqualOnesInTheCandidatesOrderEachOnceAndTheFirstTargetAnywhere)
{
    FBwSimTestBoard Board;
    const TArray<int32> Ids =
        Place(Board, {
                         FVector(300.0, 20.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(300.0, -20.0, 0.0),
                         FVector(200.0, 400.0, 0.0), // far off the line
                     });
    FBwLineStrip Strip{FVector::ZeroVector, FVector(1.0, 0.0, 0.0), 1000.0, 40.0, EBwLineStart::AtOrigin};
    Strip.AlwaysId = Ids[3];
    const TArray<int32> Reversed = {Ids[2], Ids[1], Ids[0], Ids[3], Ids[1]};
    TArray<FBwRankedEnemy> Ranked;
    BwFindEnemiesAlongLine(Board.State, Strip, {Reversed, Ids}, Anyone, Ranked);
    EXPECT_EQ(IdsOf(Ranked), TArray<int32>({Ids[1], Ids[3], Ids[2], Ids[0]}));

    TArray<FBwRankedEnemy> Filtered;
    BwFindEnemiesAlongLine(
        Board.State, Strip, {Ids}, [&Ids](const FBwSimEnemy& Enemy) { return Enemy.Id != Ids[1]; }, Filtered);
    EXPECT_EQ(IdsOf(Filtered), TArray<int32>({Ids[3], Ids[0], Ids[2]}));
    // The first target belongs to the strip wherever it stands, but the filter still has the last word on it.
    TArray<FBwRankedEnemy> WithoutFirst;
    BwFindEnemiesAlongLine(
        Board.State, Strip, {Ids}, [&Ids](const FBwSimEnemy& Enemy) { return Enemy.Id != Ids[3]; }, WithoutFirst);
    EXPECT_EQ(IdsOf(WithoutFirst), TArray<int32>({Ids[1], Ids[0], Ids[2]}));
}

TEST(BwEnemiesAlongLine, AMaxCountKeepsTheNearestOfTheWholeListAndAsksTheFilterAboutNoneBeyond)
{
    FBwSimTestBoard Board;
    const TArray<int32> Ids = Place(Board, {
                                               FVector(400.0, 0.0, 0.0),
                                               FVector(200.0, 10.0, 0.0),
                                               FVector(300.0, 0.0, 0.0),
                                               FVector(200.0, -10.0, 0.0), // as far along as the second
                                               FVector(100.0, 0.0, 0.0),   // turned away by the filter
                                               FVector(250.0, 0.0, 0.0),
                                           });
    // Repeats, and the farthest first, so that entries are cut off after they were kept.
    const TArray<int32> Candidates = {Ids[0], Ids[2], Ids[1], Ids[2], Ids[3], Ids[4], Ids[5], Ids[0], Ids[1]};
    const auto NotTheNearest = [&Ids](const FBwSimEnemy& Enemy) { return Enemy.Id != Ids[4]; };
    for (const EBwLineStart Start : {EBwLineStart::Ahead, EBwLineStart::AtOrigin})
    {
        FBwLineStrip Strip{FVector::ZeroVector, FVector(1.0, 0.0, 0.0), 1000.0, 40.0, Start};
        TArray<FBwRankedEnemy> Whole;
        BwFindEnemiesAlongLine(Board.State, Strip, {Candidates}, NotTheNearest, Whole);
        ASSERT_EQ(IdsOf(Whole), TArray<int32>({Ids[1], Ids[3], Ids[5], Ids[2], Ids[0]}));
        for (const size_t MaxCount : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{9}})
        {
            int32 Asked = 0;
            TArray<FBwRankedEnemy> Nearest;
            BwFindEnemiesAlongLine(
                Board.State, Strip, {Candidates},
                [&](const FBwSimEnemy& Enemy)
                {
                    ++Asked;
                    return NotTheNearest(Enemy);
                },
                Nearest, MaxCount);
            const TArray<int32> WholeIds = IdsOf(Whole);
            EXPECT_EQ(IdsOf(Nearest),
                      TArray<int32>(WholeIds.begin(), WholeIds.begin() + std::min(MaxCount, WholeIds.size())))
                << "max " << MaxCount;
            if (MaxCount == 2)
            {
                // The 400, the 300, both at 200 and the 100; not the 250 nor the repeats, once two nearer are held.
                EXPECT_EQ(Asked, 5);
            }
        }

        // With a first target, or entries in the list already, the same nearest are kept.
        Strip.AlwaysId = Ids[0];
        TArray<FBwRankedEnemy> WithFirst;
        BwFindEnemiesAlongLine(Board.State, Strip, {Candidates}, NotTheNearest, WithFirst, 2);
        EXPECT_EQ(IdsOf(WithFirst), TArray<int32>({Ids[1], Ids[3]}));
        Strip.AlwaysId = 0;
        TArray<FBwRankedEnemy> Held{FBwRankedEnemy{Ids[5], 250.0}};
        BwFindEnemiesAlongLine(Board.State, Strip, {Candidates}, NotTheNearest, Held, 2);
        EXPECT_EQ(IdsOf(Held), TArray<int32>({Ids[1], Ids[3]}));
    }
}

// The walk of the grid's cells finds what the radius search's list gives the line search: ties in distance along
// across cells go to the lower id wherever the walk meets them, the cut keeps the nearest, and a held enemy
// comes after every grid enemy as far along.
TEST(BwEnemiesAlongLine, TheWalkOfTheCellsFindsWhatTheRadiusSearchGives)
{
    FBwSimTestBoard Board;
    // Cells are 500 across. The later of each pair of equals stands in a cell the walk reaches first.
    const TArray<int32> Ids = Place(Board, {
                                               FVector(300.0, 600.0, 0.0),
                                               FVector(300.0, -20.0, 0.0),
                                               FVector(1200.0, 40.0, 0.0),
                                               FVector(700.0, 300.0, 0.0),
                                               FVector(700.0, -300.0, 0.0),
                                               FVector(-400.0, 100.0, 0.0),
                                               FVector(1600.0, -650.0, 0.0),
                                               FVector(1200.0, -450.0, 0.0),
                                           });
    // The last one is held by a tower: still hit where it is, listed after the grid's.
    FBwSimEnemy& Held = *Board.State.FindEnemy(Ids[7]);
    Held.bHeld = true;
    Held.HolderTowerId = 1;
    Board.State.HeldIds.push_back(Ids[7]);
    const auto NotTheThird = [&Ids](const FBwSimEnemy& Enemy) { return Enemy.Id != Ids[2]; };
    struct FCase
    {
        const char* Name;
        FBwLineStrip Strip;
        FVector Centre;
        float Radius;
    };
    const FCase Cases[] = {
        {"along +X",
         {FVector::ZeroVector, FVector(1.0, 0.0, 0.0), 2000.0, 700.0, EBwLineStart::Ahead},
         FVector(800.0, 0.0, 0.0),
         1200.0f},
        {"from the origin",
         {FVector::ZeroVector, FVector(1.0, 0.0, 0.0), 1500.0, 500.0, EBwLineStart::AtOrigin},
         FVector::ZeroVector,
         1800.0f},
        {"a small circle",
         {FVector::ZeroVector, FVector(1.0, 0.0, 0.0), 2000.0, 700.0, EBwLineStart::Ahead},
         FVector(500.0, 0.0, 0.0),
         450.0f},
        {"back along -X",
         {FVector(1800.0, 0.0, 0.0), FVector(-1.0, 0.0, 0.0), 2500.0, 700.0, EBwLineStart::Ahead},
         FVector(900.0, 0.0, 0.0),
         1500.0f},
    };
    for (const FCase& Case : Cases)
    {
        // A list with no room takes no one.
        for (const size_t MaxCount :
             {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}, std::numeric_limits<size_t>::max()})
        {
            TArray<int32> Around;
            Board.State.FindEnemiesInRadius(Case.Centre, Case.Radius, Around);
            TArray<FBwRankedEnemy> Listed;
            BwFindEnemiesAlongLine(Board.State, Case.Strip, {Around}, NotTheThird, Listed, MaxCount);
            TArray<FBwRankedEnemy> Walked;
            BwFindEnemiesAlongLineWithin(Board.State, Case.Strip, Case.Centre, Case.Radius, NotTheThird, Walked,
                                         MaxCount);
            EXPECT_EQ(IdsOf(Walked), IdsOf(Listed)) << Case.Name << ", max " << MaxCount;
            EXPECT_EQ(RanksOf(Walked), RanksOf(Listed)) << Case.Name << ", max " << MaxCount;
        }
    }
    // The pair at 300 along: the lower id first, though the walk meets the other first.
    TArray<FBwRankedEnemy> Pair;
    BwFindEnemiesAlongLineWithin(Board.State, Cases[0].Strip, Cases[0].Centre, Cases[0].Radius, NotTheThird, Pair, 2);
    EXPECT_EQ(IdsOf(Pair), TArray<int32>({Ids[0], Ids[1]}));
}

// The walk of the cells at every slant: over a crowd of every spacing, with enemies a hair either side of the
// cells' sides, strips that graze those sides and large enemies whose radius alone reaches a strip from a cell it
// does not cross, it finds what the whole list gives.
TEST(BwEnemiesAlongLine, TheWalkAtEverySlantFindsWhatTheWholeListGives)
{
    struct FCase
    {
        const char* Name;
        FVector Origin;
        double HalfWidth;
        EBwLineStart Start;
    };
    // The grazing ones pass 69.5 from an enemy a hair inside the next cell: within its radius (50) and 20.
    const FCase Cases[] = {
        {"a narrow lance", FVector(30.0, 300.0, 0.0), 20.0, EBwLineStart::Ahead},
        {"a wide lance", FVector(-510.0, 490.0, 0.0), 160.0, EBwLineStart::Ahead},
        {"grazing a row of cells", FVector(0.0, 430.5, 0.0), 20.0, EBwLineStart::Ahead},
        {"grazing a column of cells", FVector(430.5, -200.0, 0.0), 20.0, EBwLineStart::Ahead},
        {"a line from a side", FVector(500.0, 0.0, 0.0), 10.0, EBwLineStart::AtOrigin},
        {"no width", FVector(0.0, 1000.0, 0.0), 0.0, EBwLineStart::AtOrigin},
    };
    constexpr double Reach = 1700.0;
    // Sizes of the three loners: alike to the crowd, then large (radius 300).
    for (const float LonerSize : {1.0f, 6.0f})
    {
        FBwSimTestBoard Board;
        const auto Spawn = [&Board](const double X, const double Y, const float Size = 1.0f)
        { BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f, Size)); };
        for (double X = -1480.0; X <= 1500.0; X += 130.0)
        {
            for (double Y = -1490.0; Y <= 1500.0; Y += 170.0)
            {
                Spawn(X, Y);
            }
        }
        // On and a hair either side of the sides of cells (500 across).
        for (const double Side : {-1000.0, -500.0, 0.0, 500.0, 1000.0})
        {
            for (const double Hair : {-1e-9, 0.0, 1e-9, 0.4})
            {
                Spawn(Side + Hair, 0.5 * Side - Hair + 30.0);
                Spawn(0.3 * Side + 60.0, Side + Hair);
            }
        }
        Spawn(760.0, 740.0, LonerSize);
        Spawn(-260.0, 1240.0, LonerSize);
        // 205 past the narrow lance, in a cell it does not cross.
        Spawn(700.0, 505.0, LonerSize);

        for (const FCase& Case : Cases)
        {
            for (const double Degrees : {0.0, 17.0, 45.0, 90.0, 133.0, 180.0, 200.0, 270.0, 311.0})
            {
                const double Angle = Degrees * 3.14159265358979323846 / 180.0;
                const FBwLineStrip Strip{Case.Origin, FVector(std::cos(Angle), std::sin(Angle), 0.0), Reach,
                                         Case.HalfWidth, Case.Start};
                const FVector Middle = Case.Origin + Strip.Direction * (0.5 * Reach);
                // The circle round the strip's middle that a lance searches, one that takes every cell, and one round
                // the origin as a tower's line searches, whose cells lie mostly behind or beside the strip.
                const std::pair<FVector, float> Circles[] = {
                    {Middle, static_cast<float>(std::sqrt(0.25 * Reach * Reach + 400.0 * 400.0))},
                    {Middle, 1e6f},
                    {Case.Origin, static_cast<float>(Reach + 400.0)},
                };
                for (const auto& [Centre, Radius] : Circles)
                {
                    // Cut short, the walk's list fills early and then takes in nearer ones past its last, many of
                    // them as far along as others (the crowd stands in rows and columns).
                    for (const size_t MaxCount : {size_t{2}, size_t{7}, std::numeric_limits<size_t>::max()})
                    {
                        TArray<int32> Around;
                        Board.State.FindEnemiesInRadius(Centre, Radius, Around);
                        TArray<FBwRankedEnemy> Listed;
                        BwFindEnemiesAlongLine(Board.State, Strip, {Around}, Anyone, Listed, MaxCount);
                        TArray<FBwRankedEnemy> Walked;
                        BwFindEnemiesAlongLineWithin(Board.State, Strip, Centre, Radius, Anyone, Walked, MaxCount);
                        EXPECT_EQ(IdsOf(Walked), IdsOf(Listed))
                            << Case.Name << " at " << Degrees << " degrees, loners of " << LonerSize << ", radius "
                            << Radius << ", max " << MaxCount;
                        EXPECT_EQ(RanksOf(Walked), RanksOf(Listed)) << Case.Name << " at " << Degrees << " degrees";
                    }
                }
            }
        }
    }
}

namespace BwEnemiesAlongLineTestPrivate
{
// The walk's answer worked out the long way: every enemy the board holds, by the strip's own definition, ranked by
// distance along with a stable sort over the grid's in id order and then the held ones in their list's order.
TArray<FBwRankedEnemy> ScanEveryEnemy(const FBwSimState& State, const TArray<int32>& Ids, const FBwLineStrip& Strip,
                                      const FVector& Centre, const float Radius, const int32 Refused,
                                      const size_t MaxCount)
{
    const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
    TArray<FBwRankedEnemy> Found;
    const auto Offer = [&](const FBwSimEnemy& Enemy)
    {
        const double OffsetX = Enemy.Location.X - Strip.Origin.X;
        const double OffsetY = Enemy.Location.Y - Strip.Origin.Y;
        const double Along = OffsetX * Strip.Direction.X + OffsetY * Strip.Direction.Y;
        const double Across = std::fabs(OffsetX * Strip.Direction.Y - OffsetY * Strip.Direction.X);
        const double EnemyRadius = static_cast<double>(Enemy.GetRadius());
        const bool bAlong = Strip.Start == EBwLineStart::Ahead ? Along > 0.0 && Along <= Strip.Reach
                                                               : Along >= 0.0 && Along <= Strip.Reach + EnemyRadius;
        if (FVector::DistSquared2D(Enemy.Location, Centre) <= RadiusSquared && bAlong &&
            Across <= Strip.HalfWidth + EnemyRadius && Enemy.Id != Refused)
        {
            Found.push_back(FBwRankedEnemy{Enemy.Id, Along});
        }
    };
    for (const int32 EnemyId : Ids)
    {
        const FBwSimEnemy& Enemy = *State.FindEnemy(EnemyId);
        if (Enemy.IsAlive())
        {
            Offer(Enemy);
        }
    }
    for (const int32 EnemyId : State.HeldIds)
    {
        const FBwSimEnemy& Enemy = *State.FindEnemy(EnemyId);
        if (BwIsHeldOffTheGrid(Enemy))
        {
            Offer(Enemy);
        }
    }
    std::stable_sort(Found.begin(), Found.end(),
                     [](const FBwRankedEnemy& Left, const FBwRankedEnemy& Right) { return Left.Rank < Right.Rank; });
    Found.resize(std::min(Found.size(), MaxCount));
    return Found;
}
} // namespace BwEnemiesAlongLineTestPrivate

// The walk against a scan of every enemy, on a board whose nearest enemies along the strips are dead or held, with
// pairs as far along on either side of the line filed in cells the walk meets the later one's first, enemies on and
// a hair either side of the cells' sides, strips of no length and points that are not numbers.
TEST(BwEnemiesAlongLine, TheWalkFindsWhatAScanOfEveryEnemyFinds)
{
    FBwSimTestBoard Board;
    TArray<int32> Ids;
    const auto Spawn = [&](const double X, const double Y)
    {
        Ids.push_back(BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f)));
        return Ids.back();
    };
    // The crowd along +X from the origin: the ones below the line (cell row -1) come later in id but first in the
    // walk's column; each pair is as far along.
    for (double X = 60.0; X <= 1400.0; X += 110.0)
    {
        Spawn(X, 20.0);
        Spawn(X, -20.0);
    }
    // On and a hair either side of the side at 500 and of the row's side at 0.
    for (const double Hair : {-1e-9, 0.0, 1e-9})
    {
        Spawn(500.0 + Hair, 35.0);
        Spawn(250.0, Hair);
    }
    // The nearest along every strip from the origin: one dead, waiting for its purge, and one held by a tower, which
    // is listed after the grid's; a second held one is let go and filed again.
    Board.State.FindEnemy(Spawn(5.0, 0.0))->bDead = true;
    const int32 HeldId = Spawn(10.0, 5.0);
    const int32 LetGoId = Spawn(12.0, -5.0);
    for (const int32 EnemyId : {HeldId, LetGoId})
    {
        FBwSimEnemy& Held = *Board.State.FindEnemy(EnemyId);
        Held.bHeld = true;
        Held.HolderTowerId = 1;
        Board.State.HeldIds.push_back(EnemyId);
    }
    Board.State.FindEnemy(LetGoId)->bHeld = false;
    const double Nan = std::numeric_limits<double>::quiet_NaN();
    const double Infinity = std::numeric_limits<double>::infinity();
    struct FCase
    {
        const char* Name;
        FBwLineStrip Strip;
        FVector Centre;
        float Radius;
    };
    const FVector AlongX(1.0, 0.0, 0.0);
    const FCase Cases[] = {
        {"ahead along +X", {FVector::ZeroVector, AlongX, 1200.0, 30.0, EBwLineStart::Ahead}, {600.0, 0.0, 0.0}, 650.0f},
        {"from the origin along +X",
         {FVector::ZeroVector, AlongX, 1200.0, 30.0, EBwLineStart::AtOrigin},
         {600.0, 0.0, 0.0},
         700.0f},
        {"a circle smaller than the strip",
         {FVector::ZeroVector, AlongX, 1200.0, 30.0, EBwLineStart::Ahead},
         {300.0, 0.0, 0.0},
         260.0f},
        {"down the side of a column of cells",
         {FVector(500.0, -800.0, 0.0), FVector(0.0, 1.0, 0.0), 1600.0, 0.0, EBwLineStart::Ahead},
         {500.0, 0.0, 0.0},
         800.0f},
        {"back along -X",
         {FVector(1450.0, 0.0, 0.0), FVector(-1.0, 0.0, 0.0), 1500.0, 10.0, EBwLineStart::Ahead},
         {700.0, 0.0, 0.0},
         800.0f},
        {"no length ahead",
         {FVector(500.0, 0.0, 0.0), AlongX, 0.0, 40.0, EBwLineStart::Ahead},
         {500.0, 0.0, 0.0},
         200.0f},
        {"no length from the origin",
         {FVector(500.0, 0.0, 0.0), AlongX, 0.0, 40.0, EBwLineStart::AtOrigin},
         {500.0, 0.0, 0.0},
         200.0f},
        {"everywhere", {FVector::ZeroVector, AlongX, 1200.0, 30.0, EBwLineStart::Ahead}, {600.0, 0.0, 0.0}, 1e7f},
        {"an origin not a number",
         {FVector(Nan, 0.0, 0.0), AlongX, 1200.0, 30.0, EBwLineStart::AtOrigin},
         {600.0, 0.0, 0.0},
         700.0f},
        {"a direction not a number",
         {FVector::ZeroVector, FVector(Nan, Nan, 0.0), 1200.0, 30.0, EBwLineStart::Ahead},
         {600.0, 0.0, 0.0},
         700.0f},
        {"a centre not a number",
         {FVector::ZeroVector, AlongX, 1200.0, 30.0, EBwLineStart::Ahead},
         {Nan, Nan, 0.0},
         700.0f},
        {"an infinite origin",
         {FVector(-Infinity, 0.0, 0.0), AlongX, Infinity, 30.0, EBwLineStart::AtOrigin},
         {600.0, 0.0, 0.0},
         700.0f},
        {"an infinite centre",
         {FVector::ZeroVector, AlongX, 1200.0, 30.0, EBwLineStart::Ahead},
         {Infinity, 0.0, 0.0},
         700.0f},
        {"an infinite radius",
         {FVector::ZeroVector, AlongX, 1200.0, 30.0, EBwLineStart::AtOrigin},
         {600.0, 0.0, 0.0},
         std::numeric_limits<float>::infinity()},
    };
    // Refusing the first of a pair as far along leaves the other in its place.
    const int32 Refused = Ids[6];
    const auto NotRefused = [Refused](const FBwSimEnemy& Enemy) { return Enemy.Id != Refused; };
    for (const FCase& Case : Cases)
    {
        for (const size_t MaxCount : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{6}, size_t{100}})
        {
            TArray<FBwRankedEnemy> Walked;
            BwFindEnemiesAlongLineWithin(Board.State, Case.Strip, Case.Centre, Case.Radius, NotRefused, Walked,
                                         MaxCount);
            const TArray<FBwRankedEnemy> Scanned =
                ScanEveryEnemy(Board.State, Ids, Case.Strip, Case.Centre, Case.Radius, Refused, MaxCount);
            EXPECT_EQ(IdsOf(Walked), IdsOf(Scanned)) << Case.Name << ", max " << MaxCount;
            EXPECT_EQ(RanksOf(Walked), RanksOf(Scanned)) << Case.Name << ", max " << MaxCount;
        }
    }

    // Pinned by hand: ahead along +X the held one comes first and the let-go one, filed again, next; the dead one
    // never; then the pair at 60, the lower id first though the walk meets the other first.
    TArray<FBwRankedEnemy> Nearest;
    BwFindEnemiesAlongLineWithin(Board.State, Cases[0].Strip, Cases[0].Centre, Cases[0].Radius, Anyone, Nearest, 4);
    EXPECT_EQ(IdsOf(Nearest), TArray<int32>({HeldId, LetGoId, Ids[0], Ids[1]}));
}

// The walk over cells of several batches each (a crowd 40 apart fills a cell 500 across with about 150): the list
// fills in a cell's first batch and its cut falls within later ones, ties as far along stand in one batch and across
// two, and every seventh enemy of the crowd lies dead waiting for its purge. It finds what a scan of every enemy
// finds.
TEST(BwEnemiesAlongLine, TheWalkOverCrowdedCellsFindsWhatAScanOfEveryEnemyFinds)
{
    FBwSimTestBoard Board;
    TArray<int32> Ids;
    int32 Count = 0;
    for (double X = -980.0; X <= 980.0; X += 40.0)
    {
        for (double Y = -980.0; Y <= 980.0; Y += 40.0)
        {
            // Every other column a hair off the lattice, so that not every row ties.
            const double Hair = (++Count % 2 == 0) ? 1e-7 * static_cast<double>(Count % 5) : 0.0;
            Ids.push_back(BwSpawnTestEnemyAt(Board, FVector(X + Hair, Y, 0.0), BwMakeTestEnemyStats(100.0f, 0.0f)));
            if (Count % 7 == 0)
            {
                Board.State.FindEnemy(Ids.back())->bDead = true;
            }
        }
    }
    const int32 Refused = Ids[Ids.size() / 2 + 3];
    const auto NotRefused = [Refused](const FBwSimEnemy& Enemy) { return Enemy.Id != Refused; };
    constexpr double Reach = 900.0;
    for (const FVector& Origin : {FVector(-600.0, 20.0, 0.0), FVector(0.0, 0.0, 0.0), FVector(300.0, -450.0, 0.0)})
    {
        for (const double Degrees : {0.0, 30.0, 90.0, 180.0, 225.0, 300.0})
        {
            const double Angle = Degrees * 3.14159265358979323846 / 180.0;
            const FBwLineStrip Strip{Origin, FVector(std::cos(Angle), std::sin(Angle), 0.0), Reach, 30.0,
                                     EBwLineStart::Ahead};
            const FVector Middle = Origin + Strip.Direction * (0.5 * Reach);
            const float Radius = static_cast<float>(std::sqrt(0.25 * Reach * Reach + 80.0 * 80.0) + 1.0);
            for (const size_t MaxCount :
                 {size_t{1}, size_t{3}, size_t{9}, size_t{40}, std::numeric_limits<size_t>::max()})
            {
                TArray<FBwRankedEnemy> Walked;
                BwFindEnemiesAlongLineWithin(Board.State, Strip, Middle, Radius, NotRefused, Walked, MaxCount);
                const TArray<FBwRankedEnemy> Scanned =
                    ScanEveryEnemy(Board.State, Ids, Strip, Middle, Radius, Refused, MaxCount);
                EXPECT_EQ(IdsOf(Walked), IdsOf(Scanned))
                    << "from " << Origin.X << ", " << Origin.Y << " at " << Degrees << " degrees, max " << MaxCount;
                EXPECT_EQ(RanksOf(Walked), RanksOf(Scanned)) << Degrees << " degrees, max " << MaxCount;
            }
        }
    }
}
