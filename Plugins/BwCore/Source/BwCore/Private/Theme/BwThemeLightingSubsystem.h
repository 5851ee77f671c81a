#pragma once

#include "Components/SceneComponent.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Theme/BwThemeSceneSubsystem.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "BwThemeLightingSubsystem.generated.h"

class ADirectionalLight;
class AExponentialHeightFog;
class APostProcessVolume;
class UDirectionalLightComponent;
class UExponentialHeightFogComponent;
class USkyLightComponent;
struct FBwThemeLighting;

// The active theme's sun, fill light, sky light, haze and colour grading over the level's own. What the level
// had is recorded when the world begins play, so that a later theme without lighting gives it back. Only the
// local world changes.
UCLASS()
class UBwThemeLightingSubsystem : public UBwThemeSceneSubsystem
{
    GENERATED_BODY()
public:
    void OnWorldBeginPlay(UWorld& InWorld) override;

    // With the theme's override: sets the level's sun and sky light, and shows the theme's fill, haze and grade
    // in place of the level's haze. Without it, once, gives the level its own lighting back.
    void ApplyLighting(const FBwThemeLighting& Lighting);
    // Finds the level's sun, sky light and visible haze, and keeps what they show.
    void RecordLevelLighting(const UWorld& InWorld);

    // The level's own lighting as the world began play.
    FRotator SavedSunRotation = FRotator(0.0, 0.0, 0.0);
    float SavedSunIntensity = 0.0f;
    FLinearColor SavedSunColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    EComponentMobility SavedSunMobility = EComponentMobility::Movable;
    float SavedSkyIntensity = 0.0f;
    FLinearColor SavedSkyColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    TArray<TWeakObjectPtr<UExponentialHeightFogComponent>> LevelFogs;
    TWeakObjectPtr<UDirectionalLightComponent> Sun;
    TWeakObjectPtr<USkyLightComponent> SkyLight;

    // What the theme adds, made on first need and kept for later themes.
    UPROPERTY(Transient) TObjectPtr<AExponentialHeightFog> ThemeFog;
    UPROPERTY(Transient) TObjectPtr<ADirectionalLight> ThemeFill;
    UPROPERTY(Transient) TObjectPtr<APostProcessVolume> ThemeGrade;
    // The theme's lighting is in force.
    bool bApplied = false;

protected:
    void ApplyTheme(const UBwThemeDataAsset& Theme) override;

private:
    void ApplySun(const FBwThemeLighting& Lighting) const;
    void ApplySky(const FBwThemeLighting& Lighting) const;
    void ApplyFill(const FBwThemeLighting& Lighting);
    void ApplyFog(const FBwThemeLighting& Lighting);
    void ApplyGrade(const FBwThemeLighting& Lighting);
    void RestoreLevelLighting();
    void ShowLevelFogs(bool bShow) const;
};
