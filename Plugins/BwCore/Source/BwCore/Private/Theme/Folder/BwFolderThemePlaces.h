#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/SoftObjectPath.h"

struct FBwThemeEntry;

// Where folder themes live and how they are named among the game's themes. A folder theme is a folder holding
// theme.json and its files, directly inside the themes folder (a player's), the game's own folder of folder
// themes, or the downloaded themes folder; it is named by a path under "/Temp/BwFolderThemes/" that no package
// holds, so that it sits in the same lists and settings as the themes of plug-ins.

// The prefix of every folder theme's path, and what follows it for a downloaded one.
inline constexpr const char* BwFolderThemePathPrefix = "/Temp/BwFolderThemes/";
inline constexpr const char* BwDownloadedThemesName = "Downloaded";

// 1 to 64 ASCII letters, digits, "_" and "-", and not "Downloaded" in any case.
bool BwIsUsableFolderThemeName(const FString& Name);
// "/Temp/BwFolderThemes/[Downloaded/]<Name>.<Name>".
FSoftObjectPath BwFolderThemeAssetPath(const FString& Name, bool bDownloaded);
// The inverse: false for any path that isn't exactly a folder theme's (the prefix's case counts).
bool BwParseFolderThemePath(const FSoftObjectPath& ThemePath, FString& OutName, bool& bOutDownloaded);

// The game's own folder themes: the project's Plugins/BwCore/Themes.
FString BwThemeFolder();
// Where downloaded folder themes are kept: the themes folder's "Downloaded".
FString BwDownloadedThemesFolder();
// The folder of an installed folder theme: the player's when there is one, else the game's own when that
// exists, else the player's (which then doesn't exist).
FString BwFindInstalledFolderTheme(const FString& Name);
// Finds and reads the folder theme a path names. False (without a message) for a path that isn't a folder
// theme's or a folder that is gone; a folder that is refused is reported once (BwNoteSkippedThemeFolder).
bool BwFindFolderTheme(const FSoftObjectPath& ThemePath, FBwThemeEntry& OutEntry);
// Every usable folder theme: the player's, then the game's own (a player's folder hides the game's of the same
// name), then the downloaded ones, each group in name order. Refused folders are reported once.
TArray<FBwThemeEntry> BwListFolderThemes();
// The warning "Skipped the theme folder %s: %s.", once per folder and reason for the life of the process.
// Game thread only.
void BwNoteSkippedThemeFolder(const FString& Folder, const FString& Reason);
