#include "BwThemedPicture.h"
#include "Components/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "OpenGL/OpenGLRenderer.h"
#include "RenderTestSupport.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeShowcase.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// The main menu's ring under the built-in theme, through the showcase's own camera: one model for each of the
// theme's tower looks, evenly round the ring, after a few seconds of turning.
TEST(BwThemeShowcasePicture, TheMenuRingShowsTheBuiltInThemesTowers)
{
    using namespace BwRenderTest;
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    UBwThemeSubsystem* const Themes = BwThemedPicture::StartThemed(*GameInstance);
    ASSERT_TRUE(Themes && Themes->ActiveTheme) << "the built-in theme";
    {
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        FTestWorld World(Params);
        ABwThemeShowcase* const Showcase =
            World.Get()->SpawnActor<ABwThemeShowcase>(ABwThemeShowcase::StaticClass(), FTransform(FVector::ZeroVector));
        ASSERT_NE(Showcase, nullptr);
        // The test program has no game mode of the game's, so the ring shows every look the theme has a model for.
        EXPECT_EQ(Showcase->TowerMeshes.size(),
                  ABwThemeShowcase::CollectRingLooks(Themes->ActiveTheme.Get(), nullptr).size());
        EXPECT_GE(Showcase->TowerMeshes.size(), 10u);
        Showcase->Tick(2.5f);
        FMinimalViewInfo Eye;
        Showcase->Camera->GetCameraView(0.0f, Eye);
        TArray<uint8> Pixels;
        FIntPoint Size;
        FString Picture;
        ASSERT_TRUE(DrawPicture(*Renderer, *World.Get(), FSceneView(Eye, GoldenSize), "ThemeShowcaseRing", Pixels, Size,
                                Picture));
        EXPECT_TRUE(MatchesGolden("ThemeShowcaseRing", Pixels, Size, ShadedSceneTolerance)) << *Picture;
        World.Destroy(EEndPlayReason::LevelTransition);
    }
    CollectGarbage();
}
