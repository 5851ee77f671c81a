#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectPtr.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;
class UBwTowerDefinition;

// The first definition (null entries passed over) whose spec's primary trait is the trait; null when none.
const UBwTowerDefinition* BwFindTowerByPrimaryTrait(const TArray<TObjectPtr<UBwTowerDefinition>>& Towers,
                                                    EBwTrait Trait);

// The BurnMaxStacks (trait Burn) or PoisonMaxStacks (any other trait) of the rules' pure tower of that trait
// raised as far as the worth allows; 0 when the rules have no tower led by the trait. Walks at most 500 tiers.
int32 BwPureTowerStacksAt(EBwTrait Trait, double Worth, const UBwGameRules* Rules);

// A merged burn or poison tower never holds fewer stacks than the pure tower of that trait that the same gold,
// weighted by the trait's strength on the merged tower, would have bought.
void BwRaiseMergedStackFloors(FBwTowerStats& Stats, const FBwTowerSpec& Spec, int32 Tier, const UBwGameRules* Rules);
