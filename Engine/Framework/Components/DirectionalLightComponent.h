#pragma once

#include "Components/LightComponent.h"

#include "DirectionalLightComponent.generated.h"

// Light from far away along the component's X axis (the sun). Its intensity is in lux.
UCLASS()
class UDirectionalLightComponent : public ULightComponent
{
    GENERATED_BODY()
public:
    UDirectionalLightComponent();

    // Whether the sky's atmosphere takes this light as its sun.
    void SetAtmosphereSunLight(const bool bNewValue) { bAtmosphereSunLight = bNewValue; }
    bool IsUsedAsAtmosphereSunLight() const { return bAtmosphereSunLight; }

    UPROPERTY() bool bAtmosphereSunLight = false;
};
