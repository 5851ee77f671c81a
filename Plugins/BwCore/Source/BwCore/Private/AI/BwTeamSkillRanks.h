#pragma once

#include "Containers/Containers.h"

class ABwGameState;
struct FBwSkillRank;

// The skill ranks every human (not bot) player holds at least, node by node, in the first human's node order:
// what a learning AI seat is trained with when its crew record has learned nothing yet. Empty in a pure game or
// without human players.
TArray<FBwSkillRank> BwGetTeamSkillRanks(const ABwGameState& GameState);
