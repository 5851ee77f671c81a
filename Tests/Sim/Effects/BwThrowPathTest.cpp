#include "Sim/Effects/BwThrowPath.h"

#include "BwSimThrowFixture.h"

#include <gtest/gtest.h>

using namespace BwSimThrowFixturePrivate;

TEST(BwThrowPathTest, APointIsPassedWhereTheLoopFirstComesWithinItsRadius)
{
    struct FCase
    {
        FVector Point;
        float Radius;
        float Fraction;
    };
    const FCase Cases[] = {
        {FVector(0.0, 0.0, 0.0), 10.0f, 0.0f},
        // Heights are ignored.
        {FVector(0.0, 0.0, 900.0), 10.0f, 0.0f},
        // Out to the left at a quarter, the far end at half way, back on the right at three quarters.
        {FVector(500.0, 250.0, 0.0), 0.01f, 0.25f},
        {FVector(1000.0, 0.0, 0.0), 0.01f, 0.5f},
        {FVector(500.0, -250.0, 0.0), 0.01f, 0.75f},
        {FVector(500.0, 0.0, 0.0), 100.0f, -1.0f},
        {FVector(1200.0, 0.0, 0.0), 100.0f, -1.0f},
        {FVector(0.0, 0.0, 0.0), -1.0f, -1.0f},
    };
    const FBwThrowPath Path = MakeLoop();
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(Path.FindPassFraction(Case.Point, Case.Radius), Case.Fraction, 1e-4f)
            << Case.Point.X << ", " << Case.Point.Y;
    }
    // Within reach of the far end from 150 degrees on: the eleventh leg's start.
    EXPECT_NEAR(MakeLoop().FindPassFraction(FVector(1000.0, 0.0, 0.0), 200.0f), 10.0f / 24.0f, 0.02f);
    // A loop that never leaves the tower touches only what stands by it.
    EXPECT_EQ(MakeLoop(0.0f, 0.0f).FindPassFraction(FVector(30.0, 0.0, 0.0), 40.0f), 0.0f);
    EXPECT_EQ(MakeLoop(0.0f, 0.0f).FindPassFraction(FVector(50.0, 0.0, 0.0), 40.0f), -1.0f);
}

TEST(BwThrowPathTest, AThrowsLoopGoesOutToItsTargetWithinHalfTheRangeAndTheRange)
{
    struct FCase
    {
        const char* Name;
        FVector Target;
        float Range;
        float ThrowWidth;
        FVector Direction;
        float Length;
        float Width;
    };
    const FVector From(100.0, 50.0, 20.0);
    const FCase Cases[] = {
        {"east, in range", FVector(900.0, 50.0, 20.0), 800.0f, 500.0f, FVector(1.0, 0.0, 0.0), 800.0f, 500.0f},
        {"beyond the range", FVector(3100.0, 50.0, 0.0), 800.0f, 500.0f, FVector(1.0, 0.0, 0.0), 800.0f, 500.0f},
        {"at its feet", FVector(110.0, 50.0, 20.0), 1000.0f, 500.0f, FVector(1.0, 0.0, 0.0), 500.0f, 500.0f},
        {"at the tower itself", From, 1000.0f, 300.0f, FVector(1.0, 0.0, 0.0), 500.0f, 300.0f},
        {"north, wider than long", FVector(100.0, 650.0, 90.0), 800.0f, 5000.0f, FVector(0.0, 1.0, 0.0), 600.0f,
         600.0f},
        {"no width", FVector(700.0, 50.0, 20.0), 800.0f, -5.0f, FVector(1.0, 0.0, 0.0), 600.0f, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        const FBwThrowPath Path = FBwThrowPath::ForThrow(From, Case.Target, Case.Range, Case.ThrowWidth);
        EXPECT_TRUE(Path.Origin.Equals(From, 1e-9)) << Case.Name;
        EXPECT_TRUE(Path.Direction.Equals(Case.Direction, 1e-9)) << Case.Name;
        EXPECT_TRUE(Path.Side.Equals(FVector(-Case.Direction.Y, Case.Direction.X, 0.0), 1e-9)) << Case.Name;
        EXPECT_FLOAT_EQ(Path.Length, Case.Length) << Case.Name;
        EXPECT_FLOAT_EQ(Path.Width, Case.Width) << Case.Name;
    }
    // The far end at half way round is the target, the quarter point half out and half the width aside.
    const FBwThrowPath East = FBwThrowPath::ForThrow(From, FVector(900.0, 50.0, 20.0), 800.0f, 500.0f);
    EXPECT_TRUE(East.PointAt(UE_DOUBLE_PI).Equals(FVector(900.0, 50.0, 20.0), 1e-6));
    EXPECT_TRUE(East.PointAt(UE_DOUBLE_PI / 2.0).Equals(FVector(500.0, 300.0, 20.0), 1e-6));
}

TEST(BwThrowPathTest, ThePlaceNearestAPointIsSharedOutByTheFirstOfTheNearestLegs)
{
    struct FCase
    {
        const char* Name;
        FVector Point;
        float Share;
        float Tolerance;
    };
    const FBwThrowPath Path = MakeLoop();
    const FCase Cases[] = {
        // At the tower the first leg's start and the last leg's end meet: the first wins.
        {"at the tower", FVector(0.0, 0.0, 0.0), 0.0f, 1e-6f},
        {"the far end", FVector(1000.0, 0.0, 0.0), 0.5f, 1e-4f},
        {"a quarter round, high up", FVector(500.0, 250.0, 700.0), 0.25f, 1e-4f},
        {"three quarters round", FVector(500.0, -250.0, 0.0), 0.75f, 1e-4f},
        // Outside the loop beside the 72-degree point, and inside it near the 288-degree one.
        {"beside the outward side", Path.PointAt(UE_DOUBLE_PI * 0.4) + FVector(0.0, 60.0, 0.0), 0.2f, 0.02f},
        {"inside, near the way home", Path.PointAt(UE_DOUBLE_PI * 1.6) + FVector(0.0, 20.0, 0.0), 0.8f, 0.02f},
        {"far behind the tower", FVector(-5000.0, 0.0, 0.0), 0.0f, 1e-6f},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(Path.NearestShare(Case.Point), Case.Share, Case.Tolerance) << Case.Name;
    }
    // A loop that never leaves the tower: every leg is the tower, the first is taken.
    EXPECT_EQ(MakeLoop(0.0f, 0.0f).NearestShare(FVector(300.0, 40.0, 0.0)), 0.0f);
    // Unlike the first touch, the nearest place needs no radius: a point off the loop still has one.
    EXPECT_LT(Path.TouchShare(FVector(500.0, 0.0, 0.0), 100.0f), 0.0f);
    EXPECT_GE(Path.NearestShare(FVector(500.0, 0.0, 0.0)), 0.0f);
}
