/*
 * Checks the match camera: a pawn on the ground, a spring arm tilted down at it and a camera at
 * the arm's end. Zooming and framing change the arm's length, panning moves the pawn, and a finder
 * function supplies the map bounds that the pawn is clamped to. The first fixture works in an
 * empty world with made-up bounds, the second loads real levels and reads their play area and
 * bounds. Framing is judged from outside, by projecting an area's corners through the camera and
 * measuring where they land on the screen. The finder is static state shared by all pawns, so both
 * fixtures clear it after each test.
 */
#include "WorldActors/BwCameraPawn.h"

#include "Components/CameraComponent.h"
#include "Components/SpringArmComponent.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "Maps/MapLoader.h"
#include "Theme/BwTerrain.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwLevelArea.h"

#include <gtest/gtest.h>

namespace BwCameraPawnTest
{
// The map of the tests that have one: 0 to 1000 on both axes.
bool TestMapBounds(const UWorld&, FBox2D& OutBounds)
{
    OutBounds = FBox2D(FVector2D(0.0, 0.0), FVector2D(1000.0, 1000.0));
    return true;
}

// Where the corners of the area fall on a 1280 x 720 view through the pawn's camera, as shares of half the
// screen from its middle (x right, y up); the arm's lag is put aside so that the camera stands where it settles.
struct FFramed
{
    // Smallest and largest share over the four corners; -1 and 1 are the screen's edges, so a
    // Low.Y of -0.5 lies halfway down from the middle to the bottom.
    FVector2D Low;
    FVector2D High;
    // One corner behind the camera clears this for good. Callers assert it before they trust the
    // shares, as a point behind the camera has no place on the screen.
    bool bAllInFront = true;
};

// Changes the pawn it measures: the arm's lag stays off afterwards. The corners are projected at
// the pawn's own height, because the area is flat and has none.
FFramed ProjectThroughCamera(FTestWorld& World, ABwCameraPawn& Pawn, const FBox2D& Area)
{
    Pawn.GetArm()->bEnableCameraLag = false;
    // The arm places the camera when it ticks, so one frame has to pass before the view is read.
    World.TickFrames(1);
    FMinimalViewInfo ViewInfo;
    Pawn.CalcCamera(0.0f, ViewInfo);
    const FIntPoint Size(1280, 720);
    const FSceneView View(ViewInfo, Size);
    // Low starts huge and High hugely negative, so that the first corner replaces both.
    FFramed Framed{FVector2D(1e30, 1e30), FVector2D(-1e30, -1e30)};
    for (const FVector2D& Corner :
         {Area.Min, FVector2D(Area.Min.X, Area.Max.Y), FVector2D(Area.Max.X, Area.Min.Y), Area.Max})
    {
        FVector2D Pixel;
        Framed.bAllInFront &= View.ProjectWorldToScreen(FVector(Corner.X, Corner.Y, Pawn.GetActorLocation().Z), Pixel);
        // 640 and 360 are half of the 1280 x 720 view. Pixel rows count downwards, hence the
        // swapped sign: pixel (1280, 0), the top right corner, becomes (1, 1), and (640, 360)
        // becomes (0, 0).
        const FVector2D Share(Pixel.X / 640.0 - 1.0, 1.0 - Pixel.Y / 360.0);
        Framed.Low = FVector2D(std::min(Framed.Low.X, Share.X), std::min(Framed.Low.Y, Share.Y));
        Framed.High = FVector2D(std::max(Framed.High.X, Share.X), std::max(Framed.High.Y, Share.Y));
    }
    return Framed;
}

// Gives each test a fresh world and a pawn at (100, 200, 50) facing along X. The expected
// positions below are sums that start from that spot.
class BwCameraPawnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Pawn = World->SpawnActor<ABwCameraPawn>(FVector(100.0, 200.0, 50.0), FRotator(0.0, 0.0, 0.0));
    }
    void TearDown() override
    {
        // The finder outlives the pawn and the world; left set, it would clamp the pawns of later
        // tests too.
        ABwCameraPawn::SetMapBoundsFinder(nullptr);
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    ABwCameraPawn* Pawn = nullptr;
};

