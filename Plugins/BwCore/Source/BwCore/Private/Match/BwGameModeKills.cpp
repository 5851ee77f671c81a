#include "Match/BwGameMode.h"

// Filled by the kills: bounty, score and the kill moment.
void ABwGameMode::OnEnemyKilled(const FBwSimEnemy&)
{
    EnemiesAlive = EnemiesAlive > 0 ? EnemiesAlive - 1 : 0;
}

// Filled by the leaks: lives lost and the end of the match.
void ABwGameMode::OnEnemyGotThrough(const FBwSimEnemy&)
{
    EnemiesAlive = EnemiesAlive > 0 ? EnemiesAlive - 1 : 0;
}

// Filled by the break-throughs.
void ABwGameMode::OnEnemyBrokeThrough(const FBwSimEnemy&, uint64, bool) {}

// Filled by the summons.
void ABwGameMode::OnEnemySummons(const FBwSimEnemy&, UBwEnemyDefinition*, int32, bool) {}

// Filled by the spit-outs.
void ABwGameMode::OnEnemySpitsOut(const FBwSimEnemy&, const FBwSimEnemy*) {}

// Filled by the leech gold.
void ABwGameMode::OnLeechDamage(const FBwSimEnemy&, int32, float) {}

// Filled by the leech gold.
void ABwGameMode::OnLeechShare(const FBwSimEnemy&, int32, float) {}

// Filled by the lives towers give back.
void ABwGameMode::OnLivesGivenBack(int32, int32) {}

// Filled by the lives given.
void ABwGameMode::GiveLives(int32, const FString&) {}

// Filled by the debug spawning by name.
FString ABwGameMode::SpawnEnemiesByName(const FString&, int32, float, bool)
{
    return FString();
}
