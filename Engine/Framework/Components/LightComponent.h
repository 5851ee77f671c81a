#pragma once

#include "Components/LightComponentBase.h"

#include "LightComponent.generated.h"

// A light that shines from its place or along its direction (its X axis): the base of the directional light.
UCLASS(Abstract)
class ULightComponent : public ULightComponentBase
{
    GENERATED_BODY()
public:
    void SetIntensity(const float NewIntensity) { Intensity = NewIntensity; }
    // With bSRGB the colour is encoded as sRGB for keeping (the engine's way); without, its channels are kept as
    // they are.
    void SetLightColor(const FLinearColor& NewLightColor, bool bSRGB = true);
    void SetVolumetricScatteringIntensity(const float NewIntensity) { VolumetricScatteringIntensity = NewIntensity; }
    void SetForwardShadingPriority(const int32 NewPriority) { ForwardShadingPriority = NewPriority; }

    // Among lights that overlap in the forward renderer, the higher priority wins.
    UPROPERTY() int32 ForwardShadingPriority = 0;
};
