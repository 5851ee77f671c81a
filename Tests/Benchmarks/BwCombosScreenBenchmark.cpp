// The combos screen over the shipped rules: its opening (every combo's level 1 spec merged, the rows and the card
// built, the first frame laid out and painted) with a profile of three made combos, and an unchanged frame of the
// open screen laid out and painted headless.
#include "Application/SlateApplication.h"
#include "BwBenchmarkInterface.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/GameViewportClient.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Match/BwRecordHooksSetup.h"
#include "MenuScreens/SBwCombosPanel.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include "BwBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace BwCombosScreenBenchmarkPrivate
{
constexpr FIntPoint FrameSize(1280, 720);

// Built afresh on each call of a benchmark function, so set-up and tear-down stay outside the
// timed loop. The destructor undoes the constructor's steps.
struct FCombosScreen
{
    UGameViewportClient* Viewport = nullptr;
    UBwGameRules* Rules = nullptr;
    TSharedPtr<FBwCombosOverlay> Overlay;

    FCombosScreen()
    {
        BwInstallRecordHooks();
        FSlateApplication::Create();
        Viewport = NewObject<UGameViewportClient>(GetTransientPackage(), NAME_None);
        // A plain pointer in this struct doesn't keep the object from garbage collection; the root
        // does, until the destructor takes it off.
        Viewport->AddToRoot();
        Viewport->SetViewportSize(FrameSize);
        FSlateApplication::Get().RegisterGameViewport(Viewport);
        // With the interface's time held at 10 s, nothing that moves with it differs from one
        // frame to the next.
        FSlateApplication::Get().SetFixedCurrentTime(10.0);
        Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
        const TArray<TArray<int32>> Combos = BwListAllCombos(*Rules);
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        // Each benchmark in the process saves to the same folder, so combos from an earlier one
        // are dropped and the profile holds just these three.
        Profile->Combos.clear();
        // The second combo, the middle one and the last: of 10 they are 1, 5 and 9. The list must
        // hold at least two, and the three differ from four up. size_t(1) gives the braced list a
        // single type.
        for (const size_t Index : {size_t(1), Combos.size() / 2, Combos.size() - 1})
        {
            Profile->Combos.push_back(BwComboKeyOfTowers(Combos[Index], *Rules));
        }
        UBwPlayerProfile::Save(Profile);
        BwGetCombosOverlay(Overlay);
    }
    void Open() const
    {
        FBwCombosOverlay::Open(Overlay, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr, Rules, false, true,
                               nullptr, {}, {});
    }
    void Close() const { FBwViewportWidget::RemoveAndFocusGame(Overlay); }

    ~FCombosScreen()
    {
        // The headless benchmark leaves the screen open, so it is closed here, while the
        // application still runs.
        Close();
        Viewport->RemoveAllViewportWidgets();
        FSlateApplication::Shutdown();
        Viewport->RemoveFromRoot();
    }
};
} // namespace BwCombosScreenBenchmarkPrivate

static void BM_CombosScreenOpening(benchmark::State& Bench)
{
    BwCombosScreenBenchmarkPrivate::FCombosScreen Screen;
    int64 Rows = 0;
    FSlateWindowElementList Elements;
    for (auto _ : Bench)
    {
        Screen.Open();
        FSlateApplication::Get().PaintViewport(*Screen.Viewport, Elements);
        // Read while the screen is open; the counter reports the last opening's rows.
        Rows = static_cast<int64>(Screen.Overlay->GetPanel()->GetAllRows().size());
        // Closing isn't timed, but must happen so that the next iteration opens the screen anew.
        Bench.PauseTiming();
        Screen.Close();
        Bench.ResumeTiming();
    }
    Bench.counters["combos"] = static_cast<double>(Rows);
}
BENCHMARK(BM_CombosScreenOpening)->Unit(benchmark::kMillisecond);

static void BM_CombosScreenFrameHeadless(benchmark::State& Bench)
{
    BwCombosScreenBenchmarkPrivate::FCombosScreen Screen;
    // Opened once, before the timing; the helper's warm-up frames take the cost of the first
    // layout.
    Screen.Open();
    BwBenchmarkInterfaceHeadless(Bench, *Screen.Viewport);
}
BENCHMARK(BM_CombosScreenFrameHeadless)->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
    // The benchmarks run inside this call, with the configuration up for loading the rules and the
    // profile's save kept in the run's folder.
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwCombosScreenBenchmark");
}
