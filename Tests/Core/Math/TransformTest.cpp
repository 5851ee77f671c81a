/*
 * Checks FTransform, which scales a point, then rotates it, then moves it. The tests cover the
 * forward and inverse functions, with and without scale, then composition, relative transforms and
 * inversion. Parent, Child and Probe are shared constants, and composed results are compared with
 * applying the two transforms one after the other.
 */
#include "Math/Transform.h"

#include <gtest/gtest.h>

namespace BwTransformTestPrivate
{
// Both scales are uniform. Uneven scales combined with a rotation can produce shear, which a
// single translation, rotation and scale cannot express, so the composition checks would not hold.
const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2));
const FTransform Child(FRotator(30, -20, 10), FVector(5, 6, 7), FVector(0.5));
const FVector Probe(1, 2, 3);
} // namespace BwTransformTestPrivate

TEST(TransformTest, DefaultIsTheIdentity)
{
    const FTransform Transform;
    EXPECT_EQ(Transform.GetRotation(), FQuat::Identity);
    EXPECT_EQ(Transform.GetLocation(), FVector::ZeroVector);
    EXPECT_EQ(Transform.GetScale3D(), FVector::OneVector);
    EXPECT_EQ(Transform.TransformPosition(FVector(1, 2, 3)), FVector(1, 2, 3));
}

TEST(TransformTest, PositionsAreScaledThenRotatedThenMoved)
{
    using namespace BwTransformTestPrivate;
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (100, 2, 0). The vector
    // form skips the move and the NoScale forms skip the doubling.
    EXPECT_TRUE(Parent.TransformPosition(FVector(1, 0, 0)).Equals(FVector(100, 2, 0), 1e-12));
    EXPECT_TRUE(Parent.TransformVector(FVector(1, 0, 0)).Equals(FVector(0, 2, 0), 1e-12));
    EXPECT_TRUE(Parent.TransformPositionNoScale(FVector(1, 0, 0)).Equals(FVector(100, 1, 0), 1e-12));
    EXPECT_TRUE(Parent.TransformVectorNoScale(FVector(1, 0, 0)).Equals(FVector(0, 1, 0), 1e-12));
    EXPECT_TRUE(Parent.InverseTransformPosition(Parent.TransformPosition(Probe)).Equals(Probe, 1e-12));
    EXPECT_TRUE(Parent.InverseTransformVector(Parent.TransformVector(Probe)).Equals(Probe, 1e-12));
    EXPECT_TRUE(Parent.InverseTransformPositionNoScale(Parent.TransformPositionNoScale(Probe)).Equals(Probe, 1e-12));
    EXPECT_TRUE(Parent.InverseTransformRotation(Parent.TransformRotation(FQuat(FRotator(1, 2, 3))))
                    .Equals(FQuat(FRotator(1, 2, 3)), 1e-12));
}

TEST(TransformTest, CompositionAppliesTheLeftFirst)
{
    using namespace BwTransformTestPrivate;
    // Child is applied first, so World takes a point from the child's space through the parent's
    // space.
    const FTransform World = Child * Parent;
    EXPECT_TRUE(World.TransformPosition(Probe).Equals(Parent.TransformPosition(Child.TransformPosition(Probe)), 1e-9));
    // 0.5 x 2 = 1 on each axis.
    EXPECT_TRUE(World.GetScale3D().Equals(FVector(1), 1e-12));
    // Taking Parent back out of World leaves Child, and composing with Parent again restores
    // World.
    EXPECT_TRUE((World.GetRelativeTransform(Parent)).Equals(Child, 1e-9));
    EXPECT_TRUE((World.GetRelativeTransform(Parent) * Parent).Equals(World, 1e-9));
}

TEST(TransformTest, InverseUndoesTheTransform)
{
    using namespace BwTransformTestPrivate;
    for (const FTransform& Transform : {Parent, Child, Child * Parent})
    {
        EXPECT_TRUE(Transform.Inverse().TransformPosition(Transform.TransformPosition(Probe)).Equals(Probe, 1e-9));
        EXPECT_TRUE((Transform * Transform.Inverse()).Equals(FTransform::Identity, 1e-9));
    }
}

TEST(TransformTest, ZeroScaleInvertsToZeroNotInfinity)
{
    const FTransform Flat(FQuat::Identity, FVector(1, 1, 1), FVector(2, 0, 1));
    // (5, 5, 5) less the translation is (4, 4, 4); dividing by the scale gives 4 / 2 = 2 and 4 / 1
    // = 4. Y was flattened and cannot be recovered, so it becomes 0 instead of a division by zero.
    const FVector Back = Flat.InverseTransformPosition(FVector(5, 5, 5));
    EXPECT_FALSE(Back.ContainsNaN());
    EXPECT_TRUE(Back.Equals(FVector(2, 0, 4), 1e-12));
    EXPECT_FALSE(Flat.Inverse().Translation.ContainsNaN());
    // 1e-9 is treated as zero, so its reciprocal is 0 and not a billion.
    EXPECT_EQ(FTransform::GetSafeScaleReciprocal(FVector(4, -0.5, 1e-9)), FVector(0.25, -2, 0));
}
