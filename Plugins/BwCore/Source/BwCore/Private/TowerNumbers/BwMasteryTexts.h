#pragma once

#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

class UBwGameRules;
struct FBwMergedMastery;
struct FBwTowerSpec;

// Masteries and stat bonuses as short lower-case phrases ("damage +5", "range +50 (cm)", "aura +10%").

// One bonus to one stat; empty for PierceCount, PierceWidth and values outside the enumeration.
FString BwStatBonusPhrase(EBwStat Stat, float Amount);

// Every modifier of the spec's mastery at a rank scale, each measured alone against the stats of the mastery's
// level, joined by ", "; empty without modifiers.
FString BwDescribeMastery(const FBwTowerSpec& Spec, float RankScale);

// The merged mastery's bonuses that apply to the spec (those of a trait it lacks give nothing), as phrases joined
// by ", "; empty when none apply. Rank scales a modifier when the merged mastery keeps no rank scale of its own.
FString BwDescribeMasteryForSpec(const FBwTowerSpec& Spec, const FBwMergedMastery& Merged, const UBwGameRules* Rules,
                                 float Rank);
// A mastery node's short name: "Mastery.Marksman" is "Marksman" (the prefix in any letter case); any other name
// stays as it is.
FString BwMasteryKey(FName SkillNode);
