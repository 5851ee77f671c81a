/*
 * Creates the light as a default subobject and makes it the root, so moving the actor moves the
 * light.
 */
#include "Engine/DirectionalLight.h"

#include "Components/DirectionalLightComponent.h"

ADirectionalLight::ADirectionalLight()
{
    LightComponent = CreateDefaultSubobject<UDirectionalLightComponent>(FName("LightComponent0"));
    SetRootComponent(LightComponent.Get());
}

UDirectionalLightComponent* ADirectionalLight::GetComponent() const
{
    return LightComponent.Get();
}
