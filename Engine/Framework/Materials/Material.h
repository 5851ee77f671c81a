#pragma once

#include "Materials/MaterialInterface.h"
#include "Materials/MaterialParameters.h"

#include "Material.generated.h"

// A material: the parameters it has, each with its default value. Loaded from Content/ as an asset
// ("Properties": { "Parameters": { "Vectors": { "Color": { "R": 1, "G": 1, "B": 1, "A": 1 } } } }), or built in.
UCLASS()
class UMaterial : public UMaterialInterface
{
    GENERATED_BODY()
public:
    // Every parameter the material has, with its default.
    UPROPERTY() FMaterialParameterValues Parameters;

protected:
    const FMaterialParameterValues* GetOwnParameterValues() const override { return &Parameters; }
};
