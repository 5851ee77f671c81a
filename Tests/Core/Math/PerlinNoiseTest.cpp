/*
 * Checks FMath::PerlinNoise2D from four sides: known values, its zeros and period, its range and
 * smoothness, and huge or NaN input. The function is called without any setup, so the tests can
 * run in any order.
 */
#include "Math/MathUtility.h"

#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PerlinNoiseTest, MatchesReferenceValues)
{
    // Worked out independently from the reference permutation, at points whose fractions are exact in binary.
    struct FCase
    {
        FVector2D Location;
        float Expected;
    };
    const FCase Cases[] = {
        {{1.25, 2.75}, -0.23215770721435547f},
        {{-3.25, 7.75}, -0.146484375f},
        {{100.5, -42.625}, 0.2763938903808594f},
        {{4.75, 3.5}, -0.0732421875f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Location.ToString());
        EXPECT_FLOAT_EQ(FMath::PerlinNoise2D(Case.Location), Case.Expected);
    }
}

TEST(PerlinNoiseTest, IsZeroOnTheLatticeAndRepeatsEvery256)
{
    // Whole coordinates are lattice corners, where the offset to the corner is zero and so is the
    // noise. Negative cells are covered through both -7 and -Cell.
    for (const double Cell : {0.0, 1.0, -7.0, 255.0, 1000.0})
    {
        EXPECT_EQ(FMath::PerlinNoise2D(FVector2D(Cell, -Cell)), 0.f);
    }
    const FVector2D Location(1.25, 2.75);
    // 1.25 + 256 is exact in binary, so the fraction is unchanged and exact equality is fair.
    EXPECT_EQ(FMath::PerlinNoise2D(Location + FVector2D(256, 0)), FMath::PerlinNoise2D(Location));
    EXPECT_EQ(FMath::PerlinNoise2D(Location + FVector2D(-512, 256)), FMath::PerlinNoise2D(Location));
}

TEST(PerlinNoiseTest, StaysWithinOneAndVariesSmoothly)
{
    float Largest = 0.f;
    float LargestStep = 0.f;
    for (int32 I = 0; I < 300; ++I)
    {
        for (int32 J = 0; J < 300; ++J)
        {
            const FVector2D Location(I * 0.0137, J * 0.0731);
            const float Value = FMath::PerlinNoise2D(Location);
            const float Next = FMath::PerlinNoise2D(Location + FVector2D(0.001, 0));
            Largest = FMath::Max(Largest, FMath::Abs(Value));
            LargestStep = FMath::Max(LargestStep, FMath::Abs(Next - Value));
        }
    }
    EXPECT_LE(Largest, 1.f);
    // A lower bound on the peak, so that a function returning zero everywhere would not pass.
    EXPECT_GT(Largest, 0.5f);
    // A step of 0.001 in X may change the value by less than 0.01; a jump at a cell border would
    // exceed that.
    EXPECT_LT(LargestStep, 0.01f);
}

TEST(PerlinNoiseTest, ExtremeInputIsHarmless)
{
    // Doubles this large have no fractional part, so the point counts as a lattice corner even
    // though its cell number is far outside the int32 range.
    EXPECT_EQ(FMath::PerlinNoise2D(FVector2D(1e300, -1e300)), 0.f);
    EXPECT_TRUE(std::isnan(FMath::PerlinNoise2D(FVector2D(std::numeric_limits<double>::quiet_NaN(), 0))));
}
