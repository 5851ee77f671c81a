/*
 * Lays a theme's lighting over the level by changing the level's own sun and sky light in place
 * and by adding a fill light, a fog actor and a post-process volume. RecordLevelLighting has to
 * run before the first theme is applied, because RestoreLevelLighting can only give back what was
 * saved there. bApplied tells whether a theme's lighting is in force, so a theme without an
 * override restores the level once and later ones do nothing. The added actors are made on first
 * need and afterwards switched on and off rather than destroyed.
 */
#include "Theme/BwThemeLightingSubsystem.h"

#include "BwLog.h"
#include "Components/DirectionalLightComponent.h"
#include "Components/ExponentialHeightFogComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/ExponentialHeightFog.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Math/MathUtility.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeLighting.h"

#include <algorithm>

namespace BwThemeLightingPrivate
{
// Pitch is held between -90, straight down, and -1, so the light always shines from above the
// horizon: a pitch of 20 becomes -1. Yaw is passed on as it is.
FRotator LightRotation(const float Pitch, const float Yaw)
{
    return FRotator(FMath::Clamp(Pitch, -90.0f, -1.0f), Yaw, 0.0f);
}

// The fourth part of a grading value multiplies the other three, so 1 there leaves them as given.
FVector4 Grey(const float Value)
{
    return FVector4(Value, Value, Value, 1.0);
}

// The colour's alpha is dropped, since as the fourth part it would scale the whole gain: an alpha
// of 0.5 would halve it.
FVector4 Gain(const FLinearColor& Colour)
{
    return FVector4(Colour.R, Colour.G, Colour.B, 1.0);
}

// Spawned transient, whatever stands in the way.
template <class T>
T* SpawnSceneActor(UWorld& World, const bool bDeferred)
{
    // With bDeferred the caller must call FinishSpawning itself, after setting whatever has to be
    // in place before construction ends.
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    Params.bDeferConstruction = bDeferred;
    T* const Actor = World.SpawnActor<T>(Params);
    if (Actor)
    {
        Actor->SetFlags(RF_Transient);
    }
    return Actor;
}
} // namespace BwThemeLightingPrivate

void UBwThemeLightingSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    // The level's own lighting is kept before any theme touches it.
    RecordLevelLighting(InWorld);
    Super::OnWorldBeginPlay(InWorld);
}

void UBwThemeLightingSubsystem::ApplyTheme(const UBwThemeDataAsset& Theme)
{
    ApplyLighting(Theme.Lighting);
}

void UBwThemeLightingSubsystem::RecordLevelLighting(const UWorld& InWorld)
{
    UDirectionalLightComponent* LevelSun = nullptr;
    for (TActorIterator<ADirectionalLight> It(&InWorld); It; ++It)
    {
        UDirectionalLightComponent* const Light = It->GetComponent();
        // The theme's fill is a directional light too and must not be taken for the level's sun if
        // the lighting is recorded again.
        if (!Light || *It == ThemeFill)
        {
            continue;
        }
        // The first sun, unless a later one is the atmosphere's sun and the kept one isn't.
        if (!LevelSun || (Light->IsUsedAsAtmosphereSunLight() && !LevelSun->IsUsedAsAtmosphereSunLight()))
        {
            // With a plain light first and two atmosphere suns after it, the first atmosphere sun
            // is kept: the second can't replace a light that already is one.
            LevelSun = Light;
        }
    }
    Sun = LevelSun;
    for (TActorIterator<ASkyLight> It(&InWorld); It; ++It)
    {
        if (USkyLightComponent* const Light = It->GetLightComponent())
        {
            SkyLight = Light;
            break;
        }
    }
    if (LevelSun)
    {
        SavedSunRotation = LevelSun->GetComponentRotation();
        SavedSunIntensity = LevelSun->Intensity;
        // GetLightColor gives the stored sRGB colour as linear, and the true passed to
        // SetLightColor on restoring turns it back.
        SavedSunColor = LevelSun->GetLightColor();
        SavedSunMobility = LevelSun->GetMobility();
    }
    if (const USkyLightComponent* const Sky = SkyLight.Get())
    {
        SavedSkyIntensity = Sky->Intensity;
        SavedSkyColor = Sky->GetLightColor();
    }
    // Emptied first, so that recording twice doesn't list a fog twice.
    LevelFogs.clear();
    for (TActorIterator<AExponentialHeightFog> It(&InWorld); It; ++It)
    {
        UExponentialHeightFogComponent* const Fog = It->GetComponent();
        // Hazes the level keeps invisible are left out, so that ShowLevelFogs touches only those
        // that were showing.
        if (Fog && Fog->IsVisible() && *It != ThemeFog)
        {
            LevelFogs.push_back(Fog);
        }
    }
}

