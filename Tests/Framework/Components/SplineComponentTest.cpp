/*
 * Checks spline components: the curve through the points, distances, rotations and bounds, and
 * when a changed curve is worked out again. The fixture keeps one component that Make refills, so
 * the pointers from successive calls are the same object. A curve is read by input key, where 1.5
 * is halfway in key from the second point to the third, or by distance, which a table turns into a
 * key. Results are held against worked numbers, a dense walk, a plain scan, or the same answer
 * asked for another way. Tests of changes read the curve first, so that an outdated one would
 * show.
 */
#include "Components/SplineComponent.h"

#include "BwSplineSweep.h"

#include "Math/MathUtility.h"
#include "Math/Transform.h"
#include "Serialization/JsonObjectConverter.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwSplineComponentTest
{
// Type comes last and has a default, so a table can write a point as its position alone.
struct FPointCase
{
    FVector Position;
    ESplinePointType Type = ESplinePointType::Curve;
};

class SplineComponentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Spline.Reset();
        CollectGarbage();
    }

    // Refills the fixture's component and returns it. A second call changes what an earlier
    // pointer shows, so values still needed must be copied before it. The component's transform is
    // left alone: a test that moves or scales it can do so before calling, and one that needs a
    // fresh transform must reset it.
    USplineComponent* Make(std::initializer_list<FPointCase> Points, const bool bClosedLoop = false)
    {
        USplineComponent* const Component = Spline.Get();
        Component->ClearSplinePoints();
        for (const FPointCase& Point : Points)
        {
            // The points and their types are added with updates turned off; the curve is brought
            // up to date by SetClosedLoop once all of them are in.
            Component->AddSplinePoint(Point.Position, ESplineCoordinateSpace::Local, false);
            // A point's type is set by index in a second step, and the newest point is the last
            // one.
            Component->SetSplinePointType(Component->GetNumberOfSplinePoints() - 1, Point.Type, false);
        }
        Component->SetClosedLoop(bClosedLoop);
        return Component;
    }

    // The length and places along the curve from a dense walk over its keys, without the distance table.
    struct FDenseWalk
    {
        // Entry for entry, Distances holds the length walked up to the place in Points, starting
        // from 0.
        TArray<double> Distances;
        TArray<FVector> Points;

        FVector PointAt(const double Distance) const
        {
            size_t Index = 1;
            while (Index + 1 < Distances.size() && Distances[Index] < Distance)
            {
                ++Index;
            }
            const double Span = Distances[Index] - Distances[Index - 1];
            const double Alpha = Span > 0.0 ? (Distance - Distances[Index - 1]) / Span : 0.0;
            return Points[Index - 1] + (Points[Index] - Points[Index - 1]) * Alpha;
        }
    };
    // Adds up the straight chords between 200001 places spaced evenly in key. With two segments
    // that is 100000 chords for each, so the sum comes very close to the true length. The places
    // are read in world space, so the component's scale counts here as it does in GetSplineLength.
    static FDenseWalk Walk(const USplineComponent& Component)
    {
        FDenseWalk Result;
        const int32 Steps = 200000;
        const double LastKey = Component.GetNumberOfSplineSegments();
        double Distance = 0.0;
        for (int32 Step = 0; Step <= Steps; ++Step)
        {
            const FVector Point = Component.GetLocationAtSplineInputKey(static_cast<float>(LastKey * Step / Steps),
                                                                        ESplineCoordinateSpace::World);
            // The first place has none before it and stays at distance 0.
            if (!Result.Points.empty())
            {
                Distance += (Point - Result.Points.back()).Size();
            }
            Result.Points.push_back(Point);
            Result.Distances.push_back(Distance);
        }
        return Result;
    }

    TStrongObjectPtr<USplineComponent> Spline{NewObject<USplineComponent>()};
};
} // namespace BwSplineComponentTest

using BwSplineComponentTest::SplineComponentTest;

