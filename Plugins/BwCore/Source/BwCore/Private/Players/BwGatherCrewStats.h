#pragma once

#include "Containers/Containers.h"
#include "Profile/BwMatchAwards.h"

class ABwGameState;

// The end-of-match figures of every player taking part in the awards, in the game state's player order: what their
// player state counted, and from their live towers the slows, freezes and the strongest tower.
TArray<FBwCrewStats> BwGatherCrewStats(const ABwGameState* GameState);

// The crew's lines and titles as the end screen shows them, into the log: for each player taking part, the crew
// line with their title (when the crew is more than one), then their score and towers.
void BwLogCrewAwards(const ABwGameState& GameState);
