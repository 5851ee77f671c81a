#include "Match/BwGameMode.h"

#include "Match/BwSpawnContext.h"

// The services below belong to the match's later parts (votes, pacts, start holds, savings lists, powers, the
// forecast, foliage, saves and resume points, AI seats, merges, leaves). Each is called at its place in the
// flow already; until its part lands it does nothing, or refuses where a player could ask for it.

// Start holds and the start gate come with the prompts.
void ABwGameMode::UpdateStartHolds() {}
void ABwGameMode::SetUpStartGate() {}

// The Beacon Surge comes with the powers.
void ABwGameMode::UpdateSurgeTimer(double) {}

// Foliage comes with the foliage.
void ABwGameMode::ScatterFoliage() {}

// AI seats come with the AI teammates.
void ABwGameMode::AddAIPlayers() {}

// Leaves and returns come with the understudies.
void ABwGameMode::Logout(AController* Exiting)
{
    Super::Logout(Exiting);
}
void ABwGameMode::OnPlayerIdentified(ABwPlayerState*) {}