TEST_F(SplineComponentTest, LengthsPlacesAndPointDistancesOfSimpleCurves)
{
    struct FCase
    {
        const char* Name;
        std::initializer_list<BwSplineComponentTest::FPointCase> Points;
        bool bClosedLoop;
        double Length;
        double Distance;
        FVector Location;
        FVector Direction;
    };
    const ESplinePointType Linear = ESplinePointType::Linear;
    const ESplinePointType Constant = ESplinePointType::Constant;
    // In the open square, 150 is 50 past the corner at 100, on the side that runs along y. Closing
    // it adds a side of 100, and 350 is 50 into that side, which runs back from (0, 100, 0) to the
    // start. The constant case has a length of 100 although no place lies between its points: the
    // jump counts as length, while the place and the zero direction are those of a curve standing
    // still.
    const FCase Cases[] = {
        // Evenly spaced points in a line: the curve runs at one speed, so distances are exact.
        {"even line",
         {{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}, {FVector(200.0, 0.0, 0.0)}},
         false,
         200.0,
         50.0,
         FVector(50.0, 0.0, 0.0),
         FVector(1.0, 0.0, 0.0)},
        {"two points",
         {{FVector(0.0)}, {FVector(0.0, 0.0, 100.0)}},
         false,
         100.0,
         25.0,
         FVector(0.0, 0.0, 25.0),
         FVector(0.0, 0.0, 1.0)},
        {"straight square",
         {{FVector(0.0), Linear},
          {FVector(100.0, 0.0, 0.0), Linear},
          {FVector(100.0, 100.0, 0.0), Linear},
          {FVector(0.0, 100.0, 0.0), Linear}},
         false,
         300.0,
         150.0,
         FVector(100.0, 50.0, 0.0),
         FVector(0.0, 1.0, 0.0)},
        {"closed straight square",
         {{FVector(0.0), Linear},
          {FVector(100.0, 0.0, 0.0), Linear},
          {FVector(100.0, 100.0, 0.0), Linear},
          {FVector(0.0, 100.0, 0.0), Linear}},
         true,
         400.0,
         350.0,
         FVector(0.0, 50.0, 0.0),
         FVector(0.0, -1.0, 0.0)},
        // A constant point stays put until the next one.
        {"constant",
         {{FVector(0.0), Constant}, {FVector(100.0, 0.0, 0.0)}},
         false,
         100.0,
         50.0,
         FVector(0.0),
         FVector(0.0)},
        // Before the start and past the end, the ends.
        {"clamped below",
         {{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}},
         false,
         100.0,
         -40.0,
         FVector(0.0),
         FVector(1.0, 0.0, 0.0)},
        {"clamped above",
         {{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}},
         false,
         100.0,
         1e6,
         FVector(100.0, 0.0, 0.0),
         FVector(1.0, 0.0, 0.0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const USplineComponent* const Component = Make(Case.Points, Case.bClosedLoop);
        // The component answers in floats, so lengths and places get a wider tolerance than
        // directions do.
        EXPECT_NEAR(Component->GetSplineLength(), Case.Length, 1e-3);
        const FVector Location = Component->GetLocationAtDistanceAlongSpline(static_cast<float>(Case.Distance),
                                                                             ESplineCoordinateSpace::Local);
        EXPECT_TRUE(Location.Equals(Case.Location, 1e-3)) << *Location.ToString();
        const FVector Direction = Component->GetDirectionAtDistanceAlongSpline(static_cast<float>(Case.Distance),
                                                                               ESplineCoordinateSpace::Local);
        EXPECT_TRUE(Direction.Equals(Case.Direction, 1e-6)) << *Direction.ToString();
    }

    // Refilling puts the open square back in place of the last case's points.
    const USplineComponent* const Square = Make(Cases[2].Points);
    for (int32 Point = 0; Point < 4; ++Point)
    {
        EXPECT_NEAR(Square->GetDistanceAlongSplineAtSplinePoint(Point), 100.0 * Point, 1e-3);
    }
    // There is no point 7, and the answer for it is 0 rather than the length.
    EXPECT_EQ(Square->GetDistanceAlongSplineAtSplinePoint(7), 0.0f);
}

TEST_F(SplineComponentTest, ACurveRunsThroughItsPointsWithTheEnginesAutomaticTangents)
{
    // A right-angled bend: the middle point's tangent is half the way from the first to the last, the ends'
    // the way to their neighbour.
    const USplineComponent* const Bend =
        Make({{FVector(0.0)}, {FVector(1000.0, 0.0, 0.0)}, {FVector(1000.0, 1000.0, 0.0)}});
    struct FKeyCase
    {
        float Key;
        FVector Location;
        FVector Direction;
    };
    // The directions come from the derivative of the same cubic. Halfway it is 1.5 (P1 - P0) -
    // 0.25 (T0 + T1), which gives (1500 - 375, -125, 0) = (1125, -125, 0). At a point it is that
    // point's tangent, so at key 1 it is (500, 500, 0) before it is normalized.
    const FKeyCase Cases[] = {
        {0.0f, FVector(0.0), FVector(1.0, 0.0, 0.0)},
        // 0.5 P0 + 0.125 T0 + 0.5 P1 - 0.125 T1, with T0 = (1000, 0, 0) and T1 = (500, 500, 0).
        {0.5f, FVector(562.5, -62.5, 0.0), FVector(1125.0, -125.0, 0.0).GetSafeNormal()},
        {1.0f, FVector(1000.0, 0.0, 0.0), FVector(1.0, 1.0, 0.0).GetSafeNormal()},
        {2.0f, FVector(1000.0, 1000.0, 0.0), FVector(0.0, 1.0, 0.0)},
    };
    for (const FKeyCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Key);
        EXPECT_TRUE(
            Bend->GetLocationAtSplineInputKey(Case.Key, ESplineCoordinateSpace::Local).Equals(Case.Location, 1e-9));
        EXPECT_TRUE(
            Bend->GetDirectionAtSplineInputKey(Case.Key, ESplineCoordinateSpace::Local).Equals(Case.Direction, 1e-9));
    }
    // The tangent (500, 500, 0) at the middle point lies halfway between the two axes.
    EXPECT_NEAR(Bend->GetRotationAtSplineInputKey(1.0f, ESplineCoordinateSpace::Local).Yaw, 45.0, 1e-9);
}

TEST_F(SplineComponentTest, CurveLengthsAreTheEnginesAndPlacesAlongThemFollowItsTable)
{
    // Lengths pinned from the engine's method worked by hand (five-point Gauss-Legendre over each segment's
    // speed), and how far that may lie from the curve's true length, found by walking it densely. The uneven
    // line doubles back on itself in its first segment, where the quadrature is coarse, as the engine's is.
    struct FCase
    {
        const char* Name;
        std::initializer_list<BwSplineComponentTest::FPointCase> Points;
        bool bClosedLoop;
        double EngineLength;
        double TrueLengthTolerance;
    };
    // In the uneven line the tangents of the first segment are 100 and 1000, which makes its place
    // 900t^3 - 900t^2 + 100t. It goes out to about 3, back to about -70 and then on to 100, so the
    // segment is some 245 long instead of 100. That brings the true length to about 2145 against
    // the pinned 2153, and explains the tolerance of 10 in that case.
    const FCase Cases[] = {
        {"bend",
         {{FVector(0.0)}, {FVector(1000.0, 0.0, 0.0)}, {FVector(1000.0, 1000.0, 0.0)}},
         false,
         2042.99909,
         0.05},
        {"uneven line",
         {{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}, {FVector(2000.0, 0.0, 0.0)}},
         false,
         2153.24163,
         10.0},
        {"lane",
         {{FVector(-3000.0, 200.0, 0.0)},
          {FVector(-1500.0, -900.0, 40.0)},
          {FVector(0.0, 600.0, 0.0)},
          {FVector(1600.0, -300.0, -60.0)},
          {FVector(3000.0, 0.0, 0.0)}},
         false,
         7402.58609,
         0.2},
        {"closed loop",
         {{FVector(0.0)}, {FVector(1000.0, 0.0, 0.0)}, {FVector(1000.0, 1000.0, 0.0)}, {FVector(0.0, 1000.0, 0.0)}},
         true,
         4203.73884,
         0.1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const USplineComponent* const Component = Make(Case.Points, Case.bClosedLoop);
        // The two checks do different work. This one holds the length to the pinned number within
        // the accuracy of a float; the one against the walk only makes sure that the number is a
        // sensible length for the curve.
        EXPECT_NEAR(Component->GetSplineLength(), Case.EngineLength, 2e-3);
        const SplineComponentTest::FDenseWalk Walk = SplineComponentTest::Walk(*Component);
        EXPECT_NEAR(Component->GetSplineLength(), Walk.Distances.back(), Case.TrueLengthTolerance);
        // Each point lies at its own distance.
        for (int32 Point = 0; Point < Component->GetNumberOfSplinePoints(); ++Point)
        {
            // Goes from a point to its distance and back to a place, so the two directions of the
            // table must agree at the points.
            const FVector Location = Component->GetLocationAtDistanceAlongSpline(
                Component->GetDistanceAlongSplineAtSplinePoint(Point), ESplineCoordinateSpace::Local);
            EXPECT_LT((Location - Component->GetLocationAtSplinePoint(Point, ESplineCoordinateSpace::Local)).Size(),
                      1e-3);
        }
    }

    // Between the table's ten steps a segment the key runs straight, so places stray a little from the true
    // ones (on this lane by up to 4 units), as the engine's do. Places pinned from the engine's method by hand.
    const USplineComponent* const Lane = Make(Cases[2].Points);
    struct FPlaceCase
    {
        float Distance;
        FVector Location;
    };
    for (const FPlaceCase& Place : {FPlaceCase{1000.0f, FVector(-2275.44709, -488.14454, 24.14620)},
                                    FPlaceCase{3700.0f, FVector(-312.78193, 405.72960, 10.78909)},
                                    FPlaceCase{6000.0f, FVector(1647.60839, -308.36208, -59.88004)}})
    {
        const FVector Location = Lane->GetLocationAtDistanceAlongSpline(Place.Distance, ESplineCoordinateSpace::Local);
        EXPECT_TRUE(Location.Equals(Place.Location, 2e-3)) << Place.Distance << ": " << *Location.ToString();
    }

    // A closed loop ends where it started.
    const USplineComponent* const Loop = Make(Cases[3].Points, true);
    EXPECT_NEAR(Loop->GetDistanceAlongSplineAtSplinePoint(4), Loop->GetSplineLength(), 1e-3);
    EXPECT_TRUE(Loop->GetLocationAtDistanceAlongSpline(Loop->GetSplineLength(), ESplineCoordinateSpace::Local)
                    .Equals(FVector(0.0), 1e-3));
    // The closing segment runs from the last point back to the first, with the loop's own tangents.
    EXPECT_TRUE(Loop->GetLocationAtSplineInputKey(3.5f, ESplineCoordinateSpace::Local)
                    .Equals(FVector(-125.0, 500.0, 0.0), 1e-9));
}

// With one step a segment the distance table holds just the points, at the distances GetDistanceAtPoint gives:
// the key at any distance, found from anywhere in the table, is the one a scan of the points finds, to the bit.
// The curves have segments of very different lengths, of none, and a constant one that jumps at its end.
TEST(SplineCurveTest, KeysAtDistancesAreTheOnesAScanOfTheTableFinds)
{
    TArray<FSplinePoint> Uneven;
    double X = 0.0;
    for (int32 Point = 0; Point < 60; ++Point)
    {
        Uneven.push_back(FSplinePoint(FVector(X, Point % 2 == 0 ? 0.0 : 30.0, 0.0)));
        // After every seventh point, starting with the first, comes a gap of 2000; the other gaps
        // run from 4 to 61 as the points go on. Equal steps in distance therefore skip over some
        // segments and fall many times into others.
        X += Point % 7 == 0 ? 2000.0 : 3.0 + Point;
    }
    const struct
    {
        const char* What;
        TArray<FSplinePoint> Points;
        bool bClosedLoop;
    } Cases[] = {
        {"short and long curved segments", Uneven, false},
        {"straight, repeated and constant points",
         {FSplinePoint(FVector(0.0), ESplinePointType::Linear),
          FSplinePoint(FVector(500.0, 0.0, 0.0), ESplinePointType::Linear),
          FSplinePoint(FVector(500.0, 0.0, 0.0), ESplinePointType::Linear),
          FSplinePoint(FVector(500.0, 300.0, 0.0), ESplinePointType::Constant),
          FSplinePoint(FVector(900.0, 300.0, 0.0), ESplinePointType::Linear),
          FSplinePoint(FVector(900.0, 310.0, 0.0), ESplinePointType::Linear)},
         false},
        {"a closed loop",
         {FSplinePoint(FVector(0.0)), FSplinePoint(FVector(1000.0, 0.0, 0.0)),
          FSplinePoint(FVector(1000.0, 1000.0, 0.0))},
         true},
    };
    for (const auto& Case : Cases)
    {
        FSplineCurve Curve;
        // The 1 is the number of table steps in a segment. With more, the table would hold entries
        // between the points, and a scan of the points alone would no longer be a fair comparison.
        Curve.Build(Case.Points, Case.bClosedLoop, 1, FVector(1.0));
        const int32 Last = Curve.GetNumSegments();
        // The reference answer: walk the points in order and interpolate in the first segment that
        // ends beyond the distance. A distance that is no number fails every comparison and falls
        // through to the last key.
        const auto KeyByScan = [&Curve, Last](const double Distance)
        {
            if (Distance <= Curve.GetDistanceAtPoint(0))
            {
                return 0.0;
            }
            for (int32 Point = 1; Point <= Last; ++Point)
            {
                const double After = Curve.GetDistanceAtPoint(Point);
                // The comparison is strict, so a distance right at a point belongs to the segment
                // that starts there. Segments of no length are passed over, which also keeps After
                // - Before above zero in the division. With the repeated point at 500, the
                // distance 500 gives key 2 and not 1.
                if (Distance < After)
                {
                    const double Before = Curve.GetDistanceAtPoint(Point - 1);
                    return FMath::Lerp(Point - 1.0, static_cast<double>(Point), (Distance - Before) / (After - Before));
                }
            }
            return static_cast<double>(Last);
        };
        // The fixed entries lie before the start, past the end, and nowhere at all.
        TArray<double> Distances = {-1.0, Curve.GetLength() + 1.0, std::numeric_limits<double>::quiet_NaN()};
        for (int32 Step = 0; Step <= 50000; ++Step)
        {
            Distances.push_back(Curve.GetLength() * Step / 50000.0);
        }
        for (int32 Point = 0; Point <= Last; ++Point)
        {
            const double At = Curve.GetDistanceAtPoint(Point);
            // The nearest doubles on either side of a point are where a search is likeliest to
            // pick the wrong neighbour.
            for (const double Distance : {At, std::nextafter(At, -1.0), std::nextafter(At, 1e9)})
            {
                Distances.push_back(Distance);
            }
        }
        // Mistakes are counted and reported once per curve, since one fault could otherwise print
        // many thousands of lines.
        int32 Wrong = 0;
        double FirstWrong = 0.0;
        for (const double Distance : Distances)
        {
            if (!FMath::SameBits(Curve.GetKeyAtDistance(Distance), KeyByScan(Distance)))
            {
                // The first mistake is recorded while the count is still 0, so this has to come
                // before the increment.
                FirstWrong = Wrong == 0 ? Distance : FirstWrong;
                ++Wrong;
            }
        }
        EXPECT_EQ(Wrong, 0) << Case.What << ", first at " << FirstWrong;
    }
}

TEST_F(SplineComponentTest, RotationsTurnAlongTheCurveWithZUp)
{
    // The run goes along (0, 1, 1): level with y, which is a yaw of 90, and climbing as fast as it
    // goes forward, which is a pitch of 45.
    const USplineComponent* const Rising =
        Make({{FVector(0.0), ESplinePointType::Linear}, {FVector(0.0, 100.0, 100.0), ESplinePointType::Linear}});
    const FRotator Rotation = Rising->GetRotationAtDistanceAlongSpline(50.0f, ESplineCoordinateSpace::Local);
    EXPECT_NEAR(Rotation.Pitch, 45.0, 1e-9);
    EXPECT_NEAR(Rotation.Yaw, 90.0, 1e-9);
    EXPECT_NEAR(Rotation.Roll, 0.0, 1e-9);
    const FQuat Quat = Rising->GetQuaternionAtDistanceAlongSpline(50.0f, ESplineCoordinateSpace::Local);
    EXPECT_TRUE(Quat.GetAxisX().Equals(FVector(0.0, 1.0, 1.0).GetSafeNormal(), 1e-9));
    // An X axis alone would also fit a frame turned upside down about it; this rules that out.
    EXPECT_GT(Quat.GetAxisZ().Z, 0.0);
    // At its very end a straight run still faces the way it went.
    const FRotator AtEnd =
        Rising->GetRotationAtDistanceAlongSpline(Rising->GetSplineLength(), ESplineCoordinateSpace::Local);
    EXPECT_NEAR(AtEnd.Pitch, 45.0, 1e-9);
    EXPECT_NEAR(AtEnd.Yaw, 90.0, 1e-9);

    // Straight up, Z can't be up: the engine takes X instead.
    const USplineComponent* const Up = Make({{FVector(0.0)}, {FVector(0.0, 0.0, 100.0)}});
    const FQuat UpQuat = Up->GetQuaternionAtDistanceAlongSpline(50.0f, ESplineCoordinateSpace::Local);
    EXPECT_TRUE(UpQuat.GetAxisX().Equals(FVector::UpVector, 1e-9));
    // X of the rotation points along the curve, which is world up here, so its Z has to lie across
    // that and is the world's X axis.
    EXPECT_TRUE(UpQuat.GetAxisZ().Equals(FVector(1.0, 0.0, 0.0), 1e-9)) << *UpQuat.GetAxisZ().ToString();

    // Where the curve stands still there is no direction, and the rotation is none.
    const USplineComponent* const Still = Make({{FVector(5.0), ESplinePointType::Constant}, {FVector(5.0)}});
    EXPECT_TRUE(Still->GetQuaternionAtDistanceAlongSpline(0.0f, ESplineCoordinateSpace::Local).IsIdentity());
}

// Distances all along each curve, densely and round every point, before its start, past its end and none at all:
// the place and turn found together, in either space, are to the last bit the ones found apart.
TEST_F(SplineComponentTest, APlaceAndTurnFoundTogetherAreTheOnesFoundApartToTheBit)
{
    // The frames matter as much as the curves. The identity shows the plain case, the second
    // turns, moves and scales evenly, and the last scales each axis differently, so that
    // directions bend as well as stretch.
    const struct
    {
        const char* What;
        TArray<BwSplineComponentTest::FPointCase> Points;
        bool bClosedLoop;
        FTransform Frame;
    } Cases[] = {
        {"straight runs along the axes, across them, of no length and straight up",
         {{FVector(0.0), ESplinePointType::Linear},
          {FVector(1000.0, 0.0, 0.0), ESplinePointType::Linear},
          {FVector(1000.0, -700.0, 0.0), ESplinePointType::Linear},
          {FVector(300.0, -100.0, 0.0), ESplinePointType::Linear},
          {FVector(300.0, -100.0, 0.0), ESplinePointType::Linear},
          {FVector(300.0, -100.0, 500.0), ESplinePointType::Linear},
          {FVector(0.0, 0.0, 500.0), ESplinePointType::Linear}},
         false,
         FTransform::Identity},
        {"curves with the engine's tangents, turned, moved and scaled",
         {{FVector(0.0)}, {FVector(1000.0, 0.0, 0.0)}, {FVector(1000.0, 1000.0, 200.0)}, {FVector(-500.0, 400.0, 0.0)}},
         false,
         FTransform(FRotator(0.0, 37.0, 0.0), FVector(120.0, -40.0, 10.0), FVector(1.5))},
        {"a loop of every kind of point, tilted and stretched",
         {{FVector(0.0), ESplinePointType::Curve},
          {FVector(800.0, 0.0, 0.0), ESplinePointType::Linear},
          {FVector(800.0, 600.0, 0.0), ESplinePointType::Constant},
          {FVector(200.0, 900.0, 50.0), ESplinePointType::CurveClamped},
          {FVector(-300.0, 300.0, 0.0), ESplinePointType::CurveCustomTangent}},
         true,
         FTransform(FRotator(10.0, -120.0, 5.0), FVector(-3000.0, 70.0, 0.0), FVector(1.0, 2.0, 0.5))},
    };
    for (const auto& Case : Cases)
    {
        // The points are in an array here, which Make doesn't take, so the component is refilled
        // by the same steps. The frame has to be set anew in each pass because clearing the points
        // doesn't reset it.
        USplineComponent* const Component = Spline.Get();
        Component->ClearSplinePoints(false);
        Component->SetWorldTransform(Case.Frame);
        for (const BwSplineComponentTest::FPointCase& Point : Case.Points)
        {
            Component->AddSplinePoint(Point.Position, ESplineCoordinateSpace::Local, false);
            Component->SetSplinePointType(Component->GetNumberOfSplinePoints() - 1, Point.Type, false);
        }
        Component->SetClosedLoop(Case.bClosedLoop);

        // The sweep is taken from the finished component, after its points, loop and frame are
        // set, and is shared by both spaces.
        const TArray<float> Distances = BwSplineSweepDistances(*Component, 20000);
        for (const ESplineCoordinateSpace Space : {ESplineCoordinateSpace::World, ESplineCoordinateSpace::Local})
        {
            int32 Wrong = 0;
            float FirstWrong = 0.0f;
            for (const float Distance : Distances)
            {
                FVector Location;
                FQuat Rotation;
                Component->GetLocationAndQuaternionAtDistanceAlongSpline(Distance, Space, Location, Rotation);
                // Compared on bits, so finding the two together can't take a shortcut that rounds
                // differently from the separate queries.
                if (!FMath::SameBits(Location, Component->GetLocationAtDistanceAlongSpline(Distance, Space)) ||
                    !FMath::SameBits(Rotation, Component->GetQuaternionAtDistanceAlongSpline(Distance, Space)))
                {
                    FirstWrong = Wrong == 0 ? Distance : FirstWrong;
                    ++Wrong;
                }
            }
            EXPECT_EQ(Wrong, 0) << Case.What
                                << (Space == ESplineCoordinateSpace::World ? ", in the world" : ", locally")
                                << ", first at " << FirstWrong;
        }
    }
}

TEST_F(SplineComponentTest, WorldSpaceFollowsTheComponentsTransformAndScale)
{
    USplineComponent* const Component = Spline.Get();
    Component->SetWorldTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector(1000.0, 0.0, 0.0), FVector(2.0)));
    // Make refills the component that was just placed and keeps its transform, so the new points
    // are in a space turned by 90 degrees and doubled.
    Make({{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}});
    // Distances are measured at the component's scale: 100 in its own space counts as 200.
    EXPECT_NEAR(Component->GetSplineLength(), 200.0, 1e-3);
    // The distance 100 is half of 200, so the place is (50, 0, 0) in the component's own space.
    // Doubled and turned it is (0, 100, 0), and with the component's location (1000, 100, 0).
    EXPECT_TRUE(Component->GetLocationAtDistanceAlongSpline(100.0f, ESplineCoordinateSpace::World)
                    .Equals(FVector(1000.0, 100.0, 0.0), 1e-3));
    EXPECT_TRUE(Component->GetDirectionAtDistanceAlongSpline(100.0f, ESplineCoordinateSpace::World)
                    .Equals(FVector(0.0, 1.0, 0.0), 1e-9));
    EXPECT_NEAR(Component->GetRotationAtDistanceAlongSpline(100.0f, ESplineCoordinateSpace::World).Yaw, 90.0, 1e-9);

    // A world point is kept in the component's own space.
    Component->AddSplinePoint(FVector(1000.0, 400.0, 0.0), ESplineCoordinateSpace::World);
    EXPECT_TRUE(
        Component->GetLocationAtSplinePoint(2, ESplineCoordinateSpace::Local).Equals(FVector(200.0, 0.0, 0.0), 1e-9));
    EXPECT_TRUE(Component->GetLocationAtSplinePoint(2, ESplineCoordinateSpace::World)
                    .Equals(FVector(1000.0, 400.0, 0.0), 1e-9));
    EXPECT_NEAR(Component->GetSplineLength(), 400.0, 1e-3);

    // Scaling the component afterwards stretches the distances too.
    Component->SetWorldScale3D(FVector(1.0));
    // The stored points don't change with the scale, so the same curve is 200 long again.
    EXPECT_NEAR(Component->GetSplineLength(), 200.0, 1e-3);
}

