/*
 * Checks scene captures from three sides: what is gathered for them, when they want a new picture,
 * and what ends up on screen. The fixture builds a stage actor with a model, a light and a capture
 * that shows only that model into a 64 by 64 target. Gathering tests run FSceneGatherer without a
 * renderer, comparing the player's view with the capture's. The last test draws whole frames on
 * the shared OpenGL renderer and reads pixels back. Green for the world, red for the model and
 * blue for the clear colour let one pixel tell which of them was drawn.
 */
#include "Scene/SceneCaptureComponent2D.h"

#include "Canvas/RenderCanvas.h"
#include "Components/DirectionalLightComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "OpenGL/OpenGLRenderer.h"
#include "RenderStats.h"
#include "RenderTestSupport.h"
#include "Scene/SceneDrawList.h"
#include "Scene/SceneGatherer.h"
#include "Textures/TextureRenderTarget2D.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace BwSceneCaptureComponent2DTest
{
using namespace BwRenderTest;

struct FRgb
{
    int32 R = 0;
    int32 G = 0;
    int32 B = 0;
};

// A red cube in a stage actor of its own, far below a green cube of the world, with a capture looking at the red
// one from 300 in front and a strong light of the stage's own.
class SceneCaptureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WorldCube = SpawnShape(*World.Get(), FBasicShapes::Cube, FVector::ZeroVector, FVector::OneVector,
                               MakeMaterial(FLinearColor(0.0f, 1.0f, 0.0f)));
        Stage = World->SpawnActor<AActor>();
        Model = NewObject<UStaticMeshComponent>(Stage, FName("Model"));
        // The stage's location is that of its root, so the light and capture attached to the model
        // move along with it.
        Stage->SetRootComponent(Model);
        Model->RegisterComponent();
        Stage->SetActorLocation(FVector(0.0, 0.0, -60000.0));
        Model->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
        Model->SetMaterial(0, MakeMaterial(FLinearColor(1.0f, 0.0f, 0.0f)));
        Light = NewObject<UDirectionalLightComponent>(Stage, FName("Key"));
        Light->SetupAttachment(Model);
        Light->RegisterComponent();
        Light->SetIntensity(40.0f);
        // A pitch of -90 points the light straight down, so the direction back to the sun comes
        // out as +Z in the gathering test.
        Light->SetRelativeRotation(FRotator(-90.0, 0.0, 0.0));
        Capture = NewObject<USceneCaptureComponent2D>(Stage, FName("Capture"));
        Capture->SetupAttachment(Model);
        Capture->RegisterComponent();
        // Unrotated, the capture looks along +X at the model. At 300 units and 60 degrees the
        // picture spans about 346 units (2 * 300 * tan 30) at the model's centre, which leaves the
        // corners to the clear colour.
        Capture->SetRelativeLocation(FVector(-300.0, 0.0, 0.0));
        Capture->FOVAngle = 60.0f;
        Capture->ShowOnlyComponent(Model);
        Target = NewObject<UTextureRenderTarget2D>(Stage);
        Target->ClearColor = FLinearColor(0.0f, 0.0f, 1.0f, 1.0f);
        Target->InitAutoFormat(64, 64);
        Capture->TextureTarget = Target;
    }
    void TearDown() override
    {
        // The world goes first, so that the collection after it finds the actors and their
        // components no longer in use.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    // These raw pointers keep nothing alive; the objects belong to the world and its stage actor,
    // and the pointers are stale once TearDown has run.
    UStaticMeshComponent* WorldCube = nullptr;
    AActor* Stage = nullptr;
    UStaticMeshComponent* Model = nullptr;
    UDirectionalLightComponent* Light = nullptr;
    USceneCaptureComponent2D* Capture = nullptr;
    UTextureRenderTarget2D* Target = nullptr;
};

