#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwFoliageVisuals.generated.h"

// A theme's kind of foliage scattered beside the routes.
USTRUCT()
struct FBwFoliageVisuals
{
    GENERATED_BODY()

    // Shown to players, for example when foliage is cleared.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText Name;
    // A static mesh.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Mesh;
    // A material put on every material slot of the model instead of its own.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Material;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector Scale = FVector(1.0, 1.0, 1.0);
    // The random variation of a scattered piece's size, as a fraction.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SizeJitter = 0.2f;
};