TEST_F(SplineComponentTest, AnEmptyOrOnePointSplineHasNoLength)
{
    USplineComponent* const Component = Spline.Get();
    // The component is read here as NewObject made it, with no segments. A query in the world then
    // gives the component's own place, which is set away from the origin so that it can be told
    // from a plain zero.
    Component->SetWorldLocation(FVector(10.0, 20.0, 30.0));
    EXPECT_EQ(Component->GetSplineLength(), 0.0f);
    EXPECT_EQ(Component->GetLocationAtDistanceAlongSpline(50.0f, ESplineCoordinateSpace::World),
              FVector(10.0, 20.0, 30.0));
    EXPECT_EQ(Component->GetNumberOfSplineSegments(), 0);
    Make({{FVector(5.0, 0.0, 0.0)}});
    // With one point there is still no length, and any distance gives that point.
    EXPECT_EQ(Component->GetSplineLength(), 0.0f);
    EXPECT_EQ(Component->GetLocationAtDistanceAlongSpline(50.0f, ESplineCoordinateSpace::Local),
              FVector(5.0, 0.0, 0.0));
    // A key that is no number reads as the start.
    Make({{FVector(5.0, 0.0, 0.0)}, {FVector(50.0, 0.0, 0.0)}});
    // This differs from a distance that is no number, for which the curve's key is the last one.
    EXPECT_EQ(
        Component->GetLocationAtSplineInputKey(std::numeric_limits<float>::quiet_NaN(), ESplineCoordinateSpace::Local),
        FVector(5.0, 0.0, 0.0));
}

