/*
 * Translates between package names and file paths by swapping a root such as "/Game/" for its
 * content folder, and back. The game's root is worked out from the project's folder, while the
 * other roots sit in one table shared by the whole process and guarded by its lock. Registration
 * checks a name before it enters the table, and the conversions rely on the folders there being
 * absolute and ending in "/". A root must be mounted before names or files under it convert.
 */
#include "Assets/PackageName.h"

#include "Files/Paths.h"
#include "UObject/Package.h"

#include <mutex>

namespace BwPackageNamePrivate
{
// Roots made in memory: no content folder may take their names.
const char* const ReservedRoots[] = {"Game", "Engine", "Script", "Temp", "Memory"};

struct FMounts
{
    std::mutex Lock;
    // By root name, so that listings come out in one order.
    TMap<FString, FString> Folders;
};

// Made on first use and never freed, so the table can be reached from static initialisers and
// during shutdown alike.
FMounts& GetMounts()
{
    static FMounts* const Mounts = new FMounts();
    return *Mounts;
}

// The folders are matched as plain prefixes: without the slash, "/P/Content" would also match
// "/P/ContentOld/A.json".
FString WithTrailingSlash(const FString& Dir)
{
    return Dir.EndsWith("/") ? Dir : Dir + "/";
}

FString FullContentDir(const FString& ContentDir)
{
    const FString Full = FPaths::IsRelative(ContentDir) ? FPaths::ProjectDir() + ContentDir : ContentDir;
    return WithTrailingSlash(FPaths::ConvertRelativePathToFull(Full));
}

// The project's content folder in full. Made again only when the project's folder changes (the command line
// can name another), since every asset's path goes through it.
FString GameContentDir()
{
    // Each thread keeps its own copy, so no lock is needed here.
    thread_local FString Given;
    thread_local FString Full;
    const FString ContentDir = FPaths::ProjectContentDir();
    if (Full.IsEmpty() || !ContentDir.Equals(Given, ESearchCase::CaseSensitive))
    {
        Full = FullContentDir(ContentDir);
        Given = ContentDir;
    }
    return Full;
}

// The content folder of the root that the package name starts with (and goes on past), or false.
bool FindContentDirOf(const FString& LongPackageName, FString& OutRoot, FString& OutContentDir)
{
    const FString Game(FPackageName::GameRoot);
    if (LongPackageName.StartsWith(Game, ESearchCase::CaseSensitive))
    {
        OutRoot = Game;
        OutContentDir = GameContentDir();
        // "/Game/" by itself names no package, so something must follow the root.
        return LongPackageName.Len() > Game.Len();
    }
    FMounts& Mounts = GetMounts();
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    for (const auto& [Name, Folder] : Mounts.Folders)
    {
        const FString Root = "/" + Name + "/";
        // Root carries both slashes, so a mount named "Hedge" doesn't take
        // "/Hedgerow/Models/Tower".
        if (LongPackageName.StartsWith(Root, ESearchCase::CaseSensitive) && LongPackageName.Len() > Root.Len())
        {
            OutRoot = Root;
            OutContentDir = Folder;
            return true;
        }
    }
    return false;
}

bool IsRootName(const FString& Name)
{
    if (Name.IsEmpty() || Name.Len() > 64)
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const char Character = Name[Index];
        const bool bLetter = (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z');
        const bool bDigit = Character >= '0' && Character <= '9';
        if (!bLetter && !bDigit && Character != '_' && Character != '-')
        {
            return false;
        }
    }
    return true;
}

bool IsReservedRoot(const FString& Name)
{
    for (const char* const Reserved : ReservedRoots)
    {
        // Case is ignored, so "game" is refused as well as "Game".
        if (Name.Equals(Reserved, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}
} // namespace BwPackageNamePrivate

FString FPackageName::GetShortName(const FString& LongName)
{
    int32 Slash = INDEX_NONE;
    // The folders go first, so the cut at the first dot falls in the last name and not in a
    // folder's.
    FString Short = LongName.FindLastChar('/', Slash) ? LongName.RightChop(Slash + 1) : LongName;
    int32 Dot = INDEX_NONE;
    return Short.FindChar('.', Dot) ? Short.Left(Dot) : Short;
}

bool FPackageName::TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
                                                       const FString& Extension)
{
    FString Root;
    FString ContentDir;
    if (!IsValidPackageName(LongPackageName) ||
        !BwPackageNamePrivate::FindContentDirOf(LongPackageName, Root, ContentDir))
    {
        return false;
    }
    // Dropping the six characters of "/Game/" from "/Game/Data/DA_Rules" leaves "Data/DA_Rules",
    // which joins straight on because the folder ends in "/".
    OutFilename = ContentDir + LongPackageName.RightChop(Root.Len()) + Extension;
    return true;
}

bool FPackageName::TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName)
{
    const FString Full = FPaths::ConvertRelativePathToFull(Filename);
    for (const FContentRoot& Root : GetContentRoots())
    {
        if (!Full.StartsWith(Root.ContentDir, ESearchCase::CaseSensitive))
        {
            continue;
        }
        const FString Relative = Full.RightChop(Root.ContentDir.Len());
        const FString PackageName = Root.Root + Relative.LeftChop(FPaths::GetExtension(Relative, true).Len());
        if (!IsValidPackageName(PackageName))
        {
            // The first root holding the file decides: a path that makes no valid name there isn't
            // tried against later roots.
            return false;
        }
        OutPackageName = PackageName;
        return true;
    }
    return false;
}

bool FPackageName::RegisterMountPoint(const FString& RootName, const FString& ContentDir, FString& OutError)
{
    using namespace BwPackageNamePrivate;
    if (!IsRootName(RootName))
    {
        OutError =
            FString::Printf("\"%s\" can't name a content root (letters, digits, \"_\" and \"-\" only)", *RootName);
        return false;
    }
    if (IsReservedRoot(RootName))
    {
        OutError = FString::Printf("\"/%s/\" is one of the engine's own roots", *RootName);
        return false;
    }
    const FString Folder = FullContentDir(ContentDir);
    FMounts& Mounts = GetMounts();
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    for (const auto& [Name, Mounted] : Mounts.Folders)
    {
        // Two roots that differ only in case can't both be mounted, though package names are
        // matched by exact case. The same name with the same folder passes, and the write below
        // then changes nothing.
        if (Name.Equals(RootName, ESearchCase::IgnoreCase) && (Name != RootName || Mounted != Folder))
        {
            OutError = FString::Printf("\"/%s/\" is mounted already, from %s", *Name, *Mounted);
            return false;
        }
    }
    Mounts.Folders[RootName] = Folder;
    return true;
}

bool FPackageName::UnRegisterMountPoint(const FString& RootName)
{
    BwPackageNamePrivate::FMounts& Mounts = BwPackageNamePrivate::GetMounts();
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    return Mounts.Folders.erase(RootName) > 0;
}

bool FPackageName::MountPointExists(const FString& RootName)
{
    // The game's root isn't in the table, as its folder is worked out from the project's.
    if (RootName == "Game")
    {
        return true;
    }
    BwPackageNamePrivate::FMounts& Mounts = BwPackageNamePrivate::GetMounts();
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    return Mounts.Folders.find(RootName) != Mounts.Folders.end();
}

TArray<FPackageName::FContentRoot> FPackageName::GetContentRoots()
{
    using namespace BwPackageNamePrivate;
    // Callers get a copy, so they can walk the roots and do slow file work without holding the
    // lock.
    TArray<FContentRoot> Roots;
    Roots.push_back({FString(GameRoot), GameContentDir()});
    FMounts& Mounts = GetMounts();
    const std::lock_guard<std::mutex> Guard(Mounts.Lock);
    for (const auto& [Name, Folder] : Mounts.Folders)
    {
        Roots.push_back({"/" + Name + "/", Folder});
    }
    return Roots;
}
