#pragma once

#include "Containers/Containers.h"
#include "Rules/BwSkillTypes.h"

class ABwGameState;

// The skill ranks the human (not bot) players hold on average, node by node: each node's ranks above the first,
// averaged over the humans and rounded, kept where that is at least 1, sorted by node name. What a learning AI
// seat is trained with while its crew record has learned nothing yet. Empty in a pure game or without humans.
TArray<FBwSkillRank> BwHumansAverageSkillRanks(const ABwGameState& GameState);
// The same ranks by the name the match flow's seating uses.
inline TArray<FBwSkillRank> BwGetTeamSkillRanks(const ABwGameState& GameState)
{
    return BwHumansAverageSkillRanks(GameState);
}
