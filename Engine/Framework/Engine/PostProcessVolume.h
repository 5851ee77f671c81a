#pragma once

#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/Vector4.h"
#include "UObject/ObjectMacros.h"

#include "PostProcessVolume.generated.h"

// The colour grading a volume asks of the renderer: each value counts only while its override flag is on.
// Data for the renderer, which comes later.
struct FPostProcessSettings
{
    bool bOverride_AutoExposureBias = false;
    bool bOverride_ColorSaturation = false;
    bool bOverride_ColorContrast = false;
    bool bOverride_ColorGain = false;
    bool bOverride_ColorGainShadows = false;
    bool bOverride_ColorGainHighlights = false;
    bool bOverride_BloomIntensity = false;
    bool bOverride_VignetteIntensity = false;

    // In stops.
    float AutoExposureBias = 0.0f;
    FVector4 ColorSaturation = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorContrast = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorGain = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorGainShadows = FVector4(1.0, 1.0, 1.0, 1.0);
    FVector4 ColorGainHighlights = FVector4(1.0, 1.0, 1.0, 1.0);
    float BloomIntensity = 0.675f;
    float VignetteIntensity = 0.4f;
};

// A place in a map whose post-process settings apply to views inside it, or everywhere when unbound; of two
// volumes the higher priority wins, each blended in by its weight.
UCLASS()
class APostProcessVolume : public AActor
{
    GENERATED_BODY()
public:
    FPostProcessSettings Settings;
    UPROPERTY() float Priority = 0.0f;
    UPROPERTY() float BlendWeight = 1.0f;
    UPROPERTY() bool bEnabled = true;
    UPROPERTY() bool bUnbound = false;
};
