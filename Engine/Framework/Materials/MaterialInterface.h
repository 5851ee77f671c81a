#pragma once

#include "Containers/Containers.h"
#include "Math/LinearColor.h"
#include "Text/Name.h"
#include "UObject/Object.h"

#include "MaterialInterface.generated.h"

class UMaterial;
class UTexture;
struct FMaterialParameterValues;

// Anything a mesh can be drawn with: a material, or an instance that sees a parent (a material or another
// instance) and overrides some of its parameters. Parameters are named values the material's look reads (a
// "Color", a "Roughness", a texture); their names ignore case, as names do.
UCLASS(Abstract)
class UMaterialInterface : public UObject
{
    GENERATED_BODY()
public:
    // The parameter's value as this material shows it: its own value, else its parent's, down to the
    // material's default. False, leaving the out value alone, when nothing in the chain has the parameter.
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const;
    bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const;

    // The material at the root of the chain; null for an instance that has none.
    UMaterial* GetMaterial() const;
    // What this material shows through: none for a material, an instance's parent.
    virtual UMaterialInterface* GetParentInterface() const { return nullptr; }
    // This material, then what it shows through, and so on; ended early should the links ever come round to
    // one already listed, or grow longer than MaxChainLength.
    TArray<const UMaterialInterface*> GetChain() const;

    static constexpr int32 MaxChainLength = 64;

protected:
    // The values this link of the chain sets itself.
    virtual const FMaterialParameterValues* GetOwnParameterValues() const { return nullptr; }

private:
    // Whether a link of the chain has its own values that Find takes.
    bool FindInChain(const TFunction<bool(const FMaterialParameterValues&)>& Find) const;
};
