#pragma once

#include "CoreTypes.h"

struct FBwMergeRules;
struct FBwTowerSpec;
struct FBwTowerStats;
struct FBwTowerTrait;

// The merged tower's attack numbers and what eaters, summoners, burners and sunderers take from the part they
// swallow; the steps themselves are declared with the merge's working state (BwMergeWork.h).

// Applies the chosen branch's Multiply and Add changes of Damage, Range and FireInterval from tiers up to
// Level; nothing without a valid chosen branch.
void BwApplyBranchAttackChanges(const FBwTowerSpec& Spec, FBwTowerStats& Stats, int32 Level);

// What an eater's ropes count in the merged tower: its Chain and Pierce entries (or null) and the rules.
struct FBwEaterRopeContext
{
    const FBwTowerSpec* Merged = nullptr;
    const FBwTowerTrait* Chain = nullptr;
    const FBwTowerTrait* Pierce = nullptr;
    const FBwMergeRules* Rules = nullptr;
};

// The extra mouths a part that doesn't eat brings to an eater: its chain jumps and its pierces past the first,
// each weakened by the merged trait's place; 0 for a part that eats.
int32 BwCountEaterRopes(const FBwEaterRopeContext& Context, const FBwTowerSpec& Part, const FBwTowerStats& PartStats);
