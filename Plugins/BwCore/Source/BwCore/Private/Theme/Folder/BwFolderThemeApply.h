#pragma once

#include "Rules/BwGameTypes.h"
#include "Text/String.h"

struct FBwThemeEntry;
struct FBwThemeSurfaceTexture;
class UBwThemeDataAsset;

// Writes theme.json's values into a theme being built over its base theme: names, colours, twist, crowns,
// foliage names, home base, lighting, interface, surfaces, water and the looks of towers and enemies, in that
// order. What theme.json left out stays as the base has it; an unknown foliage, surface or tower name is warned
// about and skipped.
void BwApplyFolderThemeValues(const FBwThemeEntry& Entry, UBwThemeDataAsset& Theme);
// Puts theme.json's names, lore, captions, AI lines and naming words into the theme's Voice and Naming, each
// name checked against what the game knows (an unknown one is warned about and skipped).
void BwApplyFolderThemeVoice(const FBwThemeEntry& Entry, UBwThemeDataAsset& Theme);
// The tower look whose name the text is, ignoring ASCII case.
bool BwTowerRoleFromName(const FString& Name, EBwTowerRole& OutRole);
// The trait whose name the text is, ignoring ASCII case.
bool BwTraitFromName(const FString& Name, EBwTrait& OutTrait);
// The surface whose name the text is (Ground, Path, Pad, Marker), ignoring ASCII case.
bool BwThemeSurfaceFromName(const FString& Name, EBwThemeSurface& OutSurface);