TEST_F(SceneCaptureTest, TheMatchViewTakesNoneOfACapturesActorNorItsLights)
{
    FSceneGatherer Gatherer;
    FSceneDrawList List;
    // An eye that sees both cubes.
    Gatherer.Gather(*World.Get(), MakeViewLookingAt(FVector(-200000.0, 0.0, -30000.0), FVector(0.0, 0.0, -30000.0)),
                    List);
    // From 200000 away the cubes lie 30000 above and below the line of sight, about 8.5 degrees,
    // well within the view. The red one is therefore missing because it belongs to a capture's
    // actor, not because it is out of sight.
    ASSERT_EQ(List.Instances.size(), 1u);
    EXPECT_EQ(List.Instances[0].Color[1], 1.0f) << "only the world's green cube";
    EXPECT_EQ(List.Lighting.SunColor, FSceneLighting().SunColor) << "the stage's light is no sun of the match";

    Gatherer.GatherCapture(*Capture, MakeViewLookingAt(FVector(-300.0, 0.0, -60000.0), FVector(0.0, 0.0, -60000.0)),
                           List);
    // The same list is filled a second time; a count of one also shows that the green cube of the
    // first gathering is gone.
    ASSERT_EQ(List.Instances.size(), 1u);
    EXPECT_EQ(List.Instances[0].Color[0], 1.0f) << "only the red model of its show-only list";
    EXPECT_NEAR(List.Lighting.SunColor.R, 4.0f, 1e-4f) << "lit by its own light: 40 over a full sun's 10";
    EXPECT_NEAR(List.Lighting.ToSun.Z, 1.0, 1e-6) << "a light pointing straight down lights from above";
    EXPECT_FALSE(List.Lighting.Fog.bOn);
}

TEST_F(SceneCaptureTest, AHiddenOrGoneModelLeavesThePictureEmpty)
{
    FSceneGatherer Gatherer;
    FSceneDrawList List;
    const FSceneView View = MakeViewLookingAt(FVector(-300.0, 0.0, -60000.0), FVector(0.0, 0.0, -60000.0));
    Model->SetHiddenInGame(true);
    Gatherer.GatherCapture(*Capture, View, List);
    EXPECT_TRUE(List.Instances.empty());
    // Shown again, so that the next check depends on the empty show-only list alone.
    Model->SetHiddenInGame(false);
    // An empty show-only list means nothing is drawn, not that everything is.
    Capture->ClearShowOnlyComponents();
    Gatherer.GatherCapture(*Capture, View, List);
    EXPECT_TRUE(List.Instances.empty());
}

TEST_F(SceneCaptureTest, ItWantsAPictureEveryFrameOrOnceAfterEachMove)
{
    // The fixture sets neither capture flag, so this checks the defaults of a new component.
    EXPECT_TRUE(Capture->WantsCapture());
    Capture->bCaptureEveryFrame = false;
    Capture->bCaptureOnMovement = true;
    EXPECT_TRUE(Capture->WantsCapture()) << "the first picture";
    // Stands in for a drawn picture: it settles the first one, and only a later change makes the
    // capture want another.
    Capture->MarkCaptured();
    EXPECT_FALSE(Capture->WantsCapture());
    Stage->SetActorLocation(FVector(0.0, 10.0, -60000.0));
    EXPECT_TRUE(Capture->WantsCapture()) << "moved with its actor";
    // The move above has not been marked as captured, so the false that follows comes from the
    // flag, not from a lack of movement.
    Capture->bCaptureOnMovement = false;
    EXPECT_FALSE(Capture->WantsCapture());
    Capture->bCaptureEveryFrame = true;
    // Even a capture of every frame has to decline without a target.
    Capture->TextureTarget = nullptr;
    EXPECT_FALSE(Capture->WantsCapture()) << "nothing to draw into";
}

// A capture that draws only after a move has lost its picture when its target is made again or sized anew.
TEST_F(SceneCaptureTest, AfterAMoveOnlyItDrawsAgainIntoATargetMadeOrSizedAnew)
{
    Capture->bCaptureEveryFrame = false;
    Capture->bCaptureOnMovement = true;
    // No drawing is needed here; marking alone makes the present place and target count as already
    // pictured.
    Capture->MarkCaptured();
    ASSERT_FALSE(Capture->WantsCapture());
    Target->InitAutoFormat(32, 32);
    EXPECT_TRUE(Capture->WantsCapture()) << "sized anew";
    Capture->MarkCaptured();
    EXPECT_FALSE(Capture->WantsCapture());
    Target->InitAutoFormat(0, 32);
    EXPECT_FALSE(Capture->WantsCapture()) << "a refused size keeps the picture";
    // Given the same 32 by 32 size as the old target, so it is the change of object and not of
    // size that calls for a new picture.
    UTextureRenderTarget2D* const Another = NewObject<UTextureRenderTarget2D>(Stage);
    Another->InitAutoFormat(32, 32);
    Capture->TextureTarget = Another;
    EXPECT_TRUE(Capture->WantsCapture()) << "another target";
    Capture->MarkCaptured();
    EXPECT_FALSE(Capture->WantsCapture());
}