TEST_F(SplineComponentTest, PointsSetFromAMapAreReadAtOnce)
{
    USplineComponent* const Component = Make({{FVector(0.0)}, {FVector(50.0, 0.0, 0.0)}});
    // Reading the length builds the curve from the two old points. Without this the test could
    // pass even if the change below went unnoticed.
    ASSERT_NEAR(Component->GetSplineLength(), 50.0, 1e-3);
    TSharedPtr<FJsonObject> Json;
    ASSERT_TRUE(
        FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(
                                         R"({"SplinePoints": [{"Position": {"X": 0, "Y": 0, "Z": 0}, "Type": "Linear"},
                                 {"Position": {"X": 300, "Y": 0, "Z": 0}},
                                 {"Position": {"X": 300, "Y": 400, "Z": 0}}]})"),
                                     Json));
    FString Error;
    // The converter writes the points into the property itself and not through AddSplinePoint or
    // SetSplinePoints, so the component has to find out about the change when it is next read.
    ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUObject(*Json, *Component, Error)) << *Error;
    EXPECT_EQ(Component->GetNumberOfSplinePoints(), 3);
    // Only the first point names a type in the text. The others keep the default, which is why the
    // second segment is curved.
    EXPECT_EQ(Component->GetSplinePointType(0), ESplinePointType::Linear);
    // The second segment leaves along the first's straight line and bulges on its way round: 427.268 long
    // as the engine measures it.
    EXPECT_NEAR(Component->GetDistanceAlongSplineAtSplinePoint(1), 300.0, 1e-3);
    // The 300 is the straight first segment, so the rest is the bulging one, which is longer than
    // the 400 between its ends.
    EXPECT_NEAR(Component->GetSplineLength(), 300.0 + 427.26816, 2e-3);
}

