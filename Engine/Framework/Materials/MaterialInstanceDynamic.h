#pragma once

#include "Materials/MaterialInstance.h"

#include "MaterialInstanceDynamic.generated.h"

// An instance made while the game runs, whose parameters the game sets: a pad tinted to a theme's colour, a
// hat in a player's colour. As any object it lives while something holds it (a field of its outer, say).
UCLASS()
class UMaterialInstanceDynamic : public UMaterialInstance
{
    GENERATED_BODY()
public:
    // A new instance of the parent (which may be null: the instance then shows only what is set on it) in the
    // outer, or in the transient package without one. Null when the name is refused.
    static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = FName());

    void SetScalarParameterValue(FName ParameterName, float Value);
    void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    void SetTextureParameterValue(FName ParameterName, UTexture* Value);
    // Every value set on the instance goes: it shows its parent again.
    void ClearParameterValues();
};
