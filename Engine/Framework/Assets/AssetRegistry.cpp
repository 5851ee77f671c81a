/*
 * Lists assets by walking the content roots on disk, reading each file's header and turning its
 * path into a package name. The class filter runs over that full listing, so each query costs a
 * whole walk and nothing is kept between calls. An entry holds only names; the object itself is
 * fetched when asked for, through the soft path built from them.
 */
#include "Assets/AssetRegistry.h"

#include "Assets/AssetFile.h"
#include "Assets/PackageName.h"
#include "Engine/World.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>

FSoftObjectPath FAssetData::GetSoftObjectPath() const
{
    return FSoftObjectPath(PackageName + "." + AssetName.ToString());
}

UObject* FAssetData::GetAsset() const
{
    return GetSoftObjectPath().TryLoad();
}

void FAssetRegistry::GetAllAssets(TArray<FAssetData>& OutAssets)
{
    OutAssets.clear();
    TArray<FString> Files;
    for (const FPackageName::FContentRoot& Root : FPackageName::GetContentRoots())
    {
        TArray<FString> RootFiles;
        IFileManager::Get().FindFilesRecursive(RootFiles, Root.ContentDir, FString("*") + FPackageName::AssetExtension,
                                               true, false);
        Files.insert(Files.end(), RootFiles.begin(), RootFiles.end());
    }
    for (const FString& Filename : Files)
    {
        FAssetData Asset;
        FString ClassText;
        const FAssetFile::EKind Kind = FAssetFile::ReadHeader(Filename, ClassText);
        // A file is listed only if its header can be read and its path makes a package name; the
        // others are passed over silently.
        if (Kind == FAssetFile::EKind::Unreadable ||
            !FPackageName::TryConvertFilenameToLongPackageName(Filename, Asset.PackageName))
        {
            continue;
        }
        Asset.AssetName = FName(FPackageName::GetShortName(Asset.PackageName));
        Asset.AssetClassPath = Kind == FAssetFile::EKind::Map ? UWorld::StaticClass()->GetPathName() : ClassText;
        OutAssets.push_back(std::move(Asset));
    }
    // The roots come with the game's first, so the joined list needs sorting: "/Alpha/X" goes
    // before "/Game/A".
    std::sort(OutAssets.begin(), OutAssets.end(),
              [](const FAssetData& A, const FAssetData& B) { return A.PackageName < B.PackageName; });
}

void FAssetRegistry::GetAssetsByClass(const UClass* Class, TArray<FAssetData>& OutAssets, const bool bSearchSubClasses)
{
    TArray<FAssetData> All;
    GetAllAssets(All);
    OutAssets.clear();
    if (!Class)
    {
        return;
    }
    for (FAssetData& Asset : All)
    {
        const UClass* const AssetClass = UClass::FindClass(Asset.AssetClassPath);
        if (AssetClass && (AssetClass == Class || (bSearchSubClasses && AssetClass->IsChildOf(Class))))
        {
            // Moving in listing order keeps the result sorted by package name.
            OutAssets.push_back(std::move(Asset));
        }
    }
}
