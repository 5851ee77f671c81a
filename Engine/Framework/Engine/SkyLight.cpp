/*
 * Creates the light component in the constructor and makes it the actor's root.
 */
#include "Engine/SkyLight.h"

#include "Components/SkyLightComponent.h"

ASkyLight::ASkyLight()
{
    LightComponent = CreateDefaultSubobject<USkyLightComponent>(FName("SkyLightComponent0"));
    SetRootComponent(LightComponent.Get());
}

USkyLightComponent* ASkyLight::GetLightComponent() const
{
    return LightComponent.Get();
}
