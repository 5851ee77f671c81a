/*
 * Spawns the model preview actor in a test world and checks its whole cycle: idle after spawning,
 * showing a model, turning it, and idle again after hiding. ShowModel sets the mesh, material and
 * pose and switches on the capture, the lights and the tick; Hide, or ShowModel without a mesh,
 * switches them off. The turn is driven by calling Tick by hand with the application's frame time
 * set to a known value. That frame time and the frozen yaw are shared by the whole process, so
 * they are put back after use.
 */
#include "Theme/BwModelPreview.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "Scene/SceneCaptureComponent2D.h"
#include "Textures/TextureRenderTarget2D.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwModelPreviewTest
{
// Gives each test a fresh world with one preview in it and the engine's cube as the model to show.
class ModelPreviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Preview = World->SpawnActor<ABwModelPreview>();
        ASSERT_NE(Preview, nullptr);
        Cube = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube);
        ASSERT_NE(Cube, nullptr);
    }
    void TearDown() override
    {
        // The frame time belongs to the application and not to the world, so a test that changed
        // it would otherwise pass its value on to the next one.
        FApp::SetDeltaTime(1.0 / 30.0);
        // The world goes first, so that the collection after it can free the actors that lived in
        // it.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    // Idle takes all four together: no capture per frame, both lights off and no tick. The lights
    // matter although the actor stands far away, since directional lights aren't limited by
    // distance.
    bool IsIdle() const
    {
        return !Preview->Capture->bCaptureEveryFrame && !Preview->Key->IsVisible() && !Preview->Fill->IsVisible() &&
               !Preview->IsActorTickEnabled();
    }

    FTestWorld World;
    // Belongs to World and is gone once TearDown has destroyed it.
    ABwModelPreview* Preview = nullptr;
    UStaticMesh* Cube = nullptr;
};

TEST_F(ModelPreviewTest, BeginsFarBelowTheLevelIdleWithAPictureOf256)
{
    EXPECT_EQ(Preview->GetActorLocation(), FVector(0.0, 0.0, -60000.0));
    ASSERT_NE(Preview->Picture, nullptr);
    EXPECT_EQ(Preview->Picture->SizeX, 256);
    EXPECT_EQ(Preview->Picture->SizeY, 256);
    EXPECT_EQ(Preview->Capture->TextureTarget, Preview->Picture);
    // The capture draws from a list of components, and the model is the only one on it, so nothing
    // else of the level can get into the picture.
    ASSERT_EQ(Preview->Capture->ShowOnlyComponents.size(), 1u);
    EXPECT_EQ(Preview->Capture->ShowOnlyComponents[0].Get(), Preview->Model);
    EXPECT_EQ(Preview->Capture->FOVAngle, 30.0f);
    EXPECT_TRUE(IsIdle());
    EXPECT_NEAR(Preview->Key->Intensity, 12.0f, 1e-6f);
    EXPECT_NEAR(Preview->Fill->Intensity, 6.0f, 1e-6f);
    EXPECT_FALSE(Preview->Key->CastShadows);
    EXPECT_EQ(Preview->Key->VolumetricScatteringIntensity, 0.0f);
}

