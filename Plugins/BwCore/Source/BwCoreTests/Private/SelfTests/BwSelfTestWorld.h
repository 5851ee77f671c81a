#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectPtr.h"

class ABwEnemyPath;
class ABwGameMode;
class UBwGameRules;
struct FBwDifficulty;
struct FBwEnemySkillScales;

// A suite's view of the running match: the game mode and live references to the members the suites read and
// change. Reading a reference reads the match now, writing it changes the match, so a suite that moves
// something puts it back itself. The view owns nothing and never outlives the call that made it; each suite
// derives its own class from it and adds nothing virtual.
class FBwSelfTestWorld
{
public:
    // The game mode must be the running one.
    explicit FBwSelfTestWorld(ABwGameMode& InGameMode);
    virtual ~FBwSelfTestWorld();

    FBwSelfTestWorld(const FBwSelfTestWorld&) = delete;
    FBwSelfTestWorld& operator=(const FBwSelfTestWorld&) = delete;

    ABwGameMode* GameMode;
    TObjectPtr<UBwGameRules>& LoadedRules;
    TObjectPtr<ABwEnemyPath>& EnemyPath;
    bool& bEndless;
    int32& Seed;
    FBwDifficulty& Difficulty;
    // Enemies alive now: a spawn adds one, a kill or a leak takes one off.
    int32& EnemiesAlive;
    // Enemies spawned so far, which is also the index the next spawn gets.
    int32& EnemiesSpawned;
    bool& bWatch;
    TArray<FName>& Mutators;
    FBwEnemySkillScales& EnemySkillScales;
    // The match applies the scales only while this is set.
    bool& bEnemySkillsRaised;
};
