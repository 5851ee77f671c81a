// One frame of a busy wave with every effect on, at 1280 x 720 under Mesa's llvmpipe (SDL's offscreen video):
// 200 themed tower actors, each shooting about once a second at 1,000 walking enemies (projectiles, chain
// bolts, pulse rings, hit flashes and splash rings, and a particle burst at every muzzle and every impact),
// then the world's tick (effects, shot visuals, particles) and its drawing. Reports the time of a frame (the
// GPU's work finished), the world's tick within it, the draws and triangles it took and the live particles and
// shot pieces, and the processor time a frame took over all threads (llvmpipe's own among them), which tells the
// work apart from a busy machine's waits; with argument 0 the shot pieces are simulated but not drawn.
#include "BwBenchmarkScreen.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/GameInstance.h"
#include "Engine/SceneView.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TestWorld.h"
#include "HAL/PlatformTime.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace BwEffectsFrameBenchmarkPrivate
{
// At four shooters a frame the turn goes round all 200 towers in 50 frames, about 0.83 seconds of
// play. Both 200 and the 20 columns of the grid divide by the four kinds, so every frame fires one
// tower of each kind.
constexpr int32 TowerCount = 200;
constexpr int32 EnemyCount = 1000;
// About one shot a second per tower.
constexpr int32 ShootersPerFrame = 4;
constexpr FIntPoint FrameSize(1280, 720);
// A fixed step, however long the frame really took, so a slow machine plays the same wave as a
// fast one.
constexpr float FrameSeconds = 1.0f / 60.0f;

// The system comes back as a bare pointer that nothing roots, so the caller has to hold it.
// Particles live 0.3 to 0.6 seconds, 18 to 36 frames, so bursts from many frames overlap.
UNiagaraSystem* MakeBurst(const FLinearColor& Colour)
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>(GetTransientPackage());
    FNiagaraEmitterSpec Spec;
    Spec.BurstCount = 16;
    Spec.LifetimeMin = 0.3f;
    Spec.LifetimeMax = 0.6f;
    Spec.SpeedMin = 150.0f;
    Spec.SpeedMax = 300.0f;
    Spec.ConeAngle = 60.0f;
    Spec.Gravity = 600.0f;
    Spec.SizeStart = 30.0f;
    Spec.SizeEnd = 8.0f;
    Spec.ColorStart = Colour;
    System->Emitters = {Spec};
    return System;
}

// Members go in reverse order, so the world ends before the effects, theme and game instance it
// uses. Keep World declared after them.
struct FBusyWave
{
    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TStrongObjectPtr<UBwThemeDataAsset> Theme{NewObject<UBwThemeDataAsset>()};
    TStrongObjectPtr<UNiagaraSystem> Muzzle{MakeBurst(FLinearColor(1.0f, 0.8f, 0.3f, 1.0f))};
    TStrongObjectPtr<UNiagaraSystem> Impact{MakeBurst(FLinearColor(1.0f, 0.3f, 0.1f, 1.0f))};
    TUniquePtr<FTestWorld> World;
    // The world owns the towers and the enemies' component; these plain pointers are good only
    // while World lives.
    TArray<ABwTowerBase*> Towers;
    UInstancedStaticMeshComponent* Enemies = nullptr;
    // Play time rather than wall time: only Walk moves it on, and enemy positions follow from it
    // alone.
    float Clock = 0.0f;
    int32 NextShooter = 0;

    static FWorldCreationParams Params(UGameInstance* GameInstance)
    {
        FWorldCreationParams Result;
        Result.OwningGameInstance = GameInstance;
        return Result;
    }

