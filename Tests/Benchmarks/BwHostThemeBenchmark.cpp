// A joiner's wait for the host's folder theme: from the host's theme arriving (ApplyHostTheme) to that theme
// active, for the Mouth Sounds folder theme (51 files) served by a real share service on loopback, once
// downloaded (the prompt answered at once) and once found on disk (the game's own copy matches the host's).
#include "Async/TaskGraph.h"
#include "BwBenchmarkMain.h"
#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFeatures/GameFeaturesSubsystem.h"
#include "Match/BwGameMode.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Modules/ModuleManager.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemePromptHooks.h"
#include "Theme/BwThemeReplicationComponent.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemeShareServer.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace BwHostThemeBenchmarkPrivate
{
// The port range the game shares on, moved off the default so a game running beside it isn't disturbed.
constexpr uint32 SharePort = 27787;

struct FJoiner
{
    TStrongObjectPtr<UGameInstance> GameInstance;
    TUniquePtr<FBwThemeShareServer> Server;
    FBwHostThemeInfo Download;
    FBwHostThemeInfo OwnCopy;
};

void Pump(const TFunction<bool()>& Done)
{
    for (int32 Turn = 0; Turn < 200000 && !Done(); ++Turn)
    {
        FTaskGraph::ProcessGameThreadTasks();
        FTSTicker::GetCoreTicker().Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

UBwThemeSubsystem& Themes(const FJoiner& Joiner)
{
    return *Joiner.GameInstance->GetSubsystem<UBwThemeSubsystem>();
}

bool Settled(const UBwThemeSubsystem& Subsystem, const FSoftObjectPath& Wanted)
{
    return Subsystem.ActiveThemePath == Wanted && !Subsystem.bLoading && !Subsystem.FolderThemeBuild &&
           !Subsystem.PendingTheme;
}

// The host's copy of Mouth Sounds shared under a name the joiner lacks, and the game's own under its own name.
FJoiner& GetJoiner()
{
    static FJoiner Joiner;
    if (Joiner.GameInstance)
    {
        return Joiner;
    }
    FModuleManager::Get().StartupModules();
    UGameFeaturesSubsystem::Get().RegisterBuiltInPlugins();
    // The program holds no game module: a folder theme's slot list comes from the plug-in's own game mode with the
    // shipped rules.
    GConfig->SetString(FGameMapsSettings::SectionName, "GlobalDefaultGameMode", "/Script/BwCore.BwGameMode",
                       GEngineIni);
    GetMutableDefault<ABwGameMode>()->Rules =
        TSoftObjectPtr<UBwGameRules>(FSoftObjectPath("/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
    Joiner.GameInstance.Reset(NewObject<UGameInstance>());
    Joiner.GameInstance->Init();
    Pump([&] { return Themes(Joiner).ActiveTheme && !Themes(Joiner).bLoading; });
    const FString Host = FPaths::Combine(FPaths::ProjectSavedDir(), "Host", "ShareTest");
    IFileManager::Get().MakeDirectory(*FPaths::GetPath(Host), true);
    std::filesystem::copy((BwThemeFolder() + "/MouthSounds").ToStdString(), Host.ToStdString(),
                          std::filesystem::copy_options::recursive);
    FBwThemeManifest Manifest;
    FString Reason;
    BwMakeFolderThemeManifest(Host, "ShareTest", Manifest, Reason);
    Joiner.Server = MakeUnique<FBwThemeShareServer>(SharePort, 10);
    Joiner.Server->Start(Host, Manifest);
    Joiner.Download.Theme = BwFolderThemeAssetPath("ShareTest", false);
    Joiner.Download.DisplayName = "Mouth Sounds";
    Joiner.Download.Fingerprint = Manifest.ComputeFingerprint();
    Joiner.Download.SharePort = static_cast<int32>(Joiner.Server->GetPort());
    FBwThemeManifest Own;
    BwMakeFolderThemeManifest(BwThemeFolder() + "/MouthSounds", "MouthSounds", Own, Reason);
    Joiner.OwnCopy = Joiner.Download;
    Joiner.OwnCopy.Theme = BwFolderThemeAssetPath("MouthSounds", false);
    Joiner.OwnCopy.Fingerprint = Own.ComputeFingerprint();
    // The player says Download at once, on the next tick.
    BwThemePromptHooks().ShowDownloadPrompt =
        [](const FText&, int64, bool, TOptional<bool>, TFunction<void(uint8)> OnAnswer)
    {
        FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate(
            [OnAnswer](float)
            {
                OnAnswer(0);
                return false;
            }));
        return MakeShared<FBwViewportWidget>();
    };
    return Joiner;
}

void Join(benchmark::State& Bench, const bool bDownload)
{
    FJoiner& Joiner = GetJoiner();
    UBwThemeSubsystem& Subsystem = Themes(Joiner);
    const FBwHostThemeInfo& Info = bDownload ? Joiner.Download : Joiner.OwnCopy;
    const FSoftObjectPath Wanted =
        bDownload ? BwFolderThemeAssetPath("ShareTest", true) : BwFolderThemeAssetPath("MouthSounds", false);
    for (auto _ : Bench)
    {
        Bench.PauseTiming();
        IFileManager::Get().DeleteDirectory(*(BwDownloadedThemesFolder() + "/ShareTest"), false, true);
        Subsystem.RestoreOwnTheme();
        Pump([&] { return !Subsystem.bLoading && !Subsystem.FolderThemeBuild && !Subsystem.PendingTheme; });
        Bench.ResumeTiming();
        Subsystem.ApplyHostTheme(Info, "127.0.0.1");
        Pump([&] { return Settled(Subsystem, Wanted); });
        if (!Settled(Subsystem, Wanted))
        {
            Bench.SkipWithError("the host's theme never became active");
            return;
        }
    }
}
} // namespace BwHostThemeBenchmarkPrivate

static void BM_JoinerHostThemeDownloaded(benchmark::State& Bench)
{
    BwHostThemeBenchmarkPrivate::Join(Bench, true);
}
BENCHMARK(BM_JoinerHostThemeDownloaded)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_JoinerHostThemeOwnCopy(benchmark::State& Bench)
{
    BwHostThemeBenchmarkPrivate::Join(Bench, false);
}
BENCHMARK(BM_JoinerHostThemeOwnCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int ArgC, char** ArgV)
{
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwHostThemeBenchmark", "",
                                             []
                                             {
                                                 BwThemePromptHooks().ShowDownloadPrompt = nullptr;
                                                 BwHostThemeBenchmarkPrivate::GetJoiner().Server.reset();
                                                 BwHostThemeBenchmarkPrivate::GetJoiner().GameInstance.Reset();
                                                 FModuleManager::Get().ShutdownModules();
                                             });
}
