#include "Match/BwGameMode.h"

#include "Match/BwSpawnContext.h"

// The services below belong to the match's later parts (start holds, powers, foliage). Each is called at its
// place in the flow already; until its part lands it does nothing.

// Start holds and the start gate come with the prompts.
void ABwGameMode::UpdateStartHolds() {}
void ABwGameMode::SetUpStartGate() {}

// The Beacon Surge comes with the powers.
void ABwGameMode::UpdateSurgeTimer(double) {}

