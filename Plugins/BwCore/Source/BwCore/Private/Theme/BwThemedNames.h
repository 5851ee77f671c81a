#pragma once

#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "TowerNumbers/BwTowerNames.h"

struct FBwThemeVoice;
struct FBwTowerSpec;
class UBwEnemyDefinition;
class UBwGameRules;
class UObject;

// Names and captions as the active theme words them, wherever the match names a tower, an enemy or a boss to
// the players. Without an active theme every name is the game's own.

// The words of the theme active in the context's game instance; null while none is active.
const FBwThemeVoice* BwGetActiveThemeVoice(const UObject* WorldContextObject);
// The same for the tower texts of unmerged towers (the skills screen's example towers): the voice, no naming rules.
FBwActiveTheme BwGetActiveThemeVoiceOnly(const UObject* WorldContextObject);

// The theme's name for an unmerged tower's look (trimmed) when it has one, else the spec's DisplayName: a merged
// tower keeps the name its merge gave it.
FString BwGetThemedTowerName(const FBwThemeVoice* Theme, const FBwTowerSpec& Spec);
FString BwGetTowerDisplayName(const FBwTowerSpec& Spec, const UObject* WorldContextObject);
// The theme's lore of an unmerged tower's look, trimmed; empty without a theme, an entry or for a merged tower.
FString BwGetThemedTowerLore(const FBwThemeVoice* Theme, const FBwTowerSpec& Spec);
// The display name of the rules' tower at the index, without a world (so in the game's own words unless a theme
// is active in the process); "?" for an index that names no tower.
FString BwRulesTowerName(const UBwGameRules* Rules, int32 TowerIndex);

// The first whole character of a name (all of its bytes: a theme's names may start with any letter), for a picture
// that shows a name's letter; empty for an empty name.
FString BwFirstCharacter(const FString& Text);

// An enemy kind's name, and its name as a wave's boss, in the active theme.
FString BwGetEnemyDisplayName(const UBwEnemyDefinition& Definition, const UObject* WorldContextObject);
FString BwGetBossName(const UBwEnemyDefinition& Definition, const UObject* WorldContextObject);

// One of the nine captions, in the active theme's wording when it has one, filled with the arguments.
FString BwGetCaption(FName Key, const FFormatOrderedArguments& Arguments, const UObject* WorldContextObject);
