#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "UObject/ObjectMacros.h"

#include "BwThemeWater.generated.h"

// The theme's water over the ground. Depths and sizes in cm.
USTRUCT()
struct FBwThemeWater
{
    GENERATED_BODY()

    // How far the surface lies above the ground's lowest point; 0 or below shows no water.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Depth = 0.0f;
    // With Clarity, what the water scatters and absorbs.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor Color = FLinearColor(0.05f, 0.35f, 0.45f, 1.0f);
    // Used not below 1.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Clarity = 150.0f;
    // Used not below 10.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WaveSize = 300.0f;
    // Used not below 0.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float WaveStrength = 0.3f;
    // Used within 0 .. 1.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Foam = 0.3f;
};
