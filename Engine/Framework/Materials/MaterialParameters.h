#pragma once

#include "Containers/Containers.h"
#include "Math/LinearColor.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "MaterialParameters.generated.h"

class UTexture;

// A set of named parameter values: a material's defaults, or what an instance sets over its parent's.
USTRUCT()
struct FMaterialParameterValues
{
    GENERATED_BODY()

    UPROPERTY() TMap<FName, float> Scalars;
    UPROPERTY() TMap<FName, FLinearColor> Vectors;
    UPROPERTY() TMap<FName, TObjectPtr<UTexture>> Textures;

    // False, leaving the out value alone, when the set has no value of that name.
    bool FindScalar(FName Name, float& OutValue) const;
    bool FindVector(FName Name, FLinearColor& OutValue) const;
    bool FindTexture(FName Name, UTexture*& OutValue) const;
    void Empty();
};