// The player's view leaves a capture's actor out, and then the capture draws it: the instances it shows are
// worked out once while they stay as they are, not again in every frame.
TEST_F(SceneCaptureTest, ACapturesInstancesAreWorkedOutOnceWhileTheyStayPut)
{
    UInstancedStaticMeshComponent* const Rows = NewObject<UInstancedStaticMeshComponent>(Stage, FName("Rows"));
    Rows->SetupAttachment(Model);
    Rows->RegisterComponent();
    Rows->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    Rows->AddInstance(FTransform(FVector(0.0, 30.0, 0.0)));
    Rows->AddInstance(FTransform(FVector(0.0, -30.0, 0.0)));
    // Added beside the model, which the fixture already put on the list.
    Capture->ShowOnlyComponent(Rows);
    FSceneGatherer Gatherer;
    FSceneDrawList Seen;
    FSceneDrawList Picture;
    const FSceneView View = MakeViewLookingAt(FVector(-300.0, 0.0, 0.0), FVector::ZeroVector);
    const FSceneView Eye = MakeViewLookingAt(FVector(-300.0, 0.0, -60000.0), FVector(0.0, 0.0, -60000.0));
    // Each round runs both gatherings in a frame's order. The player's view skips the rows, and
    // that must not throw away what the capture's gathering worked out for them, or the count
    // would grow with every round.
    for (int32 Frame = 0; Frame < 4; ++Frame)
    {
        Gatherer.Gather(*World.Get(), View, Seen);
        Gatherer.GatherCapture(*Capture, Eye, Picture);
    }
    // The rows hold two instances but count once: the counter goes up per build of the component's
    // instances and is never reset in this test, hence 1, 2 and 3 below.
    EXPECT_EQ(Gatherer.GetInstanceColumnsBuilt(), 1u);
    Rows->AddInstance(FTransform(FVector(0.0, 0.0, 30.0)));
    Gatherer.Gather(*World.Get(), View, Seen);
    Gatherer.GatherCapture(*Capture, Eye, Picture);
    EXPECT_EQ(Gatherer.GetInstanceColumnsBuilt(), 2u) << "a new instance is worked out again";
    // Once the capture stops showing them, they are let go after a frame without them.
    Capture->ClearShowOnlyComponents();
    Capture->ShowOnlyComponent(Model);
    // Frames in which neither gathering uses the rows, so that their worked-out instances are
    // dropped.
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        Gatherer.Gather(*World.Get(), View, Seen);
        Gatherer.GatherCapture(*Capture, Eye, Picture);
    }
    Capture->ShowOnlyComponent(Rows);
    Gatherer.Gather(*World.Get(), View, Seen);
    Gatherer.GatherCapture(*Capture, Eye, Picture);
    // Had the instances been kept all along, showing the rows again would leave the count at 2.
    EXPECT_EQ(Gatherer.GetInstanceColumnsBuilt(), 3u);
}

TEST(TextureRenderTarget2D, RefusesASideOfNothingOrPastTheLimit)
{
    UTextureRenderTarget2D* const Target = NewObject<UTextureRenderTarget2D>();
    EXPECT_FALSE(Target->HasSize());
    Target->InitAutoFormat(256, 128);
    EXPECT_EQ(Target->SizeX, 256);
    EXPECT_EQ(Target->SizeY, 128);
    const uint32 Serial = Target->GetResourceSerial();
    // Zero width, zero height and one past the limit, each tried against a target that already has
    // a valid size. Every refusal has to leave 256 by 128 in place.
    for (const FIntPoint Refused :
         {FIntPoint(0, 10), FIntPoint(10, 0), FIntPoint(UTextureRenderTarget2D::MaxSize + 1, 8)})
    {
        Target->InitAutoFormat(static_cast<uint32>(Refused.X), static_cast<uint32>(Refused.Y));
        EXPECT_EQ(Target->SizeX, 256);
        EXPECT_EQ(Target->SizeY, 128);
    }
    // A refused size must not pass for a new resource either, so the serial taken after the
    // accepted size still holds.
    EXPECT_EQ(Target->GetResourceSerial(), Serial);
}

