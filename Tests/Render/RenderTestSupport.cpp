/*
 * Gives the render tests one shared OpenGL renderer, small scene builders and a way to turn a
 * world into pixels. GetRenderer opens the renderer on the first call and hands out the same one
 * afterwards. A test builds its scene with MakeMaterial and SpawnShape, aims with
 * MakeViewLookingAt, gets RGBA rows from DrawPicture and passes them to MatchesGolden. Failures to
 * open, read or save are reported to gtest here, so callers need only stop.
 */
#include "RenderTestSupport.h"

#include "BwGoldenImage.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/SceneView.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Textures/ImageCodecs.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <cstdlib>

namespace BwRenderTestSupportPrivate
{
FString GoldenFolder()
{
    return FPaths::Combine(FPaths::ProjectDir(), "Tests/Render/Fixtures");
}

struct FRendererHolder
{
    TUniquePtr<FOpenGLRenderer> Renderer;
    FString Error;
    // Tells a renderer that failed to open from one not asked for yet; Renderer is null in both
    // cases.
    bool bTried = false;
};

FRendererHolder& GetHolder()
{
    // Made once and never destroyed: the context must outlive every test of the program.
    static FRendererHolder* const Holder = new FRendererHolder();
    return *Holder;
}
} // namespace BwRenderTestSupportPrivate

namespace BwRenderTest
{
using namespace BwRenderTestSupportPrivate;

FOpenGLRenderer* GetRenderer()
{
    FRendererHolder& Holder = GetHolder();
    if (!Holder.bTried)
    {
        // Set before the attempt, so a failed Init isn't repeated for every test that asks.
        Holder.bTried = true;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        FWindowSettings Settings;
        Settings.Width = GoldenSize.X;
        Settings.Height = GoldenSize.Y;
        Settings.bHidden = true;
        Settings.Title = "Brambleward render test";
        Holder.Renderer = MakeUnique<FOpenGLRenderer>();
        if (!Holder.Renderer->Init(Settings, Holder.Error))
        {
            // A renderer that failed Init must not be handed out. Its reason stays in Holder.Error
            // for later callers.
            Holder.Renderer.reset();
        }
    }
    if (!Holder.Renderer)
    {
        // Runs on every call without a renderer, so each test that needs one fails with the stored
        // reason, not just the first.
        ADD_FAILURE() << "No renderer: " << *Holder.Error;
    }
    return Holder.Renderer.get();
}

testing::AssertionResult MatchesGolden(const FString& Name, const TArray<uint8>& Rgba, const FIntPoint Size,
                                       const int32 Tolerance)
{
    return BwMatchesGoldenImage(GoldenFolder(), Name, Rgba, Size, Tolerance);
}

FSceneView MakeViewLookingAt(const FVector& Eye, const FVector& Target, const FIntPoint Size)
{
    FMinimalViewInfo View;
    View.Location = Eye;
    // Eye and Target must differ, as a zero vector has no direction to look in.
    View.Rotation = (Target - Eye).Rotation();
    View.FOV = 90.0f;
    return FSceneView(View, Size);
}

UMaterial* MakeMaterial(const FLinearColor& Color, const int32 BlendMode)
{
    UMaterial* const Material = NewObject<UMaterial>(GetTransientPackage());
    Material->Parameters.Vectors[FName("Color")] = Color;
    Material->BlendMode = static_cast<EBlendMode>(BlendMode);
    return Material;
}

UStaticMeshComponent* SpawnShape(UWorld& World, const char* ShapePath, const FVector& Location, const FVector& Scale,
                                 UMaterialInterface* Material, const FRotator& Rotation)
{
    AStaticMeshActor* const Actor = World.SpawnActor<AStaticMeshActor>(Location, Rotation);
    UStaticMeshComponent* const Component = Actor->GetStaticMeshComponent();
    Component->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, ShapePath));
    Component->SetRelativeScale3D(Scale);
    // Without a material the mesh keeps the ones it came with.
    if (Material)
    {
        Component->SetMaterial(0, Material);
    }
    return Component;
}
} // namespace BwRenderTest

bool BwRenderTest::DrawPicture(FOpenGLRenderer& Renderer, const UWorld& World, const FSceneView& View,
                               const FString& Name, TArray<uint8>& OutRgba, FIntPoint& OutSize, FString& OutPath)
{
    Renderer.BeginView(GoldenSize, View);
    Renderer.DrawWorld(World, View);
    Renderer.FlushCanvas();
    // Pixels are read before Present, because a buffer swap leaves the back buffer's content
    // undefined. Present still runs when the read fails, so the frame is ended either way.
    const bool bRead = Renderer.ReadPixels(OutRgba, OutSize);
    Renderer.Present();
    if (!bRead)
    {
        ADD_FAILURE() << "the frame can't be read back";
        return false;
    }
    // Set before saving, so after a failed save it names the file that was tried; after a failed
    // read it is left untouched.
    OutPath = FPaths::Combine(FPaths::AutomationTransientDir(), Name + ".png");
    FString Error;
    if (!FImageCodecs::SavePngFile(OutPath, OutRgba.data(), OutSize.X, OutSize.Y, Error))
    {
        ADD_FAILURE() << *Error;
        return false;
    }
    return true;
}
