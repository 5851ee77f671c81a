/*
 * Checks FVector2D's text form, arithmetic, conversions to and from related types, and
 * normalising.
 */
#include "Math/Vector2D.h"

#include "Math/IntPoint.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

TEST(Vector2DTest, ToStringHasThreeDecimals)
{
    EXPECT_STREQ(*FVector2D(12000, -0.0005).ToString(), "X=12000.000 Y=-0.001");
}

TEST(Vector2DTest, ArithmeticAndProducts)
{
    const FVector2D A(3, 4);
    const FVector2D B(-1, 2);
    EXPECT_EQ(A + B, FVector2D(2, 6));
    EXPECT_EQ(A * 2.0, FVector2D(6, 8));
    // 3 x -1 + 4 x 2 = 5.
    EXPECT_EQ(FVector2D::DotProduct(A, B), 5.0);
    // Positive when B lies counter-clockwise of A.
    EXPECT_EQ(FVector2D::CrossProduct(FVector2D(1, 0), FVector2D(0, 1)), 1.0);
    // The ^ operator is the cross product: 3 x 2 - 4 x -1 = 10.
    EXPECT_EQ(A ^ B, 10.0);
    EXPECT_DOUBLE_EQ(A.Size(), 5.0);
    EXPECT_DOUBLE_EQ(FVector2D::Distance(A, B), std::sqrt(20.0));
    EXPECT_EQ(FVector2D::DistSquared(A, B), 20.0);
    EXPECT_EQ(FVector2D(FVector(1, 2, 3)), FVector2D(1, 2));
    EXPECT_EQ(FVector2D(FIntPoint(-4, 7)), FVector2D(-4, 7));
    EXPECT_EQ(FVector(FVector2D(1, 2), 5), FVector(1, 2, 5));
}

TEST(Vector2DTest, SafeNormalGivesZeroForShortVectors)
{
    EXPECT_TRUE(FVector2D(3, 4).GetSafeNormal().Equals(FVector2D(0.6, 0.8), 1e-12));
    EXPECT_EQ(FVector2D(0, 0).GetSafeNormal(), FVector2D::ZeroVector);
    // The squared length, 1e-10, is what falls under the default tolerance.
    EXPECT_EQ(FVector2D(1e-5, 0).GetSafeNormal(), FVector2D::ZeroVector);
    FVector2D Short(1e-5, 1e-5);
    // On failure Normalize returns false and sets the vector to zero, whereas FVector::Normalize
    // leaves a short vector as it was. Code moved between the two types must allow for that.
    EXPECT_FALSE(Short.Normalize());
    EXPECT_EQ(Short, FVector2D::ZeroVector);
    FVector2D Long(0, -3);
    EXPECT_TRUE(Long.Normalize());
    EXPECT_EQ(Long, FVector2D(0, -1));
}
