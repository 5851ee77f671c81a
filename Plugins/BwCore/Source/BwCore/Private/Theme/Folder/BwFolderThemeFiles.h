#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// The files that belong to a folder theme and their limits.
inline constexpr int32 BwMaxFolderThemeFiles = 1000;
inline constexpr int64 BwMaxFolderThemeBytes = 1024ll * 1024 * 1024;
inline constexpr int32 BwMaxFolderThemePathLength = 240;

// A path inside a theme folder, relative with "/": not empty, no leading "/", no ":" or "\", no empty, "." or ".."
// part.
bool BwIsSafeThemePath(const FString& RelativePath);
// A safe path of at most 240 characters, no part of which begins with ".", ending in .json, .png, .wav, .glb,
// .ttf, .otf, .md or .txt (any case).
bool BwIsFolderThemeFilePath(const FString& RelativePath);
// The folder's files that belong to the theme, relative with "/", sorted by their bytes (upper case first), and
// their total size. Symbolic links are never followed or listed, and two files whose paths differ only in letter
// case refuse the folder (the theme's files are matched ignoring case). False with a reason ("it has more than
// 1000 files") when the folder can't be a theme.
bool BwListFolderThemeFiles(const FString& Folder, TArray<FString>& OutFiles, int64& OutTotalBytes, FString& OutReason);
