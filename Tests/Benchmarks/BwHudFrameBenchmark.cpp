// The in-match HUD's frame on L_Meadow at 1280 x 720 and 1920 x 1080 under Mesa's llvmpipe (SDL's offscreen video):
// a board of up to 200 towers built by the match and 1,000 enemies (most of them marked), with nothing, one tower
// or 40 towers selected, or the options open. Reports the HUD's own drawing time a frame (mean and 99th percentile, the
// canvas calls only; the GPU's work is left out), on the wall clock and as the thread's CPU time, the canvas's
// draw calls and vertices a frame, and apart the time to submit the canvas and finish the frame's pixels. BM_HudWindow
// times one window at a time over that frame, with its draw calls and allocations (the enemies' marks, the towers'
// badges, the forecast strip, the boss bars, a tower card, an enemy card, the cards' model preview with its capture, a
// four-tower merge preview, and the match's own windows: the players window, the crew strip, the chat window, the
// savings pills and the life history).
#include "BwAllocationCount.h"
#include "BwBenchmarkScreen.h"
#include "Canvas/RenderCanvas.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Hud/BwHUD.h"
#include "Maps/MapLoader.h"
#include "Match/BwGameMode.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Players/BwSpeech.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwModelPreview.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include "BwBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

namespace BwHudFrameBenchmarkPrivate
{
constexpr int32 TowerGoal = 200;
constexpr int32 EnemyCount = 1000;
// The teammates the players window and the crew strip list.
const char* const Teammates[] = {"Hollis", "Bea", "Cato"};

// A match of the shipped rules on L_Meadow with the host's player and its HUD, and the board built up.
struct FHudMatch
{
    FTestWorld World;
    TStrongObjectPtr<UBwGameRules> Rules;
    ABwGameMode* GameMode = nullptr;
    ABwPlayerController* Controller = nullptr;
    ABwHUD* Hud = nullptr;
    TArray<ABwTowerBase*> Towers;
    TArray<ABwEnemy*> Enemies;

    static FWorldCreationParams Params()
    {
        FWorldCreationParams Result;
        Result.Map = "/Game/Maps/L_Meadow";
        Result.Options = "?Seed=42";
        return Result;
    }

    FHudMatch() : World(Params(), false)
    {
        const UBwGameRules* const Shipped =
            LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
        if (!Shipped)
        {
            return;
        }
        Rules.Reset(DuplicateObject(Shipped, nullptr));
        FString Error;
        if (!FMapLoader::LoadMap(*World.Get(), "/Game/Maps/L_Meadow", Error))
        {
            return;
        }
        GameMode = World->SpawnActorDeferred<ABwGameMode>(ABwGameMode::StaticClass(), FTransform::Identity);
        GameMode->Rules = TSoftObjectPtr<UBwGameRules>(Rules.Get());
        GameMode->InitGame(World->GetMapName(), "?Seed=42", Error);
        GameMode->FinishSpawning(FTransform::Identity);
        GameMode->StartPlay();
        APlayerController* const Host = GameMode->Login(nullptr, ROLE_SimulatedProxy, "?Name=Ana", Error);
        if (!Host)
        {
            return;
        }
        GameMode->PostLogin(Host);
        Controller = Cast<ABwPlayerController>(Host);
        Hud = Controller ? Controller->GetHUD<ABwHUD>() : nullptr;
        World.TickFrames(2, 1.0f / 30.0f);
        Build();
        Spawn();
    }

