#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

struct FBwFusionRow;
struct FBwFusionWord;
struct FBwNamingRules;
struct FBwTowerSpec;

// The name of a merged tower: a word for each trait it carries beyond its noun (or one word for a group of
// traits), its mega rank's mark, and the noun of its leading trait or fusion. The words come from three layers:
// the built-in naming rules, the match rules' naming rules and, when given, the active theme's.
FString BwMakeMergedName(const FBwTowerSpec& Spec, const FBwNamingRules& RulesNaming,
                         const FBwNamingRules* ThemeNaming);

// Lays From over Into: From's non-empty words, nouns (a noun without covers keeps the covers of the one it
// replaces), fusion words, mega words and signature names win, and its word limit always does.
void BwOverlayNamingRules(FBwNamingRules& Into, const FBwNamingRules& From);

// A fusion word fits candidate C when it names traits, C among them, all of them candidates and none covered.
bool BwFusionWordFits(const FBwFusionWord& Word, EBwTrait C, const TArray<EBwTrait>& Candidates,
                      const TArray<EBwTrait>& Covered);

// A fusion's name under the naming rules: the signature name kept for its cue (without "Fusion."), trimmed,
// when there is one that isn't blank; else its display name.
FString BwGetThemedFusionName(const FBwFusionRow& Fusion, const FBwNamingRules& Naming);

// A theme's naming rules with its voice's tower names as nouns: each tower look's name becomes the noun of the
// traits of that look, wherever the theme's own rules have no noun (with a noun text) for the trait.
FBwNamingRules BwNamingRulesWithThemeWords(const FBwNamingRules& Naming, const TMap<EBwTowerRole, FString>& TowerNames);

// The enumeration's name of a trait ("FrostNova"); empty for a value outside it.
FString BwTraitEnumName(EBwTrait Trait);
