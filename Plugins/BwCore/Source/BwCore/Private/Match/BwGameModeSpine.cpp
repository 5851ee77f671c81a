/*
 * Gives the match flow's methods their smallest bodies: the four engine overrides pass straight on
 * to the parent class, and the rest do nothing or return a fixed or default value. No body here
 * reads or changes a member of the game mode, so the order of calls does not matter. What does
 * matter is how a caller reads the neutral results, such as a null actor or an empty string.
 */
#include "Match/BwGameMode.h"

#include "Match/BwSpawnContext.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwWaveContext.h"

// Skeleton bodies of the match flow's spine, replaced feature by feature.
void ABwGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
}
void ABwGameMode::InitGameState()
{
    Super::InitGameState();
}
void ABwGameMode::StartPlay()
{
    Super::StartPlay();
}
void ABwGameMode::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
}
bool ABwGameMode::ApplyRulesPatchSwitch()
{
    // Reports true without applying anything, so a caller that tests the result carries on.
    return true;
}
FBwWaveContext ABwGameMode::GetWaveContext() const
{
    // A default context: its values are whatever the struct's own initialisers give, not numbers
    // taken from the running match.
    return FBwWaveContext();
}
FBwSpawnContext ABwGameMode::GetSpawnContext() const
{
    return FBwSpawnContext();
}
void ABwGameMode::StartBalanceLog(bool) {}
void ABwGameMode::FixedStep(float) {}
void ABwGameMode::ApplyGameSpeed() {}
void ABwGameMode::ScheduleNextWave(int32, float) {}
void ABwGameMode::CallNextWave(AController*) {}
int64 ABwGameMode::GetSkipGold(double) const
{
    return 0;
}
void ABwGameMode::DebugAutoStartNextWave(int32, double) {}
void ABwGameMode::StartWave() {}
void ABwGameMode::StepWave(double) {}
FBwWave ABwGameMode::GetWaveGroups(int32) const
{
    return FBwWave();
}
UBwEnemyDefinition* ABwGameMode::PickBoss(int32) const
{
    // No boss is chosen for any wave number, so callers must be ready for null.
    return nullptr;
}
void ABwGameMode::OnWaveCleared() {}
FBwEnemyStats ABwGameMode::MakeSpawnStats(const UBwEnemyDefinition*, float, bool, const TArray<FName>&,
                                          const TArray<EBwDamageType>&) const
{
    return FBwEnemyStats();
}
ABwEnemy* ABwGameMode::SpawnEnemy(UBwEnemyDefinition*, const FBwEnemyStats&, float, TSharedPtr<IBwSimRoute>&, int32)
{
    // Route is left as the caller passed it and no enemy is counted.
    return nullptr;
}
void ABwGameMode::SpawnSegments(UBwEnemyDefinition*, const FBwEnemyStats&, ABwEnemy*) {}
ABwTowerBase* ABwGameMode::SpawnTower(const FBwTowerSpec&, UClass*, const FVector&, ABwPlayerState*, int32, int32,
                                      int64, bool)
{
    return nullptr;
}
void ABwGameMode::EndMatch(bool) {}
FString ABwGameMode::TryContinueAfterVictory(AController*)
{
    // Empty text is also what TrySetReady and TryStartNow return when they succeed, so a caller
    // going by that convention reads this as no refusal.
    return FString();
}
FString ABwGameMode::MakeRestartURL(bool) const
{
    return FString();
}
void ABwGameMode::RestartMatch(AController*, bool) {}
FString ABwGameMode::TravelToNewGame(const FString&)
{
    return FString();
}
FString ABwGameMode::CheckUpgrade(AController*, ABwTowerBase*, int32) const
{
    // Empty whatever tower or branch is asked about, so this gives no reason against an upgrade.
    return FString();
}
FString ABwGameMode::TryUpgradeTower(AController*, ABwTowerBase*, int32)
{
    return FString();
}
void ABwGameMode::StepAutoPlay(double) {}
APlayerController* ABwGameMode::GetAutoPlayController() const
{
    return nullptr;
}
bool ABwGameMode::PlaceBeaconsForMerge(const UBwTowerDefinition*, int32)
{
    // Tells the caller that no beacons were placed.
    return false;
}
// These two are free functions, not members; they take the game mode by weak pointer and leave it
// untouched.
void BwContinueTestCarryOn(TWeakObjectPtr<ABwGameMode>) {}
void BwSandboxTestCarryOn(TWeakObjectPtr<ABwGameMode>) {}
