#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Theme/BwThemeTwist.h"

// What a folder theme's theme.json says, read and checked: the record the listing, the choice and the build of a
// folder theme go by. Values theme.json doesn't give stay unset, so that the base theme's stand.

// The look of one tower kind, enemy or kind of foliage.
struct FBwFolderThemeLook
{
    TOptional<FLinearColor> Color;
    TOptional<FLinearColor> AccentColor;
    // The size, in cm, the model is scaled to.
    TOptional<float> Size;
    // The share of the model's height at which hats sit.
    TOptional<float> HatHeight;
    bool bUpright = true;
    TOptional<bool> bFacesTarget;
    TOptional<float> FrontYaw;
    TOptional<EBwTetherLook> TetherLook;
    FString Name;
};

// A ground surface's values over the base theme's.
struct FBwFolderThemeSurface
{
    TOptional<float> TileSize;
    TOptional<float> Bump;
    TOptional<float> Roughness;
    TOptional<float> PatchSize;
    TOptional<float> DetailAmount;
    TOptional<float> DetailSize;
    TOptional<float> EdgeSoftness;
    TOptional<FLinearColor> Tint;
    TOptional<bool> bTurn;
    TOptional<bool> bPatched;
};

struct FBwFolderThemeWater
{
    TOptional<float> Depth;
    TOptional<FLinearColor> Color;
    TOptional<float> Clarity;
    TOptional<float> WaveSize;
    TOptional<float> WaveStrength;
    TOptional<float> Foam;
};

// One folder theme as read from its folder.
struct FBwThemeEntry
{
    FString Name;
    FString Folder;
    bool bDownloaded = false;
    FString DisplayName;
    FString BaseTheme;
    TOptional<FLinearColor> AccentColor;
    TOptional<float> BeamOpacity;
    FString ResourceName;
    TOptional<FBwThemeTwist> Twist;
    TOptional<bool> bBossCrowns;
    TOptional<FLinearColor> BossCrownColor;
    TOptional<FLinearColor> MinibossCrownColor;
    float ModelYaw = -90.0f;
    TOptional<float> HomeBaseSize;
    bool bHomeBaseUpright = true;
    float HomeBaseYaw = 0.0f;
    TOptional<bool> bLighting;
    TMap<FName, float> LightingValues;
    TMap<FName, FLinearColor> LightingColors;
    TMap<FName, float> InterfaceValues;
    TMap<FName, FLinearColor> InterfaceColors;
    TOptional<bool> bHeavyTopEdge;
    TMap<FName, FBwFolderThemeLook> Towers;
    TMap<FName, FBwFolderThemeLook> Enemies;
    TMap<FName, FBwFolderThemeLook> Foliage;
    TMap<FName, FBwFolderThemeSurface> Surfaces;
    FBwFolderThemeWater Water;
    bool bWaterGiven = false;
    TMap<FName, FString> TowerLore;
    TMap<FName, FString> EnemyLore;
    TOptional<FString> Boss;
    TMap<FName, FString> Captions;
    TMap<FName, TArray<FString>> AILines;
    TOptional<FString> Lore;
    TMap<FName, FString> Words;
    TMap<FName, FString> Nouns;
    TArray<FString> MegaWords;
    TOptional<int32> MaxWords;
    TMap<FName, FString> Signatures;
};

// The largest theme.json read.
inline constexpr int64 BwMaxThemeJsonBytes = 1024 * 1024;
// The newest theme.json format this game reads.
inline constexpr int32 BwFolderThemeFormat = 1;

// Reads and checks the theme folder at the full path into a freshly made entry. False with a short reason ("it has
// no theme.json") when the folder isn't a usable folder theme; the entry's Name, Folder and bDownloaded are set
// either way.
bool BwValidateFolderTheme(const FString& Folder, bool bDownloaded, FBwThemeEntry& OutEntry, FString& OutReason);
// The same for theme.json text already read, for a folder of that name (what the reading of the file leads to).
bool BwReadFolderThemeJson(const FString& JsonText, FBwThemeEntry& InOutEntry, FString& OutReason);

// Six hexadecimal digits of sRGB after an optional "#", white space around them allowed: the linear colour with
// alpha 1. False for any other text.
bool BwParseThemeColor(const FString& Text, FLinearColor& OutColor);
// Every white-space character a space, both ends trimmed, cut to at most MaxUnits UTF-16 code units (never inside
// a character) and trimmed at its end again.
FString BwCleanThemeText(const FString& Text, int32 MaxUnits);
