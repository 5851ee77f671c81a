#include "Theme/BwThemeLightingSubsystem.h"
#include "BwThemedWorldTest.h"
#include "Components/DirectionalLightComponent.h"
#include "Components/ExponentialHeightFogComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/ExponentialHeightFog.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"

#include <gtest/gtest.h>

namespace BwThemeLightingSubsystemTestPrivate
{
// A level with its own sun, sky light and haze, begun once they are placed.
class BwThemeLightingSubsystemTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        GameInstance->Init();
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        World = MakeUnique<FTestWorld>(Params, false);
    }
    ADirectionalLight* PlaceSun(const bool bAtmosphereSun = false)
    {
        ADirectionalLight* const Light = (*World)->SpawnActor<ADirectionalLight>();
        Light->GetComponent()->SetWorldRotation(FRotator(-40.0, 120.0, 0.0));
        Light->GetComponent()->SetIntensity(7.0f);
        Light->GetComponent()->SetLightColor(FLinearColor(1.0f, 0.5f, 0.25f, 1.0f));
        Light->GetComponent()->SetMobility(EComponentMobility::Stationary);
        Light->GetComponent()->SetAtmosphereSunLight(bAtmosphereSun);
        return Light;
    }
    UBwThemeLightingSubsystem& Begin()
    {
        (*World)->BeginPlay();
        return *(*World)->GetSubsystem<UBwThemeLightingSubsystem>();
    }
    void ActivateLighting(const FBwThemeLighting& Lighting)
    {
        Theme.Reset(NewObject<UBwThemeDataAsset>());
        Theme->Lighting = Lighting;
        Activate();
    }
    static FBwThemeLighting Override()
    {
        FBwThemeLighting Lighting;
        Lighting.bOverride = true;
        return Lighting;
    }
};
} // namespace BwThemeLightingSubsystemTestPrivate

using BwThemeLightingSubsystemTestPrivate::BwThemeLightingSubsystemTest;

TEST_F(BwThemeLightingSubsystemTest, TheSunIsKeptAboveTheHorizonAndNotBelowDark)
{
    const ADirectionalLight* const Sun = PlaceSun();
    Begin();
    struct FCase
    {
        float Pitch;
        float Intensity;
        double ShownPitch;
        float ShownIntensity;
    };
    for (const FCase& Case :
         {FCase{10.0f, 3.0f, -1.0, 3.0f}, FCase{-120.0f, -2.0f, -90.0, 0.0f}, FCase{-45.0f, 12.0f, -45.0, 12.0f}})
    {
        FBwThemeLighting Lighting = Override();
        Lighting.SunPitch = Case.Pitch;
        Lighting.SunYaw = 30.0f;
        Lighting.SunIntensity = Case.Intensity;
        ActivateLighting(Lighting);
        const UDirectionalLightComponent* const Light = Sun->GetComponent();
        EXPECT_NEAR(Light->GetComponentRotation().Pitch, Case.ShownPitch, 1e-3) << Case.Pitch;
        EXPECT_EQ(Light->Intensity, Case.ShownIntensity) << Case.Pitch;
        EXPECT_EQ(Light->GetMobility(), EComponentMobility::Movable);
        EXPECT_GE(Light->ForwardShadingPriority, 1);
    }
}

TEST_F(BwThemeLightingSubsystemTest, ALightingWithoutOverrideLeavesTheLevelAlone)
{
    const ADirectionalLight* const Sun = PlaceSun();
    UBwThemeLightingSubsystem& Lighting = Begin();
    FBwThemeLighting Off;
    Off.SunIntensity = 99.0f;
    ActivateLighting(Off);
    EXPECT_EQ(Sun->GetComponent()->Intensity, 7.0f);
    EXPECT_EQ(Lighting.ThemeGrade, nullptr) << "nothing is made";
    EXPECT_FALSE(Lighting.bApplied);
}

TEST_F(BwThemeLightingSubsystemTest, TheLevelsOwnLightingComesBackAfterTwoThemes)
{
    const ADirectionalLight* const Sun = PlaceSun();
    ASkyLight* const Sky = (*World)->SpawnActor<ASkyLight>();
    Sky->GetLightComponent()->SetIntensity(2.0f);
    const FLinearColor LevelColour = Sun->GetComponent()->GetLightColor();
    UBwThemeLightingSubsystem& Lighting = Begin();

    FBwThemeLighting First = Override();
    First.SunIntensity = 20.0f;
    First.FillIntensity = 3.0f;
    First.FogDensity = 0.1f;
    ActivateLighting(First);
    FBwThemeLighting Second = Override();
    Second.SunPitch = -10.0f;
    Second.SunColor = FLinearColor(0.2f, 0.2f, 1.0f, 1.0f);
    Second.SkyIntensity = 5.0f;
    ActivateLighting(Second);
    EXPECT_EQ(Sky->GetLightComponent()->Intensity, 5.0f);
    ASSERT_NE(Lighting.ThemeFill, nullptr);
    EXPECT_TRUE(Lighting.ThemeFill->IsHidden()) << "the second theme has no fill";
    ASSERT_NE(Lighting.ThemeFog, nullptr);
    EXPECT_TRUE(Lighting.ThemeFog->IsHidden()) << "nor haze";

    ActivateLighting(FBwThemeLighting());
    const UDirectionalLightComponent* const Light = Sun->GetComponent();
    EXPECT_TRUE(Light->GetComponentRotation().Equals(FRotator(-40.0, 120.0, 0.0), 1e-3));
    EXPECT_EQ(Light->Intensity, 7.0f);
    EXPECT_EQ(Light->GetMobility(), EComponentMobility::Stationary);
    EXPECT_EQ(Light->GetLightColor(), LevelColour);
    EXPECT_EQ(Sky->GetLightComponent()->Intensity, 2.0f);
    EXPECT_EQ(Lighting.ThemeGrade->BlendWeight, 0.0f);
    EXPECT_FALSE(Lighting.bApplied);
}

