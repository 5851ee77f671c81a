/*
 * Compares the road grid's answers with a plain scan of the whole road, over a lattice of spots
 * and several reaches. The road folds back on itself, so points far apart in road order can lie
 * close together on the ground. A second test covers which road and reach a grid belongs to, and
 * spots or roads with nothing to read.
 */
#include "AI/BwAIRoadGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A road that runs out, bends back past itself and ends in a tight loop, a point every 40 cm.
TArray<FVector> MakeWindingRoad()
{
    TArray<FVector> Road;
    for (int32 Step = 0; Step < 200; ++Step)
    {
        Road.emplace_back(-4000.0 + 40.0 * Step, -600.0, 0.0);
    }
    for (int32 Step = 0; Step < 200; ++Step)
    {
        Road.emplace_back(4000.0 - 40.0 * Step, 300.0 + 0.5 * Step, 0.0);
    }
    // The last angle is 119 x 0.05 = 5.95, a little short of a full turn of about 6.28, so the
    // loop comes back near its start without closing.
    for (int32 Step = 0; Step < 120; ++Step)
    {
        const double Angle = Step * 0.05;
        Road.emplace_back(-500.0 * std::cos(Angle), 1800.0 + 500.0 * std::sin(Angle), 0.0);
    }
    return Road;
}

// The road's points within the reach of the spot as the grid hands them out: its runs in order, less those it
// says lie beyond.
TArray<int32> PointsRead(const FBwAIRoadGrid& Grid, const FVector& Spot, const TArray<FVector>& Road,
                         const double Reach)
{
    TArray<int32> Points;
    int32 Previous = -1;
    for (const FBwAIRoadGrid::FRun& Run : Grid.Gather(Spot))
    {
        // Strictly greater, so two runs can't share a point; starting from -1 lets the first run
        // begin at point 0. Runs skipped below are held to this order too.
        EXPECT_GT(Run.First, Previous) << "runs come in road order";
        Previous = Run.Last;
        if (Grid.IsBeyond(Spot, Run))
        {
            continue;
        }
        for (int32 Point = Run.First; Point <= Run.Last; ++Point)
        {
            if (FVector::Dist2D(Spot, Road[static_cast<size_t>(Point)]) <= Reach)
            {
                Points.push_back(Point);
            }
        }
    }
    return Points;
}
} // namespace

TEST(BwAIRoadGridTest, ASpotReadsEveryRoadPointWithinItsReachInRoadOrder)
{
    const TArray<FVector> Road = MakeWindingRoad();
    for (const double Reach : {0.0, 150.0, 620.0, 1400.0})
    {
        const FBwAIRoadGrid Grid(Road, Reach);
        // The columns at both ends lie more than 1400 beyond the road's ends at X -4000 and 4000,
        // so spots with nothing in reach are covered too.
        for (double X = -5600.0; X <= 5600.0; X += 130.0)
        {
            for (double Y = -2400.0; Y <= 3400.0; Y += 110.0)
            {
                const FVector Spot(X, Y, 75.0);
                TArray<int32> Expected;
                for (int32 Point = 0; Point < static_cast<int32>(Road.size()); ++Point)
                {
                    if (FVector::Dist2D(Spot, Road[static_cast<size_t>(Point)]) <= Reach)
                    {
                        Expected.push_back(Point);
                    }
                }
                ASSERT_EQ(PointsRead(Grid, Spot, Road, Reach), Expected)
                    << "reach " << Reach << " at " << X << ", " << Y;
            }
        }
    }
}

TEST(BwAIRoadGridTest, AGridIsForItsOwnRoadAndReachAndReadsNothingOddly)
{
    const TArray<FVector> Road = MakeWindingRoad();
    const FBwAIRoadGrid Grid(Road, 620.0);
    EXPECT_TRUE(Grid.IsFor(Road, 620.0));
    EXPECT_FALSE(Grid.IsFor(Road, 621.0));
    TArray<FVector> Moved = Road;
    Moved[10].Y += 1.0;
    EXPECT_FALSE(Grid.IsFor(Moved, 620.0)) << "a road moved by a centimetre is another road";

    const double NaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(Grid.Gather(FVector(NaN, 0.0, 0.0)).empty());
    EXPECT_TRUE(Grid.Gather(FVector(90000.0, 0.0, 0.0)).empty()) << "far off the road";
    // Point 100 of the road lies exactly here (-4000 + 40 x 100 = 0), so a grid that returned
    // nothing for every spot would fail.
    EXPECT_FALSE(Grid.Gather(FVector(0.0, -600.0, 0.0)).empty());
    EXPECT_TRUE(FBwAIRoadGrid(TArray<FVector>(), 620.0).Gather(FVector::ZeroVector).empty());
}
