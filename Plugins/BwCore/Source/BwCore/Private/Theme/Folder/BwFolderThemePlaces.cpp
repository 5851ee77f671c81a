/*
 * Finds folder themes on disk and turns their names into asset paths and back. Themes come from
 * three places: the player's themes folder, the downloaded folder inside it and the game's own
 * folder, where a player's theme stands in for the game's theme of the same name. Looking up one
 * theme goes from asset path to name, to folder, to a checked entry; listing walks the three
 * places and checks each folder in the same way. Folders that fail the check are logged and left
 * out.
 */
#include "Theme/Folder/BwFolderThemePlaces.h"

#include "BwLog.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeEntry.h"

#include <algorithm>
#include <set>

namespace BwFolderThemePlacesPrivate
{
constexpr int32 MaxNameLength = 64;

// Lets callers join "/" and a name without doubling the slash: "Themes//" becomes "Themes". A lone
// "/" is kept, as it is the root.
FString WithoutTrailingSlash(FString Folder)
{
    while (Folder.Len() > 1 && Folder.EndsWith("/"))
    {
        Folder = Folder.Left(Folder.Len() - 1);
    }
    return Folder;
}

FString PlayersThemesFolder()
{
    return WithoutTrailingSlash(FPaths::ConvertRelativePathToFull(BwGetThemesFolder()));
}

// The subfolders of a folder sorted by name, ignoring ASCII case.
TArray<FString> SortedSubfolders(const FString& Folder)
{
    // Stays empty when the folder doesn't exist, so a place that was never made simply adds no
    // themes.
    TArray<FString> Names;
    if (IFileManager::Get().DirectoryExists(Folder))
    {
        IFileManager::Get().FindFiles(Names, Folder + "/*", false, true);
    }
    std::sort(Names.begin(), Names.end(), [](const FString& A, const FString& B) { return A < B; });
    return Names;
}

// A package is known by a descriptor named after its own folder, as in "Foo/Foo.uplugin"; a
// .uplugin of another name doesn't count.
bool IsAddOnPackage(const FString& Folder, const FString& Name)
{
    return IFileManager::Get().FileExists(Folder + "/" + Name + "/" + Name + ".uplugin");
}

// Folders passed over without a word: hidden ones, the downloaded themes folder where it may stand, add-on
// theme packages.
bool IsPassedOver(const FString& Folder, const FString& Name, const bool bDownloadedPlace)
{
    return Name.StartsWith(".") ||
           (!bDownloadedPlace && Name.Equals(BwDownloadedThemesName, ESearchCase::IgnoreCase)) ||
           IsAddOnPackage(Folder, Name);
}

// Reads the folder into a new entry of the list, or reports it.
void ReadInto(const FString& Folder, const bool bDownloaded, TArray<FBwThemeEntry>& Out)
{
    FBwThemeEntry Entry;
    FString Reason;
    if (BwValidateFolderTheme(Folder, bDownloaded, Entry, Reason))
    {
        Out.push_back(std::move(Entry));
        return;
    }
    BwNoteSkippedThemeFolder(Folder, Reason);
}
} // namespace BwFolderThemePlacesPrivate

// Allows 1 to 64 ASCII letters, digits, "_" and "-". With no "/" or "." let through, a name joined
// to a themes folder can't lead out of it. The downloaded folder's name is reserved, since that
// folder stands among the player's themes.
bool BwIsUsableFolderThemeName(const FString& Name)
{
    if (Name.IsEmpty() || Name.Len() > BwFolderThemePlacesPrivate::MaxNameLength ||
        Name.Equals(BwDownloadedThemesName, ESearchCase::IgnoreCase))
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const char C = Name[Index];
        const bool bAllowed =
            (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-';
        if (!bAllowed)
        {
            return false;
        }
    }
    return true;
}

// The name stands twice, as package and as asset: "Foo" gives the prefix and then "Foo.Foo", or
// "Downloaded/Foo.Foo" for a downloaded theme. The name isn't checked here.
FSoftObjectPath BwFolderThemeAssetPath(const FString& Name, const bool bDownloaded)
{
    return FSoftObjectPath(
        FString::Printf("%s%s%s.%s", BwFolderThemePathPrefix, bDownloaded ? "Downloaded/" : "", *Name, *Name));
}

