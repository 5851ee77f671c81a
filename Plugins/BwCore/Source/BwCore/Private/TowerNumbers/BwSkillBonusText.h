#pragma once

#include "Text/String.h"

struct FBwSkillNode;
class UBwGameRules;

// A node's bonus at a scale (its scale at some rank) as the skill rows write it: "+15%" for a multiplier of 1.15,
// "+2.3" for armour (one decimal), "+2" for a count (whole, never below 0).
FString BwFormatBonusValue(const FBwSkillNode& Node, float Value);

// What an enemy node does at a rank (of its highest rank), and what its next rank adds: a count that grows only
// every few ranks names the rank it next grows at, looking at most 20 ranks ahead.
FString BwDescribeNodeRankEffect(const UBwGameRules& Rules, const FBwSkillNode& Node, int32 Rank, int32 HighestRank);
