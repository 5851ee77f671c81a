#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// Package names and the files that hold them. A package under "/Game/" is a file of the project's Content
// folder: "/Game/Data/DA_Rules" is Content/Data/DA_Rules.json. A plug-in's content is mounted under a root of
// its own name ("/Hedgerow/Models/Tower" is Plugins/.../Hedgerow/Content/Models/Tower.json) once it is
// registered. Other roots ("/Engine/", "/Script/", "/Temp/") are made in memory and have no file.
class FPackageName
{
public:
    static constexpr const char* GameRoot = "/Game/";
    static constexpr const char* AssetExtension = ".json";

    // The last name of a package or object path: "/Game/Maps/L_Meadow" and "/Game/Maps/L_Meadow.L_Meadow" give
    // "L_Meadow"; a name without a "/" is given back as it is.
    static FString GetShortName(const FString& LongName);

    // The file of a valid package under /Game/ or a mounted root (with the extension, ".json" unless told
    // otherwise). False for any other name, so that a name that is not a package's never becomes a path.
    static bool TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
                                                    const FString& Extension = AssetExtension);
    // The package of a file below the Content folder or a mounted content folder, its extension dropped. False
    // for a file elsewhere, or one whose path can't name a package (a space, a dot in a folder's name).
    static bool TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName);

    // Mounts a content folder under "/<Name>/" (a relative folder is taken from the project's folder). False,
    // with the reason, for a name that can't be a root (not letters, digits, "_" or "-"; one of the engine's
    // own roots) or that is mounted already from another folder; mounting the same folder again is no change.
    static bool RegisterMountPoint(const FString& RootName, const FString& ContentDir, FString& OutError);
    // False when the root wasn't mounted.
    static bool UnRegisterMountPoint(const FString& RootName);
    // Whether "/<Name>/" names content: the game's own or a mounted folder.
    static bool MountPointExists(const FString& RootName);
    // Every root with files and its content folder (absolute, ending in "/"), the game's first, then the
    // mounted ones by name.
    struct FContentRoot
    {
        FString Root;
        FString ContentDir;
    };
    static TArray<FContentRoot> GetContentRoots();
};
