#pragma once

#include "Components/SceneComponent.h"
#include "Math/Color.h"
#include "Math/LinearColor.h"

#include "LightComponentBase.generated.h"

// What every light has: how bright it is, its colour (kept as an sRGB byte colour, as the engine keeps it) and
// whether it casts shadows. Lights are data for the renderer; nothing lights anything yet. A light starts
// stationary, as the engine's.
UCLASS(Abstract)
class ULightComponentBase : public USceneComponent
{
    GENERATED_BODY()
public:
    ULightComponentBase();

    void SetCastShadows(bool bNewValue) { CastShadows = bNewValue; }
    // The colour as linear light (the byte colour read as sRGB).
    FLinearColor GetLightColor() const { return FLinearColor(LightColor); }

    UPROPERTY() float Intensity = 3.14159265f;
    UPROPERTY() FColor LightColor = FColor::White;
    UPROPERTY() bool CastShadows = true;
    // How much the light shows in fog and other volumes (1 is the light's own share, 0 none).
    UPROPERTY() float VolumetricScatteringIntensity = 1.0f;
};
