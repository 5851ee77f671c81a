#include "RenderTestSupport.h"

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
            Holder.Renderer.reset();
        }
    }
    if (!Holder.Renderer)
    {
        ADD_FAILURE() << "No renderer: " << *Holder.Error;
    }
    return Holder.Renderer.get();
}

testing::AssertionResult MatchesGolden(const FString& Name, const TArray<uint8>& Rgba, const FIntPoint Size,
                                       const int32 Tolerance)
{
    const FString Golden = FPaths::Combine(GoldenFolder(), Name + ".png");
    const FString Actual = FPaths::Combine(GoldenFolder(), Name + ".actual.png");
    const FString Diff = FPaths::Combine(GoldenFolder(), Name + ".diff.png");
    FString Error;
    const char* const Update = std::getenv("BW_UPDATE_GOLDENS");
    if (Update && FString(Update) == "1")
    {
        if (!FImageCodecs::SavePngFile(Golden, Rgba.data(), Size.X, Size.Y, Error))
        {
            return testing::AssertionFailure() << *Error;
        }
        IFileManager::Get().Delete(Actual, false, false, true);
        IFileManager::Get().Delete(Diff, false, false, true);
        return testing::AssertionSuccess() << "wrote " << *Golden;
    }
    FDecodedImage Expected;
    if (!FImageCodecs::LoadImageFile(Golden, Expected, Error))
    {
        FImageCodecs::SavePngFile(Actual, Rgba.data(), Size.X, Size.Y, Error);
        return testing::AssertionFailure() << "no golden image " << *Golden << " (the frame is in " << *Actual
                                           << "; BW_UPDATE_GOLDENS=1 writes the golden)";
    }
    if (Expected.Width != Size.X || Expected.Height != Size.Y)
    {
        FImageCodecs::SavePngFile(Actual, Rgba.data(), Size.X, Size.Y, Error);
        return testing::AssertionFailure() << "the golden is " << Expected.Width << " x " << Expected.Height
                                           << ", the frame " << Size.X << " x " << Size.Y;
    }
    TArray<uint8> DiffPixels(Rgba.size());
    int32 Differing = 0;
    int32 Largest = 0;
    for (size_t Pixel = 0; Pixel < Expected.Pixels.size(); ++Pixel)
    {
        const FColor& Want = Expected.Pixels[Pixel];
        const uint8* const Got = Rgba.data() + Pixel * 4;
        const int32 Channel = std::max({std::abs(Want.R - Got[0]), std::abs(Want.G - Got[1]), std::abs(Want.B - Got[2]),
                                        std::abs(Want.A - Got[3])});
        Largest = std::max(Largest, Channel);
        uint8* const Out = DiffPixels.data() + Pixel * 4;
        if (Channel > Tolerance)
        {
            ++Differing;
            Out[0] = 255;
            Out[1] = 0;
            Out[2] = 0;
        }
        else
        {
            Out[0] = static_cast<uint8>(Got[0] / 4);
            Out[1] = static_cast<uint8>(Got[1] / 4);
            Out[2] = static_cast<uint8>(Got[2] / 4);
        }
        Out[3] = 255;
    }
    if (Differing == 0)
    {
        IFileManager::Get().Delete(Actual, false, false, true);
        IFileManager::Get().Delete(Diff, false, false, true);
        return testing::AssertionSuccess();
    }
    FImageCodecs::SavePngFile(Actual, Rgba.data(), Size.X, Size.Y, Error);
    FImageCodecs::SavePngFile(Diff, DiffPixels.data(), Size.X, Size.Y, Error);
    return testing::AssertionFailure() << Differing << " pixels differ from " << *Golden << " (by up to " << Largest
                                       << "); see " << *Actual << " and " << *Diff;
}

FSceneView MakeViewLookingAt(const FVector& Eye, const FVector& Target, const FIntPoint Size)
{
    FMinimalViewInfo View;
    View.Location = Eye;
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
    const bool bRead = Renderer.ReadPixels(OutRgba, OutSize);
    Renderer.Present();
    if (!bRead)
    {
        ADD_FAILURE() << "the frame can't be read back";
        return false;
    }
    OutPath = FPaths::Combine(FPaths::AutomationTransientDir(), Name + ".png");
    FString Error;
    if (!FImageCodecs::SavePngFile(OutPath, OutRgba.data(), OutSize.X, OutSize.Y, Error))
    {
        ADD_FAILURE() << *Error;
        return false;
    }
    return true;
}