// The arm takes its yaw from the pawn and adds a fixed pitch of 58 degrees down, so a pawn turned
// by 40 gives an arm at (-58, 40, 0).
TEST_F(BwCameraPawnTest, TheCameraHangsOnItsArmLookingDownAtThePawn)
{
    ABwCameraPawn* const Turned = World->SpawnActor<ABwCameraPawn>(FVector::ZeroVector, FRotator(0.0, 40.0, 0.0));
    const USpringArmComponent* const Arm = Turned->GetArm();
    EXPECT_TRUE(Arm->GetComponentRotation().Equals(FRotator(-58.0, 40.0, 0.0), 1e-9));
    EXPECT_EQ(Arm->TargetArmLength, 3600.0f);
    EXPECT_FALSE(Arm->bDoCollisionTest);
    EXPECT_TRUE(Arm->bEnableCameraLag);
    EXPECT_EQ(Arm->CameraLagSpeed, 8.0f);
    EXPECT_EQ(Turned->GetCamera()->GetAttachParent(), Arm);
    // The camera sits 3600 back along the arm, looking at the pawn.
    const FVector Camera = Turned->GetCamera()->GetComponentLocation();
    EXPECT_NEAR(FVector::Dist(Camera, FVector::ZeroVector), 3600.0, 1e-6);
    // The height is the arm's length times the sine of its pitch: 3600 x 0.848 is about 3053 above
    // the pawn.
    EXPECT_NEAR(Camera.Z, 3600.0 * std::sin(FMath::DegreesToRadians(58.0)), 1e-6);
    FMinimalViewInfo View;
    Turned->CalcCamera(0.0f, View);
    EXPECT_TRUE(View.Rotation.Vector().Equals((FVector::ZeroVector - Camera).GetSafeNormal(), 1e-9));
}

TEST_F(BwCameraPawnTest, TheArmsLagIsOffOnlyWhileTheViewIsDraggedDirectly)
{
    ASSERT_TRUE(Pawn->GetArm()->bEnableCameraLag);
    Pawn->SetDirectPan(true);
    EXPECT_FALSE(Pawn->GetArm()->bEnableCameraLag);
    Pawn->SetDirectPan(false);
    EXPECT_TRUE(Pawn->GetArm()->bEnableCameraLag);
}

// One step is 250 and a positive one shortens the arm. The rows run on the same pawn, each from
// the length the last one left, so their order matters: 3600 - 250 = 3350, then 3350 + 500 = 3850.
// A hundred steps in stop at 800, one back out gives 1050, and a hundred out stop at 6000.
TEST_F(BwCameraPawnTest, ZoomStepsTheArmAndStopsAtItsLimits)
{
    struct FCase
    {
        float Steps;
        float Length;
    };
    const FCase Cases[] = {{1.0f, 3350.0f}, {-2.0f, 3850.0f}, {100.0f, 800.0f}, {-1.0f, 1050.0f}, {-100.0f, 6000.0f}};
    for (const FCase& Case : Cases)
    {
        Pawn->Zoom(Case.Steps);
        EXPECT_EQ(Pawn->GetArm()->TargetArmLength, Case.Length) << Case.Steps;
    }
}