    // Enemies over the board, most of them hurt, some burning, poisoned, slowed or armoured, so that most carry
    // marks.
    void Spawn()
    {
        UBwEnemyDefinition* const Kind = NewObject<UBwEnemyDefinition>();
        for (int32 Index = 0; Index < EnemyCount; ++Index)
        {
            ABwEnemy* const Enemy = World->SpawnActor<ABwEnemy>();
            Enemies.push_back(Enemy);
            Enemy->SetActorLocation(FVector(-3000.0 + (Index % 40) * 150.0, -3000.0 + (Index / 40) * 240.0, 0.0));
            Enemy->Definition = Kind;
            Enemy->Stats.MaxHealth = 100.0f;
            Enemy->Health = Index % 5 == 0 ? 100.0f : 20.0f + static_cast<float>(Index % 70);
            Enemy->BurnStacks = Index % 3 == 0 ? Index % 11 : 0;
            Enemy->PoisonStacks = Index % 4 == 0 ? Index % 7 : 0;
            Enemy->bSlowed = Index % 6 == 0;
            Enemy->Stats.Armor = Index % 8 == 0 ? 4.0f : 0.0f;
        }
    }
    ~FHudMatch() { World.Destroy(EEndPlayReason::LevelTransition); }

    // For the window benchmark: a boss with two affixes and resists, and two minibosses with an affix, among the
    // enemies (once).
    void AddBosses()
    {
        if (Enemies.size() < 3 || Enemies[0]->Stats.bBoss)
        {
            return;
        }
        const std::span<const FBwBossAffix> Affixes = BwGetBossAffixes();
        Enemies[0]->Stats.bBoss = true;
        Enemies[0]->Stats.Affixes = {Affixes[0].Id, Affixes[3].Id};
        Enemies[0]->Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Frost};
        Enemies[0]->Stats.ResistAmount = 0.2f;
        for (int32 Index = 1; Index <= 2; ++Index)
        {
            Enemies[Index]->Stats.bMiniboss = true;
            Enemies[Index]->Stats.Affixes = {Affixes[Index].Id};
        }
    }

    // A merge of the first four towers of a kind that attacks set up with its preview worked out, as the merge upkeep
    // leaves it; false when the board has no four such towers.
    bool SetUpFourTowerMerge()
    {
        TArray<ABwTowerBase*> Four;
        for (ABwTowerBase* const Tower : Towers)
        {
            if (Tower->HasSpec() && Tower->Spec.Delivery != EBwDelivery::None && Four.size() < 4)
            {
                Four.push_back(Tower);
            }
        }
        if (Four.size() < 4)
        {
            return false;
        }
        Controller->MergeSourceTower = Four[0];
        Controller->MergePartners.clear();
        Controller->MergePartnersShown.clear();
        TArray<ABwTowerBase*> Partners(Four.begin() + 1, Four.end());
        for (ABwTowerBase* const Partner : Partners)
        {
            Controller->MergePartners.emplace_back(Partner);
            Controller->MergePartnersShown.emplace_back(Partner);
        }
        Controller->SelectedTower = Four[0];
        Controller->MergePreviewSpec =
            BwMergeTowerList(Four[0], Partners, Rules.Get(), BwGetPlayerState(Controller), nullptr).Spec;
        return true;
    }

    // Towers of every kind on a grid over the map, as many as find room, up to the goal.
    void Build()
    {
        ABwGameState* const State = GameMode->GetBwGameState();
        const UBwPlacementSubsystem* const Placement = World->GetSubsystem<UBwPlacementSubsystem>();
        State->SetGold(1000000000);
        const int32 Kinds = static_cast<int32>(Rules->Towers.size());
        for (int32 Step = 0; Step < 6400 && static_cast<int32>(Towers.size()) < TowerGoal; ++Step)
        {
            const int32 Kind = Step % std::max(Kinds, 1);
            const UBwTowerDefinition* const Definition = Rules->Towers[Kind].Get();
            if (!Definition)
            {
                continue;
            }
            const FVector Spot(-6000.0 + (Step % 80) * 150.0, -6000.0 + (Step / 80) * 150.0, 0.0);
            const FBwPlacementCheck Check = Placement->CheckPlacement(Rules.Get(), Definition->Spec, Spot, nullptr);
            if (Check.Result == EBwPlacement::Ok &&
                GameMode->TryBuildTower(Controller, Check.Location, Kind, 1, -1).IsEmpty())
            {
                Towers = UBwTowerRegistry::GetTowers(Controller);
            }
        }
        World.TickFrames(1, 1.0f / 30.0f);
        Towers = UBwTowerRegistry::GetTowers(Controller);
    }

