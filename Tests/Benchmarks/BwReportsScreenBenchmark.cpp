// The reports screen over the shipped rules at 1280 x 720: the whole calculation worked out 8 ms a frame as the
// screen does it (its total, the frames it takes and the longest frame's share), a frame painted while it runs, and
// the lag tab's chart of twelve towers' lines (and the frame and all-towers lines) over 100 waves painted alone.
#include "Application/SlateApplication.h"
#include "BwBenchmarkInterface.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/GameViewportClient.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/SBwCurveChart.h"
#include "MenuScreens/SBwReportsPanel.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwReportsCalculation.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerTrial.h"

#include "BwBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace BwReportsScreenBenchmarkPrivate
{
constexpr FIntPoint FrameSize(1280, 720);

struct FInterface
{
    UGameViewportClient* Viewport = nullptr;

    FInterface()
    {
        FSlateApplication::Create();
        Viewport = NewObject<UGameViewportClient>(GetTransientPackage(), NAME_None);
        Viewport->AddToRoot();
        Viewport->SetViewportSize(FrameSize);
        FSlateApplication::Get().RegisterGameViewport(Viewport);
        FSlateApplication::Get().SetFixedCurrentTime(10.0);
    }
    ~FInterface()
    {
        Viewport->RemoveAllViewportWidgets();
        FSlateApplication::Shutdown();
        Viewport->RemoveFromRoot();
    }
};

UBwGameRules* ShippedRules()
{
    return LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
}
} // namespace BwReportsScreenBenchmarkPrivate

// The calculation as the open screen runs it: a slice of 8 ms each frame, with the tower trials the game installs.
static void BM_ReportsCalculation(benchmark::State& Bench)
{
    const TStrongObjectPtr<UBwGameRules> Rules(BwReportsScreenBenchmarkPrivate::ShippedRules());
    if (!Rules)
    {
        Bench.SkipWithError("the shipped rules didn't load");
        return;
    }
    BwInstallTowerTrial();
    for (auto _ : Bench)
    {
        FBwReportsCalculation Calculation(Rules.Get());
        int64 Frames = 0;
        double Longest = 0.0;
        bool bDone = false;
        while (!bDone)
        {
            const double Start = FPlatformTime::Seconds();
            bDone = Calculation.Advance(SBwReportsPanel::FrameBudgetSeconds);
            Longest = std::max(Longest, FPlatformTime::Seconds() - Start);
            ++Frames;
        }
        Bench.counters["total_s"] = Calculation.TotalSeconds;
        Bench.counters["frames"] = static_cast<double>(Frames);
        Bench.counters["longest_slice_ms"] = Longest * 1000.0;
    }
    BwSetTowerTrialRunner(nullptr);
}
BENCHMARK(BM_ReportsCalculation)->Unit(benchmark::kSecond)->Iterations(1);

// A frame of the open screen while the calculation runs: its slice and the Towers tab laid out and painted.
static void BM_ReportsFrameWhileWorking(benchmark::State& Bench)
{
    BwReportsScreenBenchmarkPrivate::FInterface Interface;
    BwInstallTowerTrial();
    const TSharedPtr<FBwReportsHost> Host = MakeShared<FBwReportsHost>();
    SBwReportsPanel::Show(Host, Interface.Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f),
                          BwReportsScreenBenchmarkPrivate::ShippedRules());
    if (!Host->IsOpen())
    {
        Bench.SkipWithError("the reports screen didn't open");
        return;
    }
    FSlateWindowElementList Elements;
    SBwReportsPanel& Panel = static_cast<SBwReportsPanel&>(*Host->Widget);
    for (auto _ : Bench)
    {
        if (Panel.GetCalculation()->IsDone())
        {
            Bench.PauseTiming();
            Panel.Rebuild();
            Bench.ResumeTiming();
        }
        FSlateApplication::Get().PaintViewport(*Interface.Viewport, Elements);
    }
    SBwReportsPanel::Close(Host);
    BwSetTowerTrialRunner(nullptr);
}
BENCHMARK(BM_ReportsFrameWhileWorking)->Unit(benchmark::kMillisecond)->Iterations(100);

// The lag chart with its twelve costliest lines, the dashed frame and all-towers lines, over 100 waves.
static void BM_LagChartPaint(benchmark::State& Bench)
{
    BwReportsScreenBenchmarkPrivate::FInterface Interface;
    FBwChartData Data;
    Data.bLinearX = true;
    Data.bWholeX = true;
    Data.XLabel = "Wave";
    Data.YLabel = "Milliseconds a frame (the towers, game thread)";
    for (int32 Line = 0; Line < 14; ++Line)
    {
        FBwChartLine Each;
        Each.Name = FString::Printf("Line %d", Line);
        Each.Colour = BwChartLineColour(Line);
        Each.bDashed = Line < 2;
        Each.bThick = Line == 0;
        for (int32 Wave = 1; Wave <= 100; ++Wave)
        {
            Each.Points.push_back(FVector2D(Wave, 0.05 * (Line + 1) * (1.0 + 0.3 * ((Wave * (Line + 3)) % 7))));
        }
        Data.Lines.push_back(std::move(Each));
    }
    const TSharedRef<SBwCurveChart> Chart = SNew(SBwCurveChart);
    Chart->SetData(std::move(Data));
    Interface.Viewport->AddViewportWidgetContent(Chart, 0);
    BwBenchmarkInterfaceHeadless(Bench, *Interface.Viewport);
}
BENCHMARK(BM_LagChartPaint)->Unit(benchmark::kMicrosecond);

int main(int ArgC, char** ArgV)
{
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwReportsScreenBenchmark");
}