TEST_F(SplineComponentTest, BoundsHoldTheCurvesBulges)
{
    USplineComponent* const Component =
        Make({{FVector(0.0)}, {FVector(1000.0, 0.0, 0.0)}, {FVector(1000.0, 1000.0, 0.0)}});
    // The first segment has y = 500 (t^3 - t^2), lowest at t = 2/3 with -500 x 4/27, about -74.07.
    // In the second, x - 1000 = 500 (t^3 - 2t^2 + t) is highest at t = 1/3 with the same amount. A
    // box round the points alone would miss both bulges.
    const FBox Box = Component->GetBounds().GetBox();
    // The first segment swings below y = 0 on its way to the corner, the second past x = 1000 after it: by
    // 500 x 4/27 each, where the curves' derivatives turn.
    EXPECT_NEAR(Box.Min.Y, -2000.0 / 27.0, 1e-6);
    EXPECT_NEAR(Box.Max.X, 1000.0 + 2000.0 / 27.0, 1e-6);
    // The curve arrives at its last point going straight along y and doesn't pass it.
    EXPECT_NEAR(Box.Max.Y, 1000.0, 1e-9);
    const SplineComponentTest::FDenseWalk Walk = SplineComponentTest::Walk(*Component);
    // The component hasn't been moved, so places in the world can be held against the box
    // directly. The assertion stops at the first place outside instead of reporting thousands.
    for (const FVector& Point : Walk.Points)
    {
        ASSERT_TRUE(Box.ExpandBy(1e-6).IsInsideOrOn(Point)) << *Point.ToString();
    }
}

