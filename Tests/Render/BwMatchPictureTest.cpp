#include "../Match/BwMatchTestWorld.h"
#include "Components/ProceduralMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/SceneView.h"
#include "Match/BwGameMode.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Misc/App.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "RenderTestSupport.h"
#include "Theme/BwTerrain.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemedGround.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace BwMatchPictureTestPrivate
{
using namespace BwRenderTest;

const FLinearColor TowerBlue(0.05f, 0.15f, 1.0f, 1.0f);
const FLinearColor ShotMagenta(1.0f, 0.0f, 1.0f, 1.0f);
const FLinearColor SparkOrange(1.0f, 0.45f, 0.0f, 1.0f);

// Big orange sparks, blended over what is behind them so they show on any ground.
UNiagaraSystem* MakeSparks()
{
    UNiagaraSystem* const System = NewObject<UNiagaraSystem>();
    FNiagaraEmitterSpec Spec;
    Spec.bAdditive = false;
    Spec.BurstCount = 24;
    Spec.LifetimeMin = Spec.LifetimeMax = 1.0f;
    Spec.SpeedMin = 150.0f;
    Spec.SpeedMax = 250.0f;
    Spec.SizeStart = Spec.SizeEnd = 70.0f;
    Spec.ColorStart = Spec.ColorEnd = SparkOrange;
    System->Emitters = {Spec};
    return System;
}

// A theme that dresses every tower role as a blue block, shoots magenta and fires orange sparks.
UBwThemeDataAsset* MakeTheme(UNiagaraSystem* const Sparks)
{
    UBwThemeDataAsset* const Theme = NewObject<UBwThemeDataAsset>();
    UMaterial* const Blue = MakeMaterial(TowerBlue);
    Blue->ShadingModel = EMaterialShadingModel::Unlit;
    for (int32 Role = 0; Role <= static_cast<int32>(EBwTowerRole::Boomerang); ++Role)
    {
        FBwTowerVisuals Visuals;
        Visuals.Mesh = TSoftObjectPtr<UObject>(FSoftObjectPath(FBasicShapes::Cube));
        Visuals.Material = TSoftObjectPtr<UObject>(Blue);
        Visuals.MeshOffset = FVector(0.0, 0.0, 60.0);
        Visuals.Scale = FVector(1.4, 1.4, 2.0);
        Visuals.UIPrimaryColor = ShotMagenta;
        Visuals.UIAccentColor = ShotMagenta;
        Visuals.FireEffect = TSoftObjectPtr<UObject>(Sparks);
        Visuals.ImpactEffect = TSoftObjectPtr<UObject>(Sparks);
        Theme->TowerVisuals[static_cast<EBwTowerRole>(Role)] = Visuals;
    }
    return Theme;
}

struct FPixelCounts
{
    int32 Tower = 0;
    int32 Shot = 0;
    int32 Spark = 0;
    int32 Enemy = 0;
};

FPixelCounts CountColours(const TArray<uint8>& Rgba)
{
    FPixelCounts Counts;
    for (size_t Index = 0; Index + 3 < Rgba.size(); Index += 4)
    {
        const int32 R = Rgba[Index];
        const int32 G = Rgba[Index + 1];
        const int32 B = Rgba[Index + 2];
        Counts.Tower += (B > 200 && R < 90 && G < 140) ? 1 : 0;
        Counts.Shot += (R > 170 && B > 170 && G < 120) ? 1 : 0;
        Counts.Spark += (R > 200 && G > 110 && G < 220 && B < 80) ? 1 : 0;
        // The default enemy: a white sphere, lit, over the dark ground.
        Counts.Enemy += (R > 120 && std::abs(R - G) < 16 && std::abs(G - B) < 16) ? 1 : 0;
    }
    return Counts;
}
} // namespace BwMatchPictureTestPrivate