// Undoes BwFolderThemeAssetPath. The outputs are written only on success, and the name keeps the
// package's spelling.
bool BwParseFolderThemePath(const FSoftObjectPath& ThemePath, FString& OutName, bool& bOutDownloaded)
{
    const FString Package = ThemePath.GetLongPackageName();
    const FString Prefix(BwFolderThemePathPrefix);
    if (!Package.StartsWith(Prefix, ESearchCase::CaseSensitive))
    {
        return false;
    }
    FString Rest = Package.RightChop(Prefix.Len());
    bool bDownloaded = false;
    if (Rest.StartsWith("Downloaded/", ESearchCase::CaseSensitive))
    {
        // 11 is the length of "Downloaded/", slash included.
        Rest = Rest.RightChop(11);
        bDownloaded = true;
    }
    // The name check also refuses deeper paths, as a "/" left in the rest isn't an allowed
    // character. The asset must carry the package's name, though its case may differ.
    if (!BwIsUsableFolderThemeName(Rest) || !Rest.Equals(ThemePath.GetAssetName(), ESearchCase::IgnoreCase))
    {
        return false;
    }
    OutName = Rest;
    bOutDownloaded = bDownloaded;
    return true;
}

FString BwThemeFolder()
{
    return BwFolderThemePlacesPrivate::WithoutTrailingSlash(
        FPaths::ConvertRelativePathToFull(FPaths::ProjectDir() + "Plugins/BwCore/Themes"));
}

FString BwDownloadedThemesFolder()
{
    return BwFolderThemePlacesPrivate::PlayersThemesFolder() + "/" + BwDownloadedThemesName;
}

// Goes by the folder's existence alone and doesn't check the theme in it. When neither place has
// the folder, the player's path is returned, so callers must test that it exists.
FString BwFindInstalledFolderTheme(const FString& Name)
{
    const FString Players = BwFolderThemePlacesPrivate::PlayersThemesFolder() + "/" + Name;
    if (IFileManager::Get().DirectoryExists(Players))
    {
        return Players;
    }
    const FString Games = BwThemeFolder() + "/" + Name;
    return IFileManager::Get().DirectoryExists(Games) ? Games : Players;
}

bool BwFindFolderTheme(const FSoftObjectPath& ThemePath, FBwThemeEntry& OutEntry)
{
    FString Name;
    bool bDownloaded = false;
    if (!BwParseFolderThemePath(ThemePath, Name, bDownloaded))
    {
        return false;
    }
    const FString Folder = bDownloaded ? BwDownloadedThemesFolder() + "/" + Name : BwFindInstalledFolderTheme(Name);
    // A theme that isn't there fails without a log line; only a folder that exists but can't be
    // used is reported.
    if (!IFileManager::Get().DirectoryExists(Folder))
    {
        return false;
    }
    FString Reason;
    if (!BwValidateFolderTheme(Folder, bDownloaded, OutEntry, Reason))
    {
        BwNoteSkippedThemeFolder(Folder, Reason);
        return false;
    }
    return true;
}

// Entries come in the order player's, game's, downloaded, each group sorted by name.
TArray<FBwThemeEntry> BwListFolderThemes()
{
    using namespace BwFolderThemePlacesPrivate;
    TArray<FBwThemeEntry> Themes;
    const FString Players = PlayersThemesFolder();
    TArray<FString> PlayersNames;
    for (const FString& Name : SortedSubfolders(Players))
    {
        if (!IsPassedOver(Players, Name, false))
        {
            // Noted before the folder is read, so a player's theme that fails its check still
            // hides the game's one, just as BwFindInstalledFolderTheme picks the player's folder
            // without checking it.
            PlayersNames.push_back(Name);
            ReadInto(Players + "/" + Name, false, Themes);
        }
    }
    const FString Games = BwThemeFolder();
    for (const FString& Name : SortedSubfolders(Games))
    {
        const bool bHidden = std::any_of(PlayersNames.begin(), PlayersNames.end(),
                                         [&Name](const FString& Player) { return Player == Name; });
        if (!bHidden && !IsPassedOver(Games, Name, false))
        {
            ReadInto(Games + "/" + Name, false, Themes);
        }
    }
    const FString Downloaded = BwDownloadedThemesFolder();
    for (const FString& Name : SortedSubfolders(Downloaded))
    {
        // Downloaded themes aren't compared with the names above: one may share a name with an
        // installed theme, and the "Downloaded/" in its asset path tells them apart.
        if (!IsPassedOver(Downloaded, Name, true))
        {
            ReadInto(Downloaded + "/" + Name, true, Themes);
        }
    }
    return Themes;
}

// Listing and lookup can meet the same bad folder many times, so each pair of folder and reason is
// logged once while the program runs. If the folder later fails for another reason, that is logged
// too.
void BwNoteSkippedThemeFolder(const FString& Folder, const FString& Reason)
{
    // FString's order ignores case, so the set does too.
    static std::set<FString> Reported;
    if (Reported.insert(Folder + "|" + Reason).second)
    {
        UE_LOG(LogBwCore, Warning, "Skipped the theme folder %s: %s.", *Folder, *Reason);
    }
}