    // What is open: nothing selected (0), one tower (1), 40 towers (40), the options (-1).
    // The teammates, the chat log, the life history and the savings the -5 frame shows; they stay for the cases
    // after it.
    void FillMatchWindows()
    {
        ABwGameState* const State = GameMode->GetBwGameState();
        if (!State->ChatLog.empty())
        {
            return;
        }
        for (const char* const Name : Teammates)
        {
            FString Error;
            if (APlayerController* const Teammate =
                    GameMode->Login(nullptr, ROLE_SimulatedProxy, FString::Printf("?Name=%s", Name), Error))
            {
                GameMode->PostLogin(Teammate);
            }
        }
        for (int32 Line = 0; Line < 200; ++Line)
        {
            FBwChatLine Chat;
            Chat.Speaker = Line % 2 == 0 ? "Hollis" : "Ana";
            Chat.ColourIndex = Line % 4;
            Chat.Text = FString::Printf("Line %d: the left lane needs another Frost before the boss wave comes.", Line);
            State->ChatLog.push_back(Chat);
        }
        for (int32 Wave = 1; Wave <= 30; ++Wave)
        {
            State->LifeLog.Add(Wave, -1 - Wave % 3, Wave % 2 == 0 ? "Grunt" : "Runner");
        }
        TArray<FBwSavingFor> Goals;
        for (int32 Goal = 0; Goal < 3; ++Goal)
        {
            FBwSavingFor& Saving = Goals.emplace_back();
            Saving.Id = Goal + 1;
            Saving.TowerIndex = Goal;
        }
        if (ABwPlayerState* const Player = Cast<ABwPlayerState>(Controller->PlayerState.Get()))
        {
            Player->SavingQueue.SetItems(Goals);
        }
    }

    // What is open: that many towers selected; -1 the options; -2 forty selected and the numbers window on all
    // towers; -3 the players window; -4 the next-waves window; -5 the match's own windows at once: the players
    // window with three teammates, the AI chat window with a full log, three savings goals and a long life history;
    // the numbers window's other scopes: -6 this tower (one selected), -7 the team and -8 the bestiary (forty
    // selected).
    void Open(const int32 What)
    {
        if (What == -5)
        {
            FillMatchWindows();
        }
        Controller->ClearSelection();
        Controller->bOptionsOpen = What == -1;
        Hud->bShowStats = What == -2 || What == -6 || What == -7 || What == -8;
        Hud->bShowPlayers = What == -3 || What == -5;
        Hud->bShowWaves = What == -4;
        Hud->bShowLives = What == -5;
        if (Hud->bConversationOpen != (What == -5))
        {
            Hud->ToggleConversation();
        }
        Hud->StatsScope = What == -6 ? 0 : What == -7 ? 2 : What == -8 ? 3 : 4;
        const int32 Selected = What == -2 || What == -7 || What == -8 ? 40 : What == -6 ? 1 : What;
        if (Selected > 0 && !Towers.empty())
        {
            const int32 Count = std::min(Selected, static_cast<int32>(Towers.size()));
            Controller->SelectTowers(TArray<ABwTowerBase*>(Towers.begin(), Towers.begin() + Count), false);
        }
    }
};

// This thread's CPU seconds: on a machine other builds share, the wall clock also counts the time the thread waited
// for a core, which the HUD doesn't cost.
double ThreadCpuSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// One match for every run, ended before the program's config goes.
TUniquePtr<FHudMatch>& GetMatchSlot()
{
    static TUniquePtr<FHudMatch> Match;
    return Match;
}

