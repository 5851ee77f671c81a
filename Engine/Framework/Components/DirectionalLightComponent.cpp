/*
 * Gives directional lights their own default intensity when they are constructed.
 */
#include "Components/DirectionalLightComponent.h"

UDirectionalLightComponent::UDirectionalLightComponent()
{
    Intensity = 10.0f;
}
