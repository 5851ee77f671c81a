/*
 * Checks a route made of straight segments that turns a distance travelled into a location and a
 * heading turned only about the vertical axis. Each route is built from its points and then
 * queried as a const object, so the tests share no state and may run in any order. Most tests
 * compare the answers with values worked out by hand. The last one compares the combined query
 * with the two separate ones, so it proves only that they agree and leans on the others for the
 * values themselves.
 */
#include "Sim/Movement/BwPointsRoute.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwPointsRouteTestPrivate
{
// Along +X for 100, then along +Y for 100, then up for 100.
FBwPointsRoute MakeBentRoute()
{
    // The corners lie at distances 0, 100, 200 and 300, so 150 is 50 into the second leg and gives
    // (100, 50, 0).
    return FBwPointsRoute({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(100, 100, 100)});
}
} // namespace BwPointsRouteTestPrivate

using namespace BwPointsRouteTestPrivate;

TEST(BwPointsRoute, TwoPointsGiveTheMiddleAndHeadingYawZero)
{
    const FBwPointsRoute Route({FVector(0, 0, 0), FVector(100, 0, 0)});
    EXPECT_EQ(Route.GetLength(), 100.0f);
    EXPECT_EQ(Route.GetLocationAtDistance(50.0f), FVector(50, 0, 0));
    EXPECT_EQ(Route.GetRotationAtDistance(50.0f), FRotator(0, 0, 0));
}

TEST(BwPointsRoute, LocationsAndHeadingsAlongABentRoute)
{
    const FBwPointsRoute Route = MakeBentRoute();
    ASSERT_EQ(Route.GetLength(), 300.0f);
    struct FCase
    {
        float Distance;
        FVector Location;
        double Yaw;
    };
    // Distances below zero are held to the start and those past 300 to the end. NaN compares false
    // with every number, so a plain range check does not catch it; the route must still answer its
    // first point.
    const FCase Cases[] = {
        {-20.0f, FVector(0, 0, 0), 0.0},
        {0.0f, FVector(0, 0, 0), 0.0},
        {25.0f, FVector(25, 0, 0), 0.0},
        // Exactly on an inner point: the segment that begins there.
        {100.0f, FVector(100, 0, 0), 90.0},
        {150.0f, FVector(100, 50, 0), 90.0},
        // The vertical segment has no ground direction.
        {250.0f, FVector(100, 100, 50), 0.0},
        // The end lies in the last segment; past it, the last point.
        {300.0f, FVector(100, 100, 100), 0.0},
        {1000.0f, FVector(100, 100, 100), 0.0},
        {std::numeric_limits<float>::quiet_NaN(), FVector(0, 0, 0), 0.0},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Route.GetLocationAtDistance(Case.Distance), Case.Location) << "at " << Case.Distance;
        const FRotator Heading = Route.GetRotationAtDistance(Case.Distance);
        EXPECT_NEAR(Heading.Yaw, Case.Yaw, 1e-9) << "at " << Case.Distance;
        EXPECT_EQ(Heading.Pitch, 0.0);
        EXPECT_EQ(Heading.Roll, 0.0);
    }
}

TEST(BwPointsRoute, HeadingsPointAlongTheGroundDirection)
{
    struct FCase
    {
        FVector To;
        double Yaw;
    };
    // Each segment is at least 50 long, so the distance of 1 asked below lies inside it. Straight
    // back must come out as 180; -180 is the same direction but would fail the comparison.
    const FCase Cases[] = {
        {FVector(-100, 0, 0), 180.0},
        {FVector(0, -100, 0), -90.0},
        {FVector(100, 100, 0), 45.0},
        // Slopes do not tilt the heading.
        {FVector(30, 0, 40), 0.0},
    };
    for (const FCase& Case : Cases)
    {
        const FBwPointsRoute Route({FVector::ZeroVector, Case.To});
        const FRotator Heading = Route.GetRotationAtDistance(1.0f);
        EXPECT_EQ(Heading.Pitch, 0.0);
        EXPECT_NEAR(Heading.Yaw, Case.Yaw, 1e-9) << *Case.To.ToString();
        EXPECT_EQ(Heading.Roll, 0.0);
    }
}

TEST(BwPointsRoute, SegmentsAreMeasuredInThreeDimensions)
{
    // The first segment is 50 long, from 30 along and 40 up; measured on the ground it would be
    // 30. The repeated last point adds nothing, and half of 50 gives (15, 0, 20).
    const FBwPointsRoute Route({FVector(0, 0, 0), FVector(30, 0, 40), FVector(30, 0, 40)});
    EXPECT_EQ(Route.GetLength(), 50.0f);
    EXPECT_EQ(Route.GetLocationAtDistance(25.0f), FVector(15, 0, 20));
}

