/*
 * Looks a value up by name in one of three separate maps, so a scalar, a vector and a texture may
 * share a name without clashing.
 */
#include "Materials/MaterialParameters.h"

#include "Materials/Texture.h"

namespace BwMaterialParametersPrivate
{
template <class TMapType, class TValue>
bool FindIn(const TMapType& Map, const FName Name, TValue& OutValue)
{
    const auto Found = Map.find(Name);
    if (Found == Map.end())
    {
        return false;
    }
    OutValue = Found->second;
    return true;
}
} // namespace BwMaterialParametersPrivate

bool FMaterialParameterValues::FindScalar(const FName Name, float& OutValue) const
{
    return BwMaterialParametersPrivate::FindIn(Scalars, Name, OutValue);
}

bool FMaterialParameterValues::FindVector(const FName Name, FLinearColor& OutValue) const
{
    return BwMaterialParametersPrivate::FindIn(Vectors, Name, OutValue);
}

// Doesn't go through FindIn: the map holds object pointers, which Get turns into the raw one the
// caller wants. A name stored with a null texture still counts as found, giving true and null.
bool FMaterialParameterValues::FindTexture(const FName Name, UTexture*& OutValue) const
{
    const auto Found = Textures.find(Name);
    if (Found == Textures.end())
    {
        return false;
    }
    OutValue = Found->second.Get();
    return true;
}

void FMaterialParameterValues::Empty()
{
    Scalars.clear();
    Vectors.clear();
    Textures.clear();
}
