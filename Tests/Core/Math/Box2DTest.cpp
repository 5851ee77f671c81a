/*
 * Checks how FBox2D grows, measures, intersects and contains, and that a box with bIsValid false
 * counts as empty whatever its corners hold.
 */
#include "Math/Box2D.h"

#include <gtest/gtest.h>

TEST(Box2DTest, ToStringWritesValidityAndCorners)
{
    EXPECT_STREQ(*FBox2D(FVector2D(0, 0), FVector2D(0, 0)).ToString(),
                 "bIsValid=true, Min=(X=0.000 Y=0.000), Max=(X=0.000 Y=0.000)");
    // The corners equal those of the one-point box above; only the flag tells them apart.
    EXPECT_STREQ(*FBox2D().ToString(), "bIsValid=false, Min=(X=0.000 Y=0.000), Max=(X=0.000 Y=0.000)");
}

TEST(Box2DTest, GrowsFromPointsAndBoxes)
{
    const FBox2D Box(TArray<FVector2D>{{3, -1}, {-2, 4}, {0, 0}});
    EXPECT_EQ(Box, FBox2D(FVector2D(-2, -1), FVector2D(3, 4)));
    EXPECT_EQ(Box.GetCenter(), FVector2D(0.5, 1.5));
    EXPECT_EQ(Box.GetExtent(), FVector2D(2.5, 2.5));
    EXPECT_EQ(Box.GetArea(), 25.0);
    EXPECT_FALSE(FBox2D(TArray<FVector2D>{}).bIsValid);
    FBox2D Empty;
    // The added box's zero corners must not count as a point at the origin.
    Empty += FBox2D();
    EXPECT_FALSE(Empty.bIsValid);
    EXPECT_EQ(Empty + FVector2D(1, 1), FBox2D(FVector2D(1, 1), FVector2D(1, 1)));
    // Growing gives (-3, -2) to (4, 5), then the shift adds 1 to X.
    EXPECT_EQ(Box.ExpandBy(1).ShiftBy(FVector2D(1, 0)), FBox2D(FVector2D(-2, -2), FVector2D(5, 5)));
}

TEST(Box2DTest, IntersectionAndInside)
{
    const FBox2D Unit(FVector2D(0, 0), FVector2D(1, 1));
    // Sharing a single corner is enough.
    EXPECT_TRUE(Unit.Intersect(FBox2D(FVector2D(1, 1), FVector2D(2, 2))));
    EXPECT_FALSE(Unit.Intersect(FBox2D(FVector2D(1.5, 0), FVector2D(2, 1))));
    EXPECT_FALSE(Unit.Intersect(FBox2D()));
    // Takes the larger minimum and the smaller maximum on each axis.
    EXPECT_EQ(Unit.Overlap(FBox2D(FVector2D(0.5, -1), FVector2D(3, 0.5))),
              FBox2D(FVector2D(0.5, 0), FVector2D(1, 0.5)));
    EXPECT_FALSE(Unit.Overlap(FBox2D(FVector2D(2, 2), FVector2D(3, 3))).bIsValid);
    EXPECT_TRUE(Unit.IsInside(FVector2D(0.5, 0.5)));
    EXPECT_FALSE(Unit.IsInside(FVector2D(0, 0.5)));
    EXPECT_TRUE(Unit.IsInsideOrOn(FVector2D(0, 0.5)));
    EXPECT_FALSE(FBox2D().IsInsideOrOn(FVector2D(0, 0)));
}
