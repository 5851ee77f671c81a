/*
 * Gathers the match's current settings into two context values, one describing how waves are made
 * and one with the figures for spawning enemies. Both are filled afresh on each call from the game
 * mode, its wave figures and the game state. Command line switches are applied on top, so a run
 * can be started with altered values.
 */
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "Match/BwGameMode.h"
#include "Match/BwSpawnContext.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Rules/BwWaveContext.h"

#include <algorithm>

namespace BwGameModeContexts
{
// The switches below are read once per process: a run keeps what it started with.
float HealthPerExtraPlayerSwitch()
{
    // The lambda runs on the first call only. Minus one means the switch wasn't given, and since
    // the caller only accepts values from 0 up, a negative value on the command line counts as not
    // given too.
    static const float Value = []
    {
        float Read = -1.0f;
        return FParse::Value(*FCommandLine::Get(), "BwHealthPerExtraPlayer=", Read) ? Read : -1.0f;
    }();
    return Value;
}

const TOptional<FString>& BossKindSwitch()
{
    // An optional keeps a missing switch apart from one that was given.
    static const TOptional<FString> Value = []
    {
        FString Read;
        return FParse::Value(*FCommandLine::Get(), "BwBossKind=", Read) ? TOptional<FString>(Read)
                                                                        : TOptional<FString>();
    }();
    return Value;
}

float SlowResistanceSwitch()
{
    static const float Value = []
    {
        // Values are held between 0 and 1, so 1.5 is read as 1; without the switch there is no
        // resistance.
        float Read = 0.0f;
        return FParse::Value(*FCommandLine::Get(), "BwEnemySlowResistance=", Read) ? std::clamp(Read, 0.0f, 1.0f)
                                                                                   : 0.0f;
    }();
    return Value;
}
} // namespace BwGameModeContexts

FBwWaveContext ABwGameMode::GetWaveContext() const
{
    FBwWaveContext Context;
    Context.Rules = LoadedRules;
    Context.bEndless = bEndless;
    Context.Seed = Seed;
    Context.Difficulty = Difficulty;
    // This points at the game mode's own member, so the context mustn't be kept longer than the
    // game mode. Null means the skills aren't raised.
    Context.EnemySkills = bEnemySkillsRaised ? &EnemySkillScales : nullptr;
    Context.Mutators = Mutators;
    if (const UWorld* const World = GetWorld())
    {
        if (const FBwMapInfo* const Map = BwFindMapByKey(World->GetMapName()))
        {
            Context.HealthPerExtraPlayer = Map->HealthPerExtraPlayer;
        }
    }
    // Comes after the map's value so that the switch wins, even when it is 0.
    if (const float Switch = BwGameModeContexts::HealthPerExtraPlayerSwitch(); Switch >= 0.0f)
    {
        Context.HealthPerExtraPlayer = Switch;
    }
    Context.BossKind = BwGameModeContexts::BossKindSwitch();
    return Context;
}

FBwSpawnContext ABwGameMode::GetSpawnContext() const
{
    FBwSpawnContext Context;
    // WaveIndex counts from 0, while the context's wave counts from 1.
    Context.Wave = WaveIndex + 1;
    Context.BountyMultiplier = GetWaves().GetFigures().BountyMultiplier;
    Context.KillScoreMultiplier = GetWaves().GetFigures().KillScoreMultiplier;
    Context.SpeedMultiplier = GetWaves().GetFigures().SpeedMultiplier;
    Context.ArmorAdd = GetWaves().GetFigures().ArmorAdd;
    if (const ABwGameState* const State = GetBwGameState())
    {
        // In a watched game only bots count: one person and three bots make 3 players there and 4
        // otherwise. Empty entries are skipped.
        Context.Players = static_cast<int32>(std::count_if(State->PlayerArray.begin(), State->PlayerArray.end(),
                                                           [this](const TObjectPtr<APlayerState>& Player)
                                                           { return Player && (!bWatch || Player->IsABot()); }));
    }
    Context.SlowResistance = BwGameModeContexts::SlowResistanceSwitch();
    return Context;
}
