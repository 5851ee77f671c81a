#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// Add-on theme packages on this machine: the plug-in folders of the themes folder, their content packages mounted
// through the engine's mount hook, and versions that wait in ".<name>" (marked by ".install-at-next-start") for
// the next start, when they are put in place before the themes are listed.

// The themes folder, absolute, without a trailing "/": where add-on themes and their waiting versions lie.
FString BwAbsoluteThemesFolder();
// The add-on theme folders: those directly in the themes folder whose name doesn't start with "." and that hold
// "<folder name>.uplugin", in name order, absolute.
TArray<FString> BwFindThemePluginFolders();
// Whether the folder holds a content package ("*.pak" in Content/Paks/Windows).
bool BwHasThemePackages(const FString& ThemeFolder);
// The content packages BwMountThemePackages would mount, relative to the folder ("Content/Paks/Windows/x.pak").
TArray<FString> BwListThemePackages(const FString& ThemeFolder);
// Mounts each content package of Content/Paks/Windows in name order; true when there was at least one and every
// one mounted (those mounted before a failure stay mounted). Each failure is logged once.
bool BwMountThemePackages(const FString& ThemeFolder);

// The folder's ".install-at-next-start".
FString BwInstallMarkerPath(const FString& Folder);
// Puts every marked waiting version in place (the marker goes first, so a version is tried once); a version that
// can't be put in place stays where it waits, and the warning says where.
void BwInstallWaitingThemes();