// At a length of 3600 the pawn moves 2000 a second, so half a second gives 1000; at 1800 both
// halve. X runs along the arm's facing and Y to its right. Input longer than 1 is cut to 1, which
// makes a full diagonal 1000 / √2 = 707.1 on each axis, while a half push stays half.
TEST_F(BwCameraPawnTest, PanningFollowsTheArmsFacingAndGrowsWithItsLength)
{
    struct FCase
    {
        double Yaw;
        float ArmLength;
        float X;
        float Y;
        FVector Moved;
    };
    const FCase Cases[] = {
        {0.0, 3600.0f, 1.0f, 0.0f, FVector(1000.0, 0.0, 0.0)},
        {90.0, 3600.0f, 1.0f, 0.0f, FVector(0.0, 1000.0, 0.0)},
        {0.0, 1800.0f, 0.0f, -1.0f, FVector(0.0, -500.0, 0.0)},
        // Two axes at once are no faster than one.
        {0.0, 3600.0f, 1.0f, 1.0f, FVector(707.1067811865, 707.1067811865, 0.0)},
        {0.0, 3600.0f, 0.5f, 0.0f, FVector(500.0, 0.0, 0.0)},
    };
    for (const FCase& Case : Cases)
    {
        // Every row starts from the same spot, as a pan adds to where the pawn stands.
        Pawn->SetActorLocation(FVector(100.0, 200.0, 50.0));
        // Only the arm is turned, not the pawn, so the direction has to come from the arm. Its
        // downward pitch must neither shorten the move nor change the pawn's height.
        Pawn->GetArm()->SetWorldRotation(FRotator(-58.0, Case.Yaw, 0.0));
        Pawn->GetArm()->TargetArmLength = Case.ArmLength;
        Pawn->Pan(Case.X, Case.Y, 0.5f);
        EXPECT_TRUE((Pawn->GetActorLocation() - FVector(100.0, 200.0, 50.0)).Equals(Case.Moved, 1e-6))
            << *Pawn->GetActorLocation().ToString();
    }
}

// With no finder set there are no bounds to keep to, neither in the move itself nor in the tick
// after it: 100 + 50000 and 200 - 80000 stand as they are.
TEST_F(BwCameraPawnTest, WithoutTerrainThePawnIsNeverClamped)
{
    Pawn->MoveBy(FVector2D(50000.0, -80000.0));
    World.TickFrames(1);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(50100.0, -79800.0, 50.0)));
    EXPECT_FALSE(Pawn->MapBounds.has_value());
}

// The margin is 400 on each side of the 0 to 1000 map, so the move ends at 1000 + 400 and 0 - 400.
// The height is left alone.
TEST_F(BwCameraPawnTest, ThePawnKeepsInsideTheMapPlusItsMargin)
{
    ABwCameraPawn::SetMapBoundsFinder(&TestMapBounds);
    Pawn->MoveBy(FVector2D(5000.0, -5000.0));
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(1400.0, -400.0, 50.0)));
    ASSERT_TRUE(Pawn->MapBounds.has_value());
    // A tenth of a second at 2000 a second takes 200 off X, counted from the clamped 1400 and not
    // from the 5100 that was asked for.
    Pawn->Pan(-1.0f, 0.0f, 0.1f);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(1200.0, -400.0, 50.0)));
}