// An auto-played match on the offscreen driver, drawn when its first towers shoot at a crowd: the picture shows
// the towers (blue), the enemies (grey spheres), the shots (magenta glows) and the effects (orange sparks).
TEST(BwMatchPicture, AnAutoPlayedMatchShowsTowersEnemiesShotsAndEffects)
{
    using namespace BwMatchPictureTestPrivate;
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    UBwThemeSubsystem* const Themes = GameInstance->GetSubsystem<UBwThemeSubsystem>();
    ASSERT_NE(Themes, nullptr);
    const TStrongObjectPtr<UNiagaraSystem> SparksSystem(MakeSparks());
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(MakeTheme(SparksSystem.Get()));
    Themes->SetActiveTheme(Theme.Get());

    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=7";
    SetUp.CommandLine = "-BwAutoPlay";
    SetUp.GameInstance = GameInstance.Get();
    FBwMatchTestWorld Match(SetUp);
    // The map's ground is the engine's white: painted dark here so that glows show against it.
    for (const TObjectPtr<AActor>& Actor : Match.GetWorld()->GetActors())
    {
        if (ABwThemedGround* const Ground = Cast<ABwThemedGround>(Actor.Get()))
        {
            Ground->Mesh->SetMaterial(0, MakeMaterial(FLinearColor(0.02f, 0.08f, 0.03f)));
        }
        if (ABwTerrain* const Terrain = Cast<ABwTerrain>(Actor.Get()); Terrain && Terrain->Mesh)
        {
            Terrain->Mesh->SetMaterial(0, MakeMaterial(FLinearColor(0.02f, 0.08f, 0.03f)));
        }
    }
    UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(Match.GetWorld());
    ASSERT_NE(Effects, nullptr);

    // Play until a tower has a shot in flight and enemies near it.
    FApp::SetDeltaTime(1.0 / 30.0);
    const ABwTowerBase* Shooter = nullptr;
    for (int32 Frame = 0; Frame < 30 * 240 && !Shooter; ++Frame)
    {
        Match.TickFrames(1);
        const ABwShotVisuals* const Shots = Effects->GetShotVisuals();
        if (!Shots || Shots->Projectiles.empty() || Effects->OneOffEffects.empty())
        {
            continue;
        }
        const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(Match.GetWorld());
        const UBwEnemyRegistry* const Enemies = Match.GetWorld()->GetSubsystem<UBwEnemyRegistry>();
        if (!Towers.empty() && Enemies && Enemies->Enemies.size() >= 3)
        {
            Shooter = Towers.front();
        }
    }
    ASSERT_NE(Shooter, nullptr) << "no tower shot at a crowd in four minutes of play";
    // A third of a second more, so the sparks spread past the muzzle's flash.
    Match.TickFrames(10);

    // The view takes in the tower and the enemy nearest to it.
    const FVector TowerAt = Shooter->GetActorLocation();
    const ABwEnemy* Nearest = nullptr;
    for (const TObjectPtr<AActor>& Actor : Match.GetWorld()->GetSubsystem<UBwEnemyRegistry>()->Enemies)
    {
        const ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (Enemy && (!Nearest || FVector::Dist(Enemy->GetActorLocation(), TowerAt) <
                                      FVector::Dist(Nearest->GetActorLocation(), TowerAt)))
        {
            Nearest = Enemy;
        }
    }
    ASSERT_NE(Nearest, nullptr);
    const FVector EnemyAt = Nearest->GetActorLocation();
    const FVector Centre = (TowerAt + EnemyAt) * 0.5;
    const double Back = FMath::Max(500.0, 0.6 * FVector::Dist2D(TowerAt, EnemyAt));
    const FSceneView View = MakeViewLookingAt(Centre + FVector(-Back, -Back, 1.4 * Back), Centre, GoldenSize);
    TArray<uint8> Pixels;
    FIntPoint Size;
    FString Picture;
    ASSERT_TRUE(DrawPicture(*Renderer, *Match.GetWorld(), View, "BwMatchPicture", Pixels, Size, Picture));

    const FPixelCounts Counts = CountColours(Pixels);
    EXPECT_GT(Counts.Tower, 40) << "towers; the picture is " << *Picture;
    EXPECT_GT(Counts.Enemy, 20) << "enemies";
    // The nearest enemy's body is where it should be: its middle is drawn in its light grey.
    FVector2D OnScreen;
    ASSERT_TRUE(View.ProjectWorldToScreen(EnemyAt + FVector(0.0, 0.0, Nearest->BodyCentreHeight), OnScreen));
    const int32 X = FMath::Clamp(static_cast<int32>(OnScreen.X), 0, Size.X - 1);
    const int32 Y = FMath::Clamp(static_cast<int32>(OnScreen.Y), 0, Size.Y - 1);
    const uint8* const Body = &Pixels[static_cast<size_t>((Y * Size.X + X) * 4)];
    EXPECT_TRUE(Body[0] > 120 && std::abs(Body[0] - Body[1]) < 16 && std::abs(Body[1] - Body[2]) < 16)
        << "the enemy's middle at " << X << ", " << Y << " is " << int(Body[0]) << " " << int(Body[1]) << " "
        << int(Body[2]);
    std::printf("Picture counts: %d tower, %d enemy, %d shot, %d effect pixels.\n", Counts.Tower, Counts.Enemy,
                Counts.Shot, Counts.Spark);
    EXPECT_GT(Counts.Shot, 3) << "shots";
    EXPECT_GT(Counts.Spark, 3) << "effects";
}

