#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

struct FBwTowerStats;
class UBwGameRules;

// The words of traits and the number forms every tower text uses. Plain English, made on the game thread; the
// rules may be null (then no tamed scaling, bosses may be eaten, goo seals half and bleeds bite up to x3). Each
// trait's word and sentences stand in its row of the trait table (BwTraitTable).

// The display word of a trait ("Frost nova", "Armour pierce"); empty outside the enumeration.
FString BwTraitDisplayName(EBwTrait Trait);

// The stats as a target holds them: with the tamed stack cap, fewer and stronger burn and poison stacks with the
// same total, and the stacks a hit adds within 1 and the stacks held.
FBwTowerStats BwStatsAsHeld(const FBwTowerStats& Stats, const UBwGameRules* Rules);

// The long sentence that explains one trait of a tower with its numbers; empty outside the enumeration.
FString BwDescribeTrait(EBwTrait Trait, const FBwTowerStats& Stats, const UBwGameRules* Rules);

// The short numbers of one trait, for a trait row of a card; empty outside the enumeration.
FString BwDescribeTraitShort(EBwTrait Trait, const FBwTowerStats& Stats, const UBwGameRules* Rules);

// A multiplier on a gentler scale: unchanged up to 1.5, half as steep to 3, a quarter as steep to 6 (3 at most);
// 0 below 0 and for NaN.
float BwSoftenScale(float X);

// "1st", "2nd", "3rd", "4th", "11th", "112th".
FString BwOrdinalText(int32 N);

// The value times 100 as number text with "%" ("5%", "12.5%").
FString BwPercentText(float Value);

// Number text with " (cm)".
FString BwDistanceText(float Value);

// How often a tower crits: the ordinal of its interval at the plain rate ("4th"), else the attacks between crits
// at its rate ("3.33").
FString BwCritIntervalText(const FBwTowerStats& Stats);

// The crit interval as a number: CritInterval / CritRate, or CritInterval for a rate of 1e-4 or less.
float BwCritEvery(const FBwTowerStats& Stats);

// "" for exactly 1, else "s"; the "enem%s" ending "y" or "ies".
const char* BwPluralS(int64 Count);
const char* BwPluralEnemy(int64 Count);
