/*
 * Keeps a light's colour as bytes, sRGB-encoded when asked.
 */
#include "Components/LightComponent.h"

void ULightComponent::SetLightColor(const FLinearColor& NewLightColor, const bool bSRGB)
{
    LightColor = NewLightColor.ToFColor(bSRGB);
}