TEST_F(BwCameraPawnTest, ThePawnRunsInRealTimeAtAnyGameSpeed)
{
    World->GetWorldSettings()->SetTimeDilation(4.0f);
    // The pawn sets its own dilation while it ticks, so a new game speed reaches it only after a
    // frame. At 4x it takes 0.25, and 4 x 0.25 gives real time again.
    World.TickFrames(1);
    EXPECT_FLOAT_EQ(Pawn->CustomTimeDilation, 0.25f);
    World->GetWorldSettings()->SetTimeDilation(1.0f);
    World.TickFrames(1);
    EXPECT_FLOAT_EQ(Pawn->CustomTimeDilation, 1.0f);

    // The arm's lag closes the same share of a jump in a real frame at 4x as at 1x.
    TArray<double> Lag;
    for (const float Speed : {1.0f, 4.0f})
    {
        World->GetWorldSettings()->SetTimeDilation(Speed);
        // This frame lets the pawn take on the new speed before the jump; otherwise the lag would
        // be measured with the old dilation.
        World.TickFrames(1, 1.0f / 60.0f);
        Pawn->SetActorLocation(Pawn->GetActorLocation() + FVector(1000.0, 0.0, 0.0));
        World.TickFrames(1, 1.0f / 60.0f);
        // Negative, since the camera stands behind the pawn on X: 3600 x cos 58, about 1908, at
        // rest, plus the part of the jump it has still to make up.
        Lag.push_back(Pawn->GetCamera()->GetComponentLocation().X - Pawn->GetActorLocation().X);
        // Two seconds of frames let the camera settle, so that the next speed starts from rest.
        World.TickFrames(120, 1.0f / 60.0f);
    }
    EXPECT_NEAR(Lag[0], Lag[1], 1e-3);
    EXPECT_LT(Lag[0], -1500.0);
    World->GetWorldSettings()->SetTimeDilation(1.0f);

    // Paused too: it ticks and keeps the map's bounds.
    ABwCameraPawn::SetMapBoundsFinder(&TestMapBounds);
    World->GetWorldSettings()->SetPauserPlayerState(Pawn);
    // The pawn has already ticked without bounds, so the clamp also shows that a finder set later
    // is still asked. X goes from -900 to 0 - 400, and Y is inside and stays.
    Pawn->SetActorLocation(FVector(-900.0, 500.0, 50.0));
    World.TickFrames(1);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(-400.0, 500.0, 50.0)));
}
// FrameArea picks both the arm's length and the pawn's place, so that the area fills 0.92 of the
// half screen at its furthest edge. The cases differ in shape, yaw and distance from the origin,
// so that it isn't the same edge or axis that decides each time.
TEST_F(BwCameraPawnTest, FramingShowsAnAreaWithTheShortestArmThatHoldsIt)
{
    struct FCase
    {
        const char* Name;
        double Yaw;
        FBox2D Area;
    };
    const FCase Cases[] = {
        {"a square ahead", 0.0, FBox2D(FVector2D(-2000.0, -2000.0), FVector2D(2000.0, 2000.0))},
        {"a wide strip seen from the side", -90.0, FBox2D(FVector2D(-3500.0, -600.0), FVector2D(3500.0, 600.0))},
        {"off the origin, turned", 30.0, FBox2D(FVector2D(4000.0, 1000.0), FVector2D(6500.0, 3000.0))},
    };
    for (const FCase& Case : Cases)
    {
        ABwCameraPawn* const Framing =
            World->SpawnActor<ABwCameraPawn>(FVector(0.0, 0.0, 0.0), FRotator(0.0, Case.Yaw, 0.0));
        Framing->FrameArea(Case.Area, FIntPoint(1280, 720));
        const float Arm = Framing->GetArm()->TargetArmLength;
        // Strictly between the limits, so the area decided the length and not the clamp; at a
        // limit the 0.92 below need not hold.
        EXPECT_GT(Arm, 800.0f) << Case.Name;
        EXPECT_LT(Arm, 6000.0f) << Case.Name;
        const FFramed Framed = ProjectThroughCamera(World, *Framing, Case.Area);
        ASSERT_TRUE(Framed.bAllInFront) << Case.Name;
        // All of it within the screen less a rim, its top and bottom edges as far from the middle.
        EXPECT_GE(Framed.Low.X, -0.921) << Case.Name;
        EXPECT_LE(Framed.High.X, 0.921) << Case.Name;
        EXPECT_GE(Framed.Low.Y, -0.921) << Case.Name;
        EXPECT_LE(Framed.High.Y, 0.921) << Case.Name;
        // Through a tilted camera the near half of the ground takes up more of the screen than the
        // far half. Aiming at the area's middle would leave it off centre, so the pawn has to
        // stand elsewhere.
        EXPECT_NEAR(Framed.Low.Y, -Framed.High.Y, 1e-3) << Case.Name;
        // The shortest arm: a little shorter and an edge leaves the frame.
        const double Widest = std::max({-Framed.Low.X, Framed.High.X, -Framed.Low.Y, Framed.High.Y});
        // Widest is whichever of the four edges lies furthest out. One edge at the rim is enough,
        // as a shorter arm would push it over.
        EXPECT_NEAR(Widest, 0.92, 0.005) << Case.Name;
    }
}

