/*
 * Works out where the game's folders are and edits paths as text. ProjectDir and ProjectSavedDir
 * each pick a base from a command-line switch or a chain of fallbacks, and the getters under them
 * append a fixed name to a base that already ends in "/". The text functions share two backward
 * scans, for the last slash and for the extension's dot. Making a path full runs in a fixed order:
 * backslashes to slashes, base folder in front, doubled slashes out, then "." and ".." resolved as
 * text, so symbolic links are not followed.
 */
#include "Files/Paths.h"

#include "Containers/Containers.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BwPathsPrivate
{
bool IsSlash(char Character)
{
    return Character == '/' || Character == '\\';
}

int32 FindLastSlash(const FString& Path)
{
    for (int32 Index = Path.Len() - 1; Index >= 0; --Index)
    {
        if (IsSlash(Path[Index]))
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// Index of the dot that starts the extension of the file-name part, or INDEX_NONE.
int32 FindExtensionDot(const FString& Path)
{
    // INDEX_NONE is -1, so a path without a slash starts its name at 0. Stopping there keeps dots
    // in folder names out: "a.b/c" has no extension.
    const int32 NameStart = FindLastSlash(Path) + 1;
    for (int32 Index = Path.Len() - 1; Index >= NameStart; --Index)
    {
        if (Path[Index] == '.')
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

FString WithTrailingSlash(FString Path)
{
    if (Path.IsEmpty() || Path[Path.Len() - 1] != '/')
    {
        Path.AppendChar('/');
    }
    return Path;
}

FString FullFolder(const FString& Folder)
{
    // A relative folder is taken from the working folder. The slash is added last because the
    // conversion keeps one only if the input had it.
    return WithTrailingSlash(FPaths::ConvertRelativePathToFull(Folder));
}

FString GetEnvironment(const char* Name)
{
    const char* const Value = std::getenv(Name);
    return Value ? FString(Value) : FString();
}

FString HomeDir()
{
    FString Home = GetEnvironment("HOME");
    // An unset and an empty HOME look the same here; both fall back to the user database. The
    // result stays empty when that has no entry either.
    if (Home.IsEmpty())
    {
        if (const passwd* const Entry = getpwuid(getuid()))
        {
            Home = Entry->pw_dir ? Entry->pw_dir : "";
        }
    }
    return Home;
}

bool IsFolder(const FString& Path)
{
    struct stat Info = {};
    return !Path.IsEmpty() && ::stat(*Path, &Info) == 0 && S_ISDIR(Info.st_mode);
}

// The folder above the running program that looks like the game's: it holds Config/ and Content/.
FString FindProjectFromExecutable()
{
    char Buffer[PATH_MAX] = {};
    // readlink writes no terminator, so the returned length decides how much of the buffer becomes
    // the path.
    const ssize_t Length = ::readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
    if (Length <= 0)
    {
        return FString();
    }
    FString Folder = FPaths::GetPath(FString(Buffer, static_cast<int32>(Length)));
    // Level 0 is the program's own folder, followed by up to four parents: for /g/Bin/Linux/game
    // the folders tried are /g/Bin/Linux, /g/Bin and /g.
    for (int32 Level = 0; Level < 5 && !Folder.IsEmpty(); ++Level)
    {
        if (IsFolder(FPaths::Combine(Folder, "Config")) && IsFolder(FPaths::Combine(Folder, "Content")))
        {
            return WithTrailingSlash(Folder);
        }
        // GetPath("/") is "/" again, so without this the remaining levels would test the root
        // repeatedly.
        if (Folder == "/")
        {
            break;
        }
        Folder = FPaths::GetPath(Folder);
    }
    return FString();
}

FString DefaultProjectDir()
{
    FString Found = FindProjectFromExecutable();
#ifdef BW_SOURCE_ROOT
    if (Found.IsEmpty())
    {
        Found = WithTrailingSlash(FString(BW_SOURCE_ROOT));
    }
#endif
    if (Found.IsEmpty())
    {
        Found = FullFolder(".");
    }
    return Found;
}

// XDG base folders count only when absolute.
FString XdgFolder(const char* Variable, const char* FallbackUnderHome)
{
    const FString Value = GetEnvironment(Variable);
    if (!Value.IsEmpty() && !FPaths::IsRelative(Value))
    {
        return FullFolder(Value);
    }
    const FString Home = HomeDir();
    // An empty result tells the caller to use its own fallback; ProjectSavedDir and
    // UserSettingsDir choose different ones.
    if (Home.IsEmpty())
    {
        return FString();
    }
    return FullFolder(FPaths::Combine(Home, FallbackUnderHome));
}

// A folder given on the command line; its value runs to the next blank (or its closing quote), commas included.
bool GetFolderSwitch(const char* Match, FString& OutFolder)
{
    // A switch with an empty value counts as not given, so the caller's default applies.
    return FParse::Value(FCommandLine::Get(), Match, OutFolder, false) && !OutFolder.IsEmpty();
}

void SplitParts(const FString& Path, TArray<FString>& OutParts)
{
    // Empty parts are dropped, so "/a//b/" gives "a" and "b". Callers that need the leading or
    // trailing slash must note it beforehand.
    Path.ParseIntoArray(OutParts, "/", true);
}
} // namespace BwPathsPrivate

FString FPaths::ProjectDir()
{
    FString Override;
    if (BwPathsPrivate::GetFolderSwitch("projectdir=", Override))
    {
        return BwPathsPrivate::FullFolder(Override);
    }
    // Worked out once, on the first call without the switch, so a later change of working folder
    // doesn't move it. The switch above is looked up on every call and still wins over the stored
    // value.
    static const FString Default = BwPathsPrivate::DefaultProjectDir();
    return Default;
}

FString FPaths::RootDir()
{
    return ProjectDir();
}

FString FPaths::ProjectConfigDir()
{
    return ProjectDir() + "Config/";
}

FString FPaths::ProjectContentDir()
{
    return ProjectDir() + "Content/";
}

FString FPaths::ProjectPluginsDir()
{
    return ProjectDir() + "Plugins/";
}

FString FPaths::ProjectSavedDir()
{
    FString Override;
    if (BwPathsPrivate::GetFolderSwitch("saveddir=", Override))
    {
        return BwPathsPrivate::FullFolder(Override);
    }
    const FString DataHome = BwPathsPrivate::XdgFolder("XDG_DATA_HOME", ".local/share");
    if (DataHome.IsEmpty())
    {
        return ProjectDir() + "Saved/";
    }
    return DataHome + "Brambleward/Saved/";
}

FString FPaths::ProjectLogDir()
{
    return ProjectSavedDir() + "Logs/";
}

FString FPaths::GeneratedConfigDir()
{
    return ProjectSavedDir() + "Config/";
}

FString FPaths::ProjectPersistentDownloadDir()
{
    return ProjectSavedDir() + "PersistentDownloadDir/";
}

FString FPaths::ScreenShotDir()
{
    return ProjectSavedDir() + "Screenshots/";
}

FString FPaths::AutomationDir()
{
    return ProjectSavedDir() + "Automation/";
}

FString FPaths::AutomationTransientDir()
{
    return AutomationDir() + "Tmp/";
}

FString FPaths::UserSettingsDir()
{
    FString Override;
    if (BwPathsPrivate::GetFolderSwitch("usersettingsdir=", Override))
    {
        return BwPathsPrivate::FullFolder(Override);
    }
    const FString ConfigHome = BwPathsPrivate::XdgFolder("XDG_CONFIG_HOME", ".config");
    return ConfigHome.IsEmpty() ? ProjectSavedDir() : ConfigHome;
}

bool FPaths::FileExists(const FString& Path)
{
    struct stat Info = {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a
    // dangling link doesn't.
    return !Path.IsEmpty() && ::stat(*Path, &Info) == 0 && S_ISREG(Info.st_mode);
}

bool FPaths::DirectoryExists(const FString& Path)
{
    return BwPathsPrivate::IsFolder(Path);
}

FString FPaths::CombineList(const FString* Parts, int32 Count)
{
    FString Result;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const FString& Part = Parts[Index];
        if (Part.IsEmpty())
        {
            continue;
        }
        // A later part never replaces the earlier ones, even with a leading slash: "a" and "/b"
        // give "a/b". When both sides bring a slash both stay, so "a/" and "/b" give "a//b".
        if (!Result.IsEmpty() && !BwPathsPrivate::IsSlash(Result[Result.Len() - 1]) && Part[0] != '/')
        {
            Result.AppendChar('/');
        }
        Result += Part;
    }
    return Result;
}

FString FPaths::GetCleanFilename(const FString& Path)
{
    return Path.RightChop(BwPathsPrivate::FindLastSlash(Path) + 1);
}

FString FPaths::GetBaseFilename(const FString& Path, bool bRemovePath)
{
    const int32 Dot = BwPathsPrivate::FindExtensionDot(Path);
    // Only the last extension goes: "a/b.tar.gz" becomes "a/b.tar", then "b.tar" once the path is
    // removed.
    const FString WithoutExtension = Dot == INDEX_NONE ? Path : Path.Left(Dot);
    return bRemovePath ? GetCleanFilename(WithoutExtension) : WithoutExtension;
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
    const int32 Dot = BwPathsPrivate::FindExtensionDot(Path);
    if (Dot == INDEX_NONE)
    {
        return FString();
    }
    return Path.RightChop(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& Path)
{
    const int32 Slash = BwPathsPrivate::FindLastSlash(Path);
    if (Slash == INDEX_NONE)
    {
        return FString();
    }
    // A slash at index 0 is kept, since cutting it would turn the root into an empty, relative
    // path. A trailing slash is all that "a/b/" loses, giving "a/b".
    return Slash == 0 ? Path.Left(1) : Path.Left(Slash);
}

bool FPaths::IsRelative(const FString& Path)
{
    // An empty path counts as relative, which also keeps the index below in range.
    return Path.IsEmpty() || !BwPathsPrivate::IsSlash(Path[0]);
}

void FPaths::NormalizeFilename(FString& Path)
{
    Path.ReplaceInline("\\", "/", ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& Path)
{
    NormalizeFilename(Path);
    while (Path.Len() > 1 && Path[Path.Len() - 1] == '/')
    {
        Path = Path.LeftChop(1);
    }
}

void FPaths::RemoveDuplicateSlashes(FString& Path)
{
    // One pass leaves "//" of "////", so passes repeat until nothing is replaced.
    while (Path.ReplaceInline("//", "/", ESearchCase::CaseSensitive) > 0)
    {
    }
}

bool FPaths::CollapseRelativeDirectories(FString& Path)
{
    // Works on a copy, so that the early return leaves the caller's path untouched. As an example,
    // "/a/./b/../c/" keeps "a" and "c" and becomes "/a/c/".
    FString Normal = Path;
    NormalizeFilename(Normal);
    const bool bAbsolute = !Normal.IsEmpty() && Normal[0] == '/';
    const bool bTrailingSlash = Normal.Len() > 1 && Normal[Normal.Len() - 1] == '/';
    TArray<FString> Parts;
    BwPathsPrivate::SplitParts(Normal, Parts);
    TArray<FString> Kept;
    for (const FString& Part : Parts)
    {
        if (Part.Equals("."))
        {
            continue;
        }
        if (!Part.Equals(".."))
        {
            Kept.push_back(Part);
        }
        else if (!Kept.empty())
        {
            Kept.pop_back();
        }
        else if (!bAbsolute)
        {
            return false;
        }
        // Above the root of an absolute path, ".." is the root itself, as the file system takes it.
    }
    FString Result = bAbsolute ? FString("/") : FString();
    Result += FString::Join(Kept, "/");
    // With no parts left the slash must not be added: "/a/../" is already "/", and "a/../" is
    // empty, which a slash would turn into the root.
    if (bTrailingSlash && !Kept.empty())
    {
        Result.AppendChar('/');
    }
    Path = Result;
    return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
    // Most paths are absolute already, and asking for the working folder is a system call.
    FString Normalized = Path;
    NormalizeFilename(Normalized);
    if (!IsRelative(Normalized))
    {
        return ConvertRelativePathToFull(FString(), Normalized);
    }
    char Buffer[PATH_MAX] = {};
    // If the working folder can't be read, the root stands in, so the result is still a full path.
    const FString WorkingFolder = ::getcwd(Buffer, sizeof(Buffer)) ? FString(Buffer) : FString("/");
    return ConvertRelativePathToFull(WorkingFolder, Normalized);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& Path)
{
    FString Full = Path;
    NormalizeFilename(Full);
    if (IsRelative(Full))
    {
        Full = Combine(BasePath, Full);
        NormalizeFilename(Full);
    }
    // Doubled slashes can come from the input or from the join above. For a full path the collapse
    // can't fail, so its result isn't checked; a relative BasePath gives a relative result.
    RemoveDuplicateSlashes(Full);
    CollapseRelativeDirectories(Full);
    return Full;
}

bool FPaths::MakeRelativeTo(FString& Path, const FString& RelativeTo)
{
    const FString FullPath = ConvertRelativePathToFull(Path);
    FString BaseFolder = ConvertRelativePathToFull(RelativeTo);
    // Without a trailing slash the last part is taken as a file name and dropped, even if a folder
    // of that name exists: "/a/d" means relative to "/a".
    if (!RelativeTo.EndsWith("/"))
    {
        BaseFolder = GetPath(BaseFolder);
    }
    TArray<FString> PathParts;
    TArray<FString> BaseParts;
    BwPathsPrivate::SplitParts(FullPath, PathParts);
    BwPathsPrivate::SplitParts(BaseFolder, BaseParts);
    // File names are case-sensitive here, so the common start is compared exactly.
    size_t Common = 0;
    while (Common < PathParts.size() && Common < BaseParts.size() &&
           PathParts[Common].Equals(BaseParts[Common], ESearchCase::CaseSensitive))
    {
        ++Common;
    }
    // One ".." for each base part past the common start, then the rest of the path. From "/a/d/"
    // to "/a/b/c.txt" one part is shared, which gives "../b/c.txt".
    TArray<FString> Result;
    for (size_t Index = Common; Index < BaseParts.size(); ++Index)
    {
        Result.push_back("..");
    }
    for (size_t Index = Common; Index < PathParts.size(); ++Index)
    {
        Result.push_back(PathParts[Index]);
    }
    FString Relative = FString::Join(Result, "/");
    // Path still holds the caller's text here, so its trailing slash is carried over. An empty
    // result means the same folder, and a slash would make it the root.
    if (Path.EndsWith("/") && !Relative.IsEmpty())
    {
        Relative.AppendChar('/');
    }
    Path = Relative;
    return true;
}
