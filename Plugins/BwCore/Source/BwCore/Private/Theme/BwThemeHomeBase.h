#pragma once

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwThemeHomeBase.generated.h"

// The theme's model in place of the level's own home base.
USTRUCT()
struct FBwThemeHomeBase
{
    GENERATED_BODY()

    // A static mesh; none (or one that can't load) keeps the level's own home base.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Mesh;
    // A material put on every material slot of the model instead of its own.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Material;
    // Cm across the model's largest side.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Size = 450.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FRotator Rotation = FRotator(0.0, 0.0, 0.0);
};