TEST_F(ModelPreviewTest, ShowsAModelCentredWithTheCaptureLookingDownAtItAndHidesIt)
{
    UMaterial* const Paint = NewObject<UMaterial>();
    Preview->ShowModel(Cube, Paint, FRotator(0.0, 45.0, 0.0));
    EXPECT_FALSE(IsIdle());
    EXPECT_TRUE(Preview->IsShowing());
    EXPECT_TRUE(Preview->Key->IsVisible());
    EXPECT_EQ(Preview->Model->GetStaticMesh(), Cube);
    EXPECT_EQ(Preview->Model->GetMaterial(0), Paint);
    // The model's middle sits on the turntable, so it turns about itself.
    Preview->Model->UpdateBounds();
    const FBoxSphereBounds Bounds = Preview->Model->GetBounds();
    EXPECT_NEAR((Bounds.Origin - Preview->Turntable->GetComponentLocation()).Size(), 0.0, 1e-3);
    // The engine cube's bounds sphere: half its 100 diagonal.
    const double Distance = std::sqrt(3.0) * 50.0 * 4.443259;
    // The stand is what the capture aims at, so the offset is measured from there and not from the
    // actor.
    const FVector Offset = Preview->Capture->GetComponentLocation() - Preview->Stand->GetComponentLocation();
    // The sphere's radius is about 86.6, which makes the distance about 384.8 and, at 18 degrees,
    // a height of about 118.9 above the stand.
    EXPECT_NEAR(Offset.Size(), Distance, 0.5);
    EXPECT_NEAR(Offset.Z, Distance * std::sin(18.0 * UE_DOUBLE_PI / 180.0), 0.5) << "above it";
    EXPECT_LT(Offset.X, 0.0) << "in front of it";
    EXPECT_NEAR(Preview->Capture->GetComponentRotation().Pitch, -18.0, 1e-3);

    // Called while a model is showing, so this is a real change from on to off.
    Preview->ShowModel(nullptr, nullptr, FRotator(0.0, 0.0, 0.0));
    EXPECT_TRUE(IsIdle()) << "no mesh switches it off";
    Preview->ShowModel(Cube, nullptr, FRotator(0.0, 0.0, 0.0));
    EXPECT_FALSE(IsIdle());
    Preview->Hide();
    EXPECT_TRUE(IsIdle());
}

// Another kind of the same mesh and material may stand turned otherwise: the model takes the new pose.
TEST_F(ModelPreviewTest, TheSameModelTurnedOtherwiseIsPosedAgain)
{
    // One material for all the cases: mesh and material stay the same from call to call, so only
    // the rotation can tell that a new pose is needed.
    UMaterial* const Paint = NewObject<UMaterial>();
    const struct
    {
        const char* What;
        FRotator Rotation;
    } Cases[] = {
        {"first shown", FRotator(0.0, 45.0, 0.0)},
        {"turned on its side", FRotator(0.0, 45.0, 90.0)},
        {"tipped forward", FRotator(30.0, 0.0, 0.0)},
        {"back as it was first", FRotator(0.0, 45.0, 0.0)},
    };
    for (const auto& Case : Cases)
    {
        Preview->ShowModel(Cube, Paint, Case.Rotation);
        EXPECT_TRUE(Preview->Model->GetRelativeRotation().Equals(Case.Rotation, 1e-4)) << Case.What;
        // The bounds are brought up to date by hand, so that the centre read next belongs to the
        // pose just set.
        Preview->Model->UpdateBounds();
        EXPECT_NEAR((Preview->Model->GetBounds().Origin - Preview->Turntable->GetComponentLocation()).Size(), 0.0, 1e-3)
            << Case.What << ": still centred on the turntable";
    }
}

// The turn runs on the application's frame time: at a game speed of 2 the world's step is twice the frame's.
TEST_F(ModelPreviewTest, TurnsFortyDegreesASecondWhateverTheGameSpeed)
{
    Preview->ShowModel(Cube, nullptr, FRotator(0.0, 0.0, 0.0));
    // The frame lasts 0.25 s while the world steps by 0.5 s. At 40 degrees a second that is 10
    // degrees by frame time; the world's step would give 20.
    FApp::SetDeltaTime(0.25);
    Preview->Tick(0.5f);
    EXPECT_NEAR(Preview->GetYaw(), 10.0, 1e-9);
    // 36 further steps of 10 degrees make 360. The yaw has to wrap, as 370 would fail the check.
    for (int32 Step = 0; Step < 36; ++Step)
    {
        Preview->Tick(0.5f);
    }
    EXPECT_NEAR(Preview->GetYaw(), 10.0, 1e-6) << "a whole turn later, back to the same yaw";
    EXPECT_NEAR(Preview->Turntable->GetRelativeRotation().Yaw, 10.0, 1e-6);
    // While set, this value takes the place of the running yaw at the next tick. It is static, so
    // it is cleared at once, and the yaw keeps 30 because no tick follows.
    ABwModelPreview::FrozenYaw = 30.0;
    Preview->Tick(0.5f);
    ABwModelPreview::FrozenYaw.reset();
    EXPECT_NEAR(Preview->GetYaw(), 30.0, 1e-9) << "held by a test";
}
} // namespace BwModelPreviewTest