namespace BwMatchPictureTestPrivate
{
// What a played match leaves: its game-log lines (warnings aside) and its final figures.
struct FMatchOutcome
{
    TArray<FString> Lines;
    int64 Score = 0;
    int32 Lives = 0;
    int32 Wave = 0;
};

// The same auto-played quick game, with everything shown or with nothing shown (as a -nullrhi run).
FMatchOutcome PlayQuickGame(const bool bShown)
{
    FApp::SetCanEverRender(bShown);
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    const TStrongObjectPtr<UNiagaraSystem> SparksSystem(MakeSparks());
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(MakeTheme(SparksSystem.Get()));
    if (bShown)
    {
        GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
    }
    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=7";
    SetUp.CommandLine = "-BwAutoPlay";
    SetUp.GameInstance = GameInstance.Get();
    FMatchOutcome Outcome;
    {
        FBwMatchTestWorld Match(SetUp);
        FOpenGLRenderer* const Renderer = bShown ? GetRenderer() : nullptr;
        const FSceneView View = MakeViewLookingAt(FVector(-3000.0, -3000.0, 4000.0), FVector::ZeroVector);
        // One simulation step a frame: a shown frame that owes a second step drops it when the first took 50 ms of
        // real time, as a loaded machine's can, and the two games would part for a reason of their own.
        constexpr float Step = 1.0f / 60.0f;
        FApp::SetDeltaTime(Step);
        for (int32 Frame = 0; Frame < 60 * 60 * 20 && !Match.GameMode->IsMatchOver(); ++Frame)
        {
            Match.TickFrames(1, Step);
            if (Renderer && Frame % 30 == 0)
            {
                Renderer->BeginView(GoldenSize, View);
                Renderer->DrawWorld(*Match.GetWorld(), View);
                Renderer->FlushCanvas();
                Renderer->Present();
            }
        }
        EXPECT_TRUE(Match.GameMode->IsMatchOver());
        EXPECT_EQ(UBwEffectsSubsystem::Get(Match.GetWorld()) != nullptr, bShown);
        for (const FLogCapture::FLine& Line : Match.Log.GetLines())
        {
            // The balance log's line names a file of the run's own time.
            if (Line.Category == "LogBwCore" && Line.Verbosity == ELogVerbosity::Log &&
                !Line.Message.StartsWith("Balance log: "))
            {
                Outcome.Lines.push_back(Line.Message);
            }
        }
        Outcome.Score = Match.State()->GetScore();
        Outcome.Lives = Match.State()->GetLives();
        Outcome.Wave = Match.State()->GetWaveNumber();
    }
    FApp::SetCanEverRender(true);
    FApp::SetDeltaTime(1.0 / 30.0);
    return Outcome;
}
} // namespace BwMatchPictureTestPrivate

// Presentation only: the match plays out the same whether its towers, shots, effects and numbers are shown.
TEST(BwMatchPicture, TheMatchIsTheSameWithAndWithoutItsPresentation)
{
    using namespace BwMatchPictureTestPrivate;
    const FMatchOutcome Hidden = PlayQuickGame(false);
    const FMatchOutcome Shown = PlayQuickGame(true);
    ASSERT_FALSE(Hidden.Lines.empty());
    EXPECT_EQ(Shown.Score, Hidden.Score);
    EXPECT_EQ(Shown.Lives, Hidden.Lives);
    EXPECT_EQ(Shown.Wave, Hidden.Wave);
    EXPECT_EQ(Shown.Lines, Hidden.Lines);
}
