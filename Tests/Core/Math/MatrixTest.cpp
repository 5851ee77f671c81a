/*
 * Checks FMatrix against FTransform, which serves as the reference for moving points and
 * directions. Matrices are built from transforms, multiplied and inverted, and results are
 * compared within a small tolerance because the two take different arithmetic paths.
 */
#include "Math/Matrix.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

namespace BwMatrixTest
{
TEST(MatrixTest, ATransformsMatrixMovesPointsAsTheTransformDoes)
{
    const FTransform Transform(FRotator(10.0, 35.0, -20.0), FVector(5.0, -7.0, 2.0), FVector(2.0, 0.5, 3.0));
    const FMatrix Matrix(Transform);
    // The zero vector isolates the translation: as a position it lands on (5, -7, 2), as a
    // direction it stays zero.
    const FVector Points[] = {FVector(1.0, 2.0, 3.0), FVector(-4.0, 0.0, 9.5), FVector::ZeroVector};
    for (const FVector& Point : Points)
    {
        EXPECT_TRUE(Matrix.TransformPosition(Point).Equals(Transform.TransformPosition(Point), 1e-9));
        EXPECT_TRUE(Matrix.TransformVector(Point).Equals(Transform.TransformVector(Point), 1e-9));
    }
}

TEST(MatrixTest, ProductsApplyTheLeftFactorFirst)
{
    // Scale by 2, then move 10 along X: (1, 0, 0) goes to (12, 0, 0), not (22, 0, 0).
    const FMatrix Scale(FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2.0)));
    const FMatrix Move(FTransform(FVector(10.0, 0.0, 0.0)));
    EXPECT_TRUE((Scale * Move).TransformPosition(FVector(1.0, 0.0, 0.0)).Equals(FVector(12.0, 0.0, 0.0)));
    // Here the move comes first, so (1 + 10) x 2 = 22.
    EXPECT_TRUE((Move * Scale).TransformPosition(FVector(1.0, 0.0, 0.0)).Equals(FVector(22.0, 0.0, 0.0)));
}

TEST(MatrixTest, TheInverseUndoesTheMatrixAndASingularOneHasNone)
{
    const FMatrix Matrix(FTransform(FRotator(30.0, -60.0, 5.0), FVector(1.0, 2.0, 3.0), FVector(1.5, 2.0, 0.25)));
    FMatrix Inverse;
    ASSERT_TRUE(Matrix.TryInverse(Inverse));
    EXPECT_TRUE((Matrix * Inverse).Equals(FMatrix::Identity, 1e-9));

    // A zero Y scale flattens space onto a plane, so the determinant is zero.
    const FMatrix Flat(FTransform(FQuat::Identity, FVector::ZeroVector, FVector(1.0, 0.0, 1.0)));
    FMatrix Untouched;
    // The marker 7 would be lost if a failed TryInverse wrote its output.
    Untouched.M[0][1] = 7.0;
    EXPECT_FALSE(Flat.TryInverse(Untouched));
    EXPECT_EQ(Untouched.M[0][1], 7.0);
}
} // namespace BwMatrixTest
