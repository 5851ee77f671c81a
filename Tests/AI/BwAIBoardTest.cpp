#include "AI/BwAIBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// What the grid must always answer: the plain test against every tower.
bool OverlapsByList(const FVector& Spot, const double Footprint, const TArray<FBwAIBoardTower>& Towers)
{
    for (const FBwAIBoardTower& Tower : Towers)
    {
        if (FVector::Dist2D(Spot, Tower.Location) < Footprint + static_cast<double>(Tower.Footprint))
        {
            return true;
        }
    }
    return false;
}

// The towers and a row of others far off, enough that the board reads them through its cells.
TArray<FBwAIBoardTower> WithFarRow(TArray<FBwAIBoardTower> Towers)
{
    for (int32 Index = 0; Index < 40; ++Index)
    {
        Towers.push_back({FVector(-6000.0 + 300.0 * Index, 30000.0, 0.0), 100.0f});
    }
    return Towers;
}

FBwAIBoard MakeBoard(const TArray<FBwAIBoardTower>& Towers)
{
    FBwAIBoard Board;
    Board.Towers = WithFarRow(Towers);
    Board.TowerGrid.Build(Board.Towers);
    return Board;
}
} // namespace

TEST(BwAIBoardTest, TheTowerGridAnswersAsTheWholeListOnEveryBoard)
{
    struct FCase
    {
        const char* What;
        TArray<FBwAIBoardTower> Towers;
    };
    TArray<FBwAIBoardTower> Rows;
    for (int32 Index = 0; Index < 200; ++Index)
    {
        // Mixed footprints on a grid beside a road, as a late board stands.
        Rows.push_back({FVector(-5200.0 + 260.0 * (Index % 40), -3600.0 + 1800.0 * (Index / 40), 50.0 * (Index % 3)),
                        Index % 7 == 0 ? 140.0f : 90.0f + static_cast<float>(Index % 5) * 7.3f});
    }
    const FCase Cases[] = {
        {"a late board", Rows},
        {"one tower", {{FVector(120.0, -40.0, 0.0), 100.0f}}},
        {"towers on one line", {{FVector(0.0, 0.0, 0.0), 80.0f}, {FVector(0.0, 700.0, 0.0), 120.0f}}},
        {"towers far apart", {{FVector(-90000.0, 0.0, 0.0), 100.0f}, {FVector(90000.0, 50000.0, 0.0), 60.0f}}},
        {"towers on one spot", {{FVector(10.0, 10.0, 0.0), 100.0f}, {FVector(10.0, 10.0, 0.0), 30.0f}}},
        {"no footprints", {{FVector(0.0, 0.0, 0.0), 0.0f}, {FVector(400.0, 0.0, 0.0), 0.0f}}},
    };
    for (const FCase& Case : Cases)
    {
        const FBwAIBoard Board = MakeBoard(Case.Towers);
        int32 Overlapping = 0;
        for (double X = -6000.0; X <= 6000.0; X += 37.0)
        {
            for (double Y = -4000.0; Y <= 4000.0; Y += 41.0)
            {
                for (const double Footprint : {0.0, 60.0, 110.0})
                {
                    const FVector Spot(X, Y, 0.0);
                    const bool bExpected = OverlapsByList(Spot, Footprint, Board.Towers);
                    ASSERT_EQ(Board.OverlapsTower(Spot, Footprint), bExpected)
                        << Case.What << " at " << X << ", " << Y << " for a footprint of " << Footprint;
                    Overlapping += bExpected ? 1 : 0;
                }
            }
        }
        // Each board is near enough to the spots for the check to mean something, bar the far one.
        EXPECT_EQ(Overlapping > 0, std::string(Case.What) != "towers far apart") << Case.What;
    }
}

TEST(BwAIBoardTest, TheTowerGridDecidesAtTheEdgeOfTheFootprints)
{
    const FBwAIBoard Board = MakeBoard({{FVector(0.0, 0.0, 0.0), 100.0f}, {FVector(1000.0, 0.0, 0.0), 50.0f}});
    struct FCase
    {
        FVector Spot;
        double Footprint;
        bool bOverlaps;
    };
    const FCase Cases[] = {
        {FVector(199.0, 0.0, 900.0), 100.0, true}, // height doesn't count
        {FVector(200.0, 0.0, 0.0), 100.0, false},  // touching is not overlapping
        {FVector(0.0, -199.9, 0.0), 100.0, true},   {FVector(900.0, 0.0, 0.0), 60.0, true},
        {FVector(500.0, 0.0, 0.0), 60.0, false},    {FVector(1000.0, 400.0, 0.0), 349.0, false},
        {FVector(1000.0, 400.0, 0.0), 351.0, true}, // a large tower reaches past the grid's cells
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Board.OverlapsTower(Case.Spot, Case.Footprint), Case.bOverlaps)
            << Case.Spot.X << ", " << Case.Spot.Y << " for " << Case.Footprint;
    }
}

TEST(BwAIBoardTest, ABoardWithoutItsGridOrWithOddNumbersStillReadsItsTowers)
{
    // A board filled by hand has no grid: the whole list is read.
    FBwAIBoard ByHand;
    ByHand.Towers = {{FVector(0.0, 0.0, 0.0), 100.0f}};
    EXPECT_TRUE(ByHand.OverlapsTower(FVector(150.0, 0.0, 0.0), 60.0));
    EXPECT_FALSE(ByHand.OverlapsTower(FVector(170.0, 0.0, 0.0), 60.0));
    EXPECT_FALSE(FBwAIBoard().OverlapsTower(FVector::ZeroVector, 100.0));

    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Infinity = std::numeric_limits<double>::infinity();
    const FBwAIBoard Board = MakeBoard({{FVector(0.0, 0.0, 0.0), 100.0f}});
    EXPECT_FALSE(Board.OverlapsTower(FVector(NaN, 0.0, 0.0), 60.0));
    EXPECT_FALSE(Board.OverlapsTower(FVector(0.0, 0.0, 0.0), NaN));
    EXPECT_TRUE(Board.OverlapsTower(FVector(0.0, 0.0, 0.0), Infinity));
    EXPECT_FALSE(Board.OverlapsTower(FVector(Infinity, 0.0, 0.0), 60.0));

    // A tower that stands nowhere leaves the grid unbuilt, and the list still answers.
    const FBwAIBoard Odd = MakeBoard({{FVector(0.0, 0.0, 0.0), 100.0f}, {FVector(Infinity, 0.0, 0.0), 10.0f}});
    EXPECT_TRUE(Odd.OverlapsTower(FVector(120.0, 0.0, 0.0), 60.0));
    EXPECT_FALSE(Odd.OverlapsTower(FVector(400.0, 0.0, 0.0), 60.0));
}
