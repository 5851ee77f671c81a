/*
 * Checks where a spring arm puts the camera attached to its end, read through the component's
 * world transform and, once, through the camera view. A fixture builds the same pawn for each test
 * with lag unset and the collision test off, so a test turns on just the feature it is about.
 * Tests then change the arm or move the pawn, usually tick the world so the arm updates, and
 * compare the camera with a position computed independently of the arm.
 */
#include "Components/SpringArmComponent.h"

#include "Collision/CollisionTestSupport.h"
#include "Components/CameraComponent.h"

namespace BwSpringArmComponentTest
{
// As the game's camera pawn: a root, an arm looking down at pitch -58 from 3600 away, and a camera on its end.
class SpringArmComponentTest : public BwCollisionTest::CollisionWorldTest
{
protected:
    void SetUp() override
    {
        Pawn = SpawnActor();
        Root = NewObject<USceneComponent>(Pawn, "Root");
        Pawn->SetRootComponent(Root);
        Arm = NewObject<USpringArmComponent>(Pawn, "Arm");
        Arm->SetupAttachment(Root);
        // Keeps the pawn's turn out of the arm's rotation, so the pitch below is a world pitch as
        // well as a relative one.
        Arm->SetUsingAbsoluteRotation(true);
        Arm->SetRelativeRotation(FRotator(-58.0, 0.0, 0.0));
        Arm->TargetArmLength = 3600.0f;
        Arm->bDoCollisionTest = false;
        Camera = NewObject<UCameraComponent>(Pawn, "Camera");
        // Attaching to the arm's socket, not its origin, is what carries the camera to the far
        // end.
        Camera->SetupAttachment(Arm, USpringArmComponent::SocketName);
        // Parents register before their children. No tick follows, yet the first test already
        // expects the camera at the arm's end.
        Root->RegisterComponent();
        Arm->RegisterComponent();
        Camera->RegisterComponent();
    }

    FVector ExpectedCameraLocation(const FVector& ArmOrigin) const
    {
        // The arm looks from the camera towards its origin, so the camera lies backwards along the
        // view direction. From a zero origin this gives about (-1907.7, 0, 3053.0). Pitch and
        // length repeat the values in SetUp and must change with them.
        return ArmOrigin - FRotator(-58.0, 0.0, 0.0).Vector() * 3600.0;
    }

    AActor* Pawn = nullptr;
    USceneComponent* Root = nullptr;
    USpringArmComponent* Arm = nullptr;
    UCameraComponent* Camera = nullptr;
};
} // namespace BwSpringArmComponentTest

using BwSpringArmComponentTest::SpringArmComponentTest;

TEST_F(SpringArmComponentTest, TheCameraSitsAtTheArmsEndLookingAlongIt)
{
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector::ZeroVector), 1e-6))
        << *Camera->GetComponentLocation().ToString();
    EXPECT_TRUE(Camera->GetComponentRotation().Equals(FRotator(-58.0, 0.0, 0.0), 1e-9));
    FMinimalViewInfo View;
    Camera->SetFieldOfView(70.0f);
    Camera->GetCameraView(0.0f, View);
    EXPECT_EQ(View.Location, Camera->GetComponentLocation());
    EXPECT_FLOAT_EQ(View.FOV, 70.0f);
    EXPECT_EQ(View.ProjectionMode, ECameraProjectionMode::Perspective);

    // A longer arm moves the camera back at the next tick.
    Arm->TargetArmLength = 6000.0f;
    World.TickFrames(1);
    // Measured as a distance because ExpectedCameraLocation assumes a length of 3600.
    EXPECT_NEAR((Camera->GetComponentLocation() - Arm->GetComponentLocation()).Size(), 6000.0, 1e-6);
}

TEST_F(SpringArmComponentTest, AnAbsoluteRotationIgnoresThePawnsTurn)
{
    Pawn->SetActorRotation(FRotator(0.0, 90.0, 0.0));
    EXPECT_TRUE(Arm->GetComponentRotation().Equals(FRotator(-58.0, 0.0, 0.0), 1e-9));
    World.TickFrames(1);
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector::ZeroVector), 1e-6));
    // Its world rotation is its relative one.
    Arm->SetWorldRotation(FRotator(-58.0, 30.0, 0.0));
    EXPECT_TRUE(Arm->GetRelativeRotation().Equals(FRotator(-58.0, 30.0, 0.0), 1e-9));
}

