/*
 * Binds the view's references to the game mode's own members, so nothing is copied and a suite
 * works on the match itself.
 */
#include "SelfTests/BwSelfTestWorld.h"

#include "Match/BwGameMode.h"

// EnemiesSpawned is the one reference bound to a member of another name, NextSpawnSerial.
FBwSelfTestWorld::FBwSelfTestWorld(ABwGameMode& InGameMode)
    : GameMode(&InGameMode), LoadedRules(InGameMode.LoadedRules), EnemyPath(InGameMode.EnemyPath),
      bEndless(InGameMode.bEndless), Seed(InGameMode.Seed), Difficulty(InGameMode.Difficulty),
      EnemiesAlive(InGameMode.EnemiesAlive), EnemiesSpawned(InGameMode.NextSpawnSerial), bWatch(InGameMode.bWatch),
      Mutators(InGameMode.Mutators), EnemySkillScales(InGameMode.EnemySkillScales),
      bEnemySkillsRaised(InGameMode.bEnemySkillsRaised)
{
}

FBwSelfTestWorld::~FBwSelfTestWorld() = default;
