// One rendered frame of a late-game map at 1280 x 720 under Mesa's llvmpipe (SDL's offscreen video): a ground,
// 200 towers of three parts each in their owners' colours, and 1,000 enemies as one instanced mesh walking
// every frame, with a few lines of HUD text. Reports the time of a frame (the GPU's work finished) and the draw
// calls and triangles it took.
#include "BwBenchmarkScreen.h"
#include "Canvas/RenderCanvas.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SceneView.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TestWorld.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "OpenGL/OpenGLRenderer.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace BwRenderFrameBenchmarkPrivate
{
// The HUD line in the frame loop spells out 200 towers and 1,000 enemies as text, and the walk's
// angle step is worked out for 1,000, so neither count can change alone.
constexpr int32 TowerCount = 200;
constexpr int32 EnemyCount = 1000;
constexpr FIntPoint FrameSize(1280, 720);

// The constructor builds the scene once; afterwards Walk changes just the enemies' transforms, so
// ground and towers stay still from frame to frame.
struct FMap
{
    FTestWorld World;
    UInstancedStaticMeshComponent* Enemies = nullptr;
    float Clock = 0.0f;

    // Spawns an actor for each part, so the towers and the ground make 601 separate components,
    // against a single one for the whole crowd.
    UStaticMeshComponent* Part(const char* Shape, const FVector& Location, const FVector& Scale,
                               UMaterialInterface* Material)
    {
        AStaticMeshActor* const Actor = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
        UStaticMeshComponent* const Component = Actor->GetStaticMeshComponent();
        Component->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Shape));
        Component->SetRelativeScale3D(Scale);
        Component->SetMaterial(0, Material);
        return Component;
    }

    FMap()
    {
        World->SpawnActor<ADirectionalLight>(FVector::ZeroVector, FRotator(-50.0, 30.0, 0.0));
        UMaterial* const Base = NewObject<UMaterial>(GetTransientPackage());
        Base->Parameters.Vectors[FName("Color")] = FLinearColor::White;
        Part(FBasicShapes::Plane, FVector::ZeroVector, FVector(80.0, 80.0, 1.0), Base);
        // Four players' colours, each tower's parts through a dynamic instance of its own.
        const FLinearColor Owners[] = {FLinearColor(0.8f, 0.2f, 0.2f), FLinearColor(0.2f, 0.5f, 0.9f),
                                       FLinearColor(0.3f, 0.8f, 0.3f), FLinearColor(0.9f, 0.8f, 0.2f)};
        for (int32 Tower = 0; Tower < TowerCount; ++Tower)
        {
            // Rows of 20, by integer division: tower 47 is in column 7 of row 2, at (-900, -900).
            // As 20 is a multiple of 4, each column has one owner's colour.
            const FVector Spot(-3000.0 + (Tower % 20) * 300.0, -1500.0 + (Tower / 20) * 300.0, 0.0);
            UMaterialInstanceDynamic* const Tint = UMaterialInstanceDynamic::Create(Base, nullptr);
            Tint->SetVectorParameterValue(FName("Color"), Owners[Tower % 4]);
            // The shapes are 100 units high before scaling, so the parts stack without gaps:
            // cylinder 0 to 50, cube 50 to 150, cone 150 to 230. The cylinder keeps the untinted
            // base material.
            Part(FBasicShapes::Cylinder, Spot + FVector(0.0, 0.0, 25.0), FVector(1.2, 1.2, 0.5), Base);
            Part(FBasicShapes::Cube, Spot + FVector(0.0, 0.0, 100.0), FVector(0.7, 0.7, 1.0), Tint);
            Part(FBasicShapes::Cone, Spot + FVector(0.0, 0.0, 190.0), FVector(0.8, 0.8, 0.8), Tint);
        }
        AActor* const Pack = World->SpawnActor<AActor>();
        Enemies = NewObject<UInstancedStaticMeshComponent>(Pack, FName("Enemies"));
        Pack->SetRootComponent(Enemies);
        Enemies->RegisterComponent();
        Enemies->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
        UMaterial* const EnemyLook = NewObject<UMaterial>(GetTransientPackage());
        // These three names, the custom float count and the Colour array must agree in number and
        // order.
        EnemyLook->PerInstanceCustomData = {FName("Color.R"), FName("Color.G"), FName("Color.B")};
        Enemies->SetMaterial(0, EnemyLook);
        Enemies->SetNumCustomDataFloats(3);
        for (int32 Enemy = 0; Enemy < EnemyCount; ++Enemy)
        {
            // Instances are added in order and none is removed, so an enemy's number is its
            // instance index here and in Walk.
            Enemies->AddInstance(FTransform(FVector::ZeroVector));
            // Red takes 0.6, 0.8 or 1.0 in turn.
            const float Colour[3] = {0.6f + 0.4f * (Enemy % 3) / 2.0f, 0.3f, 0.2f};
            Enemies->SetCustomData(Enemy, Colour);
        }
        // Spreads out the instances, which were all added at the origin.
        Walk();
    }

    // Every enemy moves on round the board, as the simulation moves them each frame.
    void Walk()
    {
        // A fixed step, not the measured time, so the nth frame shows the same picture however
        // fast the machine is.
        Clock += 1.0f / 60.0f;
        for (int32 Enemy = 0; Enemy < EnemyCount; ++Enemy)
        {
            // The factor is a full turn divided by 1,000, which spaces the crowd evenly round one
            // circuit: enemy 250 starts a quarter of the way round.
            const double Angle = Enemy * 0.0062831853 + Clock * 0.2;
            // Ten rings, 1800 to 2340 units out, flattened to ellipses by the 0.6 on Y.
            const double Radius = 1800.0 + (Enemy % 10) * 60.0;
            // Transforms are in world space, and just the last call marks the render state dirty,
            // so a pass over the crowd refreshes it once. A loop that left out the last enemy
            // would never mark it.
            Enemies->UpdateInstanceTransform(
                Enemy,
                FTransform(FRotator(0.0, FMath::RadiansToDegrees(Angle), 0.0),
                           FVector(Radius * std::cos(Angle), Radius * std::sin(Angle) * 0.6, 30.0), FVector(0.4)),
                true, Enemy == EnemyCount - 1);
        }
    }
};
} // namespace BwRenderFrameBenchmarkPrivate

