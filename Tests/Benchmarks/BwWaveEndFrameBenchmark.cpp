// Frames drawn the way the game loop draws them (shown and handed on, never waited for) under Mesa's llvmpipe,
// with a wave's end every 60 frames: a banner at a size the glyph cache has not drawn yet, so the glyph page is
// uploaded again. An upload waits for every frame the driver still holds; with more than one frame in flight the
// wave's end paid for all of them at once, a stall of a second and more. Reports the median and the worst frame,
// and the worst of the wave ends against the worst of the other frames after the first two. On the second frame the
// ground gets its picture, whose mips the driver makes: the first such picture of the process, as a theme's ground
// is in a match.
#include "BwBenchmarkScreen.h"
#include "Canvas/RenderCanvas.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TestWorld.h"
#include "HAL/PlatformTime.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Textures/Texture2D.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace BwWaveEndFrameBenchmarkPrivate
{
constexpr FIntPoint FrameSize(640, 360);
constexpr int32 FramesPerWave = 60;
constexpr int32 TowerCount = 100;
constexpr int32 GroundSide = 512;

struct FBoard
{
    FTestWorld World;
    UMaterial* Ground = nullptr;

    void Part(const char* Shape, const FVector& Location, const FVector& Scale, UMaterialInterface* Material)
    {
        AStaticMeshActor* const Actor = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
        UStaticMeshComponent* const Component = Actor->GetStaticMeshComponent();
        Component->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Shape));
        Component->SetRelativeScale3D(Scale);
        Component->SetMaterial(0, Material);
    }

    FBoard()
    {
        World->SpawnActor<ADirectionalLight>(FVector::ZeroVector, FRotator(-50.0, 30.0, 0.0));
        UMaterial* const Look = NewObject<UMaterial>(GetTransientPackage());
        Look->Parameters.Vectors[FName("Color")] = FLinearColor(0.4f, 0.6f, 0.3f);
        Ground = NewObject<UMaterial>(GetTransientPackage());
        Part(FBasicShapes::Plane, FVector::ZeroVector, FVector(80.0, 80.0, 1.0), Ground);
        for (int32 Tower = 0; Tower < TowerCount; ++Tower)
        {
            const FVector Spot(-3000.0 + (Tower % 10) * 600.0, -1500.0 + (Tower / 10) * 300.0, 0.0);
            Part(FBasicShapes::Cylinder, Spot + FVector(0.0, 0.0, 50.0), FVector(1.2, 1.2, 1.0), Look);
            Part(FBasicShapes::Sphere, Spot + FVector(0.0, 0.0, 150.0), FVector(0.8), Look);
        }
    }

    // A checked picture with mips made by the driver.
    void PaveGround() const
    {
        UTexture2D* const Picture = UTexture2D::CreateTransient(GroundSide, GroundSide);
        Picture->Filter = TF_Trilinear;
        TArray<FColor> Pixels(static_cast<size_t>(GroundSide) * GroundSide);
        for (int32 Index = 0; Index < GroundSide * GroundSide; ++Index)
        {
            const bool bLight = ((Index % GroundSide) / 32 + (Index / GroundSide) / 32) % 2 == 0;
            Pixels[static_cast<size_t>(Index)] = bLight ? FColor(120, 170, 90) : FColor(80, 120, 60);
        }
        Picture->SetImage(GroundSide, GroundSide, std::move(Pixels));
        Ground->Parameters.Textures[FName("Texture")] = Picture;
    }
};
} // namespace BwWaveEndFrameBenchmarkPrivate

static void BM_WaveEndFrame(benchmark::State& Bench)
{
    using namespace BwWaveEndFrameBenchmarkPrivate;
    FBwBenchmarkScreen Screen;
    if (!Screen.Open(Bench, FrameSize))
    {
        return;
    }
    FOpenGLRenderer& Renderer = Screen.Renderer;
    FBoard Board;
    TArray<double> Frames;
    // The first frame compiles the driver's shaders and the second uploads the ground, so they are left out of
    // the worst of the others.
    double WorstWaveEnd = 0.0;
    double WorstOther = 0.0;
    double GroundFrame = 0.0;
    int32 Frame = 0;
    for (auto _ : Bench)
    {
        const double Start = FPlatformTime::Seconds();
        if (Frame == 1)
        {
            Board.PaveGround();
        }
        URenderCanvas& Canvas = Renderer.BeginView(Screen.Size, Screen.View);
        Renderer.DrawWorld(*Board.World.Get(), Screen.View);
        Canvas.DrawText(nullptr, "Wave 3 of 10", 20.0f, 20.0f);
        const bool bWaveEnd = ++Frame % FramesPerWave == 0;
        if (bWaveEnd)
        {
            // Each wave's banner at a size of its own: new glyphs on the page.
            const float Scale = 2.0f + 0.125f * static_cast<float>(Frame / FramesPerWave);
            Canvas.DrawText(nullptr, FString::Printf("Wave %d cleared!", Frame / FramesPerWave), 120.0f, 140.0f, Scale,
                            Scale);
        }
        Renderer.FlushCanvas();
        Renderer.Present();
        const double Seconds = FPlatformTime::Seconds() - Start;
        Frames.push_back(Seconds);
        double& Worst = bWaveEnd ? WorstWaveEnd : WorstOther;
        Worst = Frame > 2 ? std::max(Worst, Seconds) : Worst;
        GroundFrame = Frame == 2 ? Seconds : GroundFrame;
    }
    Renderer.Finish();
    if (Frames.empty())
    {
        return;
    }
    std::sort(Frames.begin(), Frames.end());
    Bench.counters["median ms"] = benchmark::Counter(Frames[Frames.size() / 2] * 1000.0);
    Bench.counters["worst ms"] = benchmark::Counter(Frames.back() * 1000.0);
    Bench.counters["worst wave end ms"] = benchmark::Counter(WorstWaveEnd * 1000.0);
    Bench.counters["worst other ms"] = benchmark::Counter(WorstOther * 1000.0);
    Bench.counters["ground frame ms"] = benchmark::Counter(GroundFrame * 1000.0);
    Bench.counters["wave ends"] = benchmark::Counter(static_cast<double>(Frame / FramesPerWave));
}
BENCHMARK(BM_WaveEndFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

BENCHMARK_MAIN();
