#include "Theme/BwThemeShowcase.h"

#include "BwThemedWorldTest.h"
#include "Components/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/BasicShapes.h"

#include <gtest/gtest.h>

using BwThemeShowcaseTest = BwThemedWorldTest;

// The showcase rings the active theme's tower models, turns them, and makes the ring again for a new theme.
TEST_F(BwThemeShowcaseTest, ItRingsTheThemesTowerModelsAndTurnsThem)
{
    for (const EBwTowerRole Role : {EBwTowerRole::SingleTarget, EBwTowerRole::Splash, EBwTowerRole::Slow})
    {
        Theme->TowerVisuals[Role].Mesh = TSoftObjectPtr<UObject>(FSoftObjectPath(FBasicShapes::Cube));
    }
    Theme->TowerVisuals[EBwTowerRole::Chain] = FBwTowerVisuals();
    Activate();
    ABwThemeShowcase* const Showcase =
        (*World)->SpawnActor<ABwThemeShowcase>(ABwThemeShowcase::StaticClass(), FTransform(FVector::ZeroVector));
    ASSERT_NE(Showcase, nullptr);
    EXPECT_FLOAT_EQ(Showcase->Camera->FieldOfView, 70.0f);
    EXPECT_TRUE(Showcase->Camera->GetRelativeTransform().GetLocation().Equals(FVector(-1400.0, -420.0, 700.0)));
    ASSERT_EQ(Showcase->TowerMeshes.size(), 3u) << "one model a look that has one";
    for (const UStaticMeshComponent* const Mesh : Showcase->TowerMeshes)
    {
        EXPECT_NEAR(Mesh->GetRelativeTransform().GetLocation().Size2D(), 380.0, 1e-3);
    }

    Showcase->Tick(2.0f);
    EXPECT_NEAR(Showcase->Turntable->GetRelativeRotation().Yaw, 24.0, 1e-4) << "12 degrees a second";

    const TStrongObjectPtr<UBwThemeDataAsset> Other(NewObject<UBwThemeDataAsset>());
    Other->TowerVisuals[EBwTowerRole::Railgun].Mesh = TSoftObjectPtr<UObject>(FSoftObjectPath(FBasicShapes::Cylinder));
    Themes().SetActiveTheme(Other.Get());
    EXPECT_EQ(Showcase->TowerMeshes.size(), 1u) << "the ring made again for the new theme";
}