    // The order matters: the theme is filled and made active before the world exists, so it is in
    // place when the towers are set up.
    FBusyWave()
    {
        // Init creates the instance's subsystems, and the theme subsystem is used below without a
        // null check.
        GameInstance->Init();
        UMaterial* const Look = NewObject<UMaterial>(GetTransientPackage());
        Look->Parameters.Vectors[FName("Color")] = FLinearColor(0.3f, 0.5f, 0.9f);
        // SpawnTowers picks from this list by index and tests for kinds 1, 2 and 3 by number, so
        // the order here must match it.
        const EBwTowerRole Roles[] = {EBwTowerRole::SingleTarget, EBwTowerRole::Chain, EBwTowerRole::Splash,
                                      EBwTowerRole::Slow};
        for (const EBwTowerRole Role : Roles)
        {
            FBwTowerVisuals Visuals;
            Visuals.Mesh = TSoftObjectPtr<UObject>(FSoftObjectPath(FBasicShapes::Cube));
            Visuals.Material = TSoftObjectPtr<UObject>(Look);
            Visuals.MeshOffset = FVector(0.0, 0.0, 60.0);
            Visuals.UIPrimaryColor = FLinearColor(0.4f, 0.9f, 1.0f);
            Visuals.FireEffect = TSoftObjectPtr<UObject>(Muzzle.Get());
            Visuals.ImpactEffect = TSoftObjectPtr<UObject>(Impact.Get());
            Theme->TowerVisuals[Role] = Visuals;
        }
        GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
        World = MakeUnique<FTestWorld>(Params(GameInstance.Get()));
        (*World)->SpawnActor<ADirectionalLight>(FVector::ZeroVector, FRotator(-50.0, 30.0, 0.0));
        AStaticMeshActor* const Ground = (*World)->SpawnActor<AStaticMeshActor>(FVector::ZeroVector, FRotator());
        Ground->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Plane));
        Ground->GetStaticMeshComponent()->SetRelativeScale3D(FVector(80.0, 80.0, 1.0));
        SpawnTowers(Roles);
        SpawnEnemies();
        // The instances were all added at the origin; this puts them on their rings before the
        // first tick.
        Walk();
    }

    template <size_t N>
    void SpawnTowers(const EBwTowerRole (&Roles)[N])
    {
        // Tower 45, for example, is kind 1 (chain) in column 5 of row 2, at (-1500, -900).
        for (int32 Index = 0; Index < TowerCount; ++Index)
        {
            FBwTowerSpec Spec;
            FBwTowerTrait Trait;
            const int32 Kind = Index % static_cast<int32>(N);
            // Kinds 0 and 3 share the Crit trait; what sets kind 3 apart is its look and its Pulse
            // delivery.
            Trait.Trait = Kind == 1 ? EBwTrait::Chain : Kind == 2 ? EBwTrait::Splash : EBwTrait::Crit;
            Spec.Traits.push_back(Trait);
            Spec.Look = Roles[Kind];
            Spec.Delivery = Kind == 3 ? EBwDelivery::Pulse : EBwDelivery::Projectile;
            const FTransform Spot(FVector(-3000.0 + (Index % 20) * 300.0, -1500.0 + (Index / 20) * 300.0, 0.0));
            // Spawning is deferred so that Setup gives the tower its spec before FinishSpawning
            // completes it.
            ABwTowerBase* const Tower = (*World)->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Spot);
            Tower->Setup(Spec, nullptr, -1);
            Tower->FinishSpawning(Spot);
            Towers.push_back(Tower);
        }
    }

    // The enemies are instances of one mesh component, not actors, so they cost a transform update
    // each and no tick of their own. An instance's index is its enemy's number, which Walk relies
    // on.
    void SpawnEnemies()
    {
        AActor* const Pack = (*World)->SpawnActor<AActor>();
        Enemies = NewObject<UInstancedStaticMeshComponent>(Pack, FName("Enemies"));
        Pack->SetRootComponent(Enemies);
        Enemies->RegisterComponent();
        Enemies->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
        for (int32 Enemy = 0; Enemy < EnemyCount; ++Enemy)
        {
            Enemies->AddInstance(FTransform(FVector::ZeroVector));
        }
    }

    FVector EnemyAt(const int32 Enemy) const
    {
        // The first factor is a full turn over 1,000, so the enemies spread evenly round the
        // circle; the clock turns them all by 0.2 radians a second. Enemy 250 at clock 0 is a
        // quarter of the way round, at about (0, 1080, 30).
        const double Angle = Enemy * 0.0062831853 + Clock * 0.2;
        // Ten rings, from 1800 to 2340 units, with neighbours in number on different rings.
        const double Radius = 1800.0 + (Enemy % 10) * 60.0;
        return FVector(Radius * std::cos(Angle), Radius * std::sin(Angle) * 0.6, 30.0);
    }

    void Walk()
    {
        Clock += FrameSeconds;
        for (int32 Enemy = 0; Enemy < EnemyCount; ++Enemy)
        {
            // Only the last update marks the render state dirty, so the component is refreshed
            // once a frame instead of 1,000 times.
            Enemies->UpdateInstanceTransform(Enemy, FTransform(FQuat::Identity, EnemyAt(Enemy), FVector(0.4)), true,
                                             Enemy == EnemyCount - 1);
        }
    }

    // A few towers shoot this frame, in turn, each at three enemies.
    void Shoot()
    {
        for (int32 Each = 0; Each < ShootersPerFrame; ++Each)
        {
            ABwTowerBase* const Tower = Towers[static_cast<size_t>(NextShooter)];
            NextShooter = (NextShooter + 1) % TowerCount;
            // NextShooter has already moved on here: tower 0 aims from enemy 37. The step of 37
            // spreads successive shooters' targets round the ring. Tower 26 gets 999, so the
            // remainders below wrap its other two targets to 0 and 1.
            const int32 First = (NextShooter * 37) % EnemyCount;
            Tower->SendFireCosmetics(
                {EnemyAt(First), EnemyAt((First + 1) % EnemyCount), EnemyAt((First + 2) % EnemyCount)},
                Each % 4 == 0 ? 1 : 0);
        }
    }

    void Frame()
    {
        // Walking first moves the clock, so the shots aim at where the enemies are drawn this
        // frame.
        Walk();
        Shoot();
        // The application's delta is set to the step the world gets, so code reading either sees
        // the same time.
        FApp::SetDeltaTime(FrameSeconds);
        World->TickFrames(1, FrameSeconds);
    }
};
} // namespace BwEffectsFrameBenchmarkPrivate

