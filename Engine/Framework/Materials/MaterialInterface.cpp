/*
 * Looks up material parameters along the chain of parents. Each getter wraps its typed search in a
 * lambda and gives it to FindInChain, which tries the links from this material towards the root
 * and stops at the first that has the value, so an instance's own value hides its parent's.
 */
#include "Materials/MaterialInterface.h"

#include "Materials/Material.h"
#include "Materials/MaterialParameters.h"
#include "UObject/Casts.h"

#include <algorithm>

bool UMaterialInterface::GetScalarParameterValue(const FName ParameterName, float& OutValue) const
{
    return FindInChain([&](const FMaterialParameterValues& Values)
                       { return Values.FindScalar(ParameterName, OutValue); });
}

bool UMaterialInterface::GetVectorParameterValue(const FName ParameterName, FLinearColor& OutValue) const
{
    return FindInChain([&](const FMaterialParameterValues& Values)
                       { return Values.FindVector(ParameterName, OutValue); });
}

bool UMaterialInterface::GetTextureParameterValue(const FName ParameterName, UTexture*& OutValue) const
{
    return FindInChain([&](const FMaterialParameterValues& Values)
                       { return Values.FindTexture(ParameterName, OutValue); });
}

UMaterial* UMaterialInterface::GetMaterial() const
{
    // The chain holds at least this material, so back() is valid; the cast gives null when the
    // last link is an instance.
    return const_cast<UMaterial*>(Cast<UMaterial>(GetChain().back()));
}

TArray<const UMaterialInterface*> UMaterialInterface::GetChain() const
{
    TArray<const UMaterialInterface*> Chain;
    for (const UMaterialInterface* Link = this; Link && static_cast<int32>(Chain.size()) < MaxChainLength;
         Link = Link->GetParentInterface())
    {
        // Without this check, links that form a loop would be listed repeatedly until the length
        // limit.
        if (std::find(Chain.begin(), Chain.end(), Link) != Chain.end())
        {
            break;
        }
        Chain.push_back(Link);
    }
    return Chain;
}

bool UMaterialInterface::FindInChain(const TFunction<bool(const FMaterialParameterValues&)>& Find) const
{
    for (const UMaterialInterface* const Link : GetChain())
    {
        // A link without values of its own is passed over, not treated as the end.
        const FMaterialParameterValues* const Values = Link->GetOwnParameterValues();
        if (Values && Find(*Values))
        {
            return true;
        }
    }
    return false;
}
