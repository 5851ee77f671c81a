#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwWaveTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

#include <span>

struct FBwEnemySkillScales;
class UBwGameRules;

// The enemy-health switches of the command line: -1 where a switch is not given.
struct FBwHealthSwitches
{
    // -BwHealthStart=: replaces the waves' start health multiplier when above 0.
    float Start = -1.0f;
    // -BwHealthExtraGrowth=: replaces their health growth when 0 or more.
    float ExtraGrowth = -1.0f;
};

// The process's health switches, read once.
FBwHealthSwitches BwReadHealthSwitches();

// Everything the wave builders and the enemy stats at spawn need from a match; the game mode makes it
// (ABwGameMode::GetWaveContext). Plain data: the pointers and the mutator view are the match's.
// It sits with the rules because the tower numbers' spawn stats read it too; the builders that read it are the
// waves' (Waves/BwWaves.h).
struct FBwWaveContext
{
    const UBwGameRules* Rules = nullptr;
    // Waves past the authored ones are composed.
    bool bEndless = false;
    int32 Seed = 0;
    FBwDifficulty Difficulty;
    // The enemies' skill scales of the match; null means none.
    const FBwEnemySkillScales* EnemySkills = nullptr;
    // The match's mutator ids.
    std::span<const FName> Mutators;
    // Multiplies every wave's health; the game mode's context leaves it at 1.
    float HealthScale = 1.0f;
    // The health added for each extra player, overriding the rules' when 0 or more; -1 for none.
    float HealthPerExtraPlayer = -1.0f;
    // A boss kind forced by the BwBossKind= switch.
    TOptional<FString> BossKind;
    // The process's health switches unless the maker gives others.
    FBwHealthSwitches HealthSwitches = BwReadHealthSwitches();
};
