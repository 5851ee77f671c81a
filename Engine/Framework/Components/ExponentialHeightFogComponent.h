#pragma once

#include "Components/SceneComponent.h"
#include "Math/LinearColor.h"

#include "ExponentialHeightFogComponent.generated.h"

// Haze that thins out with height above the component: data for the renderer, which comes later.
UCLASS()
class UExponentialHeightFogComponent : public USceneComponent
{
    GENERATED_BODY()
public:
    void SetFogDensity(const float Value) { FogDensity = Value; }
    void SetFogHeightFalloff(const float Value) { FogHeightFalloff = Value; }
    void SetFogInscatteringColor(const FLinearColor& Value) { FogInscatteringColor = Value; }
    void SetStartDistance(const float Value) { StartDistance = Value; }

    // The fog's thickness at the component's height.
    UPROPERTY() float FogDensity = 0.02f;
    // How fast it thins with height: larger is faster.
    UPROPERTY() float FogHeightFalloff = 0.2f;
    UPROPERTY() FLinearColor FogInscatteringColor = FLinearColor(0.447f, 0.638f, 1.0f, 1.0f);
    // No fog nearer the camera than this, in world units.
    UPROPERTY() float StartDistance = 0.0f;
};
