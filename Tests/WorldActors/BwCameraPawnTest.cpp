#include "WorldActors/BwCameraPawn.h"

#include "Components/CameraComponent.h"
#include "Components/SpringArmComponent.h"
#include "Engine/TestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwCameraPawnTest
{
// The map of the tests that have one: 0 to 1000 on both axes.
bool TestMapBounds(const UWorld&, FBox2D& OutBounds)
{
    OutBounds = FBox2D(FVector2D(0.0, 0.0), FVector2D(1000.0, 1000.0));
    return true;
}

class BwCameraPawnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Pawn = World->SpawnActor<ABwCameraPawn>(FVector(100.0, 200.0, 50.0), FRotator(0.0, 0.0, 0.0));
    }
    void TearDown() override
    {
        ABwCameraPawn::SetMapBoundsFinder(nullptr);
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    ABwCameraPawn* Pawn = nullptr;
};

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
    EXPECT_NEAR(Camera.Z, 3600.0 * std::sin(FMath::DegreesToRadians(58.0)), 1e-6);
    FMinimalViewInfo View;
    Turned->CalcCamera(0.0f, View);
    EXPECT_TRUE(View.Rotation.Vector().Equals((FVector::ZeroVector - Camera).GetSafeNormal(), 1e-9));
}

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
        Pawn->SetActorLocation(FVector(100.0, 200.0, 50.0));
        Pawn->GetArm()->SetWorldRotation(FRotator(-58.0, Case.Yaw, 0.0));
        Pawn->GetArm()->TargetArmLength = Case.ArmLength;
        Pawn->Pan(Case.X, Case.Y, 0.5f);
        EXPECT_TRUE((Pawn->GetActorLocation() - FVector(100.0, 200.0, 50.0)).Equals(Case.Moved, 1e-6))
            << *Pawn->GetActorLocation().ToString();
    }
}

TEST_F(BwCameraPawnTest, WithoutTerrainThePawnIsNeverClamped)
{
    Pawn->MoveBy(FVector2D(50000.0, -80000.0));
    World.TickFrames(1);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(50100.0, -79800.0, 50.0)));
    EXPECT_FALSE(Pawn->MapBounds.has_value());
}

TEST_F(BwCameraPawnTest, ThePawnKeepsInsideTheMapPlusItsMargin)
{
    ABwCameraPawn::SetMapBoundsFinder(&TestMapBounds);
    Pawn->MoveBy(FVector2D(5000.0, -5000.0));
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(1400.0, -400.0, 50.0)));
    ASSERT_TRUE(Pawn->MapBounds.has_value());
    Pawn->Pan(-1.0f, 0.0f, 0.1f);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(1200.0, -400.0, 50.0)));
}

TEST_F(BwCameraPawnTest, ThePawnRunsInRealTimeAtAnyGameSpeed)
{
    World->GetWorldSettings()->SetTimeDilation(4.0f);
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
        World.TickFrames(1, 1.0f / 60.0f);
        Pawn->SetActorLocation(Pawn->GetActorLocation() + FVector(1000.0, 0.0, 0.0));
        World.TickFrames(1, 1.0f / 60.0f);
        Lag.push_back(Pawn->GetCamera()->GetComponentLocation().X - Pawn->GetActorLocation().X);
        World.TickFrames(120, 1.0f / 60.0f);
    }
    EXPECT_NEAR(Lag[0], Lag[1], 1e-3);
    EXPECT_LT(Lag[0], -1500.0);
    World->GetWorldSettings()->SetTimeDilation(1.0f);

    // Paused too: it ticks and keeps the map's bounds.
    ABwCameraPawn::SetMapBoundsFinder(&TestMapBounds);
    World->GetWorldSettings()->SetPauserPlayerState(Pawn);
    Pawn->SetActorLocation(FVector(-900.0, 500.0, 50.0));
    World.TickFrames(1);
    EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(-400.0, 500.0, 50.0)));
}
} // namespace BwCameraPawnTest