void UBwThemeLightingSubsystem::ApplyLighting(const FBwThemeLighting& Lighting)
{
    // Without an override and with none in force, the level's lighting is still its own and
    // nothing needs doing.
    if (!GetWorld() || (!Lighting.bOverride && !bApplied))
    {
        return;
    }
    if (!Lighting.bOverride)
    {
        RestoreLevelLighting();
        return;
    }
    bApplied = true;
    ApplySun(Lighting);
    ApplySky(Lighting);
    ApplyFill(Lighting);
    // The level's haze goes even when the theme's density is 0, so an overriding theme can show a
    // clear scene.
    ShowLevelFogs(false);
    ApplyFog(Lighting);
    ApplyGrade(Lighting);
    // Used only in the log line below, where a negative value reads as off, just as ApplyFill and
    // ApplyFog treat it.
    const float Fill = Lighting.FillIntensity > 0.0f ? Lighting.FillIntensity : 0.0f;
    const float Haze = Lighting.FogDensity > 0.0f ? Lighting.FogDensity : 0.0f;
    UE_LOG(LogBwCore, Verbose,
           "Theme lighting: sun %.0f/%.0f at %.1f lux, fill %.0f/%.0f at %.1f lux, sky %.2f, haze %.3f from %.0f cm, "
           "exposure %+.1f, saturation %.2f, contrast %.2f.",
           Lighting.SunPitch, Lighting.SunYaw, Lighting.SunIntensity, Lighting.FillPitch, Lighting.FillYaw, Fill,
           Lighting.SkyIntensity, Haze, Lighting.FogStart, Lighting.Exposure, Lighting.Saturation, Lighting.Contrast);
}

void UBwThemeLightingSubsystem::ApplySun(const FBwThemeLighting& Lighting) const
{
    UDirectionalLightComponent* const Light = Sun.Get();
    if (!Light)
    {
        return;
    }
    // Comes before the turn, because a static or stationary light can't be rotated while the game
    // runs.
    Light->SetMobility(EComponentMobility::Movable);
    Light->SetWorldRotation(BwThemeLightingPrivate::LightRotation(Lighting.SunPitch, Lighting.SunYaw));
    Light->SetIntensity(std::max(Lighting.SunIntensity, 0.0f));
    Light->SetLightColor(Lighting.SunColor, true);
    // Where the renderer uses a single directional light, the highest priority wins; at least 1
    // puts the sun ahead of the fill, whose priority is not raised.
    Light->SetForwardShadingPriority(std::max(Light->ForwardShadingPriority, 1));
}

void UBwThemeLightingSubsystem::ApplySky(const FBwThemeLighting& Lighting) const
{
    USkyLightComponent* const Light = SkyLight.Get();
    if (!Light)
    {
        return;
    }
    Light->SetIntensity(std::max(Lighting.SkyIntensity, 0.0f));
    Light->SetLightColor(Lighting.SkyColor);
    // The sky light works from a captured picture of the sky, which is asked for again here, after
    // ApplySun has changed the sun.
    Light->RecaptureSky();
}

// Spawns the light only when a theme wants fill. Later themes set the same light, and one with an
// intensity of 0 or less hides it.
void UBwThemeLightingSubsystem::ApplyFill(const FBwThemeLighting& Lighting)
{
    const bool bFillOn = Lighting.FillIntensity > 0.0f;
    if (bFillOn && !ThemeFill)
    {
        if (ADirectionalLight* const Fill =
                BwThemeLightingPrivate::SpawnSceneActor<ADirectionalLight>(*GetWorld(), true))
        {
            // Set before FinishSpawning, so that the light is movable from the start and can be
            // turned for each theme.
            Fill->GetComponent()->SetMobility(EComponentMobility::Movable);
            Fill->FinishSpawning(FTransform::Identity);
            // The fill only brightens: it adds no second set of shadows, and it doesn't compete
            // with the level's sun for the atmosphere.
            Fill->GetComponent()->SetCastShadows(false);
            Fill->GetComponent()->SetAtmosphereSunLight(false);
            ThemeFill = Fill;
        }
    }
    if (!ThemeFill)
    {
        return;
    }
    UDirectionalLightComponent* const Light = ThemeFill->GetComponent();
    Light->SetWorldRotation(BwThemeLightingPrivate::LightRotation(Lighting.FillPitch, Lighting.FillYaw));
    Light->SetIntensity(std::max(Lighting.FillIntensity, 0.0f));
    Light->SetLightColor(Lighting.FillColor, true);
    ThemeFill->SetActorHiddenInGame(!bFillOn);
}

