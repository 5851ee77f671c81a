/*
 * Starts the sky light at an intensity of 1.
 */
#include "Components/SkyLightComponent.h"

USkyLightComponent::USkyLightComponent()
{
    Intensity = 1.0f;
}
