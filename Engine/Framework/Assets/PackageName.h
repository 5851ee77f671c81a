#pragma once

#include "Text/String.h"

// Package names and the files that hold them. A package under "/Game/" is a file of the project's Content
// folder: "/Game/Data/DA_Rules" is Content/Data/DA_Rules.json. Other roots ("/Engine/", "/Script/", "/Temp/")
// are made in memory and have no file.
class FPackageName
{
public:
    static constexpr const char* GameRoot = "/Game/";
    static constexpr const char* AssetExtension = ".json";

    // The last name of a package or object path: "/Game/Maps/L_Meadow" and "/Game/Maps/L_Meadow.L_Meadow" give
    // "L_Meadow"; a name without a "/" is given back as it is.
    static FString GetShortName(const FString& LongName);

    // The file of a valid package under /Game/ (with the extension, ".json" unless told otherwise). False for any
    // other name, so that a name that is not a package's never becomes a path.
    static bool TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
                                                    const FString& Extension = AssetExtension);
    // The package of a file below the Content folder, its extension dropped. False for a file elsewhere, or one
    // whose path can't name a package (a space, a dot in a folder's name).
    static bool TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName);
};
