/*
 * Answers the world actors' questions from this machine's replicated copies, so joiners can ask as
 * well as the host; damage numbers go the other way, out through a multicast.
 */
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"

#include <algorithm>

const UBwGameRules* ABwGameState::GetMatchRules() const
{
    return Rules.Get();
}

bool ABwGameState::IsMatchHeld() const
{
    // A pause and the prompt holds are independent: ending one leaves the match held by the other.
    return bGamePaused || PromptHolds != 0;
}

int32 ABwGameState::GetMatchWaveNumber() const
{
    return WaveNumber;
}

float ABwGameState::GetSurgeSecondsLeft() const
{
    return SurgeSecondsLeft;
}

bool ABwGameState::HasConfettiMutator() const
{
    return std::find(Mutators.begin(), Mutators.end(), BwConfettiId()) != Mutators.end();
}

void ABwGameState::SendDamageNumbers(const TArray<FBwDamageNumber>& Numbers)
{
    MulticastDamageNumbers(Numbers);
}
