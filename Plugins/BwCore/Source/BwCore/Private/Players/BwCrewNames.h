#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class ABwGameState;

// The match's AI crew as the crew book keys it: each AI teammate's kind (its name without one), sorted.
TArray<FString> BwGetAICrewNames(const ABwGameState& GameState);
