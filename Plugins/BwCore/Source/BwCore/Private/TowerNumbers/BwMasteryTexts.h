#pragma once

#include "Rules/BwGameTypes.h"
#include "Text/String.h"

struct FBwTowerSpec;

// Masteries and stat bonuses as short lower-case phrases ("damage +5", "range +50 (cm)", "aura +10%").

// One bonus to one stat; empty for PierceCount, PierceWidth and values outside the enumeration.
FString BwStatBonusPhrase(EBwStat Stat, float Amount);

// Every modifier of the spec's mastery at a rank scale, each measured alone against the stats of the mastery's
// level, joined by ", "; empty without modifiers.
FString BwDescribeMastery(const FBwTowerSpec& Spec, float RankScale);
