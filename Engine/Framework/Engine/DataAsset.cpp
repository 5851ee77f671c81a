/*
 * Derives an asset's id from its runtime class, so a subclass gets its own type without overriding
 * anything.
 */
#include "Engine/DataAsset.h"

#include "UObject/Class.h"

FString FPrimaryAssetId::ToString() const
{
    return PrimaryAssetType.ToString() + ":" + PrimaryAssetName.ToString();
}

FPrimaryAssetId UPrimaryDataAsset::GetPrimaryAssetId() const
{
    FPrimaryAssetId Id;
    Id.PrimaryAssetType = FName(GetClass()->GetName());
    Id.PrimaryAssetName = GetFName();
    return Id;
}
