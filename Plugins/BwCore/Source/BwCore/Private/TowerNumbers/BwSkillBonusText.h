#pragma once

#include "Text/String.h"

struct FBwSkillNode;

// A node's bonus at a scale (its scale at some rank) as the skill rows write it: "+15%" for a multiplier of 1.15,
// "+2.3" for armour (one decimal), "+2" for a count (whole, never below 0).
FString BwFormatBonusValue(const FBwSkillNode& Node, float Value);
