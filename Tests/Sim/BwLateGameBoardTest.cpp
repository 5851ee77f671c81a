// The late-game board's folded lane: the step benchmark and the late-game golden digests stand on it, so its fold
// must give the exact remainder wherever an enemy can stand, the board's edges above all.

#include "BwLateGameBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

TEST(BwLateGameBoard, TheFoldedLaneFoldsEveryDistanceOntoTheBoard)
{
    using namespace BwLateGameBoard;
    const float LastBoard = LaneLength - BoardLength;
    // Remainders worked by hand: floats near 40,000 lie 1/256 apart, near 1,960,000 1/8 apart.
    const struct
    {
        const char* Name;
        float Distance;
        double Folded;
    } Cases[] = {
        {"start", 0.0f, 0.0},
        {"negative zero, which the fold makes positive", -0.0f, 0.0},
        {"behind the start", -25.0f, 0.0},
        {"inside the first board", 12345.5f, 12345.5},
        {"just short of the board's end", std::nextafter(BoardLength, 0.0f), 39999.99609375},
        {"the board's end", BoardLength, 0.0},
        {"just past the board's end", std::nextafter(BoardLength, LaneLength), 0.00390625},
        {"many boards on", 1234567.0f, 34567.0},
        {"just short of a far board's end", std::nextafter(LastBoard, 0.0f), 39999.875},
        {"a far board's end", LastBoard, 0.0},
        {"the lane's end", LaneLength, 0.0},
        {"past the lane's end", 3.0f * LaneLength, 0.0},
    };
    const FFoldedLane Lane;
    for (const auto& Case : Cases)
    {
        const double Folded = Lane.GetLocationAtDistance(Case.Distance).X;
        // To the bit: a zero's sign too.
        EXPECT_EQ(std::memcmp(&Folded, &Case.Folded, sizeof(double)), 0)
            << Case.Name << ": " << Folded << " against " << Case.Folded;
    }
    EXPECT_TRUE(std::isnan(Lane.GetLocationAtDistance(std::numeric_limits<float>::quiet_NaN()).X));
}
