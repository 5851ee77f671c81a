#include "Match/BwGameMode.h"

#include "Players/BwPlayerState.h"

// Filled by the joins: the name, colour, watcher, starting purse and the joined event.
void ABwGameMode::PostLogin(APlayerController* NewPlayer)
{
    Super::PostLogin(NewPlayer);
}

// Filled by the joins: the player's key for the match.
void ABwGameMode::IdentifyPlayer(AController*, const FString&, const FString&) {}

// Filled by the joins: the host's player state.
ABwPlayerState* ABwGameMode::GetHostPlayerState() const
{
    return nullptr;
}

// Filled by the joins: the purse that pays.
ABwPlayerState* ABwGameMode::GetPurseOwner(const AController*) const
{
    return nullptr;
}
