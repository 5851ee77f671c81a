#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

struct FBwEnemyStats;
struct FBwThemeVoice;
class UBwEnemyDefinition;

// The names and card lines of enemies. A theme's words come in as its voice (null for no theme); where a text
// is "in the active theme" the caller hands in the active theme's voice, or null when none is active. Every
// text is plain English with the numbers and names written in.

// One of the built-in captions a theme may reword, with what the theme tools show beside it.
struct FBwThemeCaption
{
    FName Key;
    FString Default;
    // What {0} and {1} stand for; empty for a caption without arguments.
    FString Arguments;
    FString WhereShown;
};

// An enemy kind's name: the theme's word for its VisualId (trimmed) when there is one, else its DisplayName.
FString BwGetThemedEnemyName(const FBwThemeVoice* Theme, const UBwEnemyDefinition& Definition);

// Its name as a wave's boss: a boss kind keeps its name; any other takes the theme's boss pattern ({0} its
// name) or, without one, its name followed by " boss".
FString BwGetThemedBossName(const FBwThemeVoice* Theme, const UBwEnemyDefinition& Definition);

// The name in the active theme with the game's own name in brackets when the two differ: "Baby Kaiju (Grunt)".
FString BwGetEnemyNamePair(const UBwEnemyDefinition& Definition, bool bAsBoss, const FBwThemeVoice* ActiveTheme);

// The name for cards and lists, in the active theme, with " (miniboss)" after a miniboss unless it is shown
// as the boss of a kind that is no boss of its own; with the plain name, as BwGetEnemyNamePair.
FString BwGetEnemyTitle(const UBwEnemyDefinition& Definition, bool bAsBoss, bool bWithPlainName,
                        const FBwThemeVoice* ActiveTheme);

// The nine built-in captions, in their fixed order.
std::span<const FBwThemeCaption> BwGetThemeCaptions();

// A caption filled with its arguments ({0}, {1}): the theme's wording when it has one that isn't blank, else
// the built-in text; empty for a key that is none of the nine.
FString BwThemeCaption(const FBwThemeVoice* Theme, FName Key, const FFormatOrderedArguments& Arguments = {});

// The enemy card's lines on what an enemy does (summoning, sprinting, swallowing, guarding, throwing, curing,
// healing, splitting), one sentence each, in that order.
TArray<FString> BwDescribeEnemyAbilities(const FBwEnemyStats& Stats, const FBwThemeVoice* ActiveTheme);

// The enemy card's lines on how an enemy holds out (armour, resistances, its summons at health marks,
// splitting, its segments), one sentence each, in that order.
TArray<FString> BwDescribeEnemyDefences(const UBwEnemyDefinition& Definition, const FBwEnemyStats& Stats,
                                        const FBwThemeVoice* ActiveTheme);

// An enemy's health as its card writes it: a whole number, the short scale with three digits from 1e12 on.
FString BwEnemyHealthNumber(float Value);

// The enemy card's health line: the live maximum, and where it differs from the kind's, where it comes from (the
// boss version of an ordinary kind, the wave's multiplier). Whole numbers, the short scale from 1e12 on.
FString BwDescribeEnemyHealth(const UBwEnemyDefinition& Definition, const FBwEnemyStats& Stats, float WaveMultiplier);

// "Worth 1,500 gold and 10 points; costs 1 life if it gets through."
FString BwDescribeEnemyWorth(const FBwEnemyStats& Stats);
