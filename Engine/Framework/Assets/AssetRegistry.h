#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/SoftObjectPath.h"

class UClass;
class UObject;

// What the asset listing knows of an asset without loading it.
struct FAssetData
{
    // "/Game/Data/DA_Rules"
    FString PackageName;
    // "DA_Rules"
    FName AssetName;
    // The class the file names, as it names it ("/Script/BwCore.BwGameRules"); maps are "/Script/Engine.World".
    FString AssetClassPath;

    // "/Game/Data/DA_Rules.DA_Rules"
    FSoftObjectPath GetSoftObjectPath() const;
    FString GetObjectPathString() const { return GetSoftObjectPath().ToString(); }
    // The asset, loaded when it is not in memory yet; null when it can't be.
    UObject* GetAsset() const;
};

// The assets of the Content folder and the mounted content folders (PackageName.h), listed by class from each file's
// header (AssetFile.h), so that listing loads nothing. The folder is read at each call: content added while the game
// runs is listed too.
class FAssetRegistry
{
public:
    // Every asset whose class is Class or, with bSearchSubClasses, derived from it, ordered by package name.
    // Maps count as assets of UWorld. A file that names no known class is left out.
    static void GetAssetsByClass(const UClass* Class, TArray<FAssetData>& OutAssets, bool bSearchSubClasses = true);
    // Every asset and map of the Content folder and the mounted ones, ordered by package name.
    static void GetAllAssets(TArray<FAssetData>& OutAssets);
};
