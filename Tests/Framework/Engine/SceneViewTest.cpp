/*
 * Checks the scene view's maths: world points to screen, screen points back to world rays, and
 * spheres against the view's frustum. Most tests use MakeView, whose round numbers let the
 * expected values be worked out by hand. Screen X grows to the right and Y downwards, from the top
 * left corner. The deprojection test uses a tilted camera instead and checks the ray against the
 * point it came from.
 */
#include "Engine/SceneView.h"

#include <gtest/gtest.h>

namespace BwSceneViewTest
{
// The eye at the origin looking along +X with a 90-degree field across a 200 x 100 view: a point as far to the
// side as it is ahead lies on the view's edge; the view is half as tall in angle's tangent.
FSceneView MakeView(const ECameraProjectionMode Mode = ECameraProjectionMode::Perspective)
{
    FMinimalViewInfo Info;
    // Perspective views take their width from FOV and orthographic ones from OrthoWidth; setting
    // both lets one helper serve either mode.
    Info.FOV = 90.0f;
    Info.OrthoWidth = 200.0f;
    Info.ProjectionMode = Mode;
    return FSceneView(Info, FIntPoint(200, 100));
}

TEST(SceneViewTest, PointsProjectWherePinnedByHand)
{
    struct FCase
    {
        FVector World;
        FVector2D Screen;
    };
    // The offset from the centre (100, 50) is 100 x side / ahead in pixels. For (200, 0, -50) that
    // is 100 x 50 / 200 = 25 down, so Y is 75.
    const FCase Cases[] = {
        {FVector(100.0, 0.0, 0.0), FVector2D(100.0, 50.0)},   {FVector(100.0, 100.0, 0.0), FVector2D(200.0, 50.0)},
        {FVector(100.0, -50.0, 0.0), FVector2D(50.0, 50.0)},  {FVector(100.0, 0.0, 50.0), FVector2D(100.0, 0.0)},
        {FVector(200.0, 0.0, -50.0), FVector2D(100.0, 75.0)},
    };
    const FSceneView View = MakeView();
    for (const FCase& Case : Cases)
    {
        FVector2D Screen;
        ASSERT_TRUE(View.ProjectWorldToScreen(Case.World, Screen)) << *Case.World.ToString();
        EXPECT_NEAR(Screen.X, Case.Screen.X, 1e-9) << *Case.World.ToString();
        EXPECT_NEAR(Screen.Y, Case.Screen.Y, 1e-9) << *Case.World.ToString();
    }
    // Z is the distance along the view direction, 250, and not the straight distance to the point,
    // about 251.8.
    EXPECT_DOUBLE_EQ(View.ProjectWithDepth(FVector(250.0, 30.0, 0.0)).Z, 250.0);
}

TEST(SceneViewTest, PointsBehindTheEyeDontProject)
{
    const FSceneView View = MakeView();
    // Starting values that no projection here gives, to show that a failed call leaves the output
    // alone.
    FVector2D Screen(7.0, 7.0);
    EXPECT_FALSE(View.ProjectWorldToScreen(FVector(-100.0, 0.0, 0.0), Screen));
    // Level with the eye the depth is 0, and the perspective divide has no answer.
    EXPECT_FALSE(View.ProjectWorldToScreen(FVector(0.0, 50.0, 0.0), Screen));
    EXPECT_EQ(Screen, FVector2D(7.0, 7.0));
    EXPECT_LE(View.ProjectWithDepth(FVector(-100.0, 20.0, 0.0)).Z, 0.0);
}

TEST(SceneViewTest, DeprojectionGivesTheRayThroughTheProjectedPoint)
{
    FMinimalViewInfo Info;
    Info.Location = FVector(-300.0, 200.0, 900.0);
    Info.Rotation = FRotator(-58.0, 30.0, 0.0);
    Info.FOV = 90.0f;
    const FSceneView View(Info, FIntPoint(1280, 720));
    const FVector Target(120.0, 340.0, 0.0);
    FVector2D Screen;
    ASSERT_TRUE(View.ProjectWorldToScreen(Target, Screen));
    FVector Origin;
    FVector Direction;
    ASSERT_TRUE(View.DeprojectScreenToWorld(Screen, Origin, Direction));
    EXPECT_NEAR(Direction.Size(), 1.0, 1e-9);
    const FVector ToTarget = Target - Origin;
    // A zero cross product means the target lies on the ray's line; the positive dot product below
    // rules out a ray pointing the opposite way.
    EXPECT_NEAR((ToTarget ^ Direction).Size(), 0.0, 1e-6);
    EXPECT_GT(ToTarget | Direction, 0.0);
    // The ray starts on the near plane.
    EXPECT_NEAR(View.GetViewDepth(Origin), FSceneView::NearClippingPlane, 1e-6);

    FVector CentreOrigin;
    FVector CentreDirection;
    ASSERT_TRUE(View.DeprojectScreenToWorld(FVector2D(640.0, 360.0), CentreOrigin, CentreDirection));
    EXPECT_TRUE(CentreDirection.Equals(Info.Rotation.Vector(), 1e-9));
    // A default-made view has no size to map the screen point with, so the call must report
    // failure.
    EXPECT_FALSE(FSceneView().DeprojectScreenToWorld(FVector2D(1.0, 1.0), CentreOrigin, CentreDirection));
}

TEST(SceneViewTest, OrthographicViewsKeepSizesWithDistance)
{
    const FSceneView View = MakeView(ECameraProjectionMode::Orthographic);
    for (const double Ahead : {50.0, 5000.0})
    {
        FVector2D Screen;
        ASSERT_TRUE(View.ProjectWorldToScreen(FVector(Ahead, 50.0, 25.0), Screen));
        // 200 units across 200 pixels is one pixel per unit: 100 + 50 = 150 across and 50 - 25 =
        // 25 down, at either distance.
        EXPECT_NEAR(Screen.X, 150.0, 1e-9);
        EXPECT_NEAR(Screen.Y, 25.0, 1e-9);
    }
}

TEST(SceneViewTest, SpheresOutsideTheFrustumAreCulledAndThoseTouchingItKept)
{
    const FSceneView View = MakeView();
    EXPECT_TRUE(View.IntersectsSphere(FVector(500.0, 0.0, 0.0), 10.0));
    EXPECT_FALSE(View.IntersectsSphere(FVector(-500.0, 0.0, 0.0), 100.0));
    // 100 left of the 45-degree edge at 500 ahead: 70.7 from the side plane.
    EXPECT_FALSE(View.IntersectsSphere(FVector(500.0, -600.0, 0.0), 70.0));
    EXPECT_TRUE(View.IntersectsSphere(FVector(500.0, -600.0, 0.0), 71.0));
    // Behind the eye but reaching past the near plane.
    EXPECT_TRUE(View.IntersectsSphere(FVector(-5.0, 0.0, 0.0), 20.0));
}
} // namespace BwSceneViewTest