TEST_F(SplineComponentTest, ARefusedPointTypeChangesNothing)
{
    USplineComponent* const Component = Make({{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}});
    // There are two points, so 5 lies past the end and -1 before the start. Neither may be clamped
    // to a real point: the first keeps its type, and the length stays 100.
    Component->SetSplinePointType(5, ESplinePointType::Linear);
    Component->SetSplinePointType(-1, ESplinePointType::Linear);
    EXPECT_EQ(Component->GetSplinePointType(0), ESplinePointType::Curve);
    EXPECT_NEAR(Component->GetSplineLength(), 100.0, 1e-3);
}

TEST_F(SplineComponentTest, PointsRewrittenInPlaceAreReadAtTheNextQuery)
{
    USplineComponent* const Component = Make({{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}});
    // Builds the curve from the old points, so that the rewrite has something to make out of date.
    ASSERT_NEAR(Component->GetSplineLength(), 100.0, 1e-3);
    // The same number of points, the first one as it was: only the last one's place tells the curves apart.
    const auto Rewrite = [Component](const char* Text)
    {
        TSharedPtr<FJsonObject> Json;
        ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Json));
        FString Error;
        ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUObject(*Json, *Component, Error)) << *Error;
    };
    Rewrite(R"({"SplinePoints": [{"Position": {"X": 0, "Y": 0, "Z": 0}},
                                 {"Position": {"X": 250, "Y": 0, "Z": 0}}]})");
    EXPECT_NEAR(Component->GetSplineLength(), 250.0, 1e-3);
    const uint32 Version = Component->GetCurveVersion();
    // Asking for the version must not advance it.
    EXPECT_EQ(Component->GetCurveVersion(), Version);
    // A point moved from +0 to -0 is the same point: the curve stays as it was built.
    Rewrite(R"({"SplinePoints": [{"Position": {"X": 0, "Y": 0, "Z": -0.0}},
                                 {"Position": {"X": 250, "Y": 0, "Z": 0}}]})");
    // -0 and +0 compare equal as numbers but differ in their bits, so a comparison of raw bits
    // would rebuild the curve here and move the version on.
    EXPECT_NEAR(Component->GetSplineLength(), 250.0, 1e-3);
    EXPECT_EQ(Component->GetCurveVersion(), Version);
    Rewrite(R"({"SplinePoints": [{"Position": {"X": 0, "Y": 0, "Z": 0}},
                                 {"Position": {"X": 250, "Y": 0, "Z": 100}}]})");
    // Only z of the last point differs from before: the length is now about 269.26.
    EXPECT_NEAR(Component->GetSplineLength(), std::hypot(250.0, 100.0), 1e-3);
    EXPECT_NE(Component->GetCurveVersion(), Version);
}

