/*
 * Checks FBox in three dimensions: building it from points, growing, overlapping, containing and
 * transforming. Throughout, IsValid decides whether the corners mean anything, so an empty box
 * adds nothing to a union, meets nothing and stays empty when expanded or transformed. Faces count
 * as part of the box for Intersect and IsInsideOrOn but not for IsInside.
 */
#include "Math/Box.h"

#include "Math/Transform.h"

#include <gtest/gtest.h>

TEST(BoxTest, ToStringWritesValidityAndCorners)
{
    EXPECT_STREQ(*FBox(FVector(0, -1.5, 2), FVector(1, 2, 3.25)).ToString(),
                 "IsValid=true, Min=(X=0.000 Y=-1.500 Z=2.000), Max=(X=1.000 Y=2.000 Z=3.250)");
    EXPECT_STREQ(*FBox().ToString(), "IsValid=false, Min=(X=0.000 Y=0.000 Z=0.000), Max=(X=0.000 Y=0.000 Z=0.000)");
}

TEST(BoxTest, BuildsFromPoints)
{
    const FBox Box(TArray<FVector>{{1, 5, -2}, {-3, 2, 4}, {0, 7, 1}});
    EXPECT_TRUE(Box.IsValid);
    EXPECT_EQ(Box.Min, FVector(-3, 2, -2));
    EXPECT_EQ(Box.Max, FVector(1, 7, 4));
    EXPECT_EQ(Box.GetCenter(), FVector(-1, 4.5, 1));
    // The extent is half the size: X runs from -3 to 1, so the size is 4 and the extent 2.
    EXPECT_EQ(Box.GetExtent(), FVector(2, 2.5, 3));
    EXPECT_EQ(Box.GetSize(), FVector(4, 5, 6));
    EXPECT_EQ(Box.GetVolume(), 120.0);
    EXPECT_FALSE(FBox(TArray<FVector>{}).IsValid);
    // The arguments are centre and half size: on Z, 1 - 3 = -2 and 1 + 3 = 4.
    EXPECT_EQ(FBox::BuildAABB(FVector(1, 1, 1), FVector(1, 2, 3)), FBox(FVector(0, -1, -2), FVector(2, 3, 4)));
}

TEST(BoxTest, AnEmptyBoxTakesTheFirstThingAdded)
{
    FBox Box;
    // The first point becomes both corners. Growing from the stored zeros instead would stretch
    // the box back to the origin.
    Box += FVector(5, 5, 5);
    EXPECT_EQ(Box, FBox(FVector(5, 5, 5), FVector(5, 5, 5)));
    FBox Other;
    Other += FBox();
    EXPECT_FALSE(Other.IsValid);
    Other += FBox(FVector(0, 0, 0), FVector(1, 1, 1));
    EXPECT_EQ(Other, FBox(FVector(0, 0, 0), FVector(1, 1, 1)));
    EXPECT_EQ(Other + Box, FBox(FVector(0, 0, 0), FVector(5, 5, 5)));
    // Expanding the zero corners of an empty box must not turn it into a real one.
    EXPECT_FALSE(FBox().ExpandBy(10).IsValid);
    EXPECT_EQ(Other.ExpandBy(1), FBox(FVector(-1, -1, -1), FVector(2, 2, 2)));
    EXPECT_EQ(Other.ShiftBy(FVector(1, 2, 3)), FBox(FVector(1, 2, 3), FVector(2, 3, 4)));
}

TEST(BoxTest, IntersectionCountsTouchingFacesButNotEmptyBoxes)
{
    const FBox Unit(FVector(0, 0, 0), FVector(1, 1, 1));
    struct FCase
    {
        FBox Other;
        bool bIntersects;
    };
    const FCase Cases[] = {
        {FBox(FVector(0.5, 0.5, 0.5), FVector(2, 2, 2)), true},
        {FBox(FVector(1, 0, 0), FVector(2, 1, 1)), true},
        {FBox(FVector(1.001, 0, 0), FVector(2, 1, 1)), false},
        {FBox(FVector(0, 0, -3), FVector(1, 1, -0.1)), false},
        {FBox(), false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Other.ToString());
        EXPECT_EQ(Unit.Intersect(Case.Other), Case.bIntersects);
        // Asked both ways round, since the answer must not depend on which box is the receiver.
        EXPECT_EQ(Case.Other.Intersect(Unit), Case.bIntersects);
        // Overlap is valid exactly when Intersect is true, so boxes that share only a face give a
        // flat but valid box.
        EXPECT_EQ(Unit.Overlap(Case.Other).IsValid, Case.bIntersects);
    }
    // On X the larger minimum is 0.5 and the smaller maximum is 1.
    EXPECT_EQ(Unit.Overlap(FBox(FVector(0.5, -1, 0.25), FVector(2, 0.5, 3))),
              FBox(FVector(0.5, 0, 0.25), FVector(1, 0.5, 1)));
}

TEST(BoxTest, InsideIsStrictAndInsideOrOnIsNot)
{
    const FBox Unit(FVector(0, 0, 0), FVector(1, 1, 1));
    EXPECT_TRUE(Unit.IsInside(FVector(0.5, 0.5, 0.5)));
    EXPECT_FALSE(Unit.IsInside(FVector(1, 0.5, 0.5)));
    EXPECT_TRUE(Unit.IsInsideOrOn(FVector(1, 0.5, 0.5)));
    EXPECT_FALSE(Unit.IsInsideOrOn(FVector(1, 0.5, 1.5)));
    // The origin equals the empty box's stored corners, so validity has to be tested first.
    EXPECT_FALSE(FBox().IsInsideOrOn(FVector::ZeroVector));
    EXPECT_TRUE(Unit.IsInside(FBox(FVector(0.25), FVector(0.75))));
    // The inner box reaches the corner (1, 1, 1), and touching is not strictly inside.
    EXPECT_FALSE(Unit.IsInside(FBox(FVector(0.25), FVector(1))));
}

TEST(BoxTest, TransformByBoundsTheTurnedCorners)
{
    const FBox Box(FVector(0, 0, 0), FVector(4, 2, 1));
    // Scale comes first, giving (8, 4, 2); the quarter turn sends X to Y and Y to -X, so X spans
    // -4 to 0; moving by 10 makes that 6 to 10.
    const FBox Turned = Box.TransformBy(FTransform(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2)));
    EXPECT_TRUE(Turned.IsValid);
    EXPECT_TRUE(Turned.Min.Equals(FVector(6, 0, 0), 1e-9));
    EXPECT_TRUE(Turned.Max.Equals(FVector(10, 8, 2), 1e-9));
    // A turn of 45 degrees about Z widens the box to the diagonal.
    const FBox Diagonal = FBox(FVector(-1, -1, 0), FVector(1, 1, 1)).TransformBy(FTransform(FRotator(0, 45, 0)));
    // The corner (1, 1) lands on an axis at its distance from the centre, the square root of 2.
    EXPECT_NEAR(Diagonal.GetExtent().X, std::sqrt(2.0), 1e-12);
    EXPECT_FALSE(FBox().TransformBy(FTransform(FVector(1, 2, 3))).IsValid);
}
