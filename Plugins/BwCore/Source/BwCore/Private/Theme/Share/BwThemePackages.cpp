/*
 * Finds the add-on themes in the themes folder, hands their paks to the engine's mount hook and
 * swaps in newer versions that wait beside them. A waiting version lies in a sibling folder named
 * "." plus the theme's name, and BwInstallWaitingThemes renames it over the installed one. That
 * has to happen before the themes are listed or mounted, since it deletes the installed folder.
 * Nothing is remembered between calls: the disk is read afresh each time, and listing and mounting
 * share ListPackages, so they agree on what counts as a package.
 */
#include "Theme/Share/BwThemePackages.h"

#include "BwLog.h"
#include "Delegates/CoreDelegates.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace BwThemePackagesPrivate
{
namespace fs = std::filesystem;
// A file inside the waiting folder. Without it BwInstallWaitingThemes passes the folder by, so a
// copy still being written is left alone until it is marked.
constexpr const char* MarkerName = ".install-at-next-start";

// The one folder looked in: a pak lying directly in Content/Paks is neither listed nor mounted.
FString PackagesFolder(const FString& ThemeFolder)
{
    return FPaths::Combine(ThemeFolder, FString("Content"), FString("Paks"), FString("Windows"));
}

TArray<FString> ListPackages(const FString& ThemeFolder)
{
    // Bare file names; each caller puts its own folder in front, absolute for mounting and
    // relative for listing.
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, PackagesFolder(ThemeFolder) + "/*.pak", true, false);
    return Names;
}

// A real folder, not a link to one.
bool IsRealFolder(const fs::path& Path)
{
    std::error_code Error;
    // symlink_status describes a link itself rather than its target, so a link to a folder fails
    // the test below, as does a missing path.
    const fs::file_status Status = fs::symlink_status(Path, Error);
    return !Error && fs::is_directory(Status);
}

// Puts one waiting version in place; false with what became of both copies.
bool PutInPlace(const fs::path& Waiting, const fs::path& Installed, FString& OutWhat)
{
    std::error_code Error;
    // With nothing installed yet both tests below are false, and the rename alone installs the
    // theme.
    const fs::file_status Status = fs::symlink_status(Installed, Error);
    // A link in the theme's place goes itself; what it points at is left alone.
    if (fs::is_directory(Status) || fs::is_symlink(Status))
    {
        fs::remove_all(Installed, Error);
        // Looked at again without following links, so even a link whose target is gone counts as
        // still there.
        if (Error || fs::exists(fs::symlink_status(Installed, Error)))
        {
            OutWhat = FString::Printf("the installed copy in %s couldn't be deleted (what is left of it stays there), "
                                      "and the new version waits in %s",
                                      Installed.c_str(), Waiting.c_str());
            return false;
        }
    }
    // The old copy is gone by now, so on failure the waiting folder holds the only one left; that
    // is why the message names it.
    fs::rename(Waiting, Installed, Error);
    if (Error)
    {
        OutWhat = FString::Printf("it couldn't be moved to %s (%s), so the new version waits in %s", Installed.c_str(),
                                  Error.message().c_str(), Waiting.c_str());
        return false;
    }
    return true;
}
} // namespace BwThemePackagesPrivate

FString BwAbsoluteThemesFolder()
{
    FString Folder = FPaths::ConvertRelativePathToFull(BwGetThemesFolder());
    // Callers append "/" and a name. "/srv/themes//" becomes "/srv/themes", while a lone "/" is
    // kept by the length test.
    while (Folder.Len() > 1 && Folder.EndsWith("/"))
    {
        Folder = Folder.LeftChop(1);
    }
    return Folder;
}

TArray<FString> BwFindThemePluginFolders()
{
    TArray<FString> Folders;
    const FString Themes = BwAbsoluteThemesFolder();
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, Themes + "/*", false, true);
    for (const FString& Name : Names)
    {
        const FString Folder = Themes + "/" + Name;
        // The descriptor must bear the folder's name, as in "Desert/Desert.uplugin". The dot test
        // keeps waiting versions out of the list.
        if (!Name.StartsWith(".") && FPaths::FileExists(Folder + "/" + Name + ".uplugin"))
        {
            Folders.push_back(Folder);
        }
    }
    return Folders;
}

TArray<FString> BwListThemePackages(const FString& ThemeFolder)
{
    TArray<FString> Relative;
    for (const FString& Name : BwThemePackagesPrivate::ListPackages(ThemeFolder))
    {
        // Spells out the path PackagesFolder builds; the two must change together.
        Relative.push_back("Content/Paks/Windows/" + Name);
    }
    return Relative;
}

bool BwHasThemePackages(const FString& ThemeFolder)
{
    return !BwThemePackagesPrivate::ListPackages(ThemeFolder).empty();
}

bool BwMountThemePackages(const FString& ThemeFolder)
{
    using namespace BwThemePackagesPrivate;
    // Asked before the disk is read, so without the pak system the answer is false even for a
    // theme that has packages.
    if (!FCoreDelegates::MountPak.IsBound())
    {
        UE_LOG(LogBwCore, Error, "Cannot mount theme packages: the pak system isn't running (packaged builds only).");
        return false;
    }
    const FString Dir = PackagesFolder(ThemeFolder);
    const TArray<FString> Names = ListPackages(ThemeFolder);
    if (Names.empty())
    {
        UE_LOG(LogBwCore, Warning, "No content packages in %s.", *Dir);
        return false;
    }
    for (const FString& Name : Names)
    {
        const FString Package = Dir + "/" + Name;
        if (!FCoreDelegates::MountPak.Execute(Package, 0))
        {
            UE_LOG(LogBwCore, Warning, "Could not mount %s.", *Package);
            return false;
        }
    }
    return true;
}

FString BwInstallMarkerPath(const FString& Folder)
{
    return FPaths::Combine(Folder, FString(BwThemePackagesPrivate::MarkerName));
}

void BwInstallWaitingThemes()
{
    using namespace BwThemePackagesPrivate;
    const FString Themes = BwAbsoluteThemesFolder();
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, Themes + "/.*", false, true);
    for (const FString& Hidden : Names)
    {
        const FString Name = Hidden.RightChop(1);
        const fs::path Waiting((Themes + "/" + Hidden).ToStdString());
        const FString Marker = BwInstallMarkerPath(Themes + "/" + Hidden);
        // ".Desert" gives the name "Desert". An empty name would make the themes folder itself the
        // target of the delete in PutInPlace, and one with "/" would reach below a theme.
        if (Name.IsEmpty() || !BwIsSafeThemePath(Name) || Name.Contains("/") || !IsRealFolder(Waiting) ||
            !FPaths::FileExists(Marker))
        {
            continue;
        }
        // Tried once, whatever follows.
        IFileManager::Get().Delete(Marker, false, false, true);
        FString What;
        if (!PutInPlace(Waiting, fs::path((Themes + "/" + Name).ToStdString()), What))
        {
            UE_LOG(LogBwCore, Warning, "Couldn't put the waiting version of theme %s in place: %s.", *Name, *What);
            // One theme's failure doesn't hold up the others.
            continue;
        }
        UE_LOG(LogBwCore, Log,
               "Theme %s updated to the version that was waiting (a host's, or the launcher's for this build).", *Name);
    }
}
