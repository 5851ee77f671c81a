#include "Players/BwNearbySpot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwNearbySpotTestPrivate
{
using BwNearbySpot::FPointsInRange;

// The count by its definition: every finite point whose squared 2D distance is at most the range squared.
int32 CountByDefinition(const TArray<FVector>& Points, const float Range, const FVector& Spot)
{
    int32 Count = 0;
    for (const FVector& Point : Points)
    {
        const double DX = Point.X - Spot.X;
        const double DY = Point.Y - Spot.Y;
        if (std::isfinite(Point.X) && std::isfinite(Point.Y) && DX * DX + DY * DY <= static_cast<double>(Range) * Range)
        {
            ++Count;
        }
    }
    return Count;
}

// A route that winds back on itself, sampled every 50 as the placement samples its paths.
TArray<FVector> WindingRoute()
{
    TArray<FVector> Points;
    for (int32 Step = 0; Step < 600; ++Step)
    {
        const double Turn = Step * 0.02;
        const double Radius = 400.0 + Step * 4.0;
        Points.push_back(FVector(Radius * std::cos(Turn), Radius * std::sin(Turn), 30.0));
    }
    return Points;
}

// Points on whole numbers a range apart, so that spots on the same numbers are exactly at the range, or at a
// cell's edge.
TArray<FVector> Lattice(const double Spacing)
{
    TArray<FVector> Points;
    for (int32 Y = -4; Y <= 4; ++Y)
    {
        for (int32 X = -4; X <= 4; ++X)
        {
            Points.push_back(FVector(X * Spacing, Y * Spacing, 0.0));
        }
    }
    return Points;
}

// Spots over the points' area and beyond it, on whole numbers and between them.
TArray<FVector> SpotsAround(const double Half, const double Step)
{
    TArray<FVector> Spots;
    for (double Y = -Half; Y <= Half; Y += Step)
    {
        for (double X = -Half; X <= Half; X += Step)
        {
            Spots.push_back(FVector(X, Y, 0.0));
            Spots.push_back(FVector(X + 0.5, Y - 0.25, 0.0));
        }
    }
    return Spots;
}
} // namespace BwNearbySpotTestPrivate

using namespace BwNearbySpotTestPrivate;

TEST(BwNearbySpotPointsInRange, CountsWhatTheDistanceTestKeepsForEverySpot)
{
    struct FCase
    {
        const char* Name;
        TArray<FVector> Points;
        float Range;
        TArray<FVector> Spots;
    };
    TArray<FVector> Spread;
    for (int32 Index = 0; Index < 200; ++Index)
    {
        Spread.push_back(FVector(Index * 5000.0 - 500000.0, (Index % 7) * 3.0, 0.0));
    }
    TArray<FVector> OnePlace(40, FVector(120.0, -80.0, 0.0));
    const FCase Cases[] = {
        {"a winding route, a tower's range", WindingRoute(), 600.0f, SpotsAround(3000.0, 137.0)},
        {"a winding route, a short range", WindingRoute(), 50.0f, SpotsAround(3000.0, 97.0)},
        {"a winding route, a range wider than the map", WindingRoute(), 9000.0f, SpotsAround(3000.0, 250.0)},
        {"a lattice, spots exactly at the range", Lattice(300.0), 300.0f, SpotsAround(1500.0, 150.0)},
        {"a lattice, spots on the cells' edges", Lattice(300.0), 599.0f, SpotsAround(1500.0, 100.0)},
        {"a negative range counts as its size", Lattice(300.0), -300.0f, SpotsAround(1500.0, 150.0)},
        {"no range keeps only points on the spot", Lattice(300.0), 0.0f, SpotsAround(1500.0, 150.0)},
        {"a map far wider than the range",
         Spread,
         10.0f,
         {FVector(0.0, 0.0, 0.0), FVector(5000.0, 9.0, 0.0), FVector(-500000.0, 18.0, 0.0),
          FVector(494999.0, 0.0, 0.0)}},
        {"every point in one place",
         OnePlace,
         1.0f,
         {FVector(120.0, -80.0, 0.0), FVector(120.5, -80.5, 0.0), FVector(121.0, -80.0, 0.0),
          FVector(122.0, -80.0, 0.0)}},
        {"points too far out for cells",
         {FVector(2e13, 0.0, 0.0), FVector(2e13 + 100.0, 0.0, 0.0)},
         150.0f,
         {FVector(2e13 + 50.0, 0.0, 0.0), FVector(2e13 + 200.0, 0.0, 0.0), FVector(0.0, 0.0, 0.0)}},
        {"no points", {}, 600.0f, {FVector(0.0, 0.0, 0.0)}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FPointsInRange InRange(Case.Points, Case.Range);
        for (const FVector& Spot : Case.Spots)
        {
            ASSERT_EQ(InRange.Count(Spot), CountByDefinition(Case.Points, Case.Range, Spot))
                << "at " << Spot.X << ", " << Spot.Y;
        }
    }
}

TEST(BwNearbySpotPointsInRange, NumbersOffTheMapCountAsTheyWould)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const TArray<FVector> Points = {FVector(0.0, 0.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(NaN, 0.0, 0.0),
                                    FVector(0.0, Infinity, 0.0)};
    // Points that are not finite never count, whatever the range.
    EXPECT_EQ(FPointsInRange(Points, 150.0f).Count(FVector(50.0, 0.0, 0.0)), 2);
    EXPECT_EQ(FPointsInRange(Points, std::numeric_limits<float>::infinity()).Count(FVector(9e20, 0.0, 0.0)), 2);
    EXPECT_EQ(FPointsInRange(Points, std::numeric_limits<float>::quiet_NaN()).Count(FVector(0.0, 0.0, 0.0)), 0);
    // A spot that is not finite is within no finite range of anything.
    EXPECT_EQ(FPointsInRange(Points, 150.0f).Count(FVector(NaN, 0.0, 0.0)), 0);
    EXPECT_EQ(FPointsInRange(Points, 150.0f).Count(FVector(Infinity, 0.0, 0.0)), 0);
}