// At a limit the length no longer fits the area, yet the pawn must still be placed for the length
// it really gets; that is why the centring is checked again after each clamp.
TEST_F(BwCameraPawnTest, FramingKeepsWithinTheArmsLimits)
{
    const FBox2D Small(FVector2D(-50.0, -50.0), FVector2D(50.0, 50.0));
    Pawn->FrameArea(Small, FIntPoint(1280, 720));
    EXPECT_EQ(Pawn->GetArm()->TargetArmLength, 800.0f) << "no nearer than the shortest arm";
    const FFramed Near = ProjectThroughCamera(World, *Pawn, Small);
    EXPECT_NEAR(Near.Low.Y, -Near.High.Y, 1e-3);

    const FBox2D Huge(FVector2D(-30000.0, -4000.0), FVector2D(30000.0, 4000.0));
    Pawn->FrameArea(Huge, FIntPoint(1280, 720));
    EXPECT_EQ(Pawn->GetArm()->TargetArmLength, 6000.0f) << "no further than the longest";
    const FFramed Far = ProjectThroughCamera(World, *Pawn, Huge);
    ASSERT_TRUE(Far.bAllInFront);
    EXPECT_NEAR(Far.Low.Y, -Far.High.Y, 1e-3) << "still centred from top to bottom";
    // The area is centred on the origin and the pawn faces along X, so only X may differ from the
    // middle to balance top and bottom.
    EXPECT_NEAR(Pawn->GetActorLocation().Y, 0.0, 1e-6) << "straight ahead of the middle";
    EXPECT_EQ(Pawn->GetActorLocation().Z, 50.0) << "at its height";

    // A default box holds no area. The arm keeps the 6000 that the huge area left it with.
    Pawn->FrameArea(FBox2D(), FIntPoint(1280, 720));
    EXPECT_EQ(Pawn->GetArm()->TargetArmLength, 6000.0f) << "nothing to frame changes nothing";
}

TEST_F(BwCameraPawnTest, SetZoomKeepsWithinTheLimitsAndTheShortestWinsWhenTheyCross)
{
    Pawn->SetZoom(2500.0f);
    EXPECT_EQ(Pawn->GetArm()->TargetArmLength, 2500.0f);
    Pawn->SetZoom(90000.0f);
    EXPECT_EQ(Pawn->GetArm()->TargetArmLength, 6000.0f);
    // Puts the lower limit above the upper one of 6000. The lower one has the last word, so even a
    // request for 100 gives 7000.
    Pawn->MinArmLength = 7000.0f;
    Pawn->SetZoom(100.0f);
    EXPECT_EQ(Pawn->GetArm()->TargetArmLength, 7000.0f);
}

// The shipped levels, as the match opens them.
class BwCameraPawnLevelTest : public testing::Test
{
protected:
    void TearDown() override
    {
        ABwCameraPawn::SetMapBoundsFinder(nullptr);
        // No world is left when a test has destroyed and reset its own, or never opened one.
        if (World)
        {
            World->Destroy(EEndPlayReason::LevelTransition);
        }
        CollectGarbage();
    }
    // Starts a new world for every map. A test that opens several destroys the one before first,
    // since the assignment only replaces the pointer's object.
    void Open(const char* Map)
    {
        World = MakeUnique<FTestWorld>();
        FString Error;
        ASSERT_TRUE(FMapLoader::LoadMap(*World->Get(), Map, Error)) << *Error;
    }
    TUniquePtr<FTestWorld> World;
};