TEST(BwPointsRoute, ShortRoutesAnswerTheirFirstPoint)
{
    const FBwPointsRoute Empty(TArray<FVector>{});
    EXPECT_EQ(Empty.GetLength(), 0.0f);
    EXPECT_EQ(Empty.GetLocationAtDistance(10.0f), FVector::ZeroVector);
    EXPECT_EQ(Empty.GetRotationAtDistance(10.0f), FRotator::ZeroRotator);
    // Even a route without points hands out a list, not null; the check is fatal because the next
    // line dereferences the pointer.
    ASSERT_NE(Empty.GetPoints(), nullptr);
    EXPECT_TRUE(Empty.GetPoints()->empty());

    const FBwPointsRoute Single({FVector(5, 6, 7)});
    EXPECT_EQ(Single.GetLength(), 0.0f);
    EXPECT_EQ(Single.GetLocationAtDistance(10.0f), FVector(5, 6, 7));
    EXPECT_EQ(Single.GetRotationAtDistance(10.0f), FRotator::ZeroRotator);

    // Two points, yet no length: counting the points is not enough to recognise a route without a
    // direction.
    const FBwPointsRoute Same({FVector(5, 6, 7), FVector(5, 6, 7)});
    EXPECT_EQ(Same.GetLength(), 0.0f);
    EXPECT_EQ(Same.GetLocationAtDistance(10.0f), FVector(5, 6, 7));
    EXPECT_EQ(Same.GetRotationAtDistance(10.0f), FRotator::ZeroRotator);
}

TEST(BwPointsRoute, ASegmentOfNoLengthAnswersItsStart)
{
    // The last segment spans less than 1e-4: at the end of the route the location is that segment's start.
    const FBwPointsRoute Route({FVector(0, 0, 0), FVector(100, 0, 0), FVector(100.00005, 0, 0)});
    // Floats near 100 are about 0.0000076 apart, so the extra 0.00005 survives in the length and
    // the query does fall into the tiny last segment.
    EXPECT_EQ(Route.GetLocationAtDistance(Route.GetLength()), FVector(100, 0, 0));
}

TEST(BwPointsRoute, KeepsThePointsItWasGiven)
{
    const FBwPointsRoute Route = MakeBentRoute();
    const TArray<FVector>* const Points = Route.GetPoints();
    ASSERT_NE(Points, nullptr);
    EXPECT_EQ(*Points,
              (TArray<FVector>{FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(100, 100, 100)}));
}

TEST(BwPointsRoute, ThePlaceAtADistanceIsTheLocationAndTheHeadingItGivesApart)
{
    const TArray<FVector> Shapes[] = {
        {},
        {FVector(5, 6, 7)},
        {FVector(5, 6, 7), FVector(5, 6, 7)},
        {FVector(0, 0, 0), FVector(100, 0, 0)},
        {FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(100, 100, 100)},
        {FVector(0, 0, 0), FVector(100, 0, 0), FVector(100.00005, 0, 0)},
        {FVector(10, 20, 0), FVector(-30, 50, 5), FVector(-30, 50, 5), FVector(200, -70, 0)},
    };
    // The values beside 100 are the nearest floats below and above it, so a corner at 100 is tried
    // from both sides and exactly. In the last shape 50 falls just short of the doubled point,
    // which lies at about 50.25.
    const float Distances[] = {-10.0f,
                               -0.0f,
                               0.0f,
                               0.5f,
                               50.0f,
                               99.99999f,
                               100.0f,
                               100.00001f,
                               150.0f,
                               200.0f,
                               250.0f,
                               300.0f,
                               1e9f,
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
    for (const TArray<FVector>& Shape : Shapes)
    {
        // The braces matter: with round brackets outside, this line would declare a function
        // taking a parameter named Shape.
        const FBwPointsRoute Route{TArray<FVector>(Shape)};
        for (const float Distance : Distances)
        {
            // Both outputs start from values that no shape here yields and are set anew for each
            // distance, so a query that returns early without writing them fails, on the empty
            // route too.
            FVector Location(1, 2, 3);
            FRotator Rotation(4, 5, 6);
            Route.GetPlaceAtDistance(Distance, Location, Rotation);
            // Compared without tolerance: both ways of asking must arrive at the same numbers, not
            // merely close ones.
            EXPECT_EQ(Location, Route.GetLocationAtDistance(Distance)) << Shape.size() << " points at " << Distance;
            EXPECT_EQ(Rotation, Route.GetRotationAtDistance(Distance)) << Shape.size() << " points at " << Distance;
        }
    }
}
