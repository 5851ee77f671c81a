#pragma once

#include "Containers/Containers.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

struct FBwModifierRules;
struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// How a tower's traits work together, for the tower card, the effects window and the combos card. Rules may be
// null: the built-in crit variants and nova fusions then apply.

// "Every hit (splash too) applies Burn (primary) and Poison (secondary)"; empty without a carrier or an on-hit
// trait.
FString BwDescribeHitEffects(const FBwTowerSpec& Spec);

// One line per trait whose crit variant the tower has; empty without Crit.
TArray<FString> BwDescribeCritVariants(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* Rules);

// Up to two lines on what a frost nova does with Splash and Chain; empty without FrostNova.
TArray<FString> BwDescribeNovaFusions(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* Rules);

// What an attack modifier does, with the modifier rules' numbers; empty for None and values outside.
FString BwDescribeAttackModifier(EBwAttackModifier Modifier, const FBwModifierRules& Rules);

// "primary", "secondary", "tertiary"; empty for another value.
FString BwTraitTierWord(EBwTraitTier Tier);

// "a", "a and b", "a, b and c".
FString BwJoinWithAnd(const TArray<FString>& Words);
