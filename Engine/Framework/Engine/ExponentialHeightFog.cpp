/*
 * Gives the fog actor its component at construction and later hands out that pointer.
 */
#include "Engine/ExponentialHeightFog.h"

#include "Components/ExponentialHeightFogComponent.h"

AExponentialHeightFog::AExponentialHeightFog()
{
    Component = CreateDefaultSubobject<UExponentialHeightFogComponent>(FName("HeightFogComponent0"));
    // Must follow the creation above, which fills Component.
    SetRootComponent(Component.Get());
}

UExponentialHeightFogComponent* AExponentialHeightFog::GetComponent() const
{
    return Component.Get();
}
