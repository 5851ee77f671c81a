#pragma once

#include "Text/String.h"

// The game's folders and the text operations on paths. Paths use "/"; folders are full paths that end in "/".
class FPaths
{
public:
    // The repository or install folder: "-projectdir=" when given, else the folder above the executable that
    // holds Config/ and Content/, else the source folder the build was made from.
    static FString ProjectDir();
    // The same folder: there is no separate engine install.
    static FString RootDir();
    static FString ProjectConfigDir();
    static FString ProjectContentDir();
    static FString ProjectPluginsDir();
    // "-saveddir=" when given, else $XDG_DATA_HOME/Brambleward/Saved/, else ~/.local/share/Brambleward/Saved/.
    static FString ProjectSavedDir();
    static FString ProjectLogDir();
    // Where the per-user ini files live.
    static FString GeneratedConfigDir();
    static FString ProjectPersistentDownloadDir();
    static FString ScreenShotDir();
    static FString AutomationDir();
    static FString AutomationTransientDir();
    // The per-user settings folder of the system ($XDG_CONFIG_HOME, else ~/.config/), shared with other
    // programs such as the game's launcher; -usersettingsdir=<folder> puts it elsewhere (tests).
    static FString UserSettingsDir();

    static bool FileExists(const FString& Path);
    static bool DirectoryExists(const FString& Path);

    // Joins the parts with "/", adding one only where neither side has it. Empty parts are skipped.
    template <class... TParts>
    static FString Combine(const TParts&... Parts)
    {
        const FString List[] = {FString(Parts)...};
        return CombineList(List, static_cast<int32>(sizeof...(Parts)));
    }
    static FString CombineList(const FString* Parts, int32 Count);

    // "a/b/c.txt" -> "c.txt"
    static FString GetCleanFilename(const FString& Path);
    // "a/b/c.txt" -> "c" (or "a/b/c" when the path is kept)
    static FString GetBaseFilename(const FString& Path, bool bRemovePath = true);
    // "a/b/c.txt" -> "txt" (".txt" with the dot); empty when the file name has no dot.
    static FString GetExtension(const FString& Path, bool bIncludeDot = false);
    // "a/b/c.txt" -> "a/b"; "/c.txt" -> "/"; "c.txt" -> "".
    static FString GetPath(const FString& Path);

    static bool IsRelative(const FString& Path);
    // Backslashes become slashes.
    static void NormalizeFilename(FString& Path);
    // As NormalizeFilename, and without a trailing slash (except for "/" itself).
    static void NormalizeDirectoryName(FString& Path);
    static void RemoveDuplicateSlashes(FString& Path);
    // Removes "." parts and each "name/.." pair. False, leaving the path as it was, when ".." would climb above
    // the start of a relative path; above the root of a full path ".." stays at the root.
    static bool CollapseRelativeDirectories(FString& Path);
    // A relative path is taken from the current working folder. The result is normalised and collapsed.
    static FString ConvertRelativePathToFull(const FString& Path);
    static FString ConvertRelativePathToFull(const FString& BasePath, const FString& Path);
    // Rewrites Path relative to RelativeTo: a folder when it ends in "/", else the folder of that file. Both
    // are taken as full paths first, so this always succeeds here; the bool is the engine's.
    static bool MakeRelativeTo(FString& Path, const FString& RelativeTo);
};
