#pragma once

#include "Materials/MaterialInterface.h"
#include "Materials/MaterialParameters.h"
#include "UObject/ObjectPtr.h"

#include "MaterialInstance.generated.h"

// A material seen through a parent: its own parameter values over the parent's (a material, or another
// instance); every parameter it doesn't set reads as the parent's.
UCLASS(Abstract)
class UMaterialInstance : public UMaterialInterface
{
    GENERATED_BODY()
public:
    UMaterialInterface* GetParent() const { return Parent.Get(); }
    UMaterialInterface* GetParentInterface() const override { return Parent.Get(); }

protected:
    const FMaterialParameterValues* GetOwnParameterValues() const override { return &ParameterValues; }
    // A parent that is the instance itself, or sees through it, is refused (false).
    bool SetParent(UMaterialInterface* NewParent);

    UPROPERTY() TObjectPtr<UMaterialInterface> Parent;
    // What this instance sets over its parent.
    UPROPERTY() FMaterialParameterValues ParameterValues;
};
