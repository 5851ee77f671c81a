#pragma once

#include "AI/BwAISignaturePlans.h"
#include "Containers/Containers.h"
#include "Rules/BwAITypes.h"
#include "Text/Name.h"

// The AI checks' made-up teammates and plan contexts: no rules asset, no world.

// Six default personalities with only their Id and five weights set: Merger, Builder, Economist, Support, Tutor and
// Apprentice, in that order.
TArray<FBwAIPersonality> BwMakeTestAIPersonalities();
FBwAIPersonality BwMakeTestAIPersonality(FName Id, float Damage, float Crowd, float Control, float Support,
                                         float Economy);
// One kind each of the roles 0 to 10 (its index and role the same number), none of them fighting; the Bank only
// when asked for.
TArray<FBwAIOffer> BwMakeTestOffers(bool bWithBank);
// The test offers on a map, with 420 gold at wave 1 of a solo start (seed 1, seat 0) that fits the start.
FBwAIPlanContext BwMakeTestPlanContext(FName MapKey, bool bWithBank);
