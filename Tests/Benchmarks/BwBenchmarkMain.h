// The main of a benchmark program that runs with the engine's configuration up: the run's saves go to a folder of
// its own (never a player's profile), removed when the run ends.
#pragma once

#include "Config/ConfigCacheIni.h"
#include "Containers/Containers.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Text/String.h"

#include <benchmark/benchmark.h>

#include <filesystem>

// Switches go on the command line beside -saveddir and -unattended; BeforeExit runs after the benchmarks, while
// the configuration is still up (to let go of what they kept).
inline int BwRunBenchmarksWithOwnSavedFolder(int ArgC, char** ArgV, const char* const Name,
                                             const char* const Switches = "",
                                             const TFunction<void()>& BeforeExit = nullptr)
{
    const FString Saved = FPaths::Combine(std::filesystem::temp_directory_path().string().c_str(),
                                          FString(Name) + "-" + FGuid::NewGuid().ToString());
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -unattended %s", *Saved, Switches));
    FApp::SetUnattended(true);
    FConfigCacheIni::InitializeConfigSystem();
    benchmark::Initialize(&ArgC, ArgV);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (BeforeExit)
    {
        BeforeExit();
    }
    FConfigCacheIni::ExitConfigSystem();
    IFileManager::Get().DeleteDirectory(Saved, false, true);
    return 0;
}