TEST_F(BwThemeLightingSubsystemTest, TheAtmospheresSunIsTheLevelsSun)
{
    struct FCase
    {
        bool bFirstMarked;
        bool bSecondMarked;
        int32 Recorded;
    };
    for (const FCase& Case : {FCase{false, true, 1}, FCase{true, true, 0}, FCase{false, false, 0}})
    {
        World = MakeUnique<FTestWorld>(FWorldCreationParams(), false);
        const ADirectionalLight* const Suns[] = {PlaceSun(Case.bFirstMarked), PlaceSun(Case.bSecondMarked)};
        const UBwThemeLightingSubsystem& Lighting = Begin();
        EXPECT_EQ(Lighting.Sun.Get(), Suns[Case.Recorded]->GetComponent()) << Case.bFirstMarked << Case.bSecondMarked;
        World->Destroy(EEndPlayReason::LevelTransition);
    }
}

TEST_F(BwThemeLightingSubsystemTest, TheLevelsVisibleHazeMakesWayForTheThemesAndComesBack)
{
    AExponentialHeightFog* const Shown = (*World)->SpawnActor<AExponentialHeightFog>();
    AExponentialHeightFog* const Hidden = (*World)->SpawnActor<AExponentialHeightFog>();
    Hidden->GetComponent()->SetHiddenInGame(true);
    const UBwThemeLightingSubsystem& Lighting = Begin();
    ASSERT_EQ(Lighting.LevelFogs.size(), 1u) << "a hidden haze isn't recorded";

    FBwThemeLighting NoHaze = Override();
    NoHaze.FogDensity = 0.0f;
    ActivateLighting(NoHaze);
    EXPECT_FALSE(Shown->GetComponent()->IsVisible()) << "the level's haze goes even without the theme's";
    EXPECT_EQ(Lighting.ThemeFog, nullptr);

    FBwThemeLighting Haze = Override();
    Haze.FogDensity = 0.9f;
    Haze.FogFalloff = 0.0f;
    Haze.FogStart = -10.0f;
    ActivateLighting(Haze);
    ASSERT_NE(Lighting.ThemeFog, nullptr);
    const UExponentialHeightFogComponent* const Fog = Lighting.ThemeFog->GetComponent();
    EXPECT_EQ(Fog->FogDensity, 0.5f);
    EXPECT_EQ(Fog->FogHeightFalloff, 0.001f);
    EXPECT_EQ(Fog->StartDistance, 0.0f);
    EXPECT_FALSE(Lighting.ThemeFog->IsHidden());

    ActivateLighting(FBwThemeLighting());
    EXPECT_TRUE(Shown->GetComponent()->IsVisible());
    EXPECT_FALSE(Hidden->GetComponent()->IsVisible()) << "stays as the level had it";
    EXPECT_TRUE(Lighting.ThemeFog->IsHidden());
}

TEST_F(BwThemeLightingSubsystemTest, TheGradeCoversEverythingWithinItsRanges)
{
    const UBwThemeLightingSubsystem& Lighting = Begin();
    FBwThemeLighting Grade = Override();
    Grade.Exposure = 9.0f;
    Grade.Saturation = 3.0f;
    Grade.Contrast = -1.0f;
    Grade.Tint = FLinearColor(1.0f, 0.9f, 0.8f, 0.5f);
    Grade.Bloom = 10.0f;
    Grade.Vignette = -1.0f;
    Grade.FillIntensity = 2.0f;
    Grade.FillPitch = 30.0f;
    ActivateLighting(Grade);
    ASSERT_NE(Lighting.ThemeGrade, nullptr);
    const APostProcessVolume& Volume = *Lighting.ThemeGrade;
    EXPECT_TRUE(Volume.bUnbound && Volume.bEnabled);
    EXPECT_EQ(Volume.Priority, 1000.0f);
    EXPECT_EQ(Volume.Settings.AutoExposureBias, 5.0f);
    EXPECT_EQ(Volume.Settings.ColorSaturation.X, 2.0);
    EXPECT_EQ(Volume.Settings.ColorContrast.Y, 0.0);
    EXPECT_EQ(Volume.Settings.ColorContrast.W, 1.0);
    EXPECT_NEAR(Volume.Settings.ColorGain.Z, 0.8, 1e-6);
    EXPECT_EQ(Volume.Settings.ColorGain.W, 1.0) << "the tint's alpha is not used";
    EXPECT_EQ(Volume.Settings.BloomIntensity, 8.0f);
    EXPECT_EQ(Volume.Settings.VignetteIntensity, 0.0f);
    EXPECT_TRUE(Volume.Settings.bOverride_VignetteIntensity && Volume.Settings.bOverride_AutoExposureBias);
    ASSERT_NE(Lighting.ThemeFill, nullptr);
    EXPECT_FALSE(Lighting.ThemeFill->IsHidden());
    EXPECT_FALSE(Lighting.ThemeFill->GetComponent()->CastShadows);
    EXPECT_NEAR(Lighting.ThemeFill->GetComponent()->GetComponentRotation().Pitch, -1.0, 1e-3);
}