TEST_F(SplineComponentTest, ChangesLeftForTheNextReadAreReadThere)
{
    struct FCase
    {
        const char* Name;
        // A plain function pointer is enough, since the changes capture nothing and work only on
        // the component passed in.
        void (*Change)(USplineComponent&);
        double Length;
    };
    // Each starts from a straight 100 long and changes it without working the curve out.
    const FCase Cases[] = {
        {"a point added",
         [](USplineComponent& Spline)
         { Spline.AddSplinePoint(FVector(100.0, 30.0, 0.0), ESplineCoordinateSpace::Local, false); },
         130.0},
        {"the points set",
         [](USplineComponent& Spline) {
             Spline.SetSplinePoints({FVector(0.0), FVector(0.0, 40.0, 0.0)}, ESplineCoordinateSpace::Local, false);
         },
         40.0},
        {"the points cleared", [](USplineComponent& Spline) { Spline.ClearSplinePoints(false); }, 0.0},
        {"the loop closed", [](USplineComponent& Spline) { Spline.SetClosedLoop(true, false); }, 200.0},
    };
    for (const FCase& Case : Cases)
    {
        // Also undoes the case before, by clearing the points and opening the loop again.
        USplineComponent* const Component =
            Make({{FVector(0.0), ESplinePointType::Linear}, {FVector(100.0, 0.0, 0.0), ESplinePointType::Linear}});
        // The length has to be read here so that the curve is worked out before the change.
        ASSERT_NEAR(Component->GetSplineLength(), 100.0, 1e-3) << Case.Name;
        const uint32 Version = Component->GetCurveVersion();
        Case.Change(*Component);
        // The first read after the change, which is what brings the curve up to date; the version
        // is compared after it.
        EXPECT_NEAR(Component->GetSplineLength(), Case.Length, 1e-3) << Case.Name;
        EXPECT_NE(Component->GetCurveVersion(), Version) << Case.Name;
    }
    // A point's type changed in place, the points' count and places as they were.
    USplineComponent* const Component =
        Make({{FVector(0.0)}, {FVector(100.0, 0.0, 0.0)}, {FVector(100.0, 100.0, 0.0)}});
    // Copied as a number, because the component's length changes below. The bend is one tenth the
    // size of the one pinned at 2042.999, so this is about 204.3, well clear of the 201 it is
    // compared with.
    const float Curved = Component->GetSplineLength();
    Component->SetSplinePointType(1, ESplinePointType::Linear, false);
    Component->SetSplinePointType(0, ESplinePointType::Linear, false);
    Component->SetSplinePointType(2, ESplinePointType::Linear, false);
    // With straight segments the bend is just its two sides of 100.
    EXPECT_NEAR(Component->GetSplineLength(), 200.0, 1e-3);
    EXPECT_GT(Curved, 200.0f + 1.0f);
}

