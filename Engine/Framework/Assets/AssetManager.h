#pragma once

#include "Assets/StreamableManager.h"
#include "Containers/Containers.h"
#include "Engine/DataAsset.h"
#include "Text/Name.h"
#include "UObject/SoftObjectPath.h"

// Lists the primary data assets of the mounted content by their primary asset type (what their class's
// GetPrimaryAssetId gives, "BwTheme" for themes) and streams assets in. Listing loads nothing: the type is
// asked of each class's default object. The game feature plug-ins are registered before the first listing, so
// their assets are among them. Game thread only.
class UAssetManager
{
public:
    static UAssetManager& Get();

    // The ids of every primary data asset of the type, in package order.
    void GetPrimaryAssetIdList(FName PrimaryAssetType, TArray<FPrimaryAssetId>& OutIds) const;
    // The object path of the listed asset of that id; null when no asset has it.
    FSoftObjectPath GetPrimaryAssetPath(const FPrimaryAssetId& Id) const;
    FStreamableManager& GetStreamableManager() { return Streamable; }

private:
    struct FListed
    {
        FPrimaryAssetId Id;
        FSoftObjectPath Path;
    };
    TArray<FListed> ListPrimaryAssets() const;

    FStreamableManager Streamable;
};
