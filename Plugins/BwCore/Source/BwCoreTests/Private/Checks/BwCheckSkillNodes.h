#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"

struct FBwSkillNode;

// What the skill checks build their trees and ranks from.

// Ranks by node id; a node not in the map is at rank 1.
using FBwCheckRanks = TMap<FName, int32>;

// A rank source over the map, which it reads as it is when asked (the map must outlive it).
TFunction<int32(FName)> BwCheckRankOf(const FBwCheckRanks& Ranks);

// A node with N rank scales 1.0, 1.1, 1.2, ..., hanging from a node that opens it at a rank, and growing past its
// list by a scale a rank.
FBwSkillNode BwMakeCheckSkillNode(const char* Id, int32 Scales, const char* LinkedFrom = nullptr, int32 RanksToOpen = 0,
                                  float ScalePerRankPast = 0.0f);
