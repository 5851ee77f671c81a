#include "Match/BwGameMode.h"

#include "Match/BwMatchSave.h"
#include "Match/BwSpawnContext.h"

// The services below belong to the match's later parts (votes, pacts, start holds, savings lists, powers, the
// forecast, foliage, saves and resume points, AI seats, merges, leaves). Each is called at its place in the
// flow already; until its part lands it does nothing, or refuses where a player could ask for it.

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

// AI seats come with the AI teammates.
void ABwGameMode::AddAIPlayers() {}

// Leaves and returns come with the understudies.
void ABwGameMode::Logout(AController* Exiting)
{
    Super::Logout(Exiting);
}
void ABwGameMode::OnPlayerIdentified(ABwPlayerState*) {}

// Merges come with the merge requests, and the automatic player's Beacons for them.
bool ABwGameMode::PlaceBeaconsForMerge(const UBwTowerDefinition*, int32)
{
    return false;
}
FString ABwGameMode::TryMergeTower(AController*, ABwTowerBase*, ABwTowerBase*)
{
    return "Merging isn't in this build yet.";
}
FString ABwGameMode::GetPendingMergeRefusal(const ABwTowerBase*) const
{
    return FString();
}

// Sandbox play after a defeat comes with the sandbox.
FString ABwGameMode::TryKeepPlayingInSandbox(AController*)
{
    return "Sandbox play after a defeat isn't in this build yet.";
}