// The timings' mean and 99th percentile in milliseconds as <Name>_mean and <Name>_p99; the count they came from (at
// least 1).
size_t ReportMilliseconds(benchmark::State& Bench, TArray<double>& Seconds, const std::string& Name)
{
    std::sort(Seconds.begin(), Seconds.end());
    double Sum = 0.0;
    for (const double Each : Seconds)
    {
        Sum += Each;
    }
    const size_t Count = std::max<size_t>(Seconds.size(), 1);
    Bench.counters[Name + "_mean"] = benchmark::Counter(1000.0 * Sum / static_cast<double>(Count));
    Bench.counters[Name + "_p99"] =
        benchmark::Counter(Seconds.empty() ? 0.0 : 1000.0 * Seconds[std::min(Count - 1, Count * 99 / 100)]);
    return Count;
}

FHudMatch& GetMatch()
{
    if (!GetMatchSlot())
    {
        GetMatchSlot() = MakeUnique<FHudMatch>();
    }
    return *GetMatchSlot();
}
} // namespace BwHudFrameBenchmarkPrivate

static void BM_HudFrame(benchmark::State& Bench)
{
    using namespace BwHudFrameBenchmarkPrivate;
    const FIntPoint FrameSize(static_cast<int32>(Bench.range(0)), static_cast<int32>(Bench.range(1)));
    FBwBenchmarkScreen Screen;
    if (!Screen.Open(Bench, FrameSize))
    {
        return;
    }
    FHudMatch& Match = GetMatch();
    if (!Match.Hud)
    {
        Bench.SkipWithError("The match or its HUD didn't start.");
        return;
    }
    Match.Open(static_cast<int32>(Bench.range(2)));
    FOpenGLRenderer& Renderer = Screen.Renderer;
    FSceneView View = Screen.View;
    Match.Controller->GetSceneView(View);
    TArray<double> Seconds;
    Seconds.reserve(4096);
    TArray<double> CpuSeconds;
    CpuSeconds.reserve(4096);
    TArray<double> FlushSeconds;
    FlushSeconds.reserve(4096);
    int64 Allocations = 0;
    for (auto _ : Bench)
    {
        const int64 AllocationsBefore = BwAllocationCount();
        URenderCanvas& Canvas = Renderer.BeginView(Screen.Size, View);
        const double Start = FPlatformTime::Seconds();
        const double CpuStart = ThreadCpuSeconds();
        Match.Hud->SetCanvas(&Canvas);
        Match.Hud->PostRender();
        Match.Hud->SetCanvas(nullptr);
        CpuSeconds.push_back(ThreadCpuSeconds() - CpuStart);
        Seconds.push_back(FPlatformTime::Seconds() - Start);
        Allocations += BwAllocationCount() - AllocationsBefore;
        const double FlushStart = FPlatformTime::Seconds();
        Screen.EndFrame();
        FlushSeconds.push_back(FPlatformTime::Seconds() - FlushStart);
    }
    const size_t Count = ReportMilliseconds(Bench, Seconds, "hud_ms");
    ReportMilliseconds(Bench, CpuSeconds, "hud_cpu_ms");
    // The canvas's submission and the software rasterizer's pixels, to the finished frame.
    ReportMilliseconds(Bench, FlushSeconds, "flush_ms");
    const FRenderFrameCounts& Counts = Renderer.GetFrameCounts();
    Bench.counters["canvas_draws"] = benchmark::Counter(static_cast<double>(Counts.CanvasDrawCalls));
    Bench.counters["canvas_vertices"] = benchmark::Counter(static_cast<double>(Counts.CanvasVertices));
    Bench.counters["canvas_indices"] = benchmark::Counter(static_cast<double>(Counts.CanvasIndices));
    // Why draws didn't join: the blend mode, the clip or the texture units.
    Bench.counters["breaks_blend"] = benchmark::Counter(static_cast<double>(Counts.CanvasBlendBreaks));
    Bench.counters["breaks_clip"] = benchmark::Counter(static_cast<double>(Counts.CanvasClipBreaks));
    Bench.counters["breaks_textures"] = benchmark::Counter(static_cast<double>(Counts.CanvasTextureBreaks));
    Bench.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(Allocations) / static_cast<double>(Count));
    Bench.counters["towers"] = benchmark::Counter(static_cast<double>(Match.Towers.size()));
}
// Width, height, what is open.
BENCHMARK(BM_HudFrame)
    ->ArgNames({"w", "h", "open"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 40})
    ->Args({1280, 720, -1})
    ->Args({1280, 720, -3})
    ->Args({1280, 720, -4})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 40})
    ->Args({1280, 720, -2})
    ->Args({1920, 1080, -2})
    ->Args({1280, 720, -5})
    ->Args({1280, 720, -6})
    ->Args({1280, 720, -7})
    ->Args({1280, 720, -8})
    ->Unit(benchmark::kMillisecond);

