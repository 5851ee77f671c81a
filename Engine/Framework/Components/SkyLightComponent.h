#pragma once

#include "Components/LightComponentBase.h"

#include "SkyLightComponent.generated.h"

// The light of the sky all round, taken from a capture of the distant scene.
UCLASS()
class USkyLightComponent : public ULightComponentBase
{
    GENERATED_BODY()
public:
    USkyLightComponent();

    void SetIntensity(const float NewIntensity) { Intensity = NewIntensity; }
    // Kept as sRGB, as the engine's sky light does.
    void SetLightColor(const FLinearColor& NewLightColor) { LightColor = NewLightColor.ToFColor(true); }
    // Asks the renderer to capture the sky again; each call counts up the serial it compares with its last.
    void RecaptureSky() { ++CaptureSerial; }
    uint32 GetCaptureSerial() const { return CaptureSerial; }

private:
    uint32 CaptureSerial = 0;
};
