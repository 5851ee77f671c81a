#include "Sim/Movement/BwSimRoute.h"

#include "BwSimTestBoard.h"
#include "Sim/Movement/BwPointsRoute.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

TEST(BwSimRoute, NearestDistancesAreSampledEveryFiftyUnits)
{
    const FBwStraightTestRoute Route(990.0f);
    struct FCase
    {
        FVector Point;
        float Expected;
    };
    const FCase Cases[] = {
        {FVector(123, 40, 0), 100.0f},
        // Of two equally near samples the earlier.
        {FVector(125, 0, 0), 100.0f},
        {FVector(-300, 0, 0), 0.0f},
        // The last sample within the length.
        {FVector(5000, 0, 900), 950.0f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwNearestDistanceOnRoute(Route, Case.Point), Case.Expected) << *Case.Point.ToString();
    }
    EXPECT_EQ(BwNearestDistanceOnRoute(FBwPointsRoute({FVector(7, 7, 7)}), FVector(500, 0, 0)), 0.0f);
}

TEST(BwSimRoute, SpreadsFanOutToTheSideOfTheHeading)
{
    const float Side = std::sin(2.39996f) * 35.0f;
    const FBwStraightTestRoute AlongX(1000.0f);
    EXPECT_EQ(BwSpreadOnRoute(AlongX, 400.0f, 0), FVector(400, 0, 0));
    const FVector Spread = BwSpreadOnRoute(AlongX, 400.0f, 1);
    EXPECT_NEAR(Spread.X, 400.0, 1e-4);
    EXPECT_NEAR(Spread.Y, Side, 1e-4);
    EXPECT_NEAR(BwSpreadOnRoute(AlongX, 5000.0f, 1).X, 1000.0, 1e-4);
    EXPECT_NEAR(BwSpreadOnRoute(AlongX, -50.0f, 1).X, 0.0, 1e-4);

    const FBwPointsRoute AlongY({FVector(0, 0, 0), FVector(0, 1000, 0)});
    const FVector Turned = BwSpreadOnRoute(AlongY, 400.0f, 1);
    EXPECT_NEAR(Turned.X, -Side, 1e-4);
    EXPECT_NEAR(Turned.Y, 400.0, 1e-4);
}

// Things spread one after another with one memo and one cursor each stand exactly where a spread worked out
// afresh puts them, whichever index and heading came before: ids fan out over a route that turns, back and forth.
TEST(BwSimRoute, SpreadsFromAMemoMatchFreshOnesBitForBit)
{
    const FBwPointsRoute Route({FVector(0, 0, 0), FVector(600, 0, 10), FVector(600, 450, 10), FVector(-200, 900, 0)});
    struct FAsk
    {
        float Distance;
        int32 Index;
    };
    const FAsk Asks[] = {
        // The memo as it starts: index 0 and a heading along +X.
        {0.0f, 0},
        {120.5f, 0},
        {120.5f, 1},
        {350.25f, 7},
        // Round the first corner and on, then back along the first stretch.
        {600.0f, 7},
        {600.0f, 8},
        {833.0f, -3},
        {1049.0f, 12345},
        {1700.0f, 12345},
        {1800.0f, 2},
        {40.0f, 2},
        {40.0f, 1000003},
        // Beyond either end: kept within the route, as afresh.
        {5000.0f, 1000003},
        {-50.0f, 6},
    };
    FBwSpreadMemo Memo;
    FBwRouteCursor Cursor;
    for (const FAsk& Ask : Asks)
    {
        const FVector Fresh = BwSpreadOnRoute(Route, Ask.Distance, Ask.Index);
        const FVector Kept = BwSpreadOnRoute(Route, Ask.Distance, Ask.Index, &Cursor, &Memo);
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            EXPECT_EQ(std::bit_cast<uint64>(Kept[Axis]), std::bit_cast<uint64>(Fresh[Axis]))
                << Ask.Distance << " " << Ask.Index << " axis " << Axis;
        }
    }
}

// One who has kept its distance within the route, as the spread keeps it, is answered as the spread answers, without
// the route being asked its length again: at either end (a -0 start kept as it is), between them, and on a route
// of no length.
TEST(BwSimRoute, ASpreadWithinTheRouteIsTheSpreadWithoutAskingTheLength)
{
    class FMeasuredRoute : public FBwStraightTestRoute
    {
    public:
        using FBwStraightTestRoute::FBwStraightTestRoute;
        float GetLength() const override
        {
            ++LengthAsks;
            return FBwStraightTestRoute::GetLength();
        }
        mutable int32 LengthAsks = 0;
    };
    struct FCase
    {
        float Length;
        float Along;
        int32 Index;
    };
    const FCase Cases[] = {
        {1000.0f, 0.0f, 3}, {1000.0f, -0.0f, 3}, {1000.0f, 433.25f, 8}, {1000.0f, 1000.0f, 8}, {0.0f, 0.0f, 5},
    };
    for (const FCase& Case : Cases)
    {
        const FMeasuredRoute Route(Case.Length);
        const FVector Spread = BwSpreadOnRoute(Route, Case.Along, Case.Index);
        FBwRouteCursor Cursor;
        FBwSpreadMemo Memo;
        const int32 AsksBefore = Route.LengthAsks;
        const FVector Within = BwSpreadOnRouteWithin(Route, Case.Along, Case.Index, &Cursor, &Memo);
        EXPECT_EQ(Route.LengthAsks, AsksBefore) << Case.Along;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            EXPECT_EQ(std::bit_cast<uint64>(Within[Axis]), std::bit_cast<uint64>(Spread[Axis]))
                << Case.Length << " " << Case.Along << " axis " << Axis;
        }
    }
}
