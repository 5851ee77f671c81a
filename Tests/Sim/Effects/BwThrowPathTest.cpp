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
