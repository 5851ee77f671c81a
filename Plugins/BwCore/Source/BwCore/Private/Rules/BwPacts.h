#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"

struct FBwEndlessRules;

// The pacts' display names (an id no pact has shows as itself), joined as "A, B and C".
FString BwJoinPactNames(const FBwEndlessRules& Rules, const TArray<FName>& PactIds);
// One count per offered pact, in the offer's order: each vote counts for the first offered pact it names; votes
// for pacts not on offer count nowhere.
TArray<int32> BwCountPactVotes(const TArray<FName>& Offer, const TArray<FName>& Votes);

// The pact the votes choose: the offered pact with the most votes, a tie going to the one offered first, the
// first offered when nobody voted; votes for pacts not on offer count for nothing. None for an empty offer.
FName BwTallyPactVotes(const TArray<FName>& Offer, const TArray<FName>& Votes);
