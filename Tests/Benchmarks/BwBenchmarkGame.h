// What the benchmarks that play a match headless share: a map's game mode begun with an address's options, and a
// main that runs them as a -nullrhi run of the automatic player would, with a saved folder of the run's own.
#pragma once

#include "Config/ConfigCacheIni.h"
#include "Engine/TestWorld.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Maps/MapLoader.h"
#include "Match/BwGameMode.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Rules/BwGameRules.h"

#include <benchmark/benchmark.h>

#include <filesystem>

// The map of the parameters with the shipped rules, its game mode begun with their options; null when the map
// didn't load.
inline ABwGameMode* BwStartBenchmarkGame(FTestWorld& World, const FWorldCreationParams& Params)
{
    FString Error;
    if (!FMapLoader::LoadMap(*World.Get(), Params.Map, Error))
    {
        return nullptr;
    }
    ABwGameMode* const GameMode =
        World->SpawnActorDeferred<ABwGameMode>(ABwGameMode::StaticClass(), FTransform::Identity);
    GameMode->Rules = TSoftObjectPtr<UBwGameRules>(FSoftObjectPath("/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
    FString InitError;
    GameMode->InitGame(World->GetMapName(), Params.Options, InitError);
    GameMode->FinishSpawning(FTransform::Identity);
    GameMode->StartPlay();
    return GameMode;
}

inline int BwRunHeadlessGameBenchmarks(int ArgC, char** ArgV, const char* const Name)
{
    // The game's logs, saves and balance logs go to a folder of the run's own, never a player's profile.
    const FString Saved = FPaths::Combine(std::filesystem::temp_directory_path().string().c_str(),
                                          FString(Name) + "-" + FGuid::NewGuid().ToString());
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -nullrhi -unattended -BwAutoPlay", *Saved));
    // What the launch makes of those switches: the game as a -nullrhi run plays it, without its presentation.
    FApp::SetUnattended(true);
    FApp::SetCanEverRender(false);
    FConfigCacheIni::InitializeConfigSystem();
    benchmark::Initialize(&ArgC, ArgV);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FConfigCacheIni::ExitConfigSystem();
    IFileManager::Get().DeleteDirectory(Saved, false, true);
    return 0;
}
