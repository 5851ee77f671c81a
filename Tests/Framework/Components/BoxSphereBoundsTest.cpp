/*
 * Checks bounds that pair a box with a sphere around one origin: how they are made from a box,
 * transformed and added together. FMovingBoxBounds must give exactly what building and
 * transforming the bounds afresh would give, so its test replays a series of small changes on a
 * single object and compares the bits.
 */
#include "Components/BoxSphereBounds.h"

#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BoxSphereBoundsTest, ABoxsBoundsTurnAndScaleWithTheTransform)
{
    // The origin is the middle of the box, (0, 0, 5), and the extent is half its size. The radius
    // reaches a corner: the root of 525, about 22.9.
    const FBoxSphereBounds Bounds(FBox(FVector(-10.0, -20.0, 0.0), FVector(10.0, 20.0, 10.0)));
    EXPECT_EQ(Bounds.Origin, FVector(0.0, 0.0, 5.0));
    EXPECT_EQ(Bounds.BoxExtent, FVector(10.0, 20.0, 5.0));
    EXPECT_DOUBLE_EQ(Bounds.SphereRadius, std::sqrt(100.0 + 400.0 + 25.0));

    // A quarter turn swaps the box's X and Y; scale and move follow.
    const FBoxSphereBounds Turned =
        Bounds.TransformBy(FTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(2.0, 1.0, -3.0)));
    EXPECT_TRUE(Turned.Origin.Equals(FVector(100.0, 0.0, -15.0), 1e-9)) << *Turned.Origin.ToString();
    // Scale applies before the turn: X's 10 * 2 = 20 lands on Y, and Y's 20 * 1 lands on X.
    // Scaling after the turn would give 40 and 10. The extent stays positive under the negative
    // scale: 5 * 3 = 15.
    EXPECT_TRUE(Turned.BoxExtent.Equals(FVector(20.0, 20.0, 15.0), 1e-9)) << *Turned.BoxExtent.ToString();
    // The sphere grows by the largest scale in size, here |-3|.
    EXPECT_DOUBLE_EQ(Turned.SphereRadius, Bounds.SphereRadius * 3.0);

    // An eighth of a turn reaches the corners.
    const FBoxSphereBounds Cube(FBox(FVector(-1.0), FVector(1.0)));
    const FBoxSphereBounds Diagonal = Cube.TransformBy(FTransform(FRotator(0.0, 45.0, 0.0)));
    EXPECT_TRUE(Diagonal.BoxExtent.Equals(FVector(std::sqrt(2.0), std::sqrt(2.0), 1.0), 1e-9));
}

TEST(BoxSphereBoundsTest, BoundsAddUpAndAnEmptyBoxGivesNone)
{
    const FBoxSphereBounds A(FBox(FVector(0.0), FVector(2.0)));
    const FBoxSphereBounds B(FBox(FVector(10.0, 0.0, 0.0), FVector(12.0, 2.0, 2.0)));
    const FBoxSphereBounds Both = A + B;
    EXPECT_EQ(Both.GetBox(), FBox(FVector(0.0), FVector(12.0, 2.0, 2.0)));
    // The joined extent is (6, 1, 1), so the radius may be at most the corner's distance, about
    // 6.16, and at least the longest half side, 6.
    EXPECT_LE(Both.SphereRadius, Both.BoxExtent.Size() + 1e-12);
    EXPECT_GE(Both.SphereRadius, 6.0);

    // Braces are needed: with parentheses this line would declare a function.
    const FBoxSphereBounds None{FBox()};
    EXPECT_EQ(None.Origin, FVector::ZeroVector);
    EXPECT_EQ(None.BoxExtent, FVector::ZeroVector);
    EXPECT_EQ(None.SphereRadius, 0.0);
}

TEST(BoxSphereBoundsTest, MovingBoundsAreTheBoxsBoundsTransformedToTheBit)
{
    struct FCase
    {
        const char* Name;
        FBox Box;
        FTransform Transform;
    };
    const FBox Crate(FVector(-10.0, -20.0, 0.0), FVector(10.0, 20.0, 10.0));
    const FRotator Heading(0.0, 37.0, 0.0);
    // In order: each step keeps what the one before left and changes one thing.
    const FCase Steps[] = {
        {"first", Crate, FTransform(Heading, FVector(100.0, 0.0, 0.0), FVector(1.5))},
        {"moved", Crate, FTransform(Heading, FVector(130.0, -7.25, 2.0), FVector(1.5))},
        {"moved again", Crate, FTransform(Heading, FVector(131.0, -7.5, 2.0), FVector(1.5))},
        {"turned", Crate, FTransform(FRotator(0.0, 38.0, 0.0), FVector(131.0, -7.5, 2.0), FVector(1.5))},
        {"scaled", Crate, FTransform(FRotator(0.0, 38.0, 0.0), FVector(131.0, -7.5, 2.0), FVector(1.5, 1.5, 2.0))},
        {"another box", FBox(FVector(-1.0), FVector(3.0)),
         FTransform(FRotator(0.0, 38.0, 0.0), FVector(131.0, -7.5, 2.0), FVector(1.5, 1.5, 2.0))},
        {"unturned", FBox(FVector(-1.0, -2.0, -3.0), FVector(1.0, 4.0, 3.0)),
         FTransform(FQuat(0.0, 0.0, 0.0, 1.0), FVector(131.0, -7.5, 2.0), FVector(1.5, 1.5, 2.0))},
        {"a zero's sign", FBox(FVector(-1.0, -2.0, -3.0), FVector(1.0, 4.0, 3.0)),
         FTransform(FQuat(-0.0, 0.0, -0.0, 1.0), FVector(131.0, -7.5, 2.0), FVector(1.5, 1.5, 2.0))},
        {"back to the first", Crate, FTransform(Heading, FVector(100.0, 0.0, 0.0), FVector(1.5))},
    };
    // One object serves every step, so anything it keeps from an earlier step and wrongly reuses
    // shows up as a difference from Want.
    FMovingBoxBounds Moving;
    for (const FCase& Step : Steps)
    {
        const FBoxSphereBounds Got = Moving.Get(Step.Box, Step.Transform);
        const FBoxSphereBounds Want = FBoxSphereBounds(Step.Box).TransformBy(Step.Transform);
        // Compared by bits, since == takes -0.0 for 0.0 and a tolerance would hide a different
        // order of rounding.
        EXPECT_TRUE(FMath::SameBits(Got.Origin, Want.Origin)) << Step.Name << ": " << *Got.Origin.ToString();
        EXPECT_TRUE(FMath::SameBits(Got.BoxExtent, Want.BoxExtent)) << Step.Name << ": " << *Got.BoxExtent.ToString();
        EXPECT_TRUE(FMath::SameBits(Got.SphereRadius, Want.SphereRadius)) << Step.Name;
    }
}
