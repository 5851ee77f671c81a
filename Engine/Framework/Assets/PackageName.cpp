#include "Assets/PackageName.h"

#include "Files/Paths.h"
#include "UObject/Package.h"

FString FPackageName::GetShortName(const FString& LongName)
{
    int32 Slash = INDEX_NONE;
    FString Short = LongName.FindLastChar('/', Slash) ? LongName.RightChop(Slash + 1) : LongName;
    int32 Dot = INDEX_NONE;
    return Short.FindChar('.', Dot) ? Short.Left(Dot) : Short;
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
                                                       const FString& Extension)
{
    if (!LongPackageName.StartsWith(GameRoot, ESearchCase::CaseSensitive) || !IsValidPackageName(LongPackageName))
    {
        return false;
    }
    OutFilename = FPaths::ProjectContentDir() + LongPackageName.RightChop(FString(GameRoot).Len()) + Extension;
    return true;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName)
{
    const FString ContentDir = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir());
    const FString Full = FPaths::ConvertRelativePathToFull(Filename);
    const FString Prefix = ContentDir.EndsWith("/") ? ContentDir : ContentDir + "/";
    if (!Full.StartsWith(Prefix, ESearchCase::CaseSensitive))
    {
        return false;
    }
    const FString Relative = Full.RightChop(Prefix.Len());
    const FString PackageName = FString(GameRoot) + Relative.LeftChop(FPaths::GetExtension(Relative, true).Len());
    if (!IsValidPackageName(PackageName))
    {
        return false;
    }
    OutPackageName = PackageName;
    return true;
}