void UBwThemeLightingSubsystem::ApplyFog(const FBwThemeLighting& Lighting)
{
    const bool bFogOn = Lighting.FogDensity > 0.0f;
    if (bFogOn && !ThemeFog)
    {
        ThemeFog = BwThemeLightingPrivate::SpawnSceneActor<AExponentialHeightFog>(*GetWorld(), false);
    }
    if (!ThemeFog)
    {
        return;
    }
    UExponentialHeightFogComponent* const Fog = ThemeFog->GetComponent();
    Fog->SetFogDensity(FMath::Clamp(Lighting.FogDensity, 0.0f, 0.5f));
    // A falloff of 0 becomes 0.001, so the haze always thins a little with height.
    Fog->SetFogHeightFalloff(FMath::Clamp(Lighting.FogFalloff, 0.001f, 2.0f));
    Fog->SetFogInscatteringColor(Lighting.FogColor);
    Fog->SetStartDistance(std::max(Lighting.FogStart, 0.0f));
    ThemeFog->SetActorHiddenInGame(!bFogOn);
}

void UBwThemeLightingSubsystem::ApplyGrade(const FBwThemeLighting& Lighting)
{
    using namespace BwThemeLightingPrivate;
    if (!ThemeGrade)
    {
        ThemeGrade = SpawnSceneActor<APostProcessVolume>(*GetWorld(), false);
    }
    if (!ThemeGrade)
    {
        return;
    }
    // Unbound, the volume grades the whole world instead of only views inside it, and its high
    // priority lays it over volumes of lower priority.
    ThemeGrade->bUnbound = true;
    ThemeGrade->bEnabled = true;
    ThemeGrade->Priority = 1000.0f;
    // Set on every call, because RestoreLevelLighting turns the volume off by setting this to 0.
    ThemeGrade->BlendWeight = 1.0f;
    FPostProcessSettings& Grade = ThemeGrade->Settings;
    // A post-process setting counts only while its bOverride flag is set, so each value below
    // comes with its flag.
    Grade.bOverride_AutoExposureBias = true;
    Grade.AutoExposureBias = FMath::Clamp(Lighting.Exposure, -5.0f, 5.0f);
    Grade.bOverride_ColorSaturation = true;
    Grade.ColorSaturation = Grey(FMath::Clamp(Lighting.Saturation, 0.0f, 2.0f));
    Grade.bOverride_ColorContrast = true;
    Grade.ColorContrast = Grey(FMath::Clamp(Lighting.Contrast, 0.0f, 2.0f));
    Grade.bOverride_ColorGain = true;
    Grade.ColorGain = Gain(Lighting.Tint);
    Grade.bOverride_ColorGainShadows = true;
    Grade.ColorGainShadows = Gain(Lighting.ShadowTint);
    Grade.bOverride_ColorGainHighlights = true;
    Grade.ColorGainHighlights = Gain(Lighting.HighlightTint);
    Grade.bOverride_BloomIntensity = true;
    Grade.BloomIntensity = FMath::Clamp(Lighting.Bloom, 0.0f, 8.0f);
    Grade.bOverride_VignetteIntensity = true;
    Grade.VignetteIntensity = FMath::Clamp(Lighting.Vignette, 0.0f, 1.0f);
}

void UBwThemeLightingSubsystem::RestoreLevelLighting()
{
    bApplied = false;
    if (UDirectionalLightComponent* const Light = Sun.Get())
    {
        // Turned back while the light is still movable; the saved mobility may be one that forbids
        // turning, so it follows.
        Light->SetWorldRotation(SavedSunRotation);
        Light->SetMobility(SavedSunMobility);
        Light->SetIntensity(SavedSunIntensity);
        Light->SetLightColor(SavedSunColor, true);
    }
    if (USkyLightComponent* const Light = SkyLight.Get())
    {
        Light->SetIntensity(SavedSkyIntensity);
        Light->SetLightColor(SavedSkyColor);
        Light->RecaptureSky();
    }
    ShowLevelFogs(true);
    if (ThemeFog)
    {
        ThemeFog->SetActorHiddenInGame(true);
    }
    if (ThemeFill)
    {
        ThemeFill->SetActorHiddenInGame(true);
    }
    if (ThemeGrade)
    {
        ThemeGrade->BlendWeight = 0.0f;
    }
    UE_LOG(LogBwCore, Verbose, "Theme lighting: the level's own.");
}

void UBwThemeLightingSubsystem::ShowLevelFogs(const bool bShow) const
{
    for (const TWeakObjectPtr<UExponentialHeightFogComponent>& Fog : LevelFogs)
    {
        // The references are weak, so a fog destroyed since the recording is simply passed over.
        if (UExponentialHeightFogComponent* const Component = Fog.Get())
        {
            Component->SetHiddenInGame(!bShow, true);
        }
    }
}
