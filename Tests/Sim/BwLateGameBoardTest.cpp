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
    // The walk asks with the walker's cursor, which keeps the board it stood on: one never used, one on the far
    // board, one left by another route's places, and one carried from case to case, so that each case meets a
    // cursor on the wrong board as well as on its own.
    FBwRouteCursor Carried;
    for (const auto& Case : Cases)
    {
        const double Folded = Lane.GetLocationAtDistance(Case.Distance).X;
        // To the bit: a zero's sign too.
        EXPECT_EQ(std::memcmp(&Folded, &Case.Folded, sizeof(double)), 0)
            << Case.Name << ": " << Folded << " against " << Case.Folded;
        for (const uint16 Start : {uint16(0), uint16(49), uint16(65535)})
        {
            FBwRouteCursor Cursor{Start};
            FVector Location;
            FRotator Rotation;
            Lane.GetPlaceAtDistanceFrom(Cursor, Case.Distance, Location, Rotation);
            // Asked again from the board the first ask left.
            FVector Again;
            Lane.GetPlaceAtDistanceFrom(Cursor, Case.Distance, Again, Rotation);
            EXPECT_EQ(std::memcmp(&Location.X, &Case.Folded, sizeof(double)), 0)
                << Case.Name << " from board " << Start << ": " << Location.X;
            EXPECT_EQ(std::memcmp(&Again.X, &Case.Folded, sizeof(double)), 0) << Case.Name << " asked again";
        }
        FVector Location;
        FRotator Rotation;
        Lane.GetPlaceAtDistanceFrom(Carried, Case.Distance, Location, Rotation);
        EXPECT_EQ(std::memcmp(&Location.X, &Case.Folded, sizeof(double)), 0) << Case.Name << " with the carried cursor";
    }
    EXPECT_TRUE(std::isnan(Lane.GetLocationAtDistance(std::numeric_limits<float>::quiet_NaN()).X));
    FVector Location;
    FRotator Rotation;
    Lane.GetPlaceAtDistanceFrom(Carried, std::numeric_limits<float>::quiet_NaN(), Location, Rotation);
    EXPECT_TRUE(std::isnan(Location.X));
}

// A walker's cursor carried along its walk, step by step over several boards' ends, finds every place the fold
// gives, to the bit.
TEST(BwLateGameBoard, AWalkersCursorFindsTheFoldsPlaceAllAlongItsWalk)
{
    using namespace BwLateGameBoard;
    const FFoldedLane Lane;
    FBwRouteCursor Cursor;
    int32 Mismatches = 0;
    // Float steps as the walk takes them, from a little behind one board's end to past a third one's, landing on
    // each end exactly.
    float Distance = BoardLength - 20.0f;
    for (int32 Step = 0; Step < 20000 && Mismatches < 5; ++Step, Distance += 5.0f)
    {
        const double Folded = Lane.GetLocationAtDistance(Distance).X;
        FVector Location;
        FRotator Rotation;
        Lane.GetPlaceAtDistanceFrom(Cursor, Distance, Location, Rotation);
        if (std::memcmp(&Location.X, &Folded, sizeof(double)) != 0)
        {
            ++Mismatches;
            ADD_FAILURE() << "at " << Distance << ": " << Location.X << " against " << Folded;
        }
    }
    EXPECT_GT(Distance, 3.0f * BoardLength);
}

// The samples the lane keeps for the searches along it are its places, every sample to the lane's end, so that a
// search finds on them what it found working each place out: the nearest distance from a point, ties to the earlier.
TEST(BwLateGameBoard, TheLanesKeptSamplesAreItsPlaces)
{
    using namespace BwLateGameBoard;
    const FFoldedLane Lane;
    const TArray<FVector>* const Kept = Lane.GetSampleLocations();
    ASSERT_NE(Kept, nullptr);
    ASSERT_EQ(Kept->size(), static_cast<size_t>(LaneLength / BwRouteSampleStep) + 1);
    int32 Mismatches = 0;
    for (size_t Sample = 0; Sample < Kept->size(); ++Sample)
    {
        const FVector Place = Lane.GetLocationAtDistance(static_cast<float>(Sample) * BwRouteSampleStep);
        Mismatches += std::memcmp(&(*Kept)[Sample], &Place, sizeof(FVector)) != 0 ? 1 : 0;
    }
    EXPECT_EQ(Mismatches, 0);
    // The places repeat from board to board, so a sample on the first board is the nearest, before its repeats.
    const struct
    {
        FVector Point;
        float Nearest;
    } Cases[] = {
        {FVector(0.0, 0.0, 0.0), 0.0f},         {FVector(12340.0, 300.0, 0.0), 12350.0f},
        {FVector(12325.0, 0.0, 0.0), 12300.0f}, {FVector(39990.0, -200.0, 0.0), 39950.0f},
        {FVector(-500.0, 0.0, 0.0), 0.0f},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwNearestDistanceOnRoute(Lane, Case.Point), Case.Nearest) << Case.Point.X << ", " << Case.Point.Y;
    }
}