static void BM_BusyWaveWithEffects(benchmark::State& Bench)
{
    using namespace BwEffectsFrameBenchmarkPrivate;
    FBwBenchmarkScreen Screen;
    if (!Screen.Open(Bench, FrameSize))
    {
        return;
    }
    // Declared after the screen, so the wave is destroyed while the screen still exists.
    FBusyWave Wave;
    // A second of play first, so the shots and particles reach their steady numbers.
    for (int32 Warm = 0; Warm < 60; ++Warm)
    {
        Wave.Frame();
    }
    FOpenGLRenderer& Renderer = Screen.Renderer;
    double TickSeconds = 0.0;
    // Started after the warm-up, which therefore counts in neither time. This clock adds up the
    // threads' processor time, so it can exceed the wall time: four threads busy for 10 ms each
    // read as 40 ms.
    const std::clock_t ProcessorStart = std::clock();
    for (auto _ : Bench)
    {
        // This span holds the enemies' walk and the firing as well as the world's tick, but no
        // drawing.
        const double Started = FPlatformTime::Seconds();
        Wave.Frame();
        TickSeconds += FPlatformTime::Seconds() - Started;
        // Argument 0 leaves the shot pieces out of the picture, to tell their drawing from the particles'.
        if (Bench.range(0) == 0)
        {
            // Hiding comes after the tick and affects only the drawing.
            UBwEffectsSubsystem::Get(Wave.World->Get())->GetShotVisuals()->SetActorHiddenInGame(true);
        }
        Renderer.BeginView(Screen.Size, Screen.View);
        Renderer.DrawWorld(*Wave.World->Get(), Screen.View);
        Screen.EndFrame();
    }
    const double ProcessorSeconds = static_cast<double>(std::clock() - ProcessorStart) / CLOCKS_PER_SEC;
    const UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(Wave.World->Get());
    int32 Particles = 0;
    for (const FBwTrackedEffect& Tracked : Effects->OneOffEffects)
    {
        // An effect whose component is already gone counts as zero.
        Particles += Tracked.Component.IsValid() ? Tracked.Component->GetNumParticles() : 0;
    }
    const ABwShotVisuals* const Shots = const_cast<UBwEffectsSubsystem*>(Effects)->GetShotVisuals();
    // The times are means over the iterations, while the counts further down are read once, after
    // the last frame.
    Bench.counters["tick ms"] =
        benchmark::Counter(1000.0 * TickSeconds / FMath::Max(static_cast<double>(Bench.iterations()), 1.0));
    Bench.counters["all threads ms"] =
        benchmark::Counter(1000.0 * ProcessorSeconds / FMath::Max(static_cast<double>(Bench.iterations()), 1.0));
    Bench.counters["draws/frame"] = benchmark::Counter(static_cast<double>(Renderer.GetFrameCounts().DrawCalls));
    Bench.counters["triangles/frame"] = benchmark::Counter(static_cast<double>(Renderer.GetFrameCounts().Triangles));
    Bench.counters["effects"] = benchmark::Counter(static_cast<double>(Effects->OneOffEffects.size()));
    Bench.counters["particles"] = benchmark::Counter(static_cast<double>(Particles));
    Bench.counters["shot pieces"] = benchmark::Counter(static_cast<double>(
        Shots->Segments.size() + Shots->Flashes.size() + Shots->Rings.size() + Shots->Projectiles.size()));
}
// The two runs differ only in the hidden shot pieces, so the gap between their frame times is the
// cost of drawing them.
BENCHMARK(BM_BusyWaveWithEffects)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