TEST_F(SpringArmComponentTest, WithLagTheCameraGlidesAfterAMove)
{
    Arm->bEnableCameraLag = true;
    Arm->CameraLagSpeed = 8.0f;
    Pawn->SetActorLocation(FVector(1000.0, 0.0, 0.0));
    // The arm's start closes 8 x (1/60) of the gap a frame.
    World.TickFrames(1, 1.0f / 60.0f);
    // The gap is 1000, so one frame moves the arm's start to about 133.3, while the arm itself is
    // already at 1000.
    const double Closed = 1000.0 * (8.0 / 60.0);
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector(Closed, 0.0, 0.0)), 1e-3))
        << *Camera->GetComponentLocation().ToString();
    // Each frame leaves 13/15 of the gap, so after 600 more the remainder is far below the
    // tolerance.
    World.TickFrames(600, 1.0f / 60.0f);
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector(1000.0, 0.0, 0.0)), 1e-3));

    // Without lag it follows at once.
    Arm->bEnableCameraLag = false;
    Pawn->SetActorLocation(FVector(-500.0, 0.0, 0.0));
    World.TickFrames(1);
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector(-500.0, 0.0, 0.0)), 1e-6));
}

TEST_F(SpringArmComponentTest, SnappedToItsPlaceTheLaggingArmDoesNotGlide)
{
    Arm->bEnableCameraLag = true;
    Arm->CameraLagSpeed = 8.0f;
    Pawn->SetActorLocation(FVector(1000.0, 0.0, 0.0));
    Arm->SnapToPlace();
    // Read before any tick: the snap itself must move the camera.
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector(1000.0, 0.0, 0.0)), 1e-6));
    // A tick with lag still on shows that the snap also moved the point the lag starts from;
    // otherwise the camera would fall back towards the old place here.
    World.TickFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector(1000.0, 0.0, 0.0)), 1e-6))
        << *Camera->GetComponentLocation().ToString();

    // The lag still glides after the next move.
    Pawn->SetActorLocation(FVector(2000.0, 0.0, 0.0));
    World.TickFrames(1, 1.0f / 60.0f);
    // The glide starts from the snapped 1000, so the first frame reaches about 1133.3.
    const double Closed = 1000.0 + 1000.0 * (8.0 / 60.0);
    EXPECT_TRUE(Camera->GetComponentLocation().Equals(ExpectedCameraLocation(FVector(Closed, 0.0, 0.0)), 1e-3))
        << *Camera->GetComponentLocation().ToString();
}

TEST_F(SpringArmComponentTest, TheCollisionTestPullsTheCameraInFrontOfWhatBlocksIt)
{
    // A wall across the arm, half way along.
    AActor* const Other = SpawnActor();
    const FVector Half = ExpectedCameraLocation(FVector::ZeroVector) * 0.5;
    // The engine cube is 100 a side, so this wall is 10 thick along X and 4000 wide and high,
    // enough to cross the arm's line.
    BwCollisionTest::AddShape(*Other, "Wall", FBasicShapes::Cube,
                              FTransform(FRotator::ZeroRotator, Half, FVector(0.1, 40.0, 40.0)));
    World.TickFrames(1);
    // The wall is in the way, but bDoCollisionTest is still false, so nothing is pulled in.
    EXPECT_FALSE(Arm->IsCollisionFixApplied());

    Arm->bDoCollisionTest = true;
    World.TickFrames(1);
    EXPECT_TRUE(Arm->IsCollisionFixApplied());
    // Half.X is about -953.9 and the wall's face towards the pawn is 5 nearer, so the camera stops
    // at about -948.9.
    EXPECT_NEAR(Camera->GetComponentLocation().X, Half.X + 5.0, 1e-6);
    // The unfixed position still reports the full arm length, as if the wall were not there.
    EXPECT_TRUE(Arm->GetUnfixedCameraPosition().Equals(ExpectedCameraLocation(FVector::ZeroVector), 1e-6));

    // The pawn's own shapes never block its arm.
    BwCollisionTest::AddShape(*Pawn, "Body", FBasicShapes::Cube, FTransform(FVector(-60.0, 0.0, 0.0)));
    // With the wall gone, only the body could block. It spans X from -110 to -10 and Z from -50 to
    // 50, and the arm's line enters it at about Z 16, so the check below depends on the pawn being
    // ignored.
    Other->Destroy();
    World.TickFrames(1);
    EXPECT_FALSE(Arm->IsCollisionFixApplied());
}
