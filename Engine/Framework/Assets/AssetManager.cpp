/*
 * Answers questions about primary assets by building the full list and filtering it. Both lookups
 * go through ListPrimaryAssets, which asks the asset registry afresh on each call, so nothing is
 * cached and a lookup costs a whole listing.
 */
#include "Assets/AssetManager.h"

#include "Assets/AssetRegistry.h"
#include "GameFeatures/GameFeaturesSubsystem.h"
#include "UObject/Class.h"

UAssetManager& UAssetManager::Get()
{
    static UAssetManager Manager;
    return Manager;
}

void UAssetManager::GetPrimaryAssetIdList(const FName PrimaryAssetType, TArray<FPrimaryAssetId>& OutIds) const
{
    OutIds.clear();
    for (const FListed& Listed : ListPrimaryAssets())
    {
        if (Listed.Id.PrimaryAssetType == PrimaryAssetType)
        {
            OutIds.push_back(Listed.Id);
        }
    }
}

// The first match in listing order wins if two assets share an id.
FSoftObjectPath UAssetManager::GetPrimaryAssetPath(const FPrimaryAssetId& Id) const
{
    for (const FListed& Listed : ListPrimaryAssets())
    {
        if (Listed.Id.PrimaryAssetType == Id.PrimaryAssetType && Listed.Id.PrimaryAssetName == Id.PrimaryAssetName)
        {
            return Listed.Path;
        }
    }
    return FSoftObjectPath();
}

TArray<UAssetManager::FListed> UAssetManager::ListPrimaryAssets() const
{
    // Called for its effect alone; it has to come before the registry query.
    UGameFeaturesSubsystem::Get();
    TArray<FAssetData> Assets;
    FAssetRegistry::GetAssetsByClass(UPrimaryDataAsset::StaticClass(), Assets);
    TArray<FListed> Listed;
    for (const FAssetData& Asset : Assets)
    {
        const UClass* const Class = UClass::FindClass(Asset.AssetClassPath);
        // The cast relies on the query above, which asks for UPrimaryDataAsset classes only.
        const UPrimaryDataAsset* const Default =
            Class ? static_cast<const UPrimaryDataAsset*>(Class->GetDefaultObject()) : nullptr;
        if (!Default)
        {
            continue;
        }
        FListed Entry;
        // The default object supplies only the type; the name comes from the registry entry, since
        // the default object isn't the asset.
        Entry.Id.PrimaryAssetType = Default->GetPrimaryAssetId().PrimaryAssetType;
        Entry.Id.PrimaryAssetName = Asset.AssetName;
        Entry.Path = Asset.GetSoftObjectPath();
        Listed.push_back(std::move(Entry));
    }
    return Listed;
}
