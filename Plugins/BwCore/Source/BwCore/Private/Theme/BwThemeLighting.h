#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "UObject/ObjectMacros.h"

#include "BwThemeLighting.generated.h"

// The theme's sun, fill and sky lights, haze and colour grading. Angles in degrees, intensities in lux.
USTRUCT()
struct FBwThemeLighting
{
    GENERATED_BODY()

    // Whether the theme replaces the level's lighting at all.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bOverride = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunPitch = -68.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunYaw = 35.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SunIntensity = 10.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor SunColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FillIntensity = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor FillColor = FLinearColor(0.6f, 0.7f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FillPitch = -35.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FillYaw = 215.0f;
    // A factor on the sky light's brightness.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SkyIntensity = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor SkyColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FogDensity = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor FogColor = FLinearColor(0.45f, 0.55f, 0.7f, 1.0f);
    // Cm from the view at which the haze begins.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FogStart = 0.0f;
    // How fast the haze thins with height.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FogFalloff = 0.2f;
    // Exposure bias, in stops.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Exposure = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Saturation = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Contrast = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor Tint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor ShadowTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor HighlightTint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Bloom = 0.675f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Vignette = 0.4f;
};
