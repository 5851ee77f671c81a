#include "../Match/BwMatchTestWorld.h"
#include "BwThemedPicture.h"
#include "Engine/GameInstance.h"
#include "Engine/SceneView.h"
#include "Misc/App.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Particles/NiagaraComponent.h"
#include "RenderTestSupport.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// An auto-played L_Meadow wave under the built-in theme, drawn from above the route: the route's pixels differ
// from the build ground beside them by a clear margin, and the picture is the golden one.
TEST(BwThemeReadability, ThePathStandsOutFromTheGroundInAPlayedWave)
{
    using namespace BwRenderTest;
    using namespace BwThemedPicture;
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    UBwThemeSubsystem* const Themes = StartThemed(*GameInstance);
    ASSERT_TRUE(Themes && Themes->ActiveTheme) << "the built-in theme";

    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=7";
    SetUp.CommandLine = "-BwAutoPlay";
    SetUp.GameInstance = GameInstance.Get();
    FBwMatchTestWorld Match(SetUp);
    // One simulation step a frame: a frame that owes a second step drops it when the first took 50 ms of real
    // time, as a loaded machine's can, and the golden frame would show another moment of the wave.
    constexpr float Frame = 1.0f / 60.0f;
    FApp::SetDeltaTime(Frame);
    // Play until a tower shoots into a crowd on the route.
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(Match.GetWorld());
    ASSERT_NE(Effects, nullptr);
    const ABwTowerBase* Shooter = nullptr;
    const UBwEnemyRegistry* const Enemies = Match.GetWorld()->GetSubsystem<UBwEnemyRegistry>();
    for (int32 Played = 0; Played < 60 * 240 && !Shooter; ++Played)
    {
        Match.TickFrames(1, Frame);
        const ABwShotVisuals* const Shots = Effects->GetShotVisuals();
        const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(Match.GetWorld());
        if (Shots && !Shots->Projectiles.empty() && !Towers.empty() && Enemies && Enemies->Enemies.size() >= 4)
        {
            Shooter = Towers.front();
        }
    }
    ASSERT_NE(Shooter, nullptr) << "no tower shot into a crowd in four minutes of play";
    Match.TickFrames(8, Frame);

    const ABwEnemyPath* const Path = Match.GameMode->EnemyPath.Get();
    ASSERT_NE(Path, nullptr);
    // The stretch of the route nearest the shooting tower, seen from above at a slant as the game's camera does.
    const FVector TowerAt = Shooter->GetActorLocation();
    float Nearest = 0.0f;
    for (float Along = 0.0f; Along < Path->GetLength(); Along += 100.0f)
    {
        if (FVector::Dist2D(Path->GetLocationAtDistance(Along), TowerAt) <
            FVector::Dist2D(Path->GetLocationAtDistance(Nearest), TowerAt))
        {
            Nearest = Along;
        }
    }
    const FVector Centre = (TowerAt + Path->GetLocationAtDistance(Nearest)) * 0.5;
    const FSceneView View = MakeViewLookingAt(Centre + FVector(-900.0, -900.0, 1300.0), Centre, GoldenSize);
    TArray<uint8> Pixels;
    FIntPoint Size;
    FString Picture;
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwThemeReadability", Pixels, Size, Picture));

    // The route against the ground 600 cm to its side, along the stretch in view; the middle of the differences
    // counts, as an enemy or a shot may stand on one of the spots.
    TArray<double> Differences;
    for (float Along = FMath::Max(Nearest - 1200.0f, 0.0f); Along <= Nearest + 1200.0f; Along += 200.0f)
    {
        FVector Location;
        FRotator Rotation;
        Path->GetPlaceAtDistance(Along, Location, Rotation);
        for (const double Side : {-600.0, 600.0})
        {
            FVector2D OnPath;
            FVector2D OnGround;
            const FVector Beside = Location + Rotation.RotateVector(FVector(0.0, Side, 0.0));
            if (!View.ProjectWorldToScreen(Location, OnPath) || !View.ProjectWorldToScreen(Beside, OnGround) ||
                OnPath.X < 3 || OnPath.Y < 3 || OnPath.X > Size.X - 4 || OnPath.Y > Size.Y - 4 || OnGround.X < 3 ||
                OnGround.Y < 3 || OnGround.X > Size.X - 4 || OnGround.Y > Size.Y - 4)
            {
                continue;
            }
            Differences.push_back((AverageAt(Pixels, Size, OnPath, 1) - AverageAt(Pixels, Size, OnGround, 1)).Size());
        }
    }
    ASSERT_GE(Differences.size(), 4u) << "the route is in view";
    std::sort(Differences.begin(), Differences.end());
    const double Margin = Differences[Differences.size() / 2];
    std::printf("The route differs from the ground beside it by %.0f (the middle of %d spots).\n", Margin,
                static_cast<int32>(Differences.size()));
    EXPECT_GT(Margin, 45.0) << "the route against the ground beside it; the picture is " << *Picture;
    // The golden frame leaves out the one-off effects: their particles take seeds from every effect the program
    // has made before, so they differ with the tests run before this one.
    for (const TObjectPtr<AActor>& Actor : Match.GetWorld()->GetActors())
    {
        TArray<UNiagaraComponent*> Particles;
        if (Actor)
        {
            Actor->GetComponents(Particles);
        }
        for (UNiagaraComponent* const Effect : Particles)
        {
            Effect->SetVisibility(false);
        }
    }
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwThemeReadabilityGolden", Pixels, Size, Picture));
    EXPECT_TRUE(MatchesGolden("ThemedMeadowWave", Pixels, Size, ShadedSceneTolerance));
    FApp::SetDeltaTime(1.0 / 30.0);
}
