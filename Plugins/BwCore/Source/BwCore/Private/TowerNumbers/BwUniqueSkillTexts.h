#pragma once

#include "Rules/BwGameTypes.h"
#include "Text/String.h"
#include "TowerNumbers/BwTowerNames.h"

struct FBwSkillNode;
struct FBwTowerSpec;
struct FBwTraining;
class UBwGameRules;

// The texts of the skill tree's unique skills, which the simulation plays out rather than works out from stats.

// The skills panel's description of a unique node at a rank (of a highest rank); empty for a node without one.
FString BwDescribeUniqueSkillNode(const UBwGameRules& Rules, const FBwSkillNode& Node, int32 Rank, int32 HighestRank,
                                  const FBwActiveTheme& ActiveTheme = {});

// The tower card's note on the attack modifiers its numbers leave out; empty when none acts on the tower.
FString BwDescribeUniqueSkills(const FBwTowerSpec& Spec, const FBwTraining& Training);

// FocusFire, ClusterShell, Overload, Ricochet and Orbit act on their own kind's lead shot only.
bool BwModifierActsOnLeadShotOnly(EBwAttackModifier Modifier);