// The bounds are the play area joined with the ground planes. In L_OpenField X keeps the paths'
// 8200 while the ground widens Y from 2200 to 3000; in L_ChaosPit the ground adds 200 on every
// side. L_Meadow's road reaches 5000 and 1500, and 500 more on each side gives 5500 and 2000.
TEST_F(BwCameraPawnLevelTest, TheLevelsAreasAreItsPathsCoreAndBuildGroundAndItsBoundsItsGroundToo)
{
    struct FCase
    {
        const char* Map;
        FBox2D Area;
        FBox2D Bounds;
    };
    // The paths' ends and bends, widened by 500 beside a valley's road, by the corridor's half width on an open
    // path, or the arena's radius round the core; the ground planes are 100 times their scale across. The
    // meadow's ground is a terrain, which the level's bounds leave to the terrain's own.
    const FCase Cases[] = {
        {"L_Meadow", FBox2D(FVector2D(-5500.0, -2000.0), FVector2D(5500.0, 2000.0)),
         FBox2D(FVector2D(-5500.0, -2000.0), FVector2D(5500.0, 2000.0))},
        {"L_ChaosPit", FBox2D(FVector2D(-2200.0, -2200.0), FVector2D(2200.0, 2200.0)),
         FBox2D(FVector2D(-2400.0, -2400.0), FVector2D(2400.0, 2400.0))},
        {"L_OpenField", FBox2D(FVector2D(-8200.0, -2200.0), FVector2D(8200.0, 2200.0)),
         FBox2D(FVector2D(-8200.0, -3000.0), FVector2D(8200.0, 3000.0))},
    };
    for (const FCase& Case : Cases)
    {
        Open(Case.Map);
        FBox2D Area;
        ASSERT_TRUE(BwFindPlayArea(*World->Get(), Area)) << Case.Map;
        EXPECT_TRUE(Area.Min.Equals(Case.Area.Min, 1e-3) && Area.Max.Equals(Case.Area.Max, 1e-3))
            << Case.Map << ": " << *Area.ToString();
        FBox2D Bounds;
        ASSERT_TRUE(BwFindLevelBounds(*World->Get(), Bounds)) << Case.Map;
        EXPECT_TRUE(Bounds.Min.Equals(Case.Bounds.Min, 1e-3) && Bounds.Max.Equals(Case.Bounds.Max, 1e-3))
            << Case.Map << ": " << *Bounds.ToString();
        World->Destroy(EEndPlayReason::LevelTransition);
        World.reset();
    }
    Open("/Game/Tests/Maps/L_Test");
    FBox2D None;
    EXPECT_FALSE(BwFindPlayArea(*World->Get(), None)) << "a level without paths or layout has no play area";
}

TEST_F(BwCameraPawnLevelTest, AMatchOnTheMeadowOpensOnTheWholeOfItsRoadAndKeepsOverItsGround)
{
    Open("L_Meadow");
    // Set before the pawn is spawned, so that the bounds are there from its first moment. Nothing
    // here calls FrameArea: the pawn frames the level's play area by itself.
    ABwCameraPawn::SetMapBoundsFinder(&BwFindTerrainBounds);
    // Where the level's start spot stands and looks.
    ABwCameraPawn* const Pawn = (*World)->SpawnActor<ABwCameraPawn>(FVector(0.0, 0.0, 0.0), FRotator(0.0, -90.0, 0.0));
    EXPECT_EQ(Pawn->GetArm()->TargetArmLength, 6000.0f) << "the road is wide: the longest arm";
    // The road's first and last points, and its turns.
    const FBox2D Road(FVector2D(-5000.0, -1500.0), FVector2D(5000.0, 1500.0));
    const FFramed Framed = ProjectThroughCamera(*World, *Pawn, Road);
    ASSERT_TRUE(Framed.bAllInFront);
    // Measured against the screen's edge and not the 0.92 rim, because the arm has run into its
    // limit and can't keep the rim as well.
    EXPECT_GE(Framed.Low.X, -1.0);
    EXPECT_LE(Framed.High.X, 1.0);
    EXPECT_GE(Framed.Low.Y, -1.0);
    EXPECT_LE(Framed.High.Y, 1.0);

    Pawn->MoveBy(FVector2D(90000.0, 90000.0));
    // The terrain lies evenly round the origin: 13000 / 2 + 400 = 6900 and 10000 / 2 + 400 = 5400.
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(6900.0, 5400.0, 0.0), 1e-6))
        << "the terrain's 13000 x 10000 plus 400";
}
} // namespace BwCameraPawnTest
