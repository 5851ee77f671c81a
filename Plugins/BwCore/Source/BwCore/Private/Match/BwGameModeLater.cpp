#include "Match/BwGameMode.h"

#include "Match/BwMatchSave.h"
#include "Match/BwSpawnContext.h"

// The services below belong to the match's later parts (votes, pacts, start holds, savings lists, powers, the
// forecast, foliage, saves and resume points, AI seats, merges, leaves). Each is called at its place in the
// flow already; until its part lands it does nothing, or refuses where a player could ask for it.

// Votes come with the pause and speed votes.
void ABwGameMode::UpdateVotes() {}
void ABwGameMode::EndVote(const FString&) {}

// Pacts come with the pact vote.
void ABwGameMode::UpdatePactVote() {}
void ABwGameMode::EndPactVoteNow(const FString&) {}
void ABwGameMode::OfferPacts(int32) {}

// Start holds and the start gate come with the prompts.
void ABwGameMode::UpdateStartHolds() {}
void ABwGameMode::SetUpStartGate() {}

// Savings lists come with the savings goals.
void ABwGameMode::WorkSavingLists() {}
// Until savings lists buy, no player's gold is set aside.
FString ABwGameMode::GetSavingHoldRefusal(const AController*, const FBwSavingFor*) const
{
    return FString();
}
void ABwGameMode::DropSavingsAtSpot(const FVector&, float, ABwPlayerState*, const FString&) {}

// The Beacon Surge comes with the powers.
void ABwGameMode::UpdateSurgeTimer(double) {}

// The forecast comes with the wave forecast.
void ABwGameMode::UpdateForecast() {}

// Foliage comes with the foliage.
void ABwGameMode::ScatterFoliage() {}

// The match save and resume points come with saving: until a match is saved, there is none to continue.
UBwMatchSave* UBwMatchSave::LoadForContinue()
{
    return nullptr;
}
void ABwGameMode::ContinueSavedGame() {}
void ABwGameMode::SaveMatchAtWave() {}
void ABwGameMode::FinishMatchSave() {}
void ABwGameMode::ReadResumeSwitches() {}
bool ABwGameMode::CheckResumePoint(float)
{
    return false;
}
void ABwGameMode::ResumeFromFile() {}

// Sandbox play after a defeat comes with the sandbox.
FString ABwGameMode::TryKeepPlayingInSandbox(AController*)
{
    return "Sandbox play after a defeat isn't in this build yet.";
}
