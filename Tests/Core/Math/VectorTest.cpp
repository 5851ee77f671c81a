/*
 * Checks FVector's text form, products, distances, normalising, tolerant comparison and conversion
 * to a rotator. Exact equality is used where the arithmetic is exact, and a tolerance where square
 * roots or trigonometry come in. The 2D variants ignore Z, and the handling of vectors too short
 * to normalise differs between GetSafeNormal and Normalize.
 */
#include "Math/Vector.h"

#include "Math/Rotator.h"

#include <gtest/gtest.h>

TEST(VectorTest, ToStringHasThreeDecimals)
{
    EXPECT_STREQ(*FVector(1, -2.5, 1234.5678).ToString(), "X=1.000 Y=-2.500 Z=1234.568");
    EXPECT_STREQ(*FVector::ZeroVector.ToString(), "X=0.000 Y=0.000 Z=0.000");
}

TEST(VectorTest, ProductsFollowTheEngineAxes)
{
    EXPECT_EQ(FVector::CrossProduct(FVector::ForwardVector, FVector::RightVector), FVector::UpVector);
    // Swapping which axis pairs with forward flips the sign: X cross Z is -Y, which is left.
    EXPECT_EQ(FVector::ForwardVector ^ FVector::UpVector, FVector::LeftVector);
    EXPECT_EQ(FVector::DotProduct(FVector(1, 2, 3), FVector(4, -5, 6)), 12.0);
    // Multiplying two vectors works component by component; it is neither the dot nor the cross
    // product.
    EXPECT_EQ(FVector(1, 2, 3) * FVector(2, 3, 4), FVector(2, 6, 12));
    EXPECT_EQ(2.0 * FVector(1, 2, 3) - FVector(1, 1, 1), FVector(1, 3, 5));
}

TEST(VectorTest, SizesAndDistances)
{
    const FVector A(1, 2, 3);
    // B - A is (3, 4, 12): 9 + 16 + 144 = 169 and its root 13, or 25 and 5 when Z is left out.
    const FVector B(4, 6, 15);
    EXPECT_DOUBLE_EQ(FVector::Dist(A, B), 13.0);
    EXPECT_DOUBLE_EQ(FVector::DistSquared(A, B), 169.0);
    EXPECT_DOUBLE_EQ(FVector::Dist2D(A, B), 5.0);
    EXPECT_DOUBLE_EQ(FVector::DistSquared2D(A, B), 25.0);
    EXPECT_DOUBLE_EQ((B - A).Size2D(), 5.0);
}

TEST(VectorTest, SafeNormalHandlesUnitTinyAndZeroVectors)
{
    struct FCase
    {
        FVector Input;
        double Tolerance;
        FVector Expected;
    };
    // The tolerance is compared with the squared length. 1e-5 squared is 1e-10, below
    // UE_SMALL_NUMBER, so the result is zero; 1e-3 squared is 1e-6, which passes the default but
    // not a tolerance of 1e-2.
    const FCase Cases[] = {
        {{3, 4, 0}, UE_SMALL_NUMBER, {0.6, 0.8, 0}}, {{0, 0, -7}, UE_SMALL_NUMBER, {0, 0, -1}},
        {{0, 0, 0}, UE_SMALL_NUMBER, {0, 0, 0}},     {{1e-5, 0, 0}, UE_SMALL_NUMBER, {0, 0, 0}},
        {{1e-3, 0, 0}, UE_SMALL_NUMBER, {1, 0, 0}},  {{1e-3, 0, 0}, 1e-2, {0, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Input.ToString());
        EXPECT_TRUE(Case.Input.GetSafeNormal(Case.Tolerance).Equals(Case.Expected, 1e-12));
    }
    // A vector whose squared size is exactly 1 comes back bit for bit.
    const FVector Unit(0.6, 0.8, 0.0);
    // 0.36 + 0.64 may miss 1 by a rounding error, so the exact check applies only when the sum
    // comes out as 1.
    if (Unit.SizeSquared() == 1.0)
    {
        EXPECT_EQ(Unit.GetSafeNormal(), Unit);
    }
    EXPECT_EQ(FVector(0, 1, 0).GetSafeNormal(), FVector(0, 1, 0));
}

TEST(VectorTest, SafeNormal2DDropsZ)
{
    // Z must be dropped before the length is taken; otherwise 100 would shrink X and Y to almost
    // nothing.
    EXPECT_TRUE(FVector(3, 4, 100).GetSafeNormal2D().Equals(FVector(0.6, 0.8, 0), 1e-12));
    // X and Y already have unit length here, yet Z must still be cleared.
    EXPECT_EQ(FVector(1, 0, 5).GetSafeNormal2D(), FVector(1, 0, 0));
    EXPECT_EQ(FVector(0, 0, 5).GetSafeNormal2D(), FVector::ZeroVector);
}

TEST(VectorTest, NormalizeLeavesShortVectorsAlone)
{
    FVector Long(0, 10, 0);
    EXPECT_TRUE(Long.Normalize());
    EXPECT_EQ(Long, FVector(0, 1, 0));
    FVector Short(1e-5, 0, 0);
    EXPECT_FALSE(Short.Normalize());
    // The input is kept, so a caller has to look at the return value to know whether the vector
    // has unit length.
    EXPECT_EQ(Short, FVector(1e-5, 0, 0));
}

TEST(VectorTest, NearlyZeroAndEqualsUseEveryComponent)
{
    EXPECT_TRUE(FVector(0.0001, -0.0001, 0).IsNearlyZero());
    EXPECT_FALSE(FVector(0, 0, 0.00011).IsNearlyZero());
    EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1.00005, 2, 3)));
    EXPECT_FALSE(FVector(1, 2, 3).Equals(FVector(1, 2, 3.001)));
    // A NaN in the middle component alone must be found.
    EXPECT_TRUE(FVector(1, std::numeric_limits<double>::quiet_NaN(), 0).ContainsNaN());
}

TEST(VectorTest, RotationPointsAlongTheVector)
{
    struct FCase
    {
        FVector Direction;
        FRotator Expected;
    };
    // Only the direction counts, not the length. Straight back gives a yaw of 180 rather than
    // -180, straight up gives yaw 0, and the zero vector gives the zero rotator.
    const FCase Cases[] = {
        {{1, 1, 0}, {0, 45, 0}}, {{-1, 0, 0}, {0, 180, 0}}, {{0, -2, 0}, {0, -90, 0}},
        {{0, 0, 3}, {90, 0, 0}}, {{1, 0, -1}, {-45, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Direction.ToString());
        const FRotator Rotation = Case.Direction.Rotation();
        // Comparing angle by angle tells 180 from -180, which FRotator's Equals would treat as the
        // same.
        EXPECT_NEAR(Rotation.Pitch, Case.Expected.Pitch, 1e-12);
        EXPECT_NEAR(Rotation.Yaw, Case.Expected.Yaw, 1e-12);
        EXPECT_EQ(Rotation.Roll, 0.0);
        // The zero rotator still points forward, so the zero vector cannot survive the way back.
        if (!Case.Direction.IsZero())
        {
            EXPECT_TRUE(Rotation.Vector().Equals(Case.Direction.GetSafeNormal(), 1e-12));
        }
    }
}