// The frame's HUD step draws the target: the model's lit red in the middle, the clear colour at the corner, and
// the match's world (the green cube before the eye) around it; an idle capture draws nothing.
TEST_F(SceneCaptureTest, TheCanvasShowsThisFramesPictureAndAnIdleCaptureCostsNothing)
{
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const FSceneView View = MakeViewLookingAt(FVector(-300.0, 0.0, 0.0), FVector::ZeroVector);
    // The stage right in front of the world's cube: an eye that took its model would see red, not green.
    Stage->SetActorLocation(FVector(-150.0, 0.0, 0.0));
    // Draws one whole frame and returns its counts by value. The tile is put on the canvas before
    // DrawCaptures fills the target, which works because the canvas is drawn only at FlushCanvas.
    // Moving DrawCaptures after the flush would put an older picture, or none, on screen.
    const auto Frame = [&](TArray<uint8>& OutRgba)
    {
        URenderCanvas& Canvas = Renderer->BeginView(GoldenSize, View);
        Renderer->DrawWorld(*World.Get(), View);
        Canvas.K2_DrawTexture(Target, FVector2D(0.0, 0.0), FVector2D(64.0, 64.0), FVector2D(0.0, 0.0),
                              FVector2D(1.0, 1.0), FLinearColor::White, BLEND_Translucent, 0.0f, FVector2D(0.5, 0.5));
        Renderer->DrawCaptures(*World.Get());
        const FRenderFrameCounts Counts = Renderer->GetFrameCounts();
        Renderer->FlushCanvas();
        FIntPoint Size;
        EXPECT_TRUE(Renderer->ReadPixels(OutRgba, Size));
        Renderer->Present();
        return Counts;
    };
    const auto Pixel = [](const TArray<uint8>& Rgba, const int32 X, const int32 Y)
    {
        // Rows are GoldenSize.X pixels of four bytes: pixel (32, 32) starts at (32 * 320 + 32) * 4
        // = 41088. Nothing checks the range, so X and Y must lie inside the frame.
        const size_t At = (static_cast<size_t>(Y) * GoldenSize.X + X) * 4;
        return FRgb{Rgba[At], Rgba[At + 1], Rgba[At + 2]};
    };
    TArray<uint8> Rgba;
    const FRenderFrameCounts Counts = Frame(Rgba);
    EXPECT_EQ(Counts.Captures, 1);
    // One call, because the show-only list holds just the model; the world's cube must not add a
    // second.
    EXPECT_EQ(Counts.CaptureDrawCalls, 1);
    // The 64 by 64 target is drawn at the origin in its own size, so screen pixels there are
    // target pixels: (32, 32) is its middle and (1, 1) lies by its corner.
    const FRgb Middle = Pixel(Rgba, 32, 32);
    EXPECT_GT(Middle.R, 150);
    EXPECT_LT(Middle.G, 40);
    EXPECT_LT(Middle.B, 40);
    const FRgb Corner = Pixel(Rgba, 1, 1);
    EXPECT_LT(Corner.R, 10);
    EXPECT_GT(Corner.B, 245) << "the clear colour";
    // The screen's centre, (160, 90), is outside the tile, so it shows the player's view. The
    // stage now stands between the eye and the green cube, and green here proves that its model
    // was left out.
    const FRgb Seen = Pixel(Rgba, GoldenSize.X / 2, GoldenSize.Y / 2);
    EXPECT_GT(Seen.G, 100) << "the world's own cube";
    EXPECT_LT(Seen.R, 40) << "never the stage's red model";

    // With both flags off and a target still set, the capture has no reason to draw, and a full
    // frame must count no captures.
    Capture->bCaptureEveryFrame = false;
    Capture->bCaptureOnMovement = false;
    EXPECT_EQ(Frame(Rgba).Captures, 0);
}
} // namespace BwSceneCaptureComponent2DTest
