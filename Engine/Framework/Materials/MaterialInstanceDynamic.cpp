/*
 * Creates material instances at run time and writes their own parameter values, which the lookups
 * in UMaterialInterface reach before the parent's.
 */
#include "Materials/MaterialInstanceDynamic.h"

#include "Materials/Texture.h"
#include "UObject/ObjectGlobals.h"

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                                           const FName Name)
{
    UMaterialInstanceDynamic* const Instance = NewObject<UMaterialInstanceDynamic>(InOuter, Name);
    if (Instance)
    {
        // A new instance can't be its parent's parent, so this always takes.
        Instance->SetParent(ParentMaterial);
    }
    return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(const FName ParameterName, const float Value)
{
    // Adds the parameter if this instance hasn't set it yet and overwrites it otherwise; the
    // parent's own value stays as it is, so other instances of that parent are unaffected.
    ParameterValues.Scalars[ParameterName] = Value;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(const FName ParameterName, const FLinearColor& Value)
{
    ParameterValues.Vectors[ParameterName] = Value;
}

void UMaterialInstanceDynamic::SetTextureParameterValue(const FName ParameterName, UTexture* Value)
{
    ParameterValues.Textures[ParameterName] = Value;
}

void UMaterialInstanceDynamic::ClearParameterValues()
{
    ParameterValues.Empty();
}