// Each change from the same straight curve, and which of the two versions it moves: the curve's own only when
// the curve is worked out again, the world curve's whenever a place in the world may have moved.
TEST_F(SplineComponentTest, TheWorldCurveVersionFollowsTheCurveAndTheComponentsPlace)
{
    struct FCase
    {
        const char* Name;
        void (*Change)(USplineComponent&);
        // In the table a change of the curve always comes with a change of the world curve, while
        // moving and turning change the world curve alone.
        bool bCurveChanges;
        bool bWorldCurveChanges;
    };
    // Scaling changes the curve itself because distances are measured at the component's scale;
    // moving and turning leave them as they are. The number of steps is written straight into its
    // field, with no call that could report it, so it has to be noticed when the versions are
    // read.
    const FCase Cases[] = {
        {"nothing", [](USplineComponent&) {}, false, false},
        {"the same place set again", [](USplineComponent& Spline) { Spline.SetRelativeLocation(FVector(0.0)); }, false,
         false},
        {"moved", [](USplineComponent& Spline) { Spline.SetRelativeLocation(FVector(10.0, 0.0, 0.0)); }, false, true},
        {"turned", [](USplineComponent& Spline) { Spline.SetRelativeRotation(FRotator(0.0, 45.0, 0.0)); }, false, true},
        {"scaled", [](USplineComponent& Spline) { Spline.SetRelativeScale3D(FVector(2.0, 1.0, 1.0)); }, true, true},
        {"measured in other steps", [](USplineComponent& Spline) { Spline.ReparamStepsPerSegment = 4; }, true, true},
        {"a point moved",
         [](USplineComponent& Spline) {
             Spline.SetSplinePoints({FVector(0.0), FVector(0.0, 100.0, 0.0)}, ESplineCoordinateSpace::Local);
         },
         true, true},
    };
    for (const FCase& Case : Cases)
    {
        USplineComponent* const Component =
            Make({{FVector(0.0), ESplinePointType::Linear}, {FVector(100.0, 0.0, 0.0), ESplinePointType::Linear}});
        // Make doesn't touch the transform or the steps, so what earlier cases did to them is
        // undone here, before the starting versions are read.
        Component->SetRelativeTransform(FTransform::Identity);
        Component->ReparamStepsPerSegment = 10;
        // These reads also bring the component up to date, which is why both questions about what
        // is known are answered with yes just after them.
        const uint32 Curve = Component->GetCurveVersion();
        const uint32 WorldCurve = Component->GetWorldCurveVersion();
        const uint32 ChangeNumber = Component->GetChangeNumber();
        EXPECT_TRUE(Component->IsKnownWorldCurveVersion(WorldCurve)) << Case.Name;
        EXPECT_TRUE(Component->IsUnchangedSince(ChangeNumber)) << Case.Name;
        Case.Change(*Component);
        // Known without working anything out only where nothing may have changed (a move may leave it unknown).
        if (Case.bWorldCurveChanges)
        {
            // Asked before the versions are read again: that read works the curve out, and these
            // two have to notice the change without it.
            EXPECT_FALSE(Component->IsKnownWorldCurveVersion(WorldCurve)) << Case.Name;
            EXPECT_FALSE(Component->IsUnchangedSince(ChangeNumber)) << Case.Name;
        }
        // Whether the version changed is compared with the table's flag, so a version that moves
        // for no reason fails just as one that stays behind does.
        EXPECT_EQ(Component->GetCurveVersion() != Curve, Case.bCurveChanges) << Case.Name;
        EXPECT_EQ(Component->GetWorldCurveVersion() != WorldCurve, Case.bWorldCurveChanges) << Case.Name;
        // Read again with nothing changed, both stay, and the version read is known again.
        EXPECT_EQ(Component->GetCurveVersion(), Component->GetCurveVersion()) << Case.Name;
        EXPECT_EQ(Component->GetWorldCurveVersion(), Component->GetWorldCurveVersion()) << Case.Name;
        EXPECT_TRUE(Component->IsKnownWorldCurveVersion(Component->GetWorldCurveVersion())) << Case.Name;
        // The number after the current one stands for a state that hasn't been reached, so it
        // can't count as known.
        EXPECT_FALSE(Component->IsKnownWorldCurveVersion(Component->GetWorldCurveVersion() + 1)) << Case.Name;
        // The result is dropped on purpose: the call leaves the component up to date before its
        // change number is taken.
        Component->GetWorldCurveVersion();
        EXPECT_TRUE(Component->IsUnchangedSince(Component->GetChangeNumber())) << Case.Name;
    }
}