static void BM_RenderFrame(benchmark::State& Bench)
{
    using namespace BwRenderFrameBenchmarkPrivate;
    // Declared before the map, so that the map is destroyed first, while the screen still exists.
    FBwBenchmarkScreen Screen;
    if (!Screen.Open(Bench, FrameSize))
    {
        return;
    }
    FOpenGLRenderer& Renderer = Screen.Renderer;
    FMap Map;
    for (auto _ : Bench)
    {
        // Inside the timed loop, so the frame's time includes moving the 1,000 instances on the
        // CPU.
        Map.Walk();
        URenderCanvas& Canvas = Renderer.BeginView(Screen.Size, Screen.View);
        Renderer.DrawWorld(*Map.World.Get(), Screen.View);
        for (int32 Line = 0; Line < 6; ++Line)
        {
            Canvas.DrawText(nullptr, FString::Printf("Wave %d: 1,000 enemies, 200 towers", Line + 1), 20.0f,
                            20.0f + 24.0f * Line);
        }
        Screen.EndFrame();
    }
    // Read once after the loop and not divided by the iterations: the counters stand for a single
    // frame, not a sum.
    const FRenderFrameCounts& Counts = Renderer.GetFrameCounts();
    Bench.counters["draws/frame"] = benchmark::Counter(static_cast<double>(Counts.DrawCalls));
    Bench.counters["triangles/frame"] = benchmark::Counter(static_cast<double>(Counts.Triangles));
    Bench.counters["instances/frame"] = benchmark::Counter(static_cast<double>(Counts.MeshInstances));
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
