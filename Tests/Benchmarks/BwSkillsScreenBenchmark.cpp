// The skills screen's frame at 1280 x 720 over the shipped rules, with the whole towers' tree shown (its layout,
// label placement and paint run every frame): laid out and painted alone (headless) and drawn by the renderer
// under SDL's offscreen video, with the elements, draw calls and heap allocations a frame takes; and the rebuild
// of its header, details and list that follows every click on a node.
#include "Application/SlateApplication.h"
#include "BwBenchmarkInterface.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/GameViewportClient.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwSkillsPanel.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include "BwBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace BwSkillsScreenBenchmarkPrivate
{
constexpr FIntPoint FrameSize(1280, 720);

// The screen on the overview, with a few ranks bought so links and labels come in both colours.
struct FSkillsScreen
{
    UGameViewportClient* Viewport = nullptr;
    TSharedPtr<FBwViewportWidget> Holder;
    SBwSkillsPanel* Panel = nullptr;

    FSkillsScreen()
    {
        FSlateApplication::Create();
        Viewport = NewObject<UGameViewportClient>(GetTransientPackage(), NAME_None);
        Viewport->AddToRoot();
        Viewport->SetViewportSize(FrameSize);
        FSlateApplication::Get().RegisterGameViewport(Viewport);
        FSlateApplication::Get().SetFixedCurrentTime(10.0);
        UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->SetSkillRank("Hub.Damage", 3);
        Profile->SetSkillRank("Mastery.Marksman", 4);
        Profile->SetSkillRank("Stat.CritRate", 2);
        UBwPlayerProfile::Save(Profile);
        BwGetHolder(Holder);
        SBwSkillsPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Rules);
        Panel = Holder->IsOpen() ? static_cast<SBwSkillsPanel*>(Holder->Widget.get()) : nullptr;
    }

    ~FSkillsScreen()
    {
        SBwSkillsPanel::Close(Holder);
        Viewport->RemoveAllViewportWidgets();
        FSlateApplication::Shutdown();
        Viewport->RemoveFromRoot();
    }
};
} // namespace BwSkillsScreenBenchmarkPrivate

static void BM_SkillsOverviewHeadless(benchmark::State& Bench)
{
    BwSkillsScreenBenchmarkPrivate::FSkillsScreen Screen;
    BwBenchmarkInterfaceHeadless(Bench, *Screen.Viewport);
}
BENCHMARK(BM_SkillsOverviewHeadless)->Unit(benchmark::kMillisecond);

static void BM_SkillsOverviewDrawn(benchmark::State& Bench)
{
    FBwBenchmarkScreen Window;
    if (!Window.Open(Bench, BwSkillsScreenBenchmarkPrivate::FrameSize))
    {
        return;
    }
    BwSkillsScreenBenchmarkPrivate::FSkillsScreen Screen;
    BwBenchmarkInterfaceDrawn(Bench, Window, *Screen.Viewport);
}
BENCHMARK(BM_SkillsOverviewDrawn)->Unit(benchmark::kMillisecond);

// A click on a node: the header, the details and the tabs with their cards are built again.
static void BM_SkillsRebuild(benchmark::State& Bench)
{
    BwSkillsScreenBenchmarkPrivate::FSkillsScreen Screen;
    if (!Screen.Panel)
    {
        Bench.SkipWithError("the skills screen didn't open");
        return;
    }
    for (auto _ : Bench)
    {
        Screen.Panel->SelectNode("Mastery.Marksman");
    }
}
BENCHMARK(BM_SkillsRebuild)->Unit(benchmark::kMicrosecond);

int main(int ArgC, char** ArgV)
{
    return BwRunBenchmarksWithOwnSavedFolder(ArgC, ArgV, "BwSkillsScreenBenchmark", "-BwSkillsOverview");
}