// The windows BM_HudWindow times, each drawn once more over a whole frame that shows it.
enum class EHudWindow : int32
{
    Marks = 0,
    Badges = 1,
    Strip = 2,
    BossBars = 3,
    TowerCard = 4,
    EnemyCard = 5,
    ModelPreview = 6,
    MergePreview = 7,
    Players = 8,
    Crew = 9,
    Chat = 10,
    Savings = 11,
    LifeHistory = 12,
};

// The match's own windows, which the -5 frame opens.
bool IsMatchWindow(const EHudWindow Window)
{
    return Window >= EHudWindow::Players;
}

static void BM_HudWindow(benchmark::State& Bench)
{
    using namespace BwHudFrameBenchmarkPrivate;
    const EHudWindow Window = static_cast<EHudWindow>(Bench.range(0));
    const FIntPoint FrameSize(1280, 720);
    FBwBenchmarkScreen Screen;
    if (!Screen.Open(Bench, FrameSize))
    {
        return;
    }
    FHudMatch& Match = GetMatch();
    if (!Match.Hud || Match.Towers.empty() || Match.Enemies.empty())
    {
        Bench.SkipWithError("The match, its board or its HUD didn't start.");
        return;
    }
    Match.Open(IsMatchWindow(Window) ? -5 : 0);
    Match.AddBosses();
    ABwGameState& State = *Match.GameMode->GetBwGameState();
    ABwPlayerController& Controller = *Match.Controller;
    ABwHUD& Hud = *Match.Hud;
    UStaticMesh* const Block = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube);
    switch (Window)
    {
    case EHudWindow::TowerCard:
        Controller.CardTower = Match.Towers.front();
        break;
    case EHudWindow::EnemyCard:
        Controller.PickObject(Match.Enemies[3]);
        break;
    case EHudWindow::MergePreview:
        if (!Match.SetUpFourTowerMerge())
        {
            Bench.SkipWithError("No four attacking towers to merge.");
            return;
        }
        break;
    default:
        break;
    }
    FOpenGLRenderer& Renderer = Screen.Renderer;
    FSceneView View = Screen.View;
    Controller.GetSceneView(View);
    TArray<double> Seconds;
    Seconds.reserve(4096);
    TArray<double> CpuSeconds;
    CpuSeconds.reserve(4096);
    double CaptureSeconds = 0.0;
    int32 Frames = 0;
    int32 WindowDraws = 0;
    int64 WindowAllocations = 0;
    int32 WindowVertices = 0;
    for (auto _ : Bench)
    {
        URenderCanvas& Canvas = Renderer.BeginView(Screen.Size, View);
        Hud.SetCanvas(&Canvas);
        Hud.PostRender();
        // The frame's own canvas draws go first, so the window's are counted alone.
        Renderer.FlushCanvas();
        const int32 FrameDraws = Renderer.GetFrameCounts().CanvasDrawCalls;
        const int64 AllocationsBefore = BwAllocationCount();
        const int32 FrameVertices = Renderer.GetFrameCounts().CanvasVertices;
        const double Start = FPlatformTime::Seconds();
        const double CpuStart = ThreadCpuSeconds();
        switch (Window)
        {
        case EHudWindow::Marks:
            Hud.DrawEnemyOverlays();
            break;
        case EHudWindow::Badges:
            Hud.DrawTowerBadges();
            break;
        case EHudWindow::Strip:
            Hud.DrawForecastStrip(State, Hud.GetActiveTheme());
            break;
        case EHudWindow::BossBars:
            Hud.DrawBossBars();
            break;
        case EHudWindow::TowerCard:
        case EHudWindow::MergePreview:
            Hud.DrawDetailsCard(State, Controller);
            break;
        case EHudWindow::EnemyCard:
            Hud.DrawEnemyCard(State, Controller);
            break;
        case EHudWindow::ModelPreview:
            Hud.DrawModelPreview(Block, nullptr, FRotator(0.0, 20.0, 0.0), 200.0f, 200.0f, 128.0f);
            break;
        case EHudWindow::Players:
            Hud.DrawPlayers(State);
            break;
        case EHudWindow::Crew:
            Hud.DrawCrew(State);
            break;
        case EHudWindow::Chat:
            Hud.DrawConversation(&State);
            break;
        case EHudWindow::Savings:
            Hud.DrawSavingRows(State, Controller);
            break;
        case EHudWindow::LifeHistory:
            Hud.DrawLifeHistory(State);
            break;
        }
        CpuSeconds.push_back(ThreadCpuSeconds() - CpuStart);
        WindowAllocations += BwAllocationCount() - AllocationsBefore;
        Seconds.push_back(FPlatformTime::Seconds() - Start);
        Hud.SetCanvas(nullptr);
        Renderer.FlushCanvas();
        WindowDraws = Renderer.GetFrameCounts().CanvasDrawCalls - FrameDraws;
        WindowVertices = Renderer.GetFrameCounts().CanvasVertices - FrameVertices;
        if (Window == EHudWindow::ModelPreview)
        {
            const double CaptureStart = FPlatformTime::Seconds();
            Renderer.DrawCaptures(*Match.World.Get());
            Renderer.Finish();
            CaptureSeconds += FPlatformTime::Seconds() - CaptureStart;
        }
        ++Frames;
        Screen.EndFrame();
    }
    if (Window == EHudWindow::ModelPreview && Hud.ModelPreview)
    {
        Hud.ModelPreview->Hide();
    }
    Controller.DropTowerInHand();
    Controller.ResetPickState();
    Controller.ClearSelection();
    ReportMilliseconds(Bench, Seconds, "window_ms");
    ReportMilliseconds(Bench, CpuSeconds, "window_cpu_ms");
    const FRenderFrameCounts& Counts = Renderer.GetFrameCounts();
    Bench.counters["window_canvas_draws"] = benchmark::Counter(static_cast<double>(WindowDraws));
    Bench.counters["window_allocs"] =
        benchmark::Counter(Frames > 0 ? static_cast<double>(WindowAllocations) / static_cast<double>(Frames) : 0.0);
    Bench.counters["window_canvas_vertices"] = benchmark::Counter(static_cast<double>(WindowVertices));
    Bench.counters["capture_ms_mean"] =
        benchmark::Counter(Frames > 0 ? 1000.0 * CaptureSeconds / static_cast<double>(Frames) : 0.0);
    Bench.counters["capture_draws"] = benchmark::Counter(static_cast<double>(Counts.CaptureDrawCalls));
    Bench.counters["enemies"] = benchmark::Counter(static_cast<double>(Match.Enemies.size()));
}
// Which window: marks, badges, strip, boss bars, tower card, enemy card, model preview, merge preview, players, crew,
// chat, savings, life history.
BENCHMARK(BM_HudWindow)->ArgNames({"window"})->DenseRange(0, 12)->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwHudFrameBenchmark", "-BwNoStartGate",
                                             []
                                             {
                                                 BwHudFrameBenchmarkPrivate::GetMatchSlot().reset();
                                                 CollectGarbage();
                                             });
}
