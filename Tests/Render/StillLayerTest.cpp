// The view's surfaces are shaded once and their picture kept while nothing they are drawn from changes: a frame
// that keeps it shows what drawing them again would, and any change to them, their material or the view draws them
// again.
#include "Components/StaticMeshComponent.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "OpenGL/OpenGLRenderer.h"
#include "RenderTestSupport.h"
#include "Textures/Texture2D.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwStillLayerTest
{
using namespace BwRenderTest;

// Stripes of two colours, 8 x 8 pixels.
UTexture2D* MakeStripes()
{
    UTexture2D* const Texture = UTexture2D::CreateTransient(8, 8, PF_B8G8R8A8, FName("T_StillStripes"));
    for (int32 Index = 0; Index < 64; ++Index)
    {
        Texture->GetMutablePixels()[static_cast<size_t>(Index)] =
            (Index % 8) / 2 % 2 == 0 ? FColor(200, 170, 90) : FColor(60, 130, 50);
    }
    Texture->UpdateResource();
    return Texture;
}

// The cases' changes reach the fixture's state, so it is public.
class StillLayerTest : public testing::Test
{
public:
    void SetUp() override
    {
        Surface = NewObject<UMaterial>(GetTransientPackage());
        Surface->Shader = EMaterialShader::Surface;
        Surface->Parameters.Textures[FName("Texture")] = MakeStripes();
        Surface->Parameters.Scalars[FName("TileSize")] = 200.0f;
        Ground = SpawnShape(*World.Get(), FBasicShapes::Plane, FVector::ZeroVector, FVector(20.0, 20.0, 1.0), Surface);
        Block = SpawnShape(*World.Get(), FBasicShapes::Cube, FVector(0.0, 0.0, 50.0), FVector(1.0),
                           MakeMaterial(FLinearColor(0.8f, 0.1f, 0.1f)));
        View = MakeViewLookingAt(FVector(-600.0, -600.0, 700.0), FVector::ZeroVector);
    }

    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    // The frame's pixels, and how many of its surfaces' draws kept their picture.
    int32 Draw(TArray<uint8>& OutPixels)
    {
        FOpenGLRenderer* const Renderer = GetRenderer();
        if (!Renderer)
        {
            ADD_FAILURE() << "no renderer";
            return -1;
        }
        FIntPoint Size;
        FString Path;
        EXPECT_TRUE(DrawPicture(*Renderer, *World.Get(), View, "StillLayer", OutPixels, Size, Path));
        return Renderer->GetFrameCounts().StillDrawsKept;
    }

    FTestWorld World;
    UMaterial* Surface = nullptr;
    UStaticMeshComponent* Ground = nullptr;
    UStaticMeshComponent* Block = nullptr;
    FSceneView View;
};

TEST_F(StillLayerTest, AKeptPictureShowsWhatDrawingAgainWouldWithTheMovingMeshesOverIt)
{
    TArray<uint8> First;
    Draw(First);
    TArray<uint8> Kept;
    EXPECT_EQ(Draw(Kept), 1);
    EXPECT_EQ(Kept, First);
    // The block moves off and back: the ground under it shows from the kept picture, then the block over it again.
    Block->SetWorldLocation(FVector(300.0, 0.0, 50.0));
    TArray<uint8> Moved;
    EXPECT_EQ(Draw(Moved), 1);
    EXPECT_NE(Moved, First);
    Block->SetWorldLocation(FVector(0.0, 0.0, 50.0));
    TArray<uint8> Back;
    EXPECT_EQ(Draw(Back), 1);
    EXPECT_EQ(Back, First);
}

TEST_F(StillLayerTest, ASurfaceAddedToTheLastDrawIsDrawnOnTheKeptPictureAsDrawingAgainWould)
{
    TArray<uint8> Before;
    Draw(Before);
    Draw(Before);
    // Another piece of the same ground, lapping over the first at the same height.
    SpawnShape(*World.Get(), FBasicShapes::Plane, FVector(700.0, 300.0, 0.0), FVector(8.0, 8.0, 1.0), Surface);
    TArray<uint8> Added;
    Draw(Added);
    const int32 AddedTriangles = GetRenderer()->GetFrameCounts().Triangles;
    EXPECT_NE(Added, Before);
    // The eye moves off and back: the whole picture is drawn again.
    const FSceneView Kept = View;
    View = MakeViewLookingAt(FVector(-500.0, -650.0, 700.0), FVector::ZeroVector);
    TArray<uint8> Elsewhere;
    Draw(Elsewhere);
    View = Kept;
    TArray<uint8> Again;
    EXPECT_EQ(Draw(Again), 0);
    EXPECT_LT(AddedTriangles, GetRenderer()->GetFrameCounts().Triangles) << "only the new piece was drawn";
    EXPECT_EQ(Added, Again);
}

TEST_F(StillLayerTest, AChangeToTheSurfacesOrTheViewDrawsThemAgain)
{
    struct FCase
    {
        const char* What;
        std::function<void(StillLayerTest&)> Change;
    };
    const FCase Cases[] = {
        {"the material's tint", [](StillLayerTest& Test)
         { Test.Surface->Parameters.Vectors[FName("Tint")] = FLinearColor(0.5f, 0.7f, 1.0f, 1.0f); }},
        {"the material's tile size",
         [](StillLayerTest& Test) { Test.Surface->Parameters.Scalars[FName("TileSize")] = 90.0f; }},
        {"the ground's place", [](StillLayerTest& Test) { Test.Ground->SetWorldLocation(FVector(130.0, 70.0, 0.0)); }},
        {"the eye", [](StillLayerTest& Test)
         { Test.View = MakeViewLookingAt(FVector(-500.0, -650.0, 700.0), FVector::ZeroVector); }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        TArray<uint8> Before;
        Draw(Before);
        Draw(Before);
        Case.Change(*this);
        TArray<uint8> After;
        EXPECT_EQ(Draw(After), 0);
        EXPECT_NE(After, Before);
        TArray<uint8> Kept;
        EXPECT_EQ(Draw(Kept), 1);
        EXPECT_EQ(Kept, After);
    }
}
} // namespace BwStillLayerTest
